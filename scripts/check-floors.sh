#!/usr/bin/env bash
# Fails when a source of the plug-in, the host or their platform layers
# includes a header of a floor it may not use (docs/ARCHITECTURE.md draws
# the floors). Each header named in an #include "..." is found as the
# compiler finds it: beside the including file, else by its name among the
# tracked headers; a name that two folders offer is refused as well, since
# which one a target sees would depend on its links. Toolkit and system
# library headers belong to their platform layer alone. tests/, bench/,
# fuzz/ and tools/ may use anything, but nothing else may use them.
set -euo pipefail
cd "$(dirname "$0")/.."

# unit | its folders, or single files that form a unit apart from their
# folder | the units it uses directly (each brings what it uses in turn).
# A folder on no line fails the check: a new folder takes its place here.
floors='
vst2        | platform/vst2 |
vst2bases   | platform/vst2/AudioEffect.h platform/vst2/AudioEffect.cpp platform/vst2/AudioEffectX.h platform/vst2/AudioEffectX.cpp platform/vst2/AEffEditor.h | vst2
settings    | platform/settings |
msgbox      | platform/msgbox |
module      | src/module pc/module |
loader      | platform/loader |
dialogs     | platform/dialogs | module msgbox
framework   | platform/framework |
commandline | platform/commandline |
filechooser | platform/dialogs/helper | framework commandline
vstgui      | platform/vstgui | vst2bases
midibackend | platform/midi |
alsa        | platform/alsa | midibackend
jack        | platform/jack | midibackend
base        | src/base pc/base | settings msgbox dialogs module
xq          | Libraries/xq/src/Common | msgbox
engine      | Q9Vst/Q9Audio |
organ       | Q9Vst/Q9Bootstrap | engine base vst2bases
editor      | Q9Vst/OxV Q9Vst/Q9GUI | organ vstgui
entry       | Q9Vst/Q9Plugin | editor
loft        | src/loft pc/loft resources | framework base
songs       | src/midi | base vst2
ports       | src/audio src/audio/Asio | loft jack
soundcard   | pc/audio/MultiMedia | ports alsa
midiports   | pc/midi | songs alsa jack loft
host        | src/mod | ports soundcard midiports xq loader songs vst2
standhost   | src/mod/standhost | host commandline
'
# A system header (by the start of its name) and the units that may include it.
systems='
FL/       | framework filechooser
X11/      | framework vstgui
cairo     | vstgui
alsa/     | alsa
jack/     | jack
dlfcn.h   | module loader filechooser
'

git ls-files '*.cpp' '*.c' '*.h' '*.hpp' | awk -v floors="$floors" -v systems="$systems" '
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
# The path a name in quotes resolves to from file f, "" for a header not
# tracked (a system or generated one), or "ambiguous".
function resolve(f, name,    d, p, n, c, i, parts, hit) {
    d = dir(f)
    p = (d == "" ? name : d "/" name)
    while (p ~ /\/\.\.\//) sub(/[^\/]+\/\.\.\//, "", p)
    if (p in tracked) return p
    n = split(named[base(name)], parts, " ")
    c = 0
    for (i = 1; i <= n; ++i)
        if (parts[i] == name || substr(parts[i], length(parts[i]) - length(name)) == "/" name) { ++c; hit = parts[i] }
    return c == 0 ? "" : c == 1 ? hit : "ambiguous"
}
BEGIN {
    n = split(floors, lines, "\n")
    for (i = 1; i <= n; ++i) {
        if (split(lines[i], field, "|") < 3) continue
        u = trim(field[1]); units[u] = 1
        m = split(trim(field[2]), where, " ")
        for (j = 1; j <= m; ++j) owner[where[j]] = u
        m = split(trim(field[3]), used, " ")
        for (j = 1; j <= m; ++j) uses[u, used[j]] = 1
    }
    # What a unit may include: what it uses and, in turn, what those use.
    for (k in units)
        for (u in units)
            if ((u, k) in uses)
                for (w in units)
                    if ((k, w) in uses) uses[u, w] = 1
    n = split(systems, lines, "\n")
    for (i = 1; i <= n; ++i) {
        if (split(lines[i], field, "|") < 2) continue
        prefix[++prefixes] = trim(field[1]); allowed[prefixes] = " " trim(field[2]) " "
    }
}
{ tracked[$0] = 1; files[++count] = $0; named[base($0)] = named[base($0)] " " $0 }
END {
    for (i = 1; i <= count; ++i) {
        f = files[i]
        if (free(f)) continue
        from = unitof(f)
        if (from == "") { printf "%s: its folder is on no floor (scripts/check-floors.sh)\n", f; bad = 1; continue }
        line = 0
        while ((getline text < f) > 0) {
            ++line
            if (text !~ /^[ \t]*#[ \t]*include[ \t]*["<]/) continue
            name = text; sub(/^[ \t]*#[ \t]*include[ \t]*/, "", name)
            quoted = substr(name, 1, 1) == "\""
            name = substr(name, 2); sub(/[">].*$/, "", name)
            if (!quoted) {
                for (k = 1; k <= prefixes; ++k)
                    if (index(name, prefix[k]) == 1 && index(allowed[k], " " from " ") == 0) {
                        printf "%s:%d: <%s> belongs to the platform layers %s; %s may not include it\n", f, line, name, trim(allowed[k]), from
                        bad = 1
                    }
                continue
            }
            p = resolve(f, name)
            if (p == "") continue
            if (p == "ambiguous") {
                printf "%s:%d: \"%s\" names headers in more than one folder\n", f, line, name
                bad = 1
                continue
            }
            to = unitof(p)
            if (to == from || (from, to) in uses) continue
            if (to == "")
                printf "%s:%d: \"%s\" is %s, which nothing but the tests and tools may include\n", f, line, name, p
            else
                printf "%s:%d: \"%s\" is %s of %s, which %s may not use\n", f, line, name, p, to, from
            bad = 1
        }
        close(f)
    }
    exit bad
}'
