#!/usr/bin/env bash
# Damaged game data is refused whole, not used as far as it goes: each kind of damage to
# a copy of the program folder ends the start-up with status 1, a line that says what is
# wrong where (the pack file and the byte, the definition file and the line), and the
# start-up failure message naming the file. A pipe under a pack's name never blocks the
# start. The folder as built starts.
. "$(dirname "$0")/lib/preamble.bash" "$1"
unset TESSAVAR_LOG_STDERR
export TESSAVAR_DIALOGS=launcher:start TESSAVAR_FRAMES=2 TESSAVAR_HOME=$work/home
[ -s "$bin/tessavar.001" ] || fail "the build made no tessavar.001"
prog=$work/prog
mkdir "$prog"
cp -r "$bin/tessavar" "$bin/data" "$bin/Tessavar.000" "$bin/tessavar.001" "$prog/"
cp -r "$prog/data" "$work/data" && cp "$prog/tessavar.001" "$work/tessavar.001"
# A start that ends, however the folder is made: 60 s is far more than a start takes.
run() { timeout 60 "$prog/tessavar" 2>&1; }

out=$(run) || fail "the folder as built did not start: $out"
echo "$out" | grep -qi "damaged\|does not parse" && fail "the folder as built is reported damaged: $out"

cut() { head -c "$(($(stat -c %s "$1") / 2))" "$1" >"$1.cut" && mv "$1.cut" "$1"; }
# Bytes of no file's kind, the same every run, on one line (no line break among them).
garble() {
  python3 -c 'import sys; sys.stdout.buffer.write(bytes((i * 73 + 41) % 256 for i in range(3000)).translate(None, b"\0\n\r"))' >"$1"
}
pipe() { rm -f "$1" && mkfifo "$1"; }
half=$(($(stat -c %s "$prog/tessavar.001") / 2))

# Each case: what to do, the damaged file as the failure message names it, and the line
# (an extended regular expression) that must say what is wrong.
cases=(
  "cut $prog/tessavar.001|tessavar.001|^Pack file tessavar.001 is damaged: the record at byte [0-9]+ runs past the end of the file \($half bytes\)$"
  "garble_after $prog/tessavar.001|tessavar.001|^Pack file tessavar.001 is damaged: no pack record at byte [0-9]+ of [0-9]+$"
  "garble $prog/Tessavar.000|Tessavar.000|^Pack file Tessavar.000 is damaged: no pack record at byte 0 of [0-9]+$"
  "pipe $prog/Tessavar.000|Tessavar.000|^Pack file Tessavar.000 is a named pipe, not a file$"
  "pipe $prog/tessavar.001|tessavar.001|^Pack file tessavar.001 is a named pipe, not a file$"
  "mkdir $prog/Tessavar.003|Tessavar.003|^Pack file Tessavar.003 is a folder, not a file$"
  "ln -s nowhere $prog/TESSAVAR.005|TESSAVAR.005|^Pack file TESSAVAR.005 is a link to nothing$"
  "cut $prog/data/init1.txt|data/init1.txt|^data/init1.txt:[0-9]+: block \"[A-Z_]+\" does not parse; it and everything after it are lost$"
  "cut $prog/data/shipComponents.txt|data/shipComponents.txt|^data/shipComponents.txt:[0-9]+: block \"[A-Za-z_]+\" does not parse; it and everything after it are lost$"
  "garble $prog/data/hud.txt|data/hud.txt|^data/hud.txt:1: block \".*\" does not parse; it and everything after it are lost$"
  "garble $prog/data/gui/defaultSkin.skin|data/gui/defaultSkin.skin|^data/gui/defaultSkin.skin:1: block \".*\" does not parse"
  "cut $prog/data/chat/tutorial0.txt|data/chat/tutorial0.txt|^data/chat/tutorial0.txt:[0-9]+: block \".*\" does not parse"
  "pipe $prog/data/effect.txt|data/effect.txt|^data/effect.txt:0: is a named pipe, not a file$"
)
garble_after() { garble "$1.more" && cat "$1.more" >>"$1" && rm "$1.more"; }
for entry in "${cases[@]}"; do
  IFS='|' read -r damage file line <<<"$entry"
  $damage || fail "could not make the damage: $damage"
  out=$(run)
  status=$?
  [ $status -eq 1 ] || fail "$damage: the start-up ended with status $status, not 1: $out"
  echo "$out" | grep -Eq "$line" || fail "$damage: no line says what is wrong: $out"
  echo "$out" | grep -qxF "Error during startup - The game data file $file is damaged" ||
    fail "$damage: the failure message does not name $file: $out"
  rm -rf "$prog/data" "$prog"/[Tt][Ee][Ss][Ss][Aa][Vv][Aa][Rr].0[0-9][0-9]
  cp -r "$work/data" "$prog/data" && cp "$work/tessavar.001" "$prog/" && cp "$bin/Tessavar.000" "$prog/" || fail "restore"
done

# The skin's parts missing: the start-up fails with its code, and a line names the file.
for part in "defaultSkin.tga|cannot be read as a picture" "defaultSkin.skin|is missing"; do
  file=data/gui/${part%%|*}
  rm "$prog/$file"
  out=$(run) && fail "the game started without $file: $out"
  echo "$out" | grep -qxF "$file: ${part#*|}" || fail "no line names the missing $file: $out"
  echo "$out" | grep -qxF "Error during startup - code 0x8000000b" || fail "no start-up failure without $file: $out"
  cp "$work/$file" "$prog/$file"
done

# Two damaged files: one line each, and the message names both.
cut "$prog/data/init1.txt"
cut "$prog/tessavar.001"
out=$(run) && fail "the game started with two damaged files: $out"
[ "$(echo "$out" | grep -c "does not parse\|is damaged: ")" -eq 2 ] || fail "not one line a damaged file: $out"
echo "$out" | grep -qxF "Error during startup - The game data files tessavar.001 and data/init1.txt are damaged" ||
  fail "the failure message does not name both files: $out"
echo "1 passed, 0 failed (${#cases[@]} kinds of damage, and two at once)"
