#!/usr/bin/env bash
# The unpacker from a folder of sources to the patch pack the game mounts:
# tesstool builds the resource pack, kestrup runs headless (after refusing any
# argument), and the game's pack archive and sprite loader read what it wrote.
. "$(dirname "$0")/lib/preamble.bash" "$1"
src=$(cd "$(dirname "$0")/../.." && pwd)
cd "$work"

mkdir -p src/data/sprites src/data/gfx/deep src/data/empty
"$bin/tesstool" sprite build src/data/sprites/ship.spr --format 2 --jp2 --page 128 \
  "$src/data-src/sprites/ship.shape" >/dev/null || fail "sprite build"
"$bin/tesstool" tga stamp stamp.tga >/dev/null || fail "tga stamp"
opj_compress -i stamp.tga -o src/data/gfx/Stamp.JP2 >/dev/null 2>&1 || fail "opj_compress"
echo "plain text" > src/data/gfx/deep/readme.txt
"$bin/tesstool" respack create TessavarSprites.pak src/data >/dev/null || fail "respack create"
echo "old patch" > Tessavar.002
echo "main" > main.txt
"$bin/tesstool" pack create Tessavar.000 main.txt >/dev/null 2>&1 || fail "pack create"

# It takes no arguments: any one (help asked for, a file named) is refused with the
# usage and a failure status, and no file is touched.
sum=$(cat TessavarSprites.pak Tessavar.002 Tessavar.000 | md5sum)
for argument in --help TessavarSprites.pak; do
  KESTRUP_HEADLESS=1 "$bin/kestrup" "$argument" > out.txt 2>&1 && fail "kestrup $argument succeeded"
  grep -q "^usage: kestrup" out.txt || fail "kestrup $argument shows no usage: $(cat out.txt)"
  [ "$(cat TessavarSprites.pak Tessavar.002 Tessavar.000 | md5sum)" = "$sum" ] || fail "kestrup $argument changed a file"
  [ ! -e tessavar.001 ] || fail "kestrup $argument wrote tessavar.001"
done
rm out.txt

# What a run killed part way left (the part file, the file layer's temporary file of it)
# goes; a file of the user's with a name of the same ending stays.
head -c 3000000 /dev/zero > tessavar.001.part.tmpK1ll3d
echo "half" > tessavar.001.part
echo "mine" > notes.part.tmpA1b2C3
KESTRUP_HEADLESS=1 "$bin/kestrup" > log.txt 2> err.txt || fail "kestrup failed: $(cat log.txt err.txt)"
[ ! -e tessavar.001.part.tmpK1ll3d ] && [ ! -e tessavar.001.part ] || fail "an earlier run's unfinished output stayed: $(ls)"
[ -f notes.part.tmpA1b2C3 ] || fail "a file of the user's was removed"
grep -q "^Removed 2 unfinished file(s) of an earlier run$" log.txt || fail "the clean-up is not said: $(cat log.txt)"
grep -q "^Extracting file - 3/3 - ok!$" log.txt || fail "log: $(cat log.txt)"
grep -q "File decompression completed successfully." log.txt || fail "no success line"
grep -q $'\r' log.txt && fail "log keeps carriage returns"
[ ! -e TessavarSprites.pak ] || fail "resource pack not removed"
[ ! -e Tessavar.002 ] || fail "old patch not removed"

list=$("$bin/tesstool" pack list Tessavar.000 tessavar.001) || fail "pack list"
for entry in main.txt data/gfx/Stamp.tga data/gfx/deep/readme.txt data/sprites/ship.spr; do
  echo "$list" | grep -q "$entry" || fail "$entry missing from: $list"
done

# The converted sprite reads with raw pages and the same frames.
"$bin/tesstool" pack cat Tessavar.000 tessavar.001 data/sprites/ship.spr > ship.spr || fail "pack cat"
info=$("$bin/tesstool" sprite info ship.spr) || fail "converted sprite does not load"
echo "$info" | grep -q "page 0: 128 x 128 raw" || fail "page not raw: $info"
echo "$info" | grep -q "16 frames" || fail "frames lost: $info"
"$bin/tesstool" pack cat Tessavar.000 tessavar.001 data/gfx/Stamp.tga > stamp2.tga || fail "cat tga"
"$bin/tesstool" tga info stamp2.tga >/dev/null || fail "converted image is no TGA"

# A broken image fails the run and keeps the pack and the output as they were.
cp tessavar.001 before.001
mkdir -p src/data/bad && echo "not JPEG-2000" > src/data/bad/broken.jp2
"$bin/tesstool" respack create TessavarSprites.pak src/data >/dev/null || fail "respack create 2"
KESTRUP_HEADLESS=1 "$bin/kestrup" > log.txt 2>&1 && fail "broken image reported as success"
grep -q "failed! (broken.jp2" log.txt || fail "no failure line: $(cat log.txt)"
[ -e TessavarSprites.pak ] || fail "pack removed after a failure"
cmp -s tessavar.001 before.001 || fail "output changed by a failed run"

# A missing pack, then a named pipe under its name (which must not block): the failure is
# said once, in the fatal box's text on standard error followed by the file and the
# cause in plain words, with a failure status; the log does not say it again.
rm TessavarSprites.pak
for kind in "missing|was not found" "pipe|is a named pipe, not a file"; do
  [ "${kind%%|*}" = pipe ] && mkfifo TessavarSprites.pak
  timeout 60 env KESTRUP_HEADLESS=1 "$bin/kestrup" > log.txt 2> err.txt
  [ $? -eq 1 ] || fail "a ${kind%%|*} pack did not end with status 1"
  printf 'Fatal Error: Failed to open compressed data pak file! Installation Failed\nThe resource pack %s %s.\n' \
    "$work/TessavarSprites.pak" "${kind#*|}" | cmp -s - err.txt || fail "a ${kind%%|*} pack: stderr: $(cat err.txt)"
  grep -qi "pak file!\|error" log.txt && fail "a ${kind%%|*} pack is said again in the log: $(cat log.txt)"
done
rm TessavarSprites.pak

# On a terminal no progress bar is drawn before the pack's files are counted, and none
# is left as the last line after a failure: the screen a user is left with, the bar's
# redraws ("\r" and erasing to the line's end) played out, ends with the failure.
script -qc "\"$bin/kestrup\" 2>&1" /dev/null >tty.txt
python3 - tty.txt <<'PY' || fail "a bar is left on the terminal after the failure: $(cat -A tty.txt)"
import sys
text = open(sys.argv[1], "rb").read().decode("utf-8", "replace")
lines, line, column, at = [], [], 0, 0
while at < len(text):
    if text.startswith("\x1b[K", at):  # erase to the line's end
        del line[column:]
        at += 3
        continue
    c = text[at]
    at += 1
    if c == "\n":
        lines.append("".join(line))
        line, column = [], 0
    elif c == "\r":
        column = 0
    else:
        line[column:column + 1] = [c]
        column += 1
lines.append("".join(line))
shown = [l for l in lines if l.strip()]
assert "0/0" not in text, "an empty bar was drawn"
assert shown and shown[-1].startswith("The resource pack "), shown[-3:]
assert not any(l.startswith("[") for l in shown), shown
PY
echo "1 passed, 0 failed"
