#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures and builds the tree into DIR;
# with Q9_BUILD_TARGET set, only that target and what it needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
cmake --build "$root/$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ${Q9_BUILD_TARGET:+--target "$Q9_BUILD_TARGET"}
