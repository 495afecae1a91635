#!/usr/bin/env bash
# Links among the player's files. A link at a settings file or a key map is read
# through, and the write at the orderly end replaces the link with the file itself,
# saying so, while the file it pointed at keeps what it held. A link under the instance
# lock's name makes nothing where it points, and one copy still keeps out the next.
. "$(dirname "$0")/lib/preamble.bash" "$1"
home=$work/home
export TESSAVAR_HOME=$home TESSAVAR_DIALOGS=launcher:start TESSAVAR_LOG_STDERR=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
user=$home/Tessavar
mkdir -p "$user/data/saves" "$work/elsewhere"

# The files the links point at: settings that say the game ran before (no launcher)
# and a key map, both made by the game itself in a first run.
TESSAVAR_FRAMES=5 "$bin/tessavar" >/dev/null 2>&1 || fail "the first run failed"
[ -f "$user/Tessavar.cfg" ] && [ -f "$user/data/keymap.dat" ] || fail "the first run wrote no settings or key map"
mv "$user/Tessavar.cfg" "$work/elsewhere/my.cfg"
mv "$user/data/keymap.dat" "$work/elsewhere/my.keys"
ln -s "$work/elsewhere/my.cfg" "$user/Tessavar.cfg"
ln -s "$work/elsewhere/my.keys" "$user/data/keymap.dat"
sums=$(md5sum "$work/elsewhere/my.cfg" "$work/elsewhere/my.keys")
rm -f "$user/.instance.lock"
ln -s "$work/elsewhere/lock" "$user/.instance.lock"

# The settings are read through the link (no launcher: the answers given would end the
# run at once), and at the end each link gives way to the file, in one line each.
out=$(TESSAVAR_DIALOGS=launcher:quit TESSAVAR_FRAMES=5 "$bin/tessavar" 2>&1) || fail "the run with links failed: $out"
for file in "$user/Tessavar.cfg|$work/elsewhere/my.cfg" "$user/data/keymap.dat|$work/elsewhere/my.keys"; do
  link=${file%|*} target=${file#*|}
  [ "$(echo "$out" | grep -cxF "$link was a link to $target: the link is replaced by the file itself, and $target is left as it was")" = 1 ] ||
    fail "the replaced link $link is not said once: $out"
  [ -f "$link" ] && [ ! -L "$link" ] || fail "$link is not a file of its own after the run"
done
[ "$(md5sum "$work/elsewhere/my.cfg" "$work/elsewhere/my.keys")" = "$sums" ] || fail "a file a link pointed at was written"
grep -q "g_runonce" <("$bin/tesstool" tree print "$user/Tessavar.cfg") || fail "the new settings file does not read"

# The lock: nothing made where its link points, and a second copy still ends at once.
[ ! -e "$work/elsewhere/lock" ] || fail "the instance lock made a file through its link"
. "$(dirname "$0")/../support/wait.sh"
TESSAVAR_TRACE="$work/first.trace" TESSAVAR_FRAMES=100000 "$bin/tessavar" >/dev/null 2>&1 &
first=$!
at_exit 'kill -9 $first; wait $first'
wait_until grep -qs "^frame" "$work/first.trace" || fail "the first copy ran no frame"
TESSAVAR_TRACE="$work/second.trace" TESSAVAR_FRAMES=1000 timeout 60 "$bin/tessavar" >/dev/null 2>&1 ||
  fail "the second copy failed"
! grep -q "^frame" "$work/second.trace" 2>/dev/null || fail "a second copy ran beside the first"
[ ! -e "$work/elsewhere/lock" ] || fail "the instance lock made a file through its link"
echo "1 passed, 0 failed"
