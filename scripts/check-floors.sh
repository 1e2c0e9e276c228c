#!/usr/bin/env bash
# Fails when a source of the plug-in, the host or their platform layers
# includes a header of a floor it may not use (docs/ARCHITECTURE.md draws
# the floors; scripts/floors.txt is their table). A unit includes the
# headers of the units it uses directly, never of what those use in turn.
# Each header in quotes is named as the compiler finds it: beside the
# including file, else by its path from the project root, since every
# library keeps its folders to itself. A project header in angle brackets,
# a system or toolkit header in quotes, and one named by a bare name that
# only a library's folders would find are refused. Toolkit and system
# library headers belong to their platform layer alone. tests/, bench/,
# fuzz/ and tools/ may use anything, but nothing else may use them. The
# table of docs/ARCHITECTURE.md must say what scripts/floors.txt says.
set -euo pipefail
cd "$(dirname "$0")/.."

floors=$(grep -v '^[[:space:]]*\(#\|$\)' scripts/floors.txt)
# A system header (by the start of its name) and the units that may include it.
systems='
FL/       | framework filechooser
X11/      | framework vstgui
cairo     | vstgui
alsa/     | alsa
jack/     | jack
dlfcn.h   | module loader filechooser
'

# The architecture's table: each unit, with its folders and what it uses,
# as the table file has them (a row may name several units of one kind).
awk -v floors="$floors" '
function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
function words(s,    n, w, i, out) {
    gsub(/[`,]/, " ", s); n = split(s, w, " "); out = ""
    for (i = 1; i <= n; ++i) if (w[i] != "-") out = out " " w[i]
    return out " "
}
function shown(list) { return list ~ /^ *$/ ? " -" : substr(list, 1, length(list) - 1) }
function same(a, b,    n, w, i) {
    n = split(a, w, " "); for (i = 1; i <= n; ++i) if (index(b, " " w[i] " ") == 0) return 0
    n = split(b, w, " "); for (i = 1; i <= n; ++i) if (index(a, " " w[i] " ") == 0) return 0
    return 1
}
BEGIN {
    n = split(floors, lines, "\n")
    for (i = 1; i <= n; ++i) {
        split(lines[i], field, "|"); u = trim(field[1])
        units[u] = 1; folders[u] = words(field[3]); uses[u] = words(field[4])
    }
}
/^\| [0-9]+ \|/ {
    split($0, cell, "|")
    m = split(words(cell[3]), named, " ")
    for (j = 1; j <= m; ++j) {
        u = named[j]
        if (!(u in units)) { printf "docs/ARCHITECTURE.md: unit %s is not in scripts/floors.txt\n", u; bad = 1; continue }
        seen[u] = 1
        if (!same(words(cell[6]), uses[u])) {
            printf "docs/ARCHITECTURE.md: %s uses%s; scripts/floors.txt says%s\n", u, shown(words(cell[6])), shown(uses[u]); bad = 1
        }
        k = split(folders[u], where, " ")
        for (f = 1; f <= k; ++f)
            if (where[f] !~ /\.[a-z]+$/ && index(words(cell[4]), " " where[f] " ") == 0) {
                printf "docs/ARCHITECTURE.md: the row of %s does not name its folder %s\n", u, where[f]; bad = 1
            }
    }
}
END {
    for (u in units) if (!(u in seen)) { printf "docs/ARCHITECTURE.md: unit %s of scripts/floors.txt has no row\n", u; bad = 1 }
    exit bad
}' docs/ARCHITECTURE.md || tableBad=1

git ls-files '*.cpp' '*.c' '*.h' '*.hpp' | awk -v floors="$floors" -v systems="$systems" -v tableBad="${tableBad:-0}" '
function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
function dir(p) { return p ~ /\// ? substr(p, 1, match(p, /\/[^\/]*$/) - 1) : "" }
function base(p) { return p ~ /\// ? substr(p, match(p, /\/[^\/]*$/) + 1) : p }
function unitof(p,    d) {
    if (p in owner) return owner[p]
    for (d = dir(p); d != ""; d = dir(d))
        if (d in owner) return owner[d]
    return ""
}
function free(p) { return p ~ /^(tests|bench|fuzz|tools)\// }
# The tracked headers a name could mean, found by the end of their path.
function named_as(name,    n, parts, i, hits) {
    n = split(named[base(name)], parts, " ")
    hits = ""
    for (i = 1; i <= n; ++i)
        if (parts[i] == name || substr(parts[i], length(parts[i]) - length(name)) == "/" name) hits = hits " " parts[i]
    return trim(hits)
}
BEGIN {
    n = split(floors, lines, "\n")
    for (i = 1; i <= n; ++i) {
        if (split(lines[i], field, "|") < 4) continue
        u = trim(field[1]); units[u] = 1
        m = split(trim(field[3]), where, " ")
        for (j = 1; j <= m; ++j) owner[where[j]] = u
        m = split(trim(field[4]), used, " ")
        for (j = 1; j <= m; ++j) uses[u, used[j]] = 1
    }
    n = split(systems, lines, "\n")
    for (i = 1; i <= n; ++i) {
        if (split(lines[i], field, "|") < 2) continue
        prefix[++prefixes] = trim(field[1]); allowed[prefixes] = " " trim(field[2]) " "
    }
}
{ tracked[$0] = 1; files[++count] = $0; named[base($0)] = named[base($0)] " " $0 }
END {
    bad = tableBad
    for (i = 1; i <= count; ++i) {
        f = files[i]
        if (free(f)) continue
        from = unitof(f)
        if (from == "") { printf "%s: its folder is on no floor (scripts/floors.txt)\n", f; bad = 1; continue }
        line = 0
        while ((getline text < f) > 0) {
            ++line
            if (text !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) continue
            name = text; sub(/^[ \t]*#[ \t]*include[ \t]*/, "", name)
            quoted = substr(name, 1, 1) == "\""
            name = substr(name, 2); sub(/[">].*$/, "", name)
            if (!quoted) {
                if (named_as(name) != "") {
                    printf "%s:%d: <%s> is a header of ours: include it in quotes\n", f, line, name
                    bad = 1
                    continue
                }
                for (k = 1; k <= prefixes; ++k)
                    if (index(name, prefix[k]) == 1 && index(allowed[k], " " from " ") == 0) {
                        printf "%s:%d: <%s> belongs to the platform layers %s; %s may not include it\n", f, line, name, trim(allowed[k]), from
                        bad = 1
                    }
                continue
            }
            p = (dir(f) == "" ? name : dir(f) "/" name)
            while (p ~ /\/\.\.\//) sub(/[^\/]+\/\.\.\//, "", p)
            if (!(p in tracked)) p = name
            if (!(p in tracked)) {
                hits = named_as(name)
                if (hits == "")
                    printf "%s:%d: \"%s\" is no header of ours: a system or toolkit header is included in angle brackets\n", f, line, name
                else if (hits ~ / /)
                    printf "%s:%d: \"%s\" names headers in more than one folder (%s)\n", f, line, name, hits
                else
                    printf "%s:%d: \"%s\" lies in another folder: include it as \"%s\"\n", f, line, name, hits
                bad = 1
                continue
            }
            to = unitof(p)
            if (to == from || (from, to) in uses) continue
            if (to == "")
                printf "%s:%d: \"%s\" is %s, which nothing but the tests and tools may include\n", f, line, name, p
            else
                printf "%s:%d: \"%s\" is %s of %s, which %s does not use (scripts/floors.txt)\n", f, line, name, p, to, from
            bad = 1
        }
        close(f)
    }
    exit bad
}'
