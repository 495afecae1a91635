#!/usr/bin/env bash
# Every file the game writes for the player goes to a temporary name and is renamed
# over the old one, so a game killed at any moment leaves each file whole, old or new.
# The game runs again and again from one user folder that already holds a settings
# file, a key map and a hall of fame, and is killed (SIGKILL) at each step of its
# orderly end, where it writes the key map and then the settings: each written to a
# temporary file, flushed, renamed and its folder flushed (kill_moment.sh kills on
# entering the Nth flush or rename). After every kill each file must still read, the
# file being written the old one or the new, and the next start clears the temporary
# files left beside them.
. "$(dirname "$0")/lib/preamble.bash" "$1"
home=$work
export TESSAVAR_HOME=$home TESSAVAR_DIALOGS=launcher:start TESSAVAR_LOG_STDERR=0 TESSAVAR_FIXED_CLOCK=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# The files of an orderly run, which also makes the folders.
TESSAVAR_FRAMES=5 "$bin/tessavar" >/dev/null 2>&1 || fail "the first run failed"
"$bin/tesstool" save sample "$home/sample" >/dev/null || fail "tesstool save sample failed"
# The user's data folder, in whatever letter case the game made it.
data=$(find "$home" -type d -ipath "$home/tessavar/data" | head -1)
[ -n "$data" ] || fail "the first run made no data folder"
records=$data/records.bin
cp "$home/sample/records.bin" "$records"
keymap=$data/keymap.dat
[ -f "$keymap" ] || "$bin/tesstool" keymap write "$keymap" >/dev/null || fail "tesstool keymap write failed"
cfg=$(find "$home" -iname tessavar.cfg | head -1)
[ -f "$cfg" ] || fail "the orderly run wrote no settings file"

check_files() { # WHEN
  "$bin/tesstool" tree print "$cfg" 2>/dev/null | grep -q "g_runonce" || fail "$1: the settings file does not read"
  "$bin/tesstool" keymap print "$keymap" >/dev/null 2>&1 || fail "$1: the key map does not read"
  "$bin/tesstool" save info "$records" >/dev/null 2>&1 || fail "$1: records.bin does not read"
}
check_files "before the kills"

TESSAVAR_FRAMES=20 "$bin/tessavar" >/dev/null 2>&1 || fail "an orderly run of 20 frames failed"
check_files "after an orderly run"

# The moments (kill_moment.sh): the key map's flush, its rename, its folder's flush,
# then the same three of the settings file.
. "$(dirname "$0")/../support/kill_moment.sh"
moments=(fsync:1 rename:1 fsync:2 fsync:3 rename:2 fsync:4)
for moment in "${moments[@]}"; do
  TESSAVAR_FRAMES=20 run_killed_at "$moment" "$bin/tessavar" >/dev/null 2>&1 ||
    fail "the game was not killed at $moment: it no longer writes the key map and the settings as it did"
  check_files "killed at $moment"
done

# The next start removes the temporary files a kill left beside the records, the key map
# and the settings (one more of each is put there to be sure of one), and nothing else:
# a file of the user's whose name has the same ending stays.
user=$(dirname "$cfg")
touch "$data/keymap.dat.tmpK1ll3d" "$user/Tessavar.cfg.tmpK1ll3d" "$data/notes.txt.tmpA1b2C3" "$user/notes.tmpA1b2C3"
kept=$(ls "$data" | grep -v '^\(keymap\.dat\|records\.bin\)\.tmp[A-Za-z0-9]\{6\}$')
TESSAVAR_FRAMES=5 "$bin/tessavar" >/dev/null 2>&1 || fail "the run after the kills failed"
[ "$(ls "$data")" = "$kept" ] || fail "after the next start the folder holds: $(ls "$data" | tr '\n' ' ')"
[ -z "$(ls "$user" | grep -i '^tessavar\.cfg\.tmp')" ] || fail "the settings' temporary files stayed: $(ls "$user")"
[ -f "$user/notes.tmpA1b2C3" ] || fail "a file of the user's was removed with the temporary files"
check_files "after the next start"
echo "1 passed, 0 failed (killed at ${#moments[@]} moments of the writes, each file read after every one)"
