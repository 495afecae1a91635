#!/usr/bin/env bash
# Full screen on an X server with no window manager: nobody carries out a request for
# full screen there, so the game window itself must cover the screen, or the scaled
# frame is cut off. With a window manager (openbox, when installed) it must cover it
# too. Both renderers do it the same way, whatever modes the display has: the window
# covers the desktop and the frame is scaled to it. Needs a private Xvfb.
. "$(dirname "$0")/lib/preamble.bash" "$1"
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || ! command -v xwininfo >/dev/null ||
   ! command -v python3 >/dev/null; then
  echo "Xvfb, xdotool, xwininfo or python3 missing: skipped"; echo "0 passed, 0 failed"; exit 0
fi
. "$(dirname "$0")/../support/private_xvfb.sh"
home=$work
fb=$home/screen
xvfb=""; WM_PID=""; game=""
at_exit 'for p in $game $WM_PID $xvfb ${XVFB_PID:-}; do kill $p 2>/dev/null; done'
export TESSAVAR_HOME=$home TESSAVAR_DIALOGS=launcher:start SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
mkdir -p "$home/Tessavar"

# lit_low: true when the screen (Xvfb's frame buffer file) shows a lit pixel below row
# 610. An 800 x 600 frame scaled to 1024 x 768 reaches there (the main menu's version
# text at y 575 of 600 lands at 736); drawn unscaled in a corner, nothing can.
lit_low() {
  python3 - "$fb/Xvfb_screen0" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
fields = struct.unpack('>25I', data[:100])
start = fields[0] + fields[19] * 12
width, height, stride = fields[4], fields[5], fields[12]
for y in range(611, height):
    row = data[start + y * stride:start + y * stride + width * 4]
    for x in range(0, width):
        if row[4 * x] + row[4 * x + 1] + row[4 * x + 2] > 90:
            sys.exit(0)
sys.exit(1)
PY
}

# covered: true once the game window covers the screen and the frame is scaled to it
# ($geometry the window's place, $scaled "yes"), or the game has ended.
covered() {
  local window
  kill -0 $game 2>/dev/null || return 0
  window=$(xdotool search --onlyvisible --name '^Tessavar$' 2>/dev/null | tail -1)
  [ -n "$window" ] || return 1
  geometry=$(xwininfo -id "$window" 2>/dev/null |
    awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
         /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x "," y " " w "x" h }')
  [ "$geometry" = "0,0 1024x768" ] && lit_low && scaled=yes
}

# An 800 x 600 frame full screen on a 1024 x 768 screen; $1 is the renderer, $2 the
# window manager to run first, or nothing.
check_cover() {
  local renderer=$1 manager=$2
  XVFB_PID=""
  rm -rf "$fb"; mkdir "$fb"
  start_private_xvfb 1024x768x24 -fbdir "$fb" || fail "Xvfb did not start"
  xvfb=$XVFB_PID
  if [ -n "$manager" ]; then
    start_window_manager || fail "$manager did not start"
  fi
  printf 'Tessavar\n{\n\tg_runonce\ttrue\n\tr_renderer\t%s\n\tr_fullscreen\ttrue\n\tr_backBufferWidth\t800\n}\n' \
    "$renderer" > "$home/Tessavar/Tessavar.cfg"
  TESSAVAR_FRAMES=100000 "$bin/tessavar" >/dev/null 2>&1 &
  game=$!
  geometry="" scaled=""
  wait_until covered
  kill $game; wait $game 2>/dev/null; game=""
  [ -n "$WM_PID" ] && { kill $WM_PID; wait $WM_PID 2>/dev/null; WM_PID=""; }
  kill $xvfb; wait $xvfb 2>/dev/null; xvfb=""
  local where="renderer $renderer, window manager: ${manager:-none}"
  [ -n "$geometry" ] || fail "no game window ($where)"
  [ "$geometry" = "0,0 1024x768" ] || fail "the full-screen window is at $geometry, not 0,0 1024x768 ($where)"
  [ -n "$scaled" ] || fail "the frame is not scaled to the screen ($where)"
}

for renderer in d3d ogl; do
  check_cover $renderer ""
  command -v openbox >/dev/null && check_cover $renderer openbox
done
echo "1 passed, 0 failed"
