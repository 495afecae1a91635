#!/usr/bin/env bash
# The save slots' files as a player meets them in the running game, saved from the save
# screen with the keys a player presses: a slot whose old files had a mode no one could
# use is saved with files of the user's normal mode; a slot whose zone file is far larger
# than a save is kept aside before a save takes its place; a save whose folder cannot be
# flushed after a rename (strace makes the game's Nth fsync fail with EIO) is said to
# have failed, and so are the records written after it.
. "$(dirname "$0")/lib/preamble.bash" "$1"
source "$here/lib/campaign.bash" "$1" 11
. "$here/lib/saving.bash"
saves=$home/user/tessavar/data/saves
# The user's normal mode for a new file is what this umask leaves of 0666.
umask 022

slot_name() { # SLOT: the name tesstool save info reads in a slot that checks out, or nothing
  local info
  info=$(cd "$bin" && "$bin/tesstool" save info "$saves/save$(($1 - 1))zone.bin" 2>&1) || return 0
  sed -n 's/^slot name: "\(.*\)"$/\1/p' <<<"$info"
}
save_run() { # DOWNS SLOT NAME: a new game saved in SLOT as NAME; its "OK" taken
  run "$(to_save_screen "$1")
$(save_keys 135 "$2" "$3")
265 key Return" 280
}

save_run 2 1 ALPHA || fail "the first save failed: $(tail -3 "$home/log")"
[ "$(slot_name 1)" = ALPHA ] || fail "slot 1 does not read ALPHA: $(ls -l "$saves")"

# The old pair with mode 000: the new pair has the user's normal mode, not the old one
# copied (a save no one may read, which the load screen would show as an empty slot).
chmod 000 "$saves/save0zone.bin" "$saves/save0ships.txt"
save_run 3 1 BRAVO || fail "the save over a slot of mode 000 failed: $(tail -3 "$home/log")"
for file in save0zone.bin save0ships.txt; do
  [ "$(stat -c %a "$saves/$file")" = 644 ] || fail "$file was saved with mode $(stat -c %a "$saves/$file"), not 644"
done
[ "$(slot_name 1)" = BRAVO ] || fail "slot 1 does not read BRAVO after the save over mode 000"
# Slot 2's zone file far larger than any save (a sparse file of 65 MiB): the save into
# slot 2 keeps it aside, says so, and the slot then holds the new save.
truncate -s $((65 << 20)) "$saves/save1zone.bin"
save_run 3 2 ECHO || fail "the save over a file far larger than a save failed: $(tail -3 "$home/log")"
[ "$(stat -c %s "$saves/save1zone.bin.damaged" 2>/dev/null)" = $((65 << 20)) ] ||
  fail "the file far larger than a save was not kept aside: $(ls -l "$saves")"
grep -qx "Save slot 2: a file the game could not use is kept as $saves/save1zone.bin.damaged" "$home/log" ||
  fail "the file kept aside is not said: $(grep -i "slot" "$home/log")"
[ "$(slot_name 2)" = ECHO ] || fail "slot 2 does not read ECHO"

# The save's flushes: the ships file, the zone file, then each one's folder after its
# rename (fsync 2 and 4); the records' file and folder after them (fsync 5 and 6).
save_run_failing() { # DOWNS SLOT NAME FSYNC
  printf '%s\n' "$(to_save_screen "$1")" "$(save_keys 135 "$2" "$3")" "265 key Return" >"$home/script.txt"
  (cd "$home" && TESSAVAR_SCRIPT="$home/script.txt" TESSAVAR_FRAMES=280 strace -qq -o /dev/null -e trace=fsync \
    -e inject=fsync:error=EIO:when="$4" "$prog/tessavar" >/dev/null 2>"$home/log")
}
save_run_failing 3 1 CHARLIE 4 || fail "the run whose save could not flush its folder failed: $(tail -3 "$home/log")"
grep -qx "The game could not be saved in slot 1" "$home/log" || fail "the save was not said to fail: $(tail -5 "$home/log")"
# The zone file went in before the flush failed: the slot holds the new pair, whole.
[ "$(slot_name 1)" = CHARLIE ] || fail "slot 1 does not read as the pair in place after the failed flush"
save_run_failing 3 1 DELTA 6 || fail "the run whose records could not flush their folder failed: $(tail -3 "$home/log")"
grep -qx "The records file could not be written" "$home/log" || fail "the records were not said to fail: $(tail -5 "$home/log")"
grep -q "could not be saved" "$home/log" && fail "the save before the records was said to fail"
[ "$(slot_name 1)" = DELTA ] || fail "slot 1 does not read DELTA"
echo "1 passed, 0 failed"
