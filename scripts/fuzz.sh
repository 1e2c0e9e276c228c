#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one briefly.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-20}
bash "$root/scripts/build.sh" build-fuzz -DQ9_FUZZ=ON -DQ9_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
shopt -s nullglob
for target in "$root"/build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$root/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  echo "fuzzing $name for ${seconds}s"
  seeds=()
  [ -d "$root/build-fuzz/fuzz-seeds/$name" ] && seeds=("$root/build-fuzz/fuzz-seeds/$name")
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 "$corpus" "${seeds[@]}" 2>"$root/build-fuzz/$name.log" \
    || { tail -50 "$root/build-fuzz/$name.log"; exit 1; }
done
