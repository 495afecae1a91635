#!/usr/bin/env bash
# Failures the player must hear of, on standard error without asking for it: an unused
# patch pack (the sprites in it are missing, the screen black; a damaged pack stops the
# start-up, as damaged_data.sh shows for each kind of damage), a
# missing or damaged string table or zone file (start-up fails: which file, and why), a
# broken level met in play (the game ends: which file, line and why), and a settings
# folder that cannot be written (the settings of the run are lost).
. "$(dirname "$0")/lib/preamble.bash" "$1"
unset TESSAVAR_LOG_STDERR
export TESSAVAR_DIALOGS=launcher:start TESSAVAR_FRAMES=2
[ -s "$bin/tessavar.001" ] || fail "the build made no tessavar.001"

# A program folder of its own (the game reads the folder its binary is in).
prog=$work/prog
mkdir "$prog"
cp -r "$bin/tessavar" "$bin/data" "$bin/Tessavar.000" "$bin/tessavar.001" "$prog/"
home=$work/home
run() { TESSAVAR_HOME=$home "$prog/tessavar" 2>&1; }

out=$(run) || fail "the whole folder did not run: $out"
echo "$out" | grep -qi "pack file\|sprite file" && fail "a whole folder reported a pack or sprite failure: $out"

# Without Tessavar.000 no pack is read: the unused patch pack is named, and so are
# the sprite files that could then not be found.
rm "$prog/Tessavar.000"
out=$(run) || fail "a folder without Tessavar.000 did not run: $out"
echo "$out" | grep -q "^Pack file tessavar.001 is not used: .*Tessavar.000" || fail "the unused pack is not named: $out"
echo "$out" | grep -q "^Sprite file data/frontend/loading.spr: cannot be read" || fail "the missing sprites are not named: $out"
cp "$bin/Tessavar.000" "$prog/"

# The string table: missing, then damaged. Start-up fails, and one line names the file.
mv "$prog/data/Tessavar_Strings.tbl" "$work/table"
out=$(run) && fail "the game ran without its string table"
echo "$out" | grep -qx "The string table data/Tessavar_Strings.tbl is missing from the program folder and its packs" ||
  fail "the missing string table is not named: $out"
head -c 100 "$work/table" > "$prog/data/Tessavar_Strings.tbl"
out=$(run) && fail "the game ran with a damaged string table"
echo "$out" | grep -q "^The string table data/Tessavar_Strings.tbl is damaged: " ||
  fail "the damaged string table is not named: $out"
mv "$work/table" "$prog/data/Tessavar_Strings.tbl"

# Zones the game cannot read: start-up ends with a failing status and the reason, not a
# campaign with an empty zone map.
cp "$prog/data/game1.txt" "$work/zones"
printf 'ZONES\n{\n\tnumZones\t0\n}\n' >"$prog/data/game1.txt"
out=$(run) && fail "the game ran without zones: $out"
echo "$out" | grep -q "^The zones of data.game1.txt are refused:" || fail "the refused zones are not named: $out"
echo "$out" | grep -q "game1.txt:1: \"numZones\" is 0" || fail "the refused zones' reason is missing: $out"
# Numbers of a zone's map that no node can hold, each checked before it is used (the
# first transfer and danger nodes, and the first normal node, node 6 of zone 0: four
# fixed nodes and two danger nodes come before it). Under the sanitizers nothing is
# turned into an int it does not fit.
for change in "s/^(\s*n0\s+)310, 95, 1$/\1300, 0, 03333333333333333333333/|a transfer node leads to zone 3.33333e+21 (0 to 4)" \
  "s/^(\s*n0\s+)350, 75, 0$/\1350, 75, 1e39/|a danger node's variant is inf (0, 1 or 2)" \
  "s/^(\s*n0\s+)380, 100$/\11.0e39, 100/|node 6 lies at inf, 100: not a place on the map"; do
  sed -E "${change%%|*}" "$work/zones" >"$prog/data/game1.txt"
  cmp -s "$work/zones" "$prog/data/game1.txt" && fail "the zone file was not changed by ${change%%|*}"
  out=$(run) && fail "the game ran with a zone map it cannot hold: $out"
  echo "$out" | grep -qF "${change#*|}" || fail "the refused map's reason is missing (${change#*|}): $out"
  echo "$out" | grep -q "runtime error" && fail "a number of the zone file was used before it was checked: $out"
done
mv "$work/zones" "$prog/data/game1.txt"

# A level definition the game cannot run, met in a frame as a new game starts: the game
# ends at once with the file, line and reason and a failing status.
cp "$prog/data/init1.txt" "$work/level"
sed -i '/numDefs/d' "$prog/data/init1.txt"
printf '15 key Return\n30 key Return\n33 key Return\n36 key Return\n60 key Return\n' >"$work/new-game.txt"
out=$(TESSAVAR_SCRIPT="$work/new-game.txt" TESSAVAR_FRAMES=400 run) && fail "the game ran a level without numDefs: $out"
echo "$out" | grep -q 'init1.txt:[0-9]*: missing key "numDefs" in block "ASTEROID_DEFS"' ||
  fail "the broken level is not named: $out"
# Under the sanitizers: the end took nothing down out of order (statics calling into
# statics already gone).
echo "$out" | grep -q "runtime error\|Sanitizer" && fail "the end on a broken level was not in order: $out"
mv "$work/level" "$prog/data/init1.txt"

# A user folder that cannot be made (a file has its name): the game runs, and the
# settings it could not write are reported with their path and the reason.
home=$work/blocked
mkdir "$home"
touch "$home/Tessavar"
out=$(run) || fail "a run with an unwritable user folder failed: $out"
echo "$out" | grep -q "^The settings were not saved: $home/Tessavar/Tessavar.cfg could not be written (Not a directory)" ||
  fail "the lost settings are not reported: $out"
echo "1 passed, 0 failed"
