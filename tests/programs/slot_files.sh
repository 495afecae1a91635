#!/usr/bin/env bash
# The save slots' files as a player meets them in the running game, saved from the save
# screen with the keys a player presses: a slot whose old files had a mode no one could
# use is saved with files of the user's normal mode.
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
echo "1 passed, 0 failed"
