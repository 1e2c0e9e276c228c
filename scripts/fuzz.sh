#!/usr/bin/env bash
# fuzz.sh [build]: builds the libFuzzer targets with clang and runs each one
# briefly, as many at once as there are cores; with "build", only builds them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-20}
Q9_BUILD_TARGET=q9_fuzzers bash "$root/scripts/build.sh" build-fuzz -DQ9_FUZZ=ON -DQ9_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
[ "${1:-}" = build ] && exit 0

fuzz() {
  local target=$1 name
  name=$(basename "$target")
  local corpus="$root/build-fuzz/corpus/$name" seeds=()
  mkdir -p "$corpus"
  [ -d "$root/build-fuzz/fuzz-seeds/$name" ] && seeds=("$root/build-fuzz/fuzz-seeds/$name")
  echo "fuzzing $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 "$corpus" "${seeds[@]}" 2>"$root/build-fuzz/$name.log" \
    || { tail -50 "$root/build-fuzz/$name.log"; return 1; }
}

shopt -s nullglob
running=0 failed=0
for target in "$root"/build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  fuzz "$target" &
  if (( ++running >= $(nproc) )); then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while (( running > 0 )); do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
