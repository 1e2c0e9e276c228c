#!/usr/bin/env bash
# Sets up the machine, checks the house style, that no include crosses a
# floor the wrong way and that no id is a bare number, builds the tree twice
# (plain, and with AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# the whole suite under both, then the thread-sanitizer job for the
# real-time hand-offs and the errors raised on two threads, and the fuzz
# targets briefly. Each build after the first runs beside the suite before
# it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# Each stage says how long it took, so that a slow one is seen in the log.
stage() {
  local started=$SECONDS
  "$@"
  echo "== $((SECONDS - started)) s: $*"
}
stage bash scripts/setup.sh
stage bash scripts/format-check.sh
stage bash scripts/check-floors.sh
stage bash scripts/check-ids.sh
# A JACK server that was killed leaves its entry in the machine's shared
# registry, and eight such entries refuse every new server ("Too many
# servers already active"): where no JACK server runs, each one is stale.
if ! pgrep -x 'jackd|jackdbus' >/dev/null; then
  rm -rf /dev/shm/jack-shm-registry /dev/shm/jack-[0-9]* /dev/shm/jack_sem.* /dev/shm/jack_db-*
fi
jobs=$(nproc)
# The thread-sanitized suites run several times slower; fewer at once keep
# the captures and servers they time from starving. No test is run twice: a
# test that fails once, or any sanitizer report, fails the job.
tsanJobs=$(( jobs < 4 ? jobs : 4 ))
# Real MIDI files the player's tests play to their end.
export Q9_MIDI_FILES=${Q9_MIDI_FILES:-/usr/share/planetblupi/music}
# The editor's window tests need a display: each suite runs on a virtual one,
# where no test may wait for someone to answer a real file dialog. The
# window tests have private displays of their own; this one never resets
# either, or whoever connects as its last client leaves is refused.
onDisplay=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")
export Q9_FILEDIALOG=cancel

# A build that the next suite does not need runs beside the suite before,
# at the lowest priority, so that the suite's tests keep their cores and the
# machine does not sit idle while they wait on servers and windows. Nothing
# runs beside the paced suite: its tests time real-time audio.
# background LOG COMMAND...: starts it in a process group of its own, its
# output in LOG; its pid is $built. A job that fails leaves no build running.
background() {
  local log=$1
  shift
  setsid nice -n 19 "$@" >"$log" 2>&1 &
  built=$!
}
trap 'for job in $(jobs -p); do kill -- "-$job" 2>/dev/null || true; done' EXIT
# finished PID LOG WHAT: waits for it; shows its output when it failed.
finished() {
  local started=$SECONDS
  wait "$1" || { cat "$2"; echo "== failed: $3"; return 1; }
  echo "== waited $((SECONDS - started)) s for the build of $3"
}
mkdir -p "$root/build-logs"

# Only the plain job lets a test that records audio in real time through a
# server take its measurement again, when a server cycle that another
# process made late spoilt it; those tests run alone. In every test of the
# plain job a cycle that our own code made late fails it: what counts is the
# time our callback itself ran or waited, not the time the real-time
# servers of its neighbours took its core.
# The plain job's build carries no debug information, which would take
# half as long again to write: its failures are told by the tests
# themselves, and a crash is taken up again under the sanitized build.
stage bash scripts/build.sh build -DQ9_TESTS=ON -DCMAKE_BUILD_TYPE=Release
background "$root/build-logs/build-asan.log" \
  bash scripts/build.sh build-asan -DQ9_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DQ9_TESTS=ON
asan=$built
export Q9_PACED_ATTEMPTS=3 Q9_LATE_CYCLES=fail
stage "${onDisplay[@]}" ctest --test-dir build --output-on-failure -j "$jobs" -LE paced
finished "$asan" "$root/build-logs/build-asan.log" "the sanitized tree"
stage "${onDisplay[@]}" ctest --test-dir build --output-on-failure -L paced
unset Q9_PACED_ATTEMPTS Q9_LATE_CYCLES

background "$root/build-logs/build-tsan-fuzz.log" bash -c "Q9_BUILD_TARGET=q9_thread_suites bash scripts/build.sh \
  build-tsan -DQ9_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQ9_TESTS=ON && bash scripts/fuzz.sh build"
others=$built
# The sanitized job takes every measurement once: its paced tests too run
# alone, after the rest and the builds beside them. Its code runs several
# times slower, so late cycles of ours, and a take that failed while the
# server dropped cycles, are printed there, not failed: timing is the plain
# job's to judge, every sanitizer report is this job's.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
stage "${onDisplay[@]}" ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE paced
finished "$others" "$root/build-logs/build-tsan-fuzz.log" "the thread-sanitizer suites and the fuzz targets"
stage "${onDisplay[@]}" ctest --test-dir build-asan --output-on-failure -L paced
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

# The real-time hand-offs, and the suites that raise errors from two threads.
TSAN_OPTIONS=halt_on_error=1 stage "${onDisplay[@]}" ctest --test-dir build-tsan --output-on-failure -j "$tsanJobs" -L 'realtime|threads'

stage bash scripts/fuzz.sh
