# Sourced by the program tests that kill the game (SIGKILL) while it writes the player's
# files, at a moment told by what the game has done rather than by the clock:
#   kill_at_moment PID WAY COUNT   kills the game PID at that moment; true when the kill
#                                  reached it (false when the game had ended first)
# The test defines two checks, made by the shell itself (no process started, so that a
# look takes microseconds):
#   moment_begun    true once the writes are about to begin or under way (the last
#                   frame traced, a temporary file there)
#   moment_renamed  true once a new file has been renamed into place
# WAY: "begun" kills as soon as moment_begun is true; "renamed" as soon as
# moment_renamed is; "looks" after COUNT further looks once begun; "ms" COUNT
# milliseconds after it began (0 to 999).
kill_at_moment() { # PID WAY COUNT
  local looks=0
  while kill -0 "$1" 2>/dev/null; do
    moment_begun || moment_renamed || continue
    case $2 in
    begun) break ;;
    renamed) moment_renamed && break ;;
    looks) [ "$looks" -ge "$3" ] && break ;;
    ms)
      sleep "0.$(printf '%03d' "$3")"
      break
      ;;
    esac
    looks=$((looks + 1))
  done
  kill -KILL "$1" 2>/dev/null
}
