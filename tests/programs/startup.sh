#!/usr/bin/env bash
# The process-level life of the game: version, paced loop, single instance.
. "$(dirname "$0")/lib/preamble.bash" "$1"
home=$work
export TESSAVAR_HOME=$home TESSAVAR_DIALOGS=${TESSAVAR_DIALOGS:-launcher:start}

out=$("$bin/tessavar" -v 2>&1) || fail "-v exits non-zero"
echo "$out" | grep -q "V1.5c" || fail "-v shows no version: $out"
[ -z "$(ls -A "$home")" ] || fail "-v created user folders"

# 25 frames at 40 ms take about a second, and the run ends with status 0.
start=$(date +%s%N)
TESSAVAR_FRAMES=25 "$bin/tessavar" || fail "paced run failed"
ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$ms" -ge 900 ] || fail "25 frames took only $ms ms"
[ -d "$home/Tessavar/data/saves" ] && [ -d "$home/Tessavar/screengrabs" ] || fail "user folders missing"

# The copies below run until they are stopped (or 100000 frames), each with a trace of
# its frames: a copy has begun once its trace shows a frame.
. "$(dirname "$0")/../support/wait.sh"
frames() { awk '$1 == "frame" { n++ } END { print n + 0 }' "$1" 2>/dev/null || echo 0; }
framed() { [ "$(frames "$1")" -gt "${2:-0}" ]; } # TRACE [MORE-THAN]

# A second copy ends at once, having run no frame, with status 0, while the first runs
# on undisturbed.
TESSAVAR_TRACE="$home/first.trace" TESSAVAR_FRAMES=100000 "$bin/tessavar" >/dev/null 2>&1 &
first=$!
at_exit 'kill -9 $first 2>/dev/null'
wait_until framed "$home/first.trace" || fail "the first copy ran no frame"
TESSAVAR_TRACE="$home/second.trace" TESSAVAR_FRAMES=1000 "$bin/tessavar" >/dev/null 2>&1 &
second=$!
wait_exit $second || fail "the second copy is still running"
[ "$exit_status" -eq 0 ] || fail "the second copy exited with $exit_status"
[ "$(frames "$home/second.trace")" = 0 ] || fail "the second copy ran $(frames "$home/second.trace") frames"
kill -0 $first 2>/dev/null || fail "the first copy was disturbed"
seen=$(frames "$home/first.trace")
wait_until framed "$home/first.trace" "$seen" || fail "the first copy stopped running frames"

# A killed copy leaves no stale lock: the next start runs its frames.
kill -9 $first; wait $first 2>/dev/null
TESSAVAR_TRACE="$home/after.trace" TESSAVAR_FRAMES=2 "$bin/tessavar" || fail "start after a crash failed"
[ "$(frames "$home/after.trace")" = 2 ] || fail "the start after a crash ran $(frames "$home/after.trace") frames, not 2"
echo "1 passed, 0 failed"
