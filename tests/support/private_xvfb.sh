# Sourced by the program tests that need an X server. start_private_xvfb SCREEN
# [ARG...] starts an Xvfb of that screen (e.g. 1024x768x24), with any further
# arguments (say -fbdir DIR), on a display number the server picks itself, so runs side
# by side never share or fight over one, and returns once it accepts clients: DISPLAY is
# exported and XVFB_PID names the server. False when no server came up (wait.sh's limit).
# start_window_manager starts openbox, when it is installed, on that display and returns
# once it manages windows (WM_PID names it; empty without openbox).
. "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

start_private_xvfb() {
  local ready number=""
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" "${@:2}" -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
  XVFB_PID=$!
  # The number is written, with a newline, once the server is ready.
  xvfb_ready() {
    read -r number < "$ready" && [ -n "$number" ] && return 0
    number=""
    ! kill -0 "$XVFB_PID" 2>/dev/null
  }
  wait_until xvfb_ready
  rm -f "$ready"
  [ -n "$number" ] || return 1
  export DISPLAY=":$number"
}

start_window_manager() {
  WM_PID=""
  command -v openbox >/dev/null || return 0
  local attempt log
  log=$(mktemp)
  # Ready once the root window names its check window (a window mapped before may be
  # missed). Once in five loaded runs of the suite an openbox never got there: one that
  # ends early is started again, and one that hangs is replaced after a third of the limit.
  wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
  wm_settled() { wm_ready || ! kill -0 "$WM_PID" 2>/dev/null; }
  for attempt in 1 2 3; do
    openbox >"$log" 2>&1 &
    WM_PID=$!
    wait_limit=$(( ${TESS_WAIT_SECONDS:-180} / 3 )) wait_until wm_settled
    if wm_ready; then
      rm -f "$log"
      return 0
    fi
    echo "openbox, attempt $attempt: $(kill -0 "$WM_PID" 2>/dev/null && echo "not ready" || echo "ended")" >&2
    sed 's/^/  openbox: /' "$log" >&2
    kill -9 "$WM_PID" 2>/dev/null
    wait "$WM_PID" 2>/dev/null
  done
  WM_PID=""
  rm -f "$log"
  return 1
}
