# The step tables of the scripted playthroughs. A step is a name and an awk condition on
# a trace line's fields, "NAME|CONDITION": v["mode"], v["screen"], ... are the frame's
# fields, p[] those of the frame before, and first_checksum the world's checksum in the
# first frame of flight. Each step must hold at some frame at or after the frame where
# the one before it held; the first that does not fails the test with its name.
# Sourced by a test that has defined fail MESSAGE...
#   check_steps TRACE STEP_TABLE   STEP_TABLE names a bash array of steps
check_steps() { # TRACE STEP_TABLE
  local from=0 entry name condition at
  local -n table=$2
  for entry in "${table[@]}"; do
    name=${entry%%|*}
    condition=${entry#*|}
    at=$(awk -v from="$from" "
      { for (k in v) p[k] = v[k]; for (i = 1; i < NF; i += 2) v[\$i] = \$(i + 1) }
      v[\"mode\"] == 0 && first_checksum == \"\" { first_checksum = v[\"checksum\"] }
      \$2 >= from && ($condition) { print \$2; exit }" "$1")
    [ -n "$at" ] || fail "the step \"$name\" did not happen after frame $from (trace: $1)"
    from=$at
  done
}
