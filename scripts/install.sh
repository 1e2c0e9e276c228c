#!/usr/bin/env bash
# Sets up the machine with what the program needs, builds the organ without
# its tests, installs the plug-in for Linux VST 2 hosts and standhost beside
# it, stripped, then starts standhost when there is a display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${Q9_PREFIX:-$HOME/.vst}
bash "$root/scripts/setup.sh" program
bash "$root/scripts/build.sh" build-program -DQ9_TESTS=OFF -DQ9_BENCH=OFF -DCMAKE_BUILD_TYPE=Release
cmake --install "$root/build-program" --prefix "$prefix" --strip
if [ -n "${DISPLAY:-}" ]; then
  exec "$prefix/standhost"
fi
echo "Installed in $prefix. There is no display here: start it on one with"
echo "  $prefix/standhost"
echo "or, without a screen, under a virtual one: xvfb-run $prefix/standhost"
