#!/usr/bin/env bash
# The player's files that cannot be read (the settings, the key map, the records) are
# kept aside before the defaults written later could replace them, and a copy kept
# earlier is never replaced: the next one is numbered (".damaged", ".damaged.2", ...).
# Each is said on the console and, once, on the main menu: the main menu of a run that
# kept files aside differs from one that kept none just in the notice's lines under its
# buttons.
. "$(dirname "$0")/lib/preamble.bash" "$1"
. "$here/../support/game_run.sh" 11
. "$here/../support/startup_keys.sh"
user=$home/Tessavar
mkdir -p "$user/data/saves"

# The main menu a player sees after skipping the logo; its picture in $home/shot.tga.
menu_run() { run "$SKIP_LOGO" 40; }
menu_run || fail "the first run failed: $(tail -3 "$home/log")"
cp "$home/shot.tga" "$work/plain.tga"

for round in 1 2; do
  kept=.damaged
  [ $round = 2 ] && kept=.damaged.2
  printf 'damaged %d' $round | tee "$user/Tessavar.cfg" "$user/data/keymap.dat" >"$user/data/records.bin"
  # A damaged settings file brings the launcher back: it is answered with "Start Game".
  menu_run || fail "round $round: the run with damaged files failed: $(tail -3 "$home/log")"
  for file in Tessavar.cfg data/keymap.dat data/records.bin; do
    [ "$(cat "$user/$file$kept" 2>/dev/null)" = "damaged $round" ] || fail "round $round: $file was not kept as $file$kept"
    grep -q "the old file is kept as .*$(basename "$file")$kept\$" "$home/log" ||
      fail "round $round: keeping $file aside is not said: $(grep -i kept "$home/log")"
  done
  [ "$(cat "$user/data/keymap.dat.damaged")" = "damaged 1" ] || fail "round $round: the first kept key map was replaced"
done

# The notice: rows 420 to 459 of the picture (under the buttons) differ from the run
# that kept nothing, every row above them is the same.
python3 - "$work/plain.tga" "$home/shot.tga" <<'PY' || fail "the kept files are not said on the main menu"
import sys
def rows(path):
    data = open(path, "rb").read()
    width, height = data[12] | data[13] << 8, data[14] | data[15] << 8
    pixels = data[18 + data[0]:]
    top_down = data[17] & 0x20
    step = width * 4
    return [pixels[(y if top_down else height - 1 - y) * step:][:step] for y in range(height)]
plain, noticed = rows(sys.argv[1]), rows(sys.argv[2])
assert len(plain) == len(noticed) == 480, "pictures of 640 x 480 expected"
assert plain[:420] == noticed[:420], "the main menu above the notice differs"
assert plain[420:460] != noticed[420:460], "no notice under the buttons"
PY
echo "1 passed, 0 failed"
