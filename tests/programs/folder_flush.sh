#!/usr/bin/env bash
# A player's file is written to a temporary name, flushed, renamed over the old one, and
# its folder flushed: only then is the write sure to survive a power cut. A folder flush
# that fails (strace makes the game's Nth fsync fail with EIO) is a failed write, said
# as such, at the orderly end where the key map and then the settings are written:
# the key map's folder flush is the second fsync, the settings' the fourth.
. "$(dirname "$0")/lib/preamble.bash" "$1"
home=$work
export TESSAVAR_HOME=$home TESSAVAR_DIALOGS=launcher:start TESSAVAR_LOG_STDERR=1 TESSAVAR_FIXED_CLOCK=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

TESSAVAR_FRAMES=5 "$bin/tessavar" >/dev/null 2>&1 || fail "the first run failed"
data=$(find "$home" -type d -ipath "$home/tessavar/data" | head -1)
cfg=$(find "$home" -iname tessavar.cfg | head -1)
[ -f "$data/keymap.dat" ] && [ -f "$cfg" ] || fail "the first run wrote no key map or settings"

# (The key map's path is said as the game names it, the user folder in either case.)
for entry in "2|^The key map $home/[Tt]essavar/data/keymap.dat could not be written$" \
  "4|^The settings were not saved: $cfg could not be written \(Input/output error\)$"; do
  flush=${entry%%|*} line=${entry#*|}
  out=$(TESSAVAR_FRAMES=5 strace -qq -o /dev/null -e trace=fsync -e inject=fsync:error=EIO:when="$flush" \
    "$bin/tessavar" 2>&1) || fail "the run whose fsync $flush failed did not end in order: $out"
  [ "$(echo "$out" | grep -cE "$line")" = 1 ] || fail "fsync $flush failed without a word: $out"
  [ "$(echo "$out" | grep -c "could not be written")" = 1 ] || fail "fsync $flush: another write said to fail: $out"
done
echo "1 passed, 0 failed"
