#!/usr/bin/env bash
# A person at the keyboard and mouse of a real X window (a private Xvfb, xdotool for
# the hands): Return skips the logo, Return on the main menu opens the new game's
# popup, a name is typed over the offered one, a click starts the game with the
# tutorial, Return skips its intro and reads flight school's first page, the ship flies
# with the arrow keys, Escape brings
# the exit warning and a click on "Quit game" ends the game with status 0.
# TESSAVAR_TRACE shows the way: the logo, the main menu, then the flight.
. "$(dirname "$0")/lib/preamble.bash" "$1"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "Xvfb or xdotool missing: skipped"; echo "0 passed, 0 failed"; exit 0
fi
. "$(dirname "$0")/../support/private_xvfb.sh"
home=$work
game=""
at_exit 'for p in $game ${XVFB_PID:-}; do kill $p 2>/dev/null; done'
export TESSAVAR_HOME=$home TESSAVAR_DIALOGS=launcher:start SDL_AUDIODRIVER=dummy TESSAVAR_LOG_STDERR=1
unset SDL_VIDEODRIVER TESSAVAR_FRAMES TESSAVAR_SCRIPT
mkdir -p "$home/Tessavar"
printf 'Tessavar\n{\n\tg_runonce\ttrue\n\tr_renderer\td3d\n\tr_fullscreen\tfalse\n\tr_backBufferWidth\t640\n}\n' \
  > "$home/Tessavar/Tessavar.cfg"
start_private_xvfb 800x600x24 || fail "Xvfb did not start"

TESSAVAR_TRACE="$home/trace" "$bin/tessavar" 2>"$home/log" &
game=$!
window=""
mapped() { # the last visible match is the window in use; true too once the game ended
  window=$(xdotool search --onlyvisible --name '^Tessavar$' 2>/dev/null | tail -1)
  [ -n "$window" ] || ! kill -0 $game 2>/dev/null
}
wait_until mapped
kill -0 $game 2>/dev/null || fail "the game ended early: $(tail -3 "$home/log")"
[ -n "$window" ] || fail "no game window"

last() { tail -1 "$home/trace" 2>/dev/null; }
# waits until the last trace line matches: "mode M screen S" and the rest as given.
wait_for() { # PATTERN WHAT
  wait_until seen_or_ended "$1"
  last | grep -q "$1" || fail "$2 (last frame: $(last))"
}
seen_or_ended() { last | grep -q "$1" || ! kill -0 $game 2>/dev/null; }
# Key presses as a hand makes them: down, a moment, up.
press() { for key in "$@"; do xdotool keydown --window "$window" "$key"; sleep 0.08; xdotool keyup --window "$window" "$key"; sleep 0.15; done; }
# A click at a point of the 640 x 480 window.
click() {
  xdotool mousemove --window "$window" "$1" "$2"; sleep 0.3
  xdotool mousedown --window "$window" 1; sleep 0.08; xdotool mouseup --window "$window" 1; sleep 0.3
}
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null

# The logo covers the start; Return skips it once its first half second has gone. On
# a busy machine the logo may have ended by itself before the key came: then the key
# went to New game, or to nothing while the main menu's first quarter second ran.
# The whole trace is searched: on a busy machine the logo may be over before a look.
seen_anywhere() { grep -q "$1" "$home/trace" 2>/dev/null || ! kill -0 $game 2>/dev/null; }
wait_until seen_anywhere "covering 1"
grep -q "covering 1" "$home/trace" || fail "no logo played at the start (last frame: $(last))"
sleep 0.7
press Return
# (A frame longer than the GUI's 350 ms repeat delay, as on a very busy machine, can
# repeat a key into the popup: its focus is then on a later control of it.)
wait_for "mode 1 screen 2 focus \(2001\|10[2-6]\) .*covering 0" "the main menu did not come up with New game focused"
if last | grep -q "focus 2001 "; then
  sleep 0.5
  press Return
fi
wait_for "focus 10[2-6] " "the name popup did not take the focus"
sleep 0.4
# Eight characters write over the offered name.
xdotool type --window "$window" --delay 120 "ALICE   "
# "Start with the tutorial": the popup at (150, 130), its border 6, the button at
# (14, 116) of 300 x 24.
click 320 264
# The intro, skipped with Return as the logo was.
wait_for "mode 1 screen 2 .*covering 1" "the click did not start the intro"
sleep 0.7
press Return
wait_for "mode 0 screen 0" "the intro did not give way to the flight"
# Flight school's first page comes 5 s into the flight and stops the game: Return,
# half a second apart, completes and turns its pages until the tutorial's next step.
deadline=$((SECONDS + wait_limit))
while ! last | grep -q " step 1 " && [ $SECONDS -lt $deadline ]; do
  press Return
  sleep 0.4
done
last | grep -q " step 1 " || fail "flight school's first page was not read (last frame: $(last))"
xdotool keydown --window "$window" Up; sleep 1; xdotool keyup --window "$window" Up
press Right Right
sleep 0.5
press Escape
wait_for "mode 0 screen 0 focus 104" "Escape did not bring the exit warning with Carry on focused"
# "Quit game": the popup at (70, 120), its border 6, the button at (340, 216) of 140 x 26.
click 486 355
wait_exit $game || fail "the game did not end after Quit game: $(last)"
game=""
[ "$exit_status" -eq 0 ] || fail "the game ended with status $exit_status: $(tail -3 "$home/log")"
order=$(awk '{ print $6 "/" $8 }' "$home/trace" | uniq | tr '\n' ' ')
[ "$order" = "0/0 1/2 0/0 " ] || fail "modes and screens in this order: $order"
echo "1 passed, 0 failed"
