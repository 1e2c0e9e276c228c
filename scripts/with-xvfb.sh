#!/usr/bin/env bash
# with-xvfb.sh COMMAND...: runs COMMAND on a private virtual X server of its
# own, so that window tests running side by side never share a screen or its
# keyboard focus. The server picks a free display number itself (-displayfd),
# which cannot race the way probing for a free number does, and writes it
# only once it takes connections. It never resets: a server resets whenever
# its last client leaves, and refuses whoever connects meanwhile, so the
# program a test starts could not open the display while xdotool came and
# went before it.
set -euo pipefail
# Under the leak sanitizer, the font library's lifetime caches are not leaks.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$numberFile" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$numberFile"' EXIT
# The number is whole once its line has ended.
for _ in $(seq 600); do
  [ "$(wc -l <"$numberFile")" -gt 0 ] && break
  kill -0 "$server" 2>/dev/null || { echo "with-xvfb.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ "$(wc -l <"$numberFile")" -gt 0 ] || { echo "with-xvfb.sh: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$numberFile")"
set +e
"$@"
status=$?
exit "$status"
