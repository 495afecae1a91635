#!/usr/bin/env bash
# The README's "A first game, step by step", steps 1 and 2, played with exactly its keys
# from a new pilot's empty user folder, each key held 120 ms as people press keys (the
# fixed clock makes a frame 40 ms): "Start Game" in the launcher; Return skips the logo;
# Return on "New game", Return on the offered name, Return on "Start with the
# tutorial": flight school, whose intro Return skips; Return turns its pages; the cursor keys fly, Q fires; Escape, Left, Return:
# "Main menu". Survival: Down four times, Return, Return on "Open survival"; Q fires
# with the beam (E) held; Escape, Left, Return back to the main menu; Down twice and
# Return shows the hall of fame, Escape leaves it. TESSAVAR_TRACE shows each step: a
# change to the game that the README does not follow fails here.
set -u
bin=$1
. "$(dirname "$0")/../support/game_run.sh" 35
export TESSAVAR_FIXED_CLOCK=1
[ ! -e "$home/Tessavar" ] || fail "the user folder is not empty"

script=""
press() { # FRAME KEY...: each key down for three frames, the next one 8 frames later
  local at=$1 key
  shift
  for key in "$@"; do
    script="$script
$at down $key
$((at + 3)) up $key"
    at=$((at + 8))
  done
}
hold() { script="$script
$1 down $3
$2 up $3"; } # FROM TO KEY
press 15 Return        # the logo
press 30 Return        # New game
press 40 Return Return # the offered name, "Start with the tutorial"
press 70 Return        # the intro
press 200 Return       # flight school's pages: complete and turn, twice
press 215 Return
press 230 Return
press 245 Return
hold 260 300 Up        # fly and fire
hold 305 330 Q
press 340 Escape Left Return
press 400 Down Down Down Down Return
press 460 Return       # "Open survival"
hold 600 700 Q         # fire with the beam held
hold 600 700 E
press 720 Escape Left Return
press 780 Down Down Return
press 850 Escape
run "$script" 900 || fail "the run failed: $(tail -3 "$home/log")"

trace=$home/trace
first() { # AWK-CONDITION on v[NAME], from frame FROM: the first frame that meets it
  awk -v from="${2:-0}" '{ for (i = 1; i < NF; i += 2) v[$i] = $(i + 1) } $2 >= from && '"$1"' { print $2; exit }' "$trace"
}
step() { # WHAT CONDITION FROM
  local at
  at=$(first "$2" "$3")
  [ -n "$at" ] || fail "$1 did not happen after frame $3: $(tail -1 "$trace")"
  echo "$at"
}
school=$(step "flight school" 'v["mode"] == 0 && v["step"] == 0 && v["covering"] == 0' 40)
read=$(step "flight school's first page read" 'v["step"] == 1' "$school")
menu=$(step "the main menu after flight school" 'v["mode"] == 1 && v["screen"] == 2 && v["covering"] == 0' 340)
survival=$(step "the survival run" 'v["mode"] == 0 && v["step"] == -1' "$menu")
[ "$survival" -lt 480 ] || fail "the survival run began at frame $survival, not on its Return"
back=$(step "the main menu after survival" 'v["mode"] == 1 && v["screen"] == 2' 720)
fame=$(step "the hall of fame" 'v["screen"] == 16' "$back")
left=$(step "the main menu after the hall of fame" 'v["screen"] == 2' "$fame")
[ -d "$home/Tessavar" ] || fail "the game made no user folder"
echo "1 passed, 0 failed (flight school at $school, page read at $read, survival at $survival, hall of fame at $fame, left at $left)"
