#!/usr/bin/env bash
# A save slot is a pair of files (the zone file, headed by the checksum of its ships
# file, and the ships file), each written to a temporary name and renamed. A game killed
# (SIGKILL) at any moment while it saves to a slot must leave every slot that exists
# readable: the previous save or the new one, never a broken one.
#
# Two slots are saved first in an orderly run: slot 1 "ALPHA" and slot 2 "BRAVO". Then,
# round after round, a new game without the tutorial goes back to the main menu and saves
# over slot 1 under a new name, and the game is killed (kill_moment.sh) on entering each
# flush and rename of the save (the ships file, then the zone file: each written to a
# temporary file, flushed, renamed and its folder flushed) and of the hall of fame
# written after it. After every kill `tesstool save info` must take both slots, slot 1
# under its previous name or its new one (the new one once the zone file is renamed),
# slot 2 as it was. The next start clears the temporary files the kills left.
. "$(dirname "$0")/lib/preamble.bash" "$1"
source "$here/lib/campaign.bash" "$1" 11
export TESSAVAR_FIXED_CLOCK=1
saves=$home/user/tessavar/data/saves

. "$here/lib/saving.bash"

# Slot 1 then slot 2 (each "OK" on the complete popup taken by Return), in order.
run "$(to_save_screen 2)
$(save_keys 135 1 ALPHA)
265 key Return
$(save_keys 281 2 BRAVO)
415 key Return" 445 || fail "the orderly saves failed: $(tail -3 "$home/log")"

slot_name() { # SLOT: the name tesstool save info reads in a slot that checks out, or nothing
  local info
  info=$(cd "$bin" && "$bin/tesstool" save info "$saves/save$(($1 - 1))zone.bin" 2>&1) || return 0
  sed -n 's/^slot name: "\(.*\)"$/\1/p' <<<"$info"
}
[ "$(slot_name 1)" = ALPHA ] && [ "$(slot_name 2)" = BRAVO ] ||
  fail "the orderly saves: slot 1 \"$(slot_name 1)\", slot 2 \"$(slot_name 2)\" ($(ls "$saves"))"

# One round: slot 1 saved over as NAME, the game killed at MOMENT (kill_moment.sh).
. "$here/../support/kill_moment.sh"
printf '%s\n' "$(to_save_screen 3)" "$(save_keys 135 1 NEWNAME)" >"$home/round.txt"
kill_round() { # NAME MOMENT
  sed "s/NEWNAME/$1/" "$home/round.txt" >"$home/script.txt"
  rm -f "$saves"/*.tmp*  # left by the round before
  (cd "$home" && TESSAVAR_SCRIPT="$home/script.txt" TESSAVAR_FRAMES=285 \
    run_killed_at "$2" "$prog/tessavar" >/dev/null 2>"$home/log") ||
    fail "round $1: the game was not killed at $2: it no longer saves as it did ($(tail -3 "$home/log"))"
}

# Every new game saves the same designs, so a save over slot 1 would write the ships
# file it already holds, and a kill between the two renames could not tell the new
# ships file from the old. Before each round slot 1 gets designs of its own (one design
# named for the round, its checksum in the zone file's head): the new ships file always
# differs from the one it replaces.
vary_slot1_designs() { # ROUND
  python3 - "$saves" "$1" <<'PY'
import os, struct, sys, zlib
saves, n = sys.argv[1], int(sys.argv[2])
ships = b"SHIP_CONFIG\n{\nident\tOld%d\nstorageSlot\t0\n}\n" % n
zone = open(saves + "/save0zone.bin", "rb").read()
assert zone[:8] == b"\x04\x00\x00\x00CRC\x00", "slot 1 has no checksum head"
for name, data in (("save0ships.txt", ships), ("save0zone.bin", zone[:8] + struct.pack("<I", zlib.crc32(ships)) + zone[12:])):
    open(saves + "/vary.part", "wb").write(data)
    os.rename(saves + "/vary.part", saves + "/" + name)
PY
}

# The moments, in the order the game comes to them: the ships file's flush, rename and
# folder flush; the zone file's; the hall of fame's. From the zone file's rename on, slot
# 1 holds the new save.
moments=(fsync:1 rename:1 fsync:2 fsync:3 rename:2 fsync:4 fsync:5 rename:3 fsync:6)
previous=ALPHA
new=0 round=0
for moment in "${moments[@]}"; do
  round=$((round + 1)) name=R$round
  vary_slot1_designs "$round" || fail "round $round: slot 1's designs could not be varied"
  [ "$(slot_name 1)" = "$previous" ] || fail "round $round: slot 1 with designs of its own does not read"
  kill_round "$name" "$moment"
  now=$(slot_name 1)
  expected=$previous
  [ "$round" -ge 6 ] && expected=$name
  [ "$now" = "$expected" ] ||
    fail "round $round (killed at $moment): slot 1 reads \"$now\", not \"$expected\": $(cd "$bin" && "$bin/tesstool" save info "$saves/save0zone.bin" 2>&1 | head -5)"
  [ "$(slot_name 2)" = BRAVO ] || fail "round $round: slot 2 no longer reads"
  [ "$now" = "$name" ] && new=$((new + 1))
  previous=$now
done

# The next start removes the temporary files the kills left in the saves folder (one
# more is put there to be sure of one), and nothing else there.
touch "$saves/save1zone.bin.tmpK1ll3d"
kept=$(ls "$saves" | grep -v '\.tmp[A-Za-z0-9]\{6\}$')
run "" 5 || fail "the run after the kills failed: $(tail -3 "$home/log")"
[ "$(ls "$saves")" = "$kept" ] || fail "after the next start the saves folder holds: $(ls "$saves" | tr '\n' ' ')"
[ "$(slot_name 1)" = "$previous" ] && [ "$(slot_name 2)" = BRAVO ] || fail "the slots no longer read after the next start"
echo "1 passed, 0 failed (killed at ${#moments[@]} moments of the save, $new of them after the new save was in place; both slots read after every one)"
