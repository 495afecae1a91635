#!/usr/bin/env bash
# The list of what the sample campaign lets a player meet (lib/met_list.txt): each line
# a key and the program test whose run must meet it, or "unmet" and why; the tests it
# names exist and check their keys. A slip in a copy of the list is named.
. "$(dirname "$0")/lib/preamble.bash" "$1"
. "$here/lib/met.bash"

check_met_list_form

# The checks of a list with slips: each must fail, naming it.
slip() { # WHAT LINE EXPECTED
  printf '%s\n' "$2" >"$work/list.txt"
  out=$( (met_list=$work/list.txt; check_met_list_form) 2>&1) && fail "a list with $1 passed"
  echo "$out" | grep -q -- "$3" || fail "a list with $1: expected '$3' in: $out"
}
slip "an unmet key without why" "alien.visit.zone0 unmet" "alien.visit.zone0 unmet"
slip "a key twice" $'chat.30 unmet why\nchat.30 unmet why' "chat.30"
slip "a key that is no dotted word" "Chat30 unmet why" "Chat30"
slip "a test that is not there" "chat.30 no_such_test" "no_such_test, named in"
slip "a test that checks no keys" "chat.30 startup" "startup, named in"

# A run's keys: the record of a run that met one of two keys fails naming the other.
printf 'box.10 zone_map\nbox.11 zone_map\n' >"$work/list.txt"
printf 'box.10 frame 5 time 200\n' >"$work/met"
out=$( (met_list=$work/list.txt; check_met_list "$work/met" zone_map) 2>&1) && fail "a run that missed box.11 passed"
echo "$out" | grep -q "never met: box.11" || fail "the missed key is not named: $out"
echo "1 passed, 0 failed"
