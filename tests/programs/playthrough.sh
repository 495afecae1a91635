#!/usr/bin/env bash
# The game played through as a player would, in two runs. The first,
# playthrough/tutorial.txt, is a new pilot's (an empty user folder) through the whole
# tutorial: flight school's flight, the station's arrival, docking through its ports and
# the launch, the mining lessons (rocks broken, gems drawn into the hold and brought
# home), the station warping out with the ship, a station gun's manufacture started on
# the research deck, a fight against fighters at the tutorial's node, the station's
# menu, the gun fitted on the station deck, the zone map's flight, gems gathered for a
# new hull, its manufacture, the hangar and a new ship fitted from the stores, where the
# tutorial ends and the records clear the first play. The second, playthrough/script.txt,
# starts from the user folder the first left and gives
# the keys by frame (TESSAVAR_SCRIPT) from the start-up (the logo skipped) to the main
# menu, a new game (its intro skipped) and flight school's first flight, back to the
# main menu, a survival run among the asteroids (a rock shot apart with the gravity
# beam on), the hall of fame and the campaign (drones and fighters shot down, a rock
# broken into gems that the gravity beam draws into the hold, the hold unloaded into
# the station's stocks once docked); then a second campaign: a cargo pod's manufacture
# started on the research screen, the game saved to a slot, loaded again from the main
# menu, a minute waited on the zone map while the manufacture draws on the stocks, the
# pod fitted on a new ship in the hangar (its construction screen must match
# golden/playthrough_construction.png), the zone map's jumps, a flight of a minute
# until the station calls for attention, docked again, the in-game menu's launch button
# taking the station and the ship out of the node to the zone map, a jump to a node
# where enemies wait, fought down there with the station's guns, docked and out again by
# the launch button, a jump to the boss node, a flight against the star boss (its pods,
# guns and hull hit) where the ship and its escape pod are lost, the dead screen with the
# run's results and the hall of fame. The run has a fixed seed and a fixed
# clock (TESSAVAR_FIXED_CLOCK: 40 ms of real time a frame, so the GUI's timing does
# not depend on the machine's load), on the dummy video and audio drivers.
#
# 1. Every step must show in the trace, in order (the step tables below): a step that
#    does not happen fails the test, whatever the stored trace says.
# 2. The whole trace (every frame's state and world checksum) must equal
#    playthrough/tutorial.trace and playthrough/expected.trace on the software device
#    with one drawing thread and with every hardware thread; OpenGL (Mesa on SDL's
#    offscreen driver, where an OpenGL context can be made) plays the tutorial, a new
#    pilot's from an empty user folder, which must give the same world: Mesa's software
#    rasteriser costs three times the software device, so it plays one run, not both.
#
# A change of the game's behaviour changes the trace. Record it again on purpose, and
# say why in the commit:
#   TESS_UPDATE_GOLDENS=1 bash tests/programs/playthrough.sh build/bin
# (the steps are still checked; the other runs are compared with the new trace).
. "$(dirname "$0")/lib/preamble.bash" "$1"
tutorial_script=$here/playthrough/tutorial.txt
tutorial_expected=$here/playthrough/tutorial.trace
tutorial_frames=9850
script=$here/playthrough/script.txt
expected=$here/playthrough/expected.trace
frames=10570
# The pilots' user folders are $pilots/NAME: the game makes them and the folder that holds
# them, and nothing else goes in there. The runs' traces and logs stay in $work.
pilots=$work/pilots
runs=$work
export TESSAVAR_DIALOGS=launcher:start TESSAVAR_LOG_STDERR=1 TESSAVAR_SEED=35 TESSAVAR_FIXED_CLOCK=1
export SDL_AUDIODRIVER=dummy
. "$here/lib/steps.bash"

# The steps (lib/steps.bash): a name and an awk condition on the trace's fields
# (v["mode"], v["screen"], ...; p[] holds the frame before). Each must hold at some
# frame at or after the frame where the one before it held. First the tutorial's run
# (v["step"] is its step).
tutorial_steps=(
  'a new pilot'"'"'s game starts flight school|v["mode"] == 0 && v["step"] == 0 && v["ship"] > 0 && v["asteroids"] == 0'
  'its first page: the flying keys|v["step"] == 0 && v["page"] == 0'
  'its first page read: the ship flies, the hint names its keys|v["mode"] == 0 && v["step"] == 1 && v["hint"] == "47000003"'
  'the station comes: its page says how to dock|v["step"] == 1 && v["page"] == 1'
  'the station comes and opens its ports: the docking lesson|v["mode"] == 0 && v["step"] == 2 && v["hint"] == "41000005"'
  'docked: its page names the mining keys|v["step"] == 2 && v["page"] == 2'
  'docked and launched again: the mining lesson among the node'"'"'s rocks|v["step"] == 3 && v["asteroids"] > 0 && v["hold"] == 0 && v["hint"] == "8c000005"'
  'a rock broken: its pieces join the field|v["step"] == 3 && v["asteroids"] > p["asteroids"]'
  'gems drawn into the hold|v["step"] == 3 && v["hold"] > p["hold"] && p["hold"] >= 0'
  'the hold full: the ports open and their page|v["step"] == 3 && v["page"] == 11 && v["hold"] >= 10'
  'the hint: into a port with the gems|v["step"] == 3 && v["hint"] == "8a000003"'
  'docked with the gems: its page names the call key|v["step"] == 3 && v["page"] == 3'
  'docked: the hold unloaded into the station'"'"'s stocks|v["step"] == 3 && v["gems"] > p["gems"]'
  'launched again: the second mining lesson|v["step"] == 4 && v["hold"] == 0 && v["hint"] == "8c000005"'
  'the hold filled again: the hint names the call key|v["step"] == 4 && v["hold"] >= 10 && v["hint"] == "6a000003"'
  'called and docked: the station holds the ship|v["step"] == 4 && v["hold"] == 0 && v["gems"] >= 10'
  'its page: the station warps out with the ship|v["step"] == 4 && v["page"] == 4'
  'the station warps out with the ship aboard|v["step"] == 20 && v["mode"] == 0 && v["warps"] > 0'
  'the bridge and its box|v["mode"] == 1 && v["screen"] == 5 && v["box"] == "feTut0"'
  'the decks: the research screen and its box|v["mode"] == 1 && v["screen"] == 10 && v["step"] == 20 && v["box"] == "feTut1"'
  'the research lesson: the hint names the gun'"'"'s manufacture|v["mode"] == 1 && v["screen"] == 10 && v["step"] == 21 && v["hint"] == "6c000003"'
  'the gun'"'"'s manufacture started: its box|v["step"] == 21 && v["box"] == "feTut3"'
  'the flight at the tutorial'"'"'s node|v["mode"] == 0 && v["node"] == 5 && v["step"] == 5'
  'its page: stay docked|v["step"] == 5 && v["page"] == 5'
  'fighters come while the station holds the ship|v["step"] == 5 && v["enemies"] > 0'
  'their page names the fire key|v["step"] == 7 && v["page"] == 6'
  'the station launches the ship: the defence|v["mode"] == 0 && v["step"] == 7 && v["enemies"] > 0 && v["hint"] == "17000005"'
  'the fighters shot down|v["step"] == 7 && v["enemies"] == 0 && v["kills"] > 0'
  'their page names the call key|v["step"] == 7 && v["page"] == 7'
  'the hint: dock|v["mode"] == 0 && v["step"] == 7 && v["hint"] == "42000006"'
  'docked: the station'"'"'s menu|v["mode"] == 2 && v["screen"] == 1 && v["step"] == 8 && v["page"] == 8'
  'the menu'"'"'s lesson read: the hint says what Launch waits for|v["mode"] == 2 && v["step"] == 22 && v["hint"] == "a2000003"'
  'the station calls: the launch button warps it out with the ship|p["mode"] == 2 && p["focus"] == 1002 && v["mode"] == 0 && v["warps"] > 0 && v["step"] == 22'
  'the station deck and its box|v["mode"] == 1 && v["screen"] == 12 && v["step"] == 22 && v["box"] == "feTut4"'
  'the hint names the fitting keys|v["screen"] == 12 && v["step"] == 22 && v["hint"] == "44000005"'
  'the gun fitted: its box|v["screen"] == 12 && v["box"] == "feTut5"'
  'the zone map and its box|v["mode"] == 1 && v["screen"] == 4 && v["step"] == 23 && v["box"] == "feTut6"'
  'the hint: the flight comes by itself|v["screen"] == 4 && v["step"] == 23 && v["hint"] == "6f000003"'
  'the map holds, and the flight follows|v["mode"] == 0 && v["step"] == 23'
  'the station'"'"'s menu: the lesson on gems for a hull|v["mode"] == 2 && v["step"] == 9 && v["page"] == 9'
  'the hint names the mining keys|v["mode"] == 2 && v["step"] == 9 && v["hint"] == "69000003"'
  'out gathering gems: the hold fills|v["mode"] == 0 && v["step"] == 9 && v["hold"] > 0'
  'docked with them: the stocks pay for the hull|v["step"] == 10'
  'its page: Launch once the station calls|v["mode"] == 2 && v["step"] == 10 && v["page"] == 10'
  'the hint says what Launch waits for|v["step"] == 10 && v["hint"] == "a2000003"'
  'the research deck and its box|v["mode"] == 1 && v["screen"] == 10 && v["step"] == 24 && v["box"] == "feTut7"'
  'the hint names the hull'"'"'s manufacture|v["screen"] == 10 && v["step"] == 24 && v["hint"] == "89000003"'
  'the hull'"'"'s manufacture started: its box|v["screen"] == 10 && v["step"] == 24 && v["box"] == "feTut9"'
  'the zone map and its box|v["mode"] == 1 && v["screen"] == 4 && v["step"] == 25 && v["box"] == "feTut10"'
  'the hint names "Wait a minute"|v["screen"] == 4 && v["step"] == 25 && v["hint"] == "f4000005"'
  'the zone clock runs while the crew builds|v["screen"] == 4 && v["step"] == 25 && v["zclock"] > p["zclock"] + 30000'
  'the hull built: its box|v["screen"] == 4 && v["step"] == 25 && v["box"] == "feTut11"'
  'the hangar and its box|v["mode"] == 1 && v["screen"] == 6 && v["step"] == 26 && v["box"] == "feTut12"'
  'the hint names the empty bay|v["screen"] == 6 && v["step"] == 26 && v["hint"] == "f2000004"'
  'a new ship on the hull: its construction and its box|v["mode"] == 1 && v["screen"] == 7 && v["step"] == 27 && v["box"] == "feTut13"'
  'the hint names the placing keys|v["screen"] == 7 && v["step"] == 27 && v["hint"] == "8c000006"'
  'fitted from the stores: the last box|v["screen"] == 7 && v["step"] == 27 && v["box"] == "feTut14"'
  'the tutorial is over|v["screen"] == 7 && p["step"] == 27 && v["step"] == -1'
)
# What each of flight school's pages, boxes and hints must name: the key or the act
# that the step after it asks for (the table above checks that each shows at its step).
# A word is matched whole in the text as the game's data holds it.
tutorial_words=(
  'page 0|Up|Down|Left|Right|boosts'
  'hint 47000003|Up|Down|Left|Right|boost'
  'page 1|ports|fly into one'
  'hint 41000005|fly into|ports'
  'page 2|Q|E|gems'
  'hint 8c000005|Q|E|gems'
  'page 11|fly into one'
  'hint 8a000003|fly into|port'
  'page 3|R|ports|fly into one'
  'hint 6a000003|R|port'
  'page 4|warps out'
  'box feTut0|OK|research'
  'box feTut1|Manufacture|station gun|five crew|Start'
  'hint 6c000003|Manufacture|gun|five crew|Start'
  'box feTut3|OK|your ship'
  'page 5|Stay docked'
  'page 6|Q|launch'
  'hint 17000005|Q'
  'page 7|R|ports|fly into one'
  'hint 42000006|R|port'
  'page 8|Launch|icon flashes|Return|R|dock'
  'hint a2000003|icon flashes|R|dock|Up|Launch|Return'
  'box feTut4|Right|Return|bow mount'
  'hint 44000005|Right|Return|bow mount'
  'box feTut5|OK|zone map'
  'box feTut6|into flight'
  'hint 6f000003|into flight'
  'page 9|Return|Q|E|R|open port'
  'hint 69000003|Q|E|dock'
  'page 10|Launch|icon flashes|Up|Return'
  'box feTut7|Manufacture|Dart hull|five crew|Start'
  'hint 89000003|Manufacture|Dart hull|five crew|Start'
  'box feTut9|OK|zone map'
  'box feTut10|Wait a minute|Return'
  'hint f4000005|Wait a minute|Return'
  'box feTut11|OK|hangar'
  'box feTut12|empty bay|Return'
  'hint f2000004|empty bay|Return'
  'box feTut13|Add component|Q'
  'hint 8c000006|Add component|Q'
)
# The text of "page N", "box NAME" or "hint ID" as the game's data holds it.
tutorial_text() { # KIND WHICH
  local table=$bin/data/Tessavar_Strings.tbl key
  case $1 in
  page) "$bin/tesstool" tree print "$bin/data/chat/tutorial$2.txt" | sed -n 's/^[[:space:]]*line[0-9]*[[:space:]]//p' | tr '\n' ' ' ;;
  box)
    key=$("$bin/tesstool" tree print "$bin/data/chat/$2.txt" | awk '$1 == "captionidstring" && $2 != "Chat_Ok" { print $2; exit }')
    "$bin/tesstool" strings get "$table" "$key" ;;
  hint) "$bin/tesstool" strings get "$table" "0x$2" ;;
  esac
}
check_words() { # TABLE
  local -n table=$1
  local entry text word
  for entry in "${table[@]}"; do
    IFS='|' read -r -a words <<<"$entry"
    text=$(tutorial_text ${words[0]}) && [ -n "$text" ] || fail "${words[0]} has no text"
    for word in "${words[@]:1}"; do
      grep -qwF -- "$word" <<<"$text" || fail "${words[0]} does not name \"$word\": $text"
    done
  done
}
# Then the campaign's run.
steps=(
  'the logo covers the start|v["covering"] == 1'
  'main menu|v["mode"] == 1 && v["screen"] == 2 && v["focus"] == 2001 && v["covering"] == 0'
  'the intro of a new game|v["mode"] == 1 && v["covering"] == 1'
  'new game: a flight at zone 0 node 13|v["mode"] == 0 && v["zone"] == 0 && v["node"] == 13 && v["ship"] > 0 && v["covering"] == 0'
  'flight school: its first page read|v["mode"] == 0 && v["step"] == 1'
  'the ship flies|v["mode"] == 0 && v["checksum"] != first_checksum'
  'the exit warning|v["mode"] == 0 && v["focus"] == 104'
  'the main menu again|v["mode"] == 1 && v["screen"] == 2'
  'survival: a flight among asteroids|v["mode"] == 0 && v["asteroids"] > 0 && v["ship"] > 0'
  'a rock shot apart: its pieces join the field|v["mode"] == 0 && p["mode"] == 0 && v["asteroids"] > p["asteroids"]'
  'the main menu after the run|v["mode"] == 1 && v["screen"] == 2'
  'the hall of fame|v["mode"] == 1 && v["screen"] == 16'
  'back from the hall of fame|v["mode"] == 1 && v["screen"] == 2'
  'the intro of the campaign|v["mode"] == 1 && v["covering"] == 1'
  'a new game without the tutorial: the bridge|v["mode"] == 1 && v["screen"] == 5 && v["covering"] == 0'
  'the zone map at node 13|v["mode"] == 1 && v["screen"] == 4 && v["node"] == 13'
  'a jump to node 12|v["screen"] == 4 && v["node"] == 12'
  'jumps on to node 7, where enemies wait|v["screen"] == 4 && v["node"] == 7 && v["parked"] > 0'
  'the map holds before the flight|v["screen"] == 4 && v["map"] == 2'
  'the station brings the pilot: its in-game menu|v["mode"] == 2 && v["screen"] == 1'
  'ship 1 launched among the enemies|v["mode"] == 0 && v["ship"] > 0 && v["enemies"] > 0'
  'a kill|v["mode"] == 0 && v["kills"] > 0 && v["score"] > 0'
  'more kills|v["mode"] == 0 && v["kills"] >= 3'
  'mined: the gravity beam has drawn gems into the hold|v["mode"] == 0 && v["hold"] >= 2'
  'docked: a gem unloaded into the stocks|v["mode"] == 0 && v["hold"] > 0 && v["hold"] == p["hold"] - 1 && v["gems"] == p["gems"] + 1'
  'the last gem unloaded: the hold empty|v["mode"] == 0 && v["hold"] == 0 && p["hold"] == 1 && v["gems"] == p["gems"] + 1'
  'docked at the station: its in-game menu again|v["mode"] == 2 && v["screen"] == 1'
  'launched again|v["mode"] == 0 && v["ship"] > 0'
  'the main menu at the end|v["mode"] == 1 && v["screen"] == 2'
  'a second campaign: the bridge at node 13|v["mode"] == 1 && v["screen"] == 5 && v["node"] == 13'
  'the research screen|v["mode"] == 1 && v["screen"] == 10'
  'a manufacture started: Start leaves the panel for its tab|v["screen"] == 10 && p["focus"] == 10009 && v["focus"] == 10003'
  'the save screen|v["mode"] == 1 && v["screen"] == 8'
  'saved: the main menu|v["mode"] == 1 && v["screen"] == 2'
  'the load screen|v["mode"] == 1 && v["screen"] == 9'
  'the loaded game: its bridge at node 13 with its stocks|v["mode"] == 1 && v["screen"] == 5 && v["node"] == 13 && v["gems"] > 0'
  'the zone map: the manufacture draws on the stocks as the zone clock runs|v["screen"] == 4 && p["screen"] == 4 && v["gems"] < p["gems"]'
  'the hangar|v["mode"] == 1 && v["screen"] == 6'
  'a new ship named: its construction screen|v["mode"] == 1 && v["screen"] == 7'
  'the ship kept: back in the hangar|v["screen"] == 6 && p["screen"] == 7'
  'the bridge again|v["mode"] == 1 && v["screen"] == 5'
  'the jumps stop at node 7, where enemies wait|v["screen"] == 4 && v["node"] == 7 && v["map"] == 2'
  'ship 1 launched among the enemies again|v["mode"] == 0 && v["ship"] > 0 && v["enemies"] > 0'
  'a minute later, docked: the in-game menu at node 7|v["mode"] == 2 && v["screen"] == 1 && v["node"] == 7'
  'the launch button: the station warps out with the ship aboard|p["mode"] == 2 && p["focus"] == 1002 && v["mode"] == 0 && v["warps"] > 0'
  'the departure ends on the zone map at node 7|v["mode"] == 1 && v["screen"] == 4 && v["node"] == 7 && v["objects"] == 0'
  'a jump to node 6, where the enemies wait|v["screen"] == 4 && v["node"] == 6 && v["map"] == 2'
  'ship 1 launched among the enemies at node 6|v["mode"] == 0 && v["node"] == 6 && v["ship"] > 0 && v["enemies"] > 0'
  'the enemies at node 6 fought down with the station'"'"'s guns|v["mode"] == 0 && v["node"] == 6 && v["kills"] >= 13'
  'docked at node 6: the in-game menu|v["mode"] == 2 && v["screen"] == 1 && v["node"] == 6'
  'the launch button again: the station warps out of node 6|p["mode"] == 2 && p["focus"] == 1002 && v["mode"] == 0 && v["warps"] > 0'
  'the zone map at node 6|v["mode"] == 1 && v["screen"] == 4 && v["node"] == 6 && v["objects"] == 0'
  'a jump to the boss node: the map holds|v["screen"] == 4 && v["node"] == 1 && v["map"] == 2'
  'the flight begins beside the star boss|v["mode"] == 0 && v["node"] == 1 && v["boss"] > 0'
  'the station'"'"'s in-game menu at the boss node|v["mode"] == 2 && v["screen"] == 1 && v["node"] == 1'
  'ship 1 launched: the boss'"'"'s chat|v["mode"] == 0 && v["ship"] > 0 && v["boss"] > 0 && v["chat"] == 44'
  'the chat closed|v["mode"] == 0 && v["ship"] > 0 && v["chat"] == -1'
  'the guns hit the boss'"'"'s pods and guns|v["mode"] == 0 && v["bossparts"] >= 0 && v["bossparts"] < p["bossparts"]'
  'the boss'"'"'s own health falls|v["mode"] == 0 && v["boss"] >= 0 && v["boss"] < p["boss"]'
  'the ship lost at the boss node|v["mode"] == 0 && v["node"] == 1 && p["ship"] >= 0 && v["ship"] < 0'
  'its escape pod lost too: the dead screen|v["mode"] == 1 && v["screen"] == 3'
  'the main menu after the lost run|v["mode"] == 1 && v["screen"] == 2'
  'the hall of fame after the lost run|v["mode"] == 1 && v["screen"] == 16'
)

# One run of the game: RENDERER (d3d or ogl), the video driver and the drawing threads (0:
# one per hardware thread, every frame; empty: as many as each frame's work asks); SCRIPT
# for FRAMES frames in the user folder of the pilot NAME. The software device's runs take
# the default settings and the launcher's "Start Game"; the OpenGL run, which only checks
# that the other renderer draws the same game, picks that renderer (in a window) in the
# launcher's settings as a player would.
run() { # TRACE PILOT RENDERER DRIVER THREADS SCRIPT FRAMES
  local user=$pilots/$2 dialogs=$TESSAVAR_DIALOGS
  [ "$3" = ogl ] && dialogs=launcher:settings,setup:OpenGL,setup:Windowed,setup:ok
  TESSAVAR_HOME=$user TESSAVAR_DIALOGS=$dialogs SDL_VIDEODRIVER=$4 TESSAVAR_THREADS=$5 TESSAVAR_SCRIPT=$6 \
    TESSAVAR_FRAMES=$7 TESSAVAR_TRACE=$runs/$1.trace "$bin/tessavar" >/dev/null 2>"$runs/$1.log" ||
    fail "the $1 run failed: $(tail -3 "$runs/$1.log")"
  [ "$(wc -l <"$runs/$1.trace")" -eq "$7" ] || fail "the $1 run ended before its last frame"
}
# A pilot's play, the only way into a user folder here: a new pilot's tutorial from no
# user folder at all (the game makes it), which must leave records that say the first
# play is over; then, with "campaign", the campaign in the folder that tutorial left.
play_pilot() { # NAME RENDERER DRIVER THREADS [campaign]
  [ ! -e "$pilots/$1" ] || fail "the $1 pilot's user folder is there before its first run"
  run "$1-tutorial" "$1" "$2" "$3" "$4" "$tutorial_script" $tutorial_frames
  "$bin/tesstool" save info "$pilots/$1/Tessavar/data/records.bin" 2>&1 | grep -q "first play: no" ||
    fail "the $1 tutorial's records still have the first play to come"
  [ "${5:-}" = campaign ] || return 0
  run "$1" "$1" "$2" "$3" "$4" "$script" $frames
}

compare() { # NAME EXPECTED
  cmp -s "$2" "$runs/$1.trace" && return 0
  echo "expected: $(diff "$2" "$runs/$1.trace" | grep -m1 '^<' | cut -c3-400)"
  echo "got:      $(diff "$2" "$runs/$1.trace" | grep -m1 '^>' | cut -c3-400)"
  fail "the $1 run's trace differs from playthrough/$(basename "$2")"
}
play_pilot software-1 d3d dummy 1 campaign
check_steps "$runs/software-1-tutorial.trace" tutorial_steps
check_words tutorial_words
check_steps "$runs/software-1.trace" steps
# The slot the second campaign saved reads as its name in the game's reader.
# The reader's report is kept in a variable: nothing is written beside the user folders.
slot=$(cd "$bin" && "$bin/tesstool" save info "$pilots/software-1/Tessavar/data/saves/save0zone.bin" 2>&1) ||
  fail "tesstool save info refused the playthrough's slot: $slot"
grep -q '^slot name: "ALPHA"$' <<<"$slot" || fail "the playthrough's slot: $(head -3 <<<"$slot")"
# The new ship's construction screen with the cargo pod on its second slot (F11), as
# golden/playthrough_construction.png shows it.
shots=("$pilots"/software-1/*/screengrabs/Tessavar_*.tga)
[ ${#shots[@]} -eq 1 ] && [ -f "${shots[0]}" ] || fail "F11 wrote ${#shots[@]} screenshots, not 1"
"$bin/golden_shot" "${shots[0]}" "$here/golden/playthrough_construction.png" ||
  fail "the construction screen differs from golden/playthrough_construction.png (see above)"
if [ "${TESS_UPDATE_GOLDENS:-0}" = 1 ]; then
  tee "$tutorial_expected" <"$runs/software-1-tutorial.trace" >/dev/null
  tee "$expected" <"$runs/software-1.trace" >/dev/null
  echo "traces recorded: $tutorial_expected $expected"
fi
# The same seed and script give the same world whatever compiler, optimisation or
# sanitizer built the game, so the sanitized build (TESS_SANITIZED=1, set by the
# hardening stage) compares its trace too; the drawing-thread and OpenGL runs, which
# change nothing in the world, are left to the normal build for time.
compare software-1-tutorial "$tutorial_expected"
compare software-1 "$expected"
passed=1
if [ "${TESS_SANITIZED:-0}" = 1 ]; then
  echo "1 passed, 0 failed (sanitized build: one run, steps and trace compared)"
  exit 0
fi

play_pilot software-all d3d dummy 0 campaign
compare software-all-tutorial "$tutorial_expected"
compare software-all "$expected"
passed=$((passed + 1))

play_pilot opengl ogl offscreen ""
if grep -q "Renderer: OpenGL" "$runs/opengl-tutorial.log"; then
  compare opengl-tutorial "$tutorial_expected"
  passed=$((passed + 1))
else
  echo "OpenGL part skipped: no OpenGL context can be made here"
fi
echo "$passed passed, 0 failed"
