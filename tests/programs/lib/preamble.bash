# The start every program test shares, sourced first with the program folder:
#   . "$(dirname "$0")/lib/preamble.bash" "$1"
# It sets -u and gives:
#   bin        the program folder, absolute
#   here       the tests' folder (tests/programs), absolute
#   work       a temporary folder of the test's, removed at the end (KEEP=1 keeps it)
#   fail MESSAGE...   says "FAIL: MESSAGE" and ends the test with a failure
#   at_exit COMMAND   runs COMMAND at the end, before the folder goes (the last given
#                     first): processes the test started, say 'kill $game'
set -u
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
preamble_exit=()
at_exit() { preamble_exit=("$1" "${preamble_exit[@]}"); }
preamble_end() {
  local step
  for step in "${preamble_exit[@]}"; do eval "$step"; done 2>/dev/null
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap preamble_end EXIT
fail() { echo "FAIL: $*"; exit 1; }
