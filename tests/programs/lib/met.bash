# What a run met (TESSAVAR_MET: a line "KEY frame N time MS" for the first occurrence
# of each behaviour the game notes). Sourced by a test that has defined fail MESSAGE...
#   check_met MET_FILE KEY...   fails naming every KEY the run did not meet
#   met_frame MET_FILE KEY      the frame KEY was first met (nothing when never)
check_met() { # MET_FILE KEY...
  local file=$1 key missing=""
  shift
  [ -f "$file" ] || fail "no record of what the run met: $file"
  for key in "$@"; do
    awk -v k="$key" '$1 == k { found = 1 } END { exit !found }' "$file" || missing="$missing $key"
  done
  [ -z "$missing" ] || fail "the run never met:$missing (record: $file)"
}
met_frame() { # MET_FILE KEY
  awk -v k="$2" '$1 == k { print $3; exit }' "$1"
}
# The list of what the sample campaign lets a player meet (met_list.txt):
#   met_list_keys TEST          the keys the list gives to TEST's run
#   check_met_list MET_FILE TEST  fails naming every key of TEST the run did not meet
#   check_met_list_form         fails naming lines of the list that are not a key with a
#                               test, or "unmet" and why, keys listed twice, and tests
#                               named that are not there or do not check their keys
met_list=$(dirname "${BASH_SOURCE[0]}")/met_list.txt
met_list_keys() { # TEST
  awk -v t="$1" '!/^#/ && NF >= 2 && $2 == t { print $1 }' "$met_list"
}
check_met_list() { # MET_FILE TEST
  local keys
  keys=$(met_list_keys "$2")
  [ -z "$keys" ] || check_met "$1" $keys
}
check_met_list_form() {
  local bad
  bad=$(awk '!/^#/ && NF > 0 && (NF < 2 || ($2 == "unmet" && NF < 3) || ($2 != "unmet" && NF != 2) || $1 !~ /^[a-z0-9]+(\.[a-z0-9]+)+$/ || seen[$1]++) { print NR ": " $0 }' "$met_list")
  [ -z "$bad" ] || fail "lines of $met_list are not a key with its test or \"unmet\" and why, or list a key twice: $bad"
  local test
  for test in $(awk '!/^#/ && NF == 2 && $2 != "unmet" { print $2 }' "$met_list" | sort -u); do
    grep -q "check_met_list [^ ]* $test\b" "$(dirname "$met_list")/../$test.sh" 2>/dev/null ||
      fail "$test, named in $met_list, is no program test that checks its keys with check_met_list"
  done
}
