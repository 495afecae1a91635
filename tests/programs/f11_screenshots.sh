#!/usr/bin/env bash
# F11 in the running game writes one numbered screenshot a press, however long it is
# held. Needs an X server to type into: a private Xvfb, driven by xdotool.
. "$(dirname "$0")/lib/preamble.bash" "$1"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "Xvfb or xdotool missing: skipped"; echo "0 passed, 0 failed"; exit 0
fi
. "$(dirname "$0")/../support/private_xvfb.sh"
home=$work
XVFB_PID=""
at_exit 'kill $XVFB_PID 2>/dev/null'
start_private_xvfb 1024x768x24 || fail "Xvfb did not start"
export TESSAVAR_HOME=$home TESSAVAR_DIALOGS=launcher:start SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

TESSAVAR_TRACE="$home/trace" TESSAVAR_FRAMES=100000 "$bin/tessavar" >/dev/null 2>&1 &
game=$!
at_exit 'kill $game $XVFB_PID 2>/dev/null'
window=""
mapped() { # the last visible match is the window in use
  window=$(xdotool search --onlyvisible --name '^Tessavar$' 2>/dev/null | tail -1)
  [ -n "$window" ]
}
wait_until mapped || fail "no game window"
frames() { if [ -f "$home/trace" ]; then awk 'END { print NR }' "$home/trace"; else echo 0; fi; }
# FRAMES more frames than now have been run.
run_frames() { local target=$(($(frames) + $1)); wait_until eval '[ "$(frames)" -ge '"$target"' ]'; }
run_frames 10 || fail "the game runs no frames"
xdotool windowfocus --sync "$window"
count() { ls "$home"/*/screengrabs/Tessavar_*.tga 2>/dev/null | wc -l; }
# Each press writes one shot, however long F11 is held: held for 15 frames, then
# pressed twice more as a player taps it (130 ms), three shots numbered 0 to 2.
xdotool keydown F11
run_frames 15 || fail "the game stopped running frames"
xdotool keyup F11
run_frames 5 || fail "the game stopped running frames"
[ "$(count)" -eq 1 ] || fail "F11 held for 15 frames wrote $(count) screenshots, not 1"
for press in 2 3; do
  xdotool keydown F11; sleep 0.13; xdotool keyup F11
  wait_until eval '[ "$(count)" -ge '"$press"' ]' || fail "press $press of F11 wrote no screenshot"
  run_frames 5 || fail "the game stopped running frames"
done
run_frames 10 || fail "the game stopped running frames"
[ "$(count)" -eq 3 ] || fail "three presses of F11 wrote $(count) screenshots"
kill $game; wait $game 2>/dev/null

for n in 0 1 2; do
  [ -f "$home/Tessavar/screengrabs/$(printf 'Tessavar_%05u.tga' $n)" ] || fail "shot $n missing: the numbers start at 00000 without gaps"
done
echo "1 passed, 0 failed"
