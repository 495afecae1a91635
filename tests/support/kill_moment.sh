# Sourced by the program tests that kill the game (SIGKILL) while it writes the player's
# files. The moment is told by what the game has done, not by the clock, so that a
# loaded machine kills at the same moment as an idle one: strace (its fault injection)
# kills the game's main thread as it enters its Nth call of one kind. A file is written
# as a temporary file, flushed (fsync), renamed over the old one, and its folder flushed
# (fsync), so the calls count off every step of every file the game writes:
#   run_killed_at MOMENT COMMAND [ARG...]
#     runs COMMAND, killed on entering the Nth call of MOMENT ("fsync:N" or "rename:N",
#     the call not made); true when the kill came, false when the command ended first.
run_killed_at() { # MOMENT COMMAND [ARG...]
  local call=${1%:*} count=${1#*:}
  shift
  strace -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$count" "$@"
  [ $? -eq $((128 + 9)) ]
}
