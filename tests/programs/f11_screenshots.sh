#!/usr/bin/env bash
# Holding F11 in the running game writes one numbered screenshot per frame. Needs an
# X server to type into: a private Xvfb, driven by xdotool.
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
# Held until eight shots exist (a loaded machine runs fewer frames a second).
xdotool keydown F11
wait_until eval '[ "$(count)" -ge 8 ]'
xdotool keyup F11
# Released: once the game has run on a few frames, no more shots.
run_frames 5 || fail "the game stopped running frames"
held=$(count)
run_frames 10 || fail "the game stopped running frames"
[ "$(count)" -eq "$held" ] || fail "screenshots go on after F11 was released"
kill $game; wait $game 2>/dev/null

shots=$(count)
[ "$shots" -ge 8 ] || fail "only $shots screenshots while F11 was held"
[ -f "$home/Tessavar/screengrabs/Tessavar_00000.tga" ] || fail "numbering does not start at 00000"
last=$(printf 'Tessavar_%05u.tga' $((shots - 1)))
[ -f "$home/Tessavar/screengrabs/$last" ] || fail "numbers have gaps"
echo "1 passed, 0 failed"
