#!/usr/bin/env bash
# The hardening stages of CI: first the style of the changed files (tests/style.sh: the
# format and the static checks), then, each in its own build folder with clang at -O1:
#   build-asan  AddressSanitizer + UndefinedBehaviorSanitizer: the whole test suite,
#               and the fuzz harnesses of the file readers
#   build-tsan  ThreadSanitizer: the test programs whose code starts threads
#               (platform: audio streams and the software device's worker pool;
#               kestrup: the worker and the converting threads)
# then every fuzz harness for SECONDS (default 30) through fuzz/run.sh.
#   tests/harden.sh [SECONDS]     (./tess.sh harden installs clang first)
# TESS_JOBS sets the build jobs and harnesses run at once (default: all cores); the tests
# run twice as many at once (see tess.sh). Each stage's wall time is printed as it ends.
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/stage_time.sh
seconds=${1:-30}
jobs=${TESS_JOBS:-$(nproc)}
test_jobs=$((2 * jobs))
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

configure() {
  local dir=$1 sanitize=$2
  shift 2
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
    -DTESS_SANITIZE="$sanitize" -DTESS_BUILD_BENCHMARKS=OFF -DTESS_TEST_SHARD_SIZE=25 "$@" >/dev/null
}

# The sample data comes out the same whichever tesstool makes it: the release build's
# (brought up to date first) makes it faster than an instrumented one.
data_tool=()
release=${TESS_BUILD_DIR:-build}
if [ -f "$release/build.ninja" ] && cmake --build "$release" --target tesstool >/dev/null; then
  data_tool=(-DTESS_DATA_TOOL="$(cd "$release" && pwd)/bin/tesstool")
fi

# A file out of style fails the run at its end; the stages after it run all the same.
style=0
bash tests/style.sh || style=$?

echo "== AddressSanitizer and UndefinedBehaviorSanitizer: every test"
stage_begin
configure build-asan address,undefined -DTESS_BUILD_FUZZERS=ON "${data_tool[@]}"
cmake --build build-asan -j "$jobs"
stage_end "sanitizer build (tests and fuzzers)"
stage_begin
# The tests that may open an OpenGL context run in shards of their own without the leak
# check (see tests/CMakeLists.txt), and so do the whole-program runs; the other shards
# turn it on. TESS_SANITIZED: the playthrough compares the trace of its one-thread run
# and leaves the other runs, which change nothing in the world, to the normal build (see
# tests/programs/playthrough.sh). One run of ctest holds them all, the longest starting
# first, so that no core waits while another finishes.
UBSAN_OPTIONS=print_stacktrace=1 TESS_SANITIZED=1 ASAN_OPTIONS=detect_leaks=0 \
  ctest --test-dir build-asan --output-on-failure -j "$test_jobs" --timeout 1800
stage_end "sanitizer tests"

echo "== ThreadSanitizer: the tests of platform/ and kestrup/"
stage_begin
configure build-tsan thread -DTESS_BUILD_FUZZERS=OFF
cmake --build build-tsan -j "$jobs" --target test_platform test_kestrup
# The OpenGL tests stay out here (see tests/CMakeLists.txt).
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build-tsan --output-on-failure -j "$test_jobs" --timeout 1800 -L '^(platform|kestrup)$'
stage_end "thread sanitizer build and tests"

echo "== Fuzzing: every harness for $seconds s"
stage_begin
status=0
TESS_FUZZ_BUILD=build-asan TESS_FUZZ_JOBS=$jobs bash fuzz/run.sh "$seconds" || status=$?
stage_end "fuzzers"
[ $style -eq 0 ] || status=1
exit $status
