#!/usr/bin/env bash
# Sets up the machine, builds the organ, installs the plug-in for Linux VST 2
# hosts and standhost beside it, then starts standhost when there is a display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${Q9_PREFIX:-$HOME/.vst}
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" build
cmake --install "$root/build" --prefix "$prefix"
if [ -n "${DISPLAY:-}" ]; then
  exec "$prefix/standhost"
fi
echo "Installed in $prefix. There is no display here: start it on one with"
echo "  $prefix/standhost"
echo "or, without a screen, under a virtual one: xvfb-run $prefix/standhost"
