#!/usr/bin/env bash
# The README's "A first game, step by step", played with exactly its keys, each held
# 120 ms as people press keys (the fixed clock makes a frame 40 ms); TESSAVAR_TRACE shows
# each step: a change to the game that the README does not follow fails here.
# 1. A new pilot's empty user folder, steps 1 and 2: "Start Game" in the launcher; Return
#    skips the logo; Return on "New game", Return on the offered name, Return on "Start
#    with the tutorial": flight school, whose intro Return skips; Return turns its pages;
#    the cursor keys fly (Q fires nothing yet); Escape, Left, Return: "Main menu".
#    Survival: Down four times, Return, Return on "Survival"; Q fires with the beam (E)
#    held; Escape, Left, Return back to the main menu; Down twice and Return shows the
#    hall of fame, Escape leaves it.
# 2. From step 3 on the README's games start without the tutorial, which a pilot is
#    offered once flight school has been flown to its end: a second new pilot flies the
#    whole tutorial (the playthrough's tutorial run, playthrough/tutorial.txt), then
#    plays steps 1 and 2 as above and goes on: step 3's campaign (the zone map's arrival
#    box, its minute, its map view and jumps, the box on the enemies gathering, back a
#    node and on until the map holds, ship 1 launched from the in-game menu), step 4's
#    fight on the spot, its mining out
#    in the field, the flight back, the dock and the launch again, step 5's end of the run and
#    second campaign (a cargo pod's manufacture), step 6's save and load (the slot's name
#    read back), step 7's new ship fitted with the pod, and step 8's jumps to node 7,
#    its fight on the spot for the station's minute, the dock and the launch button that
#    takes the station out of the node, step 9's jump to node 6 and its fight against
#    the groups from the boss node, docked and taken out again, and step 10's jump to
#    the boss node: ship 1 flown into the star boss firing until it and its escape pod
#    are lost, the dead screen and the hall of fame.
. "$(dirname "$0")/lib/preamble.bash" "$1"
. "$(dirname "$0")/../support/game_run.sh" 35
export TESSAVAR_FIXED_CLOCK=1
[ ! -e "$home/Tessavar" ] || fail "the user folder is not empty"

press() { # FRAME KEY...: each key down for three frames, the next one 8 frames later
  local at=$(($1 + offset)) key
  shift
  for key in "$@"; do
    script="$script
$at down $key
$((at + 3)) up $key"
    at=$((at + 8))
  done
}
hold() { script="$script
$(($1 + offset)) down $3
$(($2 + offset)) up $3"; } # FROM TO KEY
line() { local at=$(($1 + offset)); shift; script="$script
$at $*"; } # FRAME LINE...: a line as it stands (typing, a click)
# The frames given count from the start of the run plus $offset: the steps after a flight
# keep their frames, and the flight's length is added.
offset=0

# Steps 1 and 2.
first_steps() {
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
  press 460 Return       # "Survival"
  hold 600 700 Q         # fire with the beam held
  hold 600 700 E
  press 720 Escape Left Return
  press 780 Down Down Return
  press 850 Escape
}
script=""
first_steps
run "$script" 900 || fail "the run failed: $(tail -3 "$home/log")"

trace=$home/trace
first() { # AWK-CONDITION on v[NAME] (p[NAME]: the frame before), from frame FROM: the first frame that meets it
  awk -v from="${2:-0}" '{ for (n in v) p[n] = v[n]; for (i = 1; i < NF; i += 2) v[$i] = $(i + 1) } $2 >= from && '"$1"' { print $2; exit }' "$trace"
}
step() { # WHAT CONDITION FROM
  local at
  at=$(first "$2" "$3")
  # (run in $(...): the failure goes to stderr, and the caller stops on the status)
  [ -n "$at" ] || { fail "$1 did not happen after frame $3: $(tail -1 "$trace")" >&2; }
  echo "$at"
}
first_steps_seen() { # checks steps 1 and 2 in $trace; sets $fame
  local school read menu survival back left
  school=$(step "flight school" 'v["mode"] == 0 && v["step"] == 0 && v["covering"] == 0' 40) || exit 1
  read=$(step "flight school's first page read" 'v["step"] == 1' "$school") || exit 1
  menu=$(step "the main menu after flight school" 'v["mode"] == 1 && v["screen"] == 2 && v["covering"] == 0' 340) || exit 1
  survival=$(step "the survival run" 'v["mode"] == 0 && v["step"] == -1' "$menu") || exit 1
  [ "$survival" -lt 480 ] || fail "the survival run began at frame $survival, not on its Return"
  back=$(step "the main menu after survival" 'v["mode"] == 1 && v["screen"] == 2' 720) || exit 1
  fame=$(step "the hall of fame" 'v["screen"] == 16' "$back") || exit 1
  left=$(step "the main menu after the hall of fame" 'v["screen"] == 2' "$fame") || exit 1
}
first_steps_seen
[ -d "$home/Tessavar" ] || fail "the game made no user folder"
new_pilot_fame=$fame

# Under the sanitizers (TESS_SANITIZED=1, set by the hardening stage) the tutorial's run
# below would take minutes: the playthrough flies the same tutorial under them, and the
# steps from 3 on are left to the normal build.
if [ "${TESS_SANITIZED:-0}" = 1 ]; then
  echo "1 passed, 0 failed (sanitized build: steps 1 and 2; the rest is left to the normal build)"
  exit 0
fi

# A pilot who has flown the tutorial to its end, in a user folder of its own.
pilot=$home/pilot
mkdir -p "$pilot"
cp "$(dirname "$0")/playthrough/tutorial.txt" "$pilot/script.txt"
TESSAVAR_HOME=$pilot play "$bin/tessavar" 9850 "$pilot" || fail "the tutorial's run failed: $(tail -3 "$pilot/log")"
trace=$pilot/trace
step "the tutorial flown to its end" 'p["step"] == 27 && v["step"] == -1' 9000 >/dev/null || exit 1

script=""
first_steps
# Step 3: "New game", Down three times to "Start without the tutorial", Return; Return
# skips the intro; on the bridge Return opens the zone map, Return closes its arrival
# box; Right twice and Return on "Wait a minute"; Left and Return on "Map view", then
# Right jumps node by node toward the boss node (Return closes the box on the enemies
# gathering); at node 7 a few drones do not hold the
# map: back a node (Left) and on again (Right) until more have joined them and it holds;
# Return in the in-game menu launches ship 1.
press 880 Return Down Down Down Return
press 960 Return
press 1000 Return
press 1010 Return
press 1040 Right Right Return
press 1070 Left Return
press 1110 Right
press 1150 Right
press 1190 Right
press 1230 Return
press 1240 Right
press 1280 Right
press 1320 Right
press 1360 Left
press 1400 Right
press 1440 Left
press 1480 Right
press 1520 Left
press 1560 Right
press 1840 Return
# Step 4: Q held and Left held turn the ship on the spot, firing, until three of the
# drones and fighters have fallen. Mine: the field lies south-east of the station, as
# the radar shows; Right turns the ship toward it and Up flies there (E held on the
# way); a tap of Right and a short thrust bring a medium rock (a middle-grey dot) into
# the line of fire; Q breaks it into gems; with firing stopped, E held and Up fly
# through them into the hold. Dock: Left turns the ship back, Up flies toward the
# station's cyan dot, Left corrects the course, and R near the station opens its bays;
# flying on, the bay draws the ship in: the hold is unloaded one gem at a time, the
# in-game menu opens, and its Return launches ship 1 again.
hold 1850 2530 Q
hold 1850 2530 Left
hold 2532 2542 Right
hold 2545 2905 Up
hold 2545 2905 E
press 2910 Right
hold 2915 2970 Up
hold 2975 3000 Q
hold 3005 3050 E
hold 3005 3050 Up
hold 3055 3068 Left
hold 3072 3410 Up
hold 3412 3418 Left
hold 3420 3610 Up
press 3510 R
press 3630 Return
offset=1740 # steps 5 to 7 keep their frames: 740, and the 1000 of step 4's mining
# Step 5: Escape, Left, Return ends the run. A second campaign as in 3; on the bridge
# Down three times and Return opens research and manufacture: Return on the Manufacture
# tab, Right nine times to "Cargo", Return on the kind, the item and the units, Right
# five times puts five crew on it, Return, Return on "Start"; Down and Return back to the
# bridge.
press 1910 Escape Left Return
press 1950 Return Down Down Down Return
press 2005 Return
press 2050 Down Down Down Return
press 2090 Return
press 2110 Right Right Right Right Right Right Right Right Right
press 2190 Return Return Return
press 2220 Right Right Right Right Right
press 2270 Return
press 2285 Return
press 2300 Down Return
# Step 6: Up and Return to the main menu, Down twice to "Save", Return, Return on slot 1,
# a short name typed ("AB"), Return, "OK"; Escape, Down twice to "Load", Return, Return
# on slot 1, "OK": the bridge of the loaded game.
press 2330 Up Return
press 2360 Down Down Return
press 2390 Return
line 2405 type AB
press 2420 Return
press 2500 Return
press 2520 Escape
press 2540 Down Down Return
press 2570 Return
press 2650 Return
# Step 7: the zone map, Return on its arrival box, "Wait a minute"; Escape back to the
# bridge, Down twice to the hangar, Return, Down twice to the empty bay, Return, a name
# typed, Return; Return on "Add component", Right five times to "Cargo", Return, Return;
# Right, then Q places the pod; "Done" clicked; Escape to the bridge.
press 2790 Return
press 2800 Return
press 2820 Right Right Return
press 2880 Escape
press 2900 Down Down Return
press 2940 Down Down Return
line 2970 type Kestrel
press 2980 Return
press 3010 Return
press 3020 Right Right Right Right Right
press 3070 Return Return
press 3100 Right
press 3120 Q
line 3140 click left 545 448
press 3180 Escape
# Step 8 (its frames count from the start of the run, moved on by the 1000 frames that
# step 4's mining and flight back take): on the bridge Return opens the
# zone map, Right and Return "Map view", Right jumps node by node to node 7 (Return
# closes the box on the enemies gathering as it comes at node 9: the map takes no keys
# under it); where none wait there yet, back a node (Left) and on again (Right), as in
# step 3, until the map holds at node 7 (where it holds at once, those keys fall on the
# station's arrival). Return in the in-game menu launches ship 1; Q and Left held turn it on
# the spot, firing, for the minute until the station's icon flashes; R, and Down backs
# the ship into the port behind it; Up to the lit launch button, Return: the station
# warps out with the ship aboard, and the zone map comes up (its box on the enemies
# read already at node 9).
offset=1000
press 3940 Return
press 3960 Right Return
for at in 3990 4030 4070 4110; do press $at Right; done
press 4140 Return # the box on the enemies gathering, at node 9
for at in 4150 4190; do press $at Right; done
press 4230 Left
press 4270 Right
press 4310 Left
press 4350 Right
press 4390 Left
press 4430 Right
press 4710 Return
hold 4730 6220 Q
hold 4730 6220 Left
press 6230 R
hold 6240 6280 Down
press 6320 Up
press 6340 Return
# Step 9 (its frames and step 10's count from the start of the run): Right and Return
# "Map view", Right: the jump to node 6, where the groups formed at the boss node hold
# the map; Return in the in-game menu launches ship 1; Q and Left held turn it on the
# spot, firing, while the station's guns help, until the last of them fall (its health
# never runs low here: no need to fly clear); the station's icon flashes: R, Down backs
# the ship into the port behind it, Up to the launch button, Return: the station warps
# out with the ship aboard to the zone map.
offset=0
press 7660 Right Return
press 7690 Right
press 7965 Return
hold 7980 9520 Q
hold 7980 9520 Left
press 9530 R
hold 9540 9580 Down
press 9620 Up
press 9640 Return
# Step 10: Right and Return "Map view", Right: the jump to the boss node, where the
# flight begins beside the star boss; Return launches ship 1 and Return closes the
# boss's chat. The ship leaves the station facing west, away from the boss in the
# south-east (the radar's red dot): Left turns its nose onto it, and it flies in firing
# (Q held from here on), stopping short; as the boss drifts, short turns keep the nose
# on it and short thrusts take the ship in again, into its rocks and guns, until the
# ship is lost; its escape pod flies on the same way until it is lost too. Q let go:
# the ending plays, Return skips it to the dead screen's results, Return again takes
# "Continue" to the main menu, Down three times (past "Load") and Return show the hall
# of fame.
press 9870 Right Return
press 9900 Right
press 10180 Return
press 10290 Return
hold 10350 10360 Left
hold 10365 11200 Q
hold 10365 10490 Up
hold 10583 10634 Up
hold 10685 10721 Up
hold 10733 10763 Up
hold 10781 10784 Left
hold 10785 10814 Up
hold 10833 10858 Up
hold 10973 11006 Up
hold 11021 11024 Right
hold 11026 11053 Up
hold 11071 11075 Right
press 11290 Return
press 11330 Return
press 11370 Down Down Down Return
printf '%s\n' "$script" >"$pilot/script.txt"
TESSAVAR_HOME=$pilot play "$bin/tessavar" 11440 "$pilot" || fail "the campaign's run failed: $(tail -3 "$pilot/log")"
first_steps_seen
at=$fame
for check in \
  'a campaign without the tutorial: the bridge at node 13|v["mode"] == 1 && v["screen"] == 5 && v["node"] == 13 && v["covering"] == 0' \
  'the zone map|v["screen"] == 4' \
  'a minute of zone time|v["screen"] == 4 && v["zclock"] >= p["zclock"] + 60000' \
  'the map view'"'"'s jump to node 12|v["screen"] == 4 && v["node"] == 12' \
  'the arrival box|v["screen"] == 4 && v["chat"] >= 0' \
  'the box closed, the jumps on|v["screen"] == 4 && v["chat"] == -1 && v["node"] < 10' \
  'node 7 with a few drones|v["screen"] == 4 && v["node"] == 7 && v["parked"] > 0 && v["map"] != 2' \
  'the map holds at node 7|v["screen"] == 4 && v["node"] == 7 && v["map"] == 2' \
  'the in-game menu|v["mode"] == 2 && v["screen"] == 1' \
  'ship 1 launched among the enemies|v["mode"] == 0 && v["ship"] > 0 && v["enemies"] > 0' \
  'three of them shot down, the ship still flying|v["mode"] == 0 && v["kills"] >= 3 && v["ship"] > 0' \
  'a medium rock broken, with firing stopped the beam draws its gems into the hold|v["mode"] == 0 && v["hold"] > 0 && v["ship"] > 0' \
  'docked: the hold unloaded into the stocks one gem at a time|v["mode"] == 0 && v["hold"] == p["hold"] - 1 && v["gems"] == p["gems"] + 1' \
  'the hold empty: the in-game menu|v["mode"] == 2 && v["screen"] == 1 && v["hold"] == 0 && v["ship"] > 0' \
  'ship 1 launched again|p["mode"] == 2 && v["mode"] == 0 && v["ship"] > 0' \
  'the run ended: the main menu|v["mode"] == 1 && v["screen"] == 2' \
  'a second campaign: the bridge at node 13|v["mode"] == 1 && v["screen"] == 5 && v["node"] == 13' \
  'the research screen|v["screen"] == 10' \
  'a manufacture started: Start leaves the panel for its tab|v["screen"] == 10 && p["focus"] == 10009 && v["focus"] == 10003' \
  'the bridge|v["screen"] == 5' \
  'the save screen|v["screen"] == 8' \
  'saved: "OK" offered|v["screen"] == 8 && v["focus"] == 102' \
  'the main menu|v["screen"] == 2' \
  'the load screen|v["screen"] == 9' \
  'the loaded game: its bridge with its stocks|v["mode"] == 1 && v["screen"] == 5 && v["gems"] > 0' \
  'the zone map: the manufacture draws on the stocks|v["screen"] == 4 && p["screen"] == 4 && v["gems"] < p["gems"]' \
  'the hangar|v["screen"] == 6' \
  'a new ship named: its construction screen|v["screen"] == 7' \
  '"Done": back in the hangar|v["screen"] == 6 && p["screen"] == 7' \
  'the bridge again|v["screen"] == 5' \
  'the zone map'"'"'s jumps: the map holds at node 7|v["screen"] == 4 && v["node"] == 7 && v["map"] == 2' \
  'ship 1 launched at node 7|v["mode"] == 0 && v["node"] == 7 && v["ship"] > 0 && v["enemies"] > 0' \
  'the fight on the spot: five kills, the ship still flying|v["mode"] == 0 && v["kills"] >= 5 && v["ship"] > 0' \
  'docked at node 7: the in-game menu|v["mode"] == 2 && v["screen"] == 1 && v["node"] == 7 && v["ship"] > 0' \
  'the launch button: the station warps out with the ship aboard|p["mode"] == 2 && p["focus"] == 1002 && v["mode"] == 0 && v["warps"] > 0' \
  'the zone map at node 7|v["mode"] == 1 && v["screen"] == 4 && v["node"] == 7 && v["chat"] == -1' \
  'the map view'"'"'s jump to node 6: the groups from the boss node hold the map|v["screen"] == 4 && v["node"] == 6 && v["map"] == 2' \
  'ship 1 launched at node 6 among a dozen and more|v["mode"] == 0 && v["node"] == 6 && v["ship"] > 0 && v["enemies"] >= 12' \
  'the fight on the spot: all but two down, the ship still flying|v["mode"] == 0 && v["node"] == 6 && v["enemies"] <= 2 && v["ship"] > 0' \
  'docked at node 6: the in-game menu|v["mode"] == 2 && v["screen"] == 1 && v["node"] == 6 && v["ship"] > 0' \
  'the launch button takes the station out of node 6 with the ship aboard|p["mode"] == 2 && p["focus"] == 1002 && v["mode"] == 0 && v["warps"] > 0' \
  'the zone map at node 6|v["mode"] == 1 && v["screen"] == 4 && v["node"] == 6' \
  'the jump to the boss node: the map holds|v["screen"] == 4 && v["node"] != 6 && v["map"] == 2' \
  'ship 1 launched beside the star boss, its chat on show|v["mode"] == 0 && v["ship"] > 0 && v["boss"] > 0 && v["chat"] >= 0' \
  'the chat closed|v["mode"] == 0 && v["chat"] == -1 && v["boss"] > 0' \
  'the boss hit: its pods and guns|v["mode"] == 0 && v["bossparts"] < p["bossparts"]' \
  'the ship lost: its escape pod flies on|v["mode"] == 0 && p["ship"] == -1 && v["ship"] > 0' \
  'the pod lost too: the dead screen over the ending|v["mode"] == 1 && v["screen"] == 3 && v["covering"] == 1' \
  'Return, Return: the results skipped to, "Continue": the main menu|v["screen"] == 2' \
  'Down three times, Return: the hall of fame|v["screen"] == 16'; do
  at=$(step "${check%%|*}" "${check#*|}" "$at") || exit 1
done
[ -s "$pilot/Tessavar/data/saves/save0zone.bin" ] || fail "slot 1 holds no saved game"
# The slot's name as typed, nothing of the box's text beside it.
(cd "$bin" && "$bin/tesstool" save info "$pilot/Tessavar/data/saves/save0zone.bin") >"$pilot/slot" 2>&1 ||
  fail "tesstool save info refused slot 1: $(cat "$pilot/slot")"
grep -q '^slot name: "AB"$' "$pilot/slot" || fail "slot 1's name: $(grep -m1 "slot name" "$pilot/slot")"
echo "1 passed, 0 failed (the new pilot's hall of fame at $new_pilot_fame; the tutorial's pilot in the hall of fame after step 10 at $at)"
