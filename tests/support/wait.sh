# Sourced by the program tests that wait for something the game does: a file, a trace
# line, a window. A wait ends as soon as what it waits for is there; its outer limit is
# generous (TESS_WAIT_SECONDS, default 180 s), so that a two-core machine loaded with
# twice as many jobs as cores passes as an idle one does, and only a game that never
# gets there fails.
#   wait_until COMMAND [ARG...]   true once COMMAND succeeds (tried every 0.05 s),
#                                 false when the limit passes first
#   wait_while COMMAND [ARG...]   the same for COMMAND failing
#   wait_exit PID                 true once the process PID has ended (it is reaped, its
#                                 status in $exit_status), false when still running
wait_limit=${TESS_WAIT_SECONDS:-180}

wait_until() {
  local deadline=$((SECONDS + wait_limit))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

wait_while() { wait_until fails "$@"; }
fails() { ! "$@"; }

wait_exit() {
  exit_status=124
  wait_while kill -0 "$1" 2>/dev/null || return 1
  wait "$1"
  exit_status=$?
}
