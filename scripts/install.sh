#!/usr/bin/env bash
# Sets up the machine, builds the plug-in and installs it for Linux VST 2 hosts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" build
cmake --install "$root/build" --prefix "${Q9_PREFIX:-$HOME/.vst}"
