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
