#!/usr/bin/env bash
# Every file the game writes for the player goes to a temporary name and is renamed
# over the old one, so a game killed at any moment leaves each file whole, old or new.
# The game runs again and again from one user folder that already holds a settings
# file, a key map and a hall of fame, and is killed (SIGKILL) at a random moment
# around its orderly end, where it writes the settings and the key map: once its last
# frame is traced, as soon as a temporary file is there or a file has been renamed, or a
# random number of looks or milliseconds later. After every kill each file must still
# read, and the next start clears the temporary files left beside them. The moments come
# from a fixed seed, so a failure can be played again.
set -u
bin=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export TESSAVAR_HOME=$home TESSAVAR_DIALOGS=launcher:start TESSAVAR_LOG_STDERR=0 TESSAVAR_FIXED_CLOCK=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() { echo "FAIL: $*"; exit 1; }
RANDOM=35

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

# The moments (kill_moment.sh): the writes begin after the last of the 20 frames.
. "$(dirname "$0")/../support/kill_moment.sh"
trace=$home/trace
moment_begun() {
  local lines=() temps=("$data"/*.tmp* "$(dirname "$cfg")"/*.tmp*)
  [ -f "$trace" ] && mapfile -t lines <"$trace"
  [ "${#lines[@]}" -ge 20 ] || [ -e "${temps[0]}" ] || [ -e "${temps[1]}" ]
}
moment_renamed() { [ "$cfg" -nt "$home/mark" ] || [ "$keymap" -nt "$home/mark" ]; }
kills=0 ways=(begun renamed looks ms)
for round in $(seq 1 8); do
  way=${ways[$((round % 4))]} count=$((RANDOM % 100))
  rm -f "$trace"
  touch "$home/mark"
  TESSAVAR_TRACE=$trace TESSAVAR_FRAMES=20 "$bin/tessavar" >/dev/null 2>&1 &
  game=$!
  kill_at_moment "$game" "$way" "$count" && kills=$((kills + 1))
  wait "$game" 2>/dev/null
  check_files "round $round (killed by $way $count)"
done
[ "$kills" -gt 0 ] || fail "the game was never killed: every run ended before its moment"

# The next start removes the temporary files a kill left beside the records and the key
# map (one more is put there to be sure of one), and nothing else of that folder.
touch "$data/keymap.dat.tmpK1ll3d"
kept=$(ls "$data" | grep -v '\.tmp[A-Za-z0-9]\{6\}$')
TESSAVAR_FRAMES=5 "$bin/tessavar" >/dev/null 2>&1 || fail "the run after the kills failed"
[ "$(ls "$data")" = "$kept" ] || fail "after the next start the folder holds: $(ls "$data" | tr '\n' ' ')"
check_files "after the next start"
echo "1 passed, 0 failed ($kills of 8 runs killed, each file read after every one)"
