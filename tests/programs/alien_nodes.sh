#!/usr/bin/env bash
# Zone 0's first alien node as a new pilot meets it, with fixed keys on the fixed clock:
# from an empty user folder the pilot flies the tutorial to its end (the playthrough's
# tutorial run), then starts a new game without the tutorial. The zone map shows the
# zone's arrival box (Return closes it) and, from the arrival, the alien node west of
# the start: "Map view" (Right, Return), Down jumps to node 14 beside it and Down again
# to the alien node, where the map holds and the station brings the pilot into the
# flight. Return launches ship 1 beside the aliens' station; its chat (30) tells of them,
# its pages turned with Return, and shows the second alien node on the map; the
# station's icon calls at once for the node's business: R docks (the bay draws the ship
# in), Up and Return on the lit launch button take the station out with the ship aboard,
# back to the zone map. The trace shows each step; the record of what the run met has
# every key lib/met_list.txt gives this test.
. "$(dirname "$0")/lib/preamble.bash" "$1"
. "$here/../support/game_run.sh" 35
. "$here/lib/steps.bash"
. "$here/lib/met.bash"

if [ "${TESS_SANITIZED:-0}" = 1 ]; then
  echo "0 passed, 0 failed, 1 skipped: the sanitized build leaves the tutorial's run to the playthrough"
  exit 0
fi

pilot=$home/pilot
mkdir -p "$pilot"
cp "$here/playthrough/tutorial.txt" "$pilot/script.txt"
TESSAVAR_HOME=$pilot play "$bin/tessavar" 9850 "$pilot" || fail "the tutorial's run failed: $(tail -3 "$pilot/log")"
tutorial=(
  'the tutorial flown to its end|p["step"] == 27 && v["step"] == -1'
)
check_steps "$pilot/trace" tutorial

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
press 15 Return                         # the logo
press 30 Return Down Down Down Return   # "New game", the name, "Start without the tutorial"
press 110 Return                        # the intro
press 150 Return                        # the bridge: the zone map
press 175 Return                        # the zone's arrival box
press 200 Right Return                  # "Map view"
press 240 Down                          # node 14
press 320 Down                          # the alien node
press 600 Return                        # ship 1 launched
press 700 Return                        # the chat's pages
press 760 Return
press 820 Return
press 880 Return
press 900 R                             # docked
press 1000 Up                           # the launch button
press 1020 Return
printf '%s\n' "$script" >"$pilot/script.txt"
TESSAVAR_HOME=$pilot play "$bin/tessavar" 1300 "$pilot" || fail "the alien node's run failed: $(tail -3 "$pilot/log")"

steps=(
  'the zone map with the arrival box of zone 0|v["mode"] == 1 && v["screen"] == 4 && v["node"] == 13 && v["box"] == "feIngame10"'
  'the jump to node 14|v["screen"] == 4 && v["node"] == 14'
  'the jump to the alien node: the flight there|v["mode"] == 0 && v["node"] == 2'
  'the in-game menu at the alien node|v["mode"] == 2 && v["node"] == 2'
  'ship 1 launched: the aliens'"'"' chat|v["mode"] == 0 && v["node"] == 2 && v["ship"] > 0 && v["chat"] == 30'
  'the chat read|v["mode"] == 0 && v["node"] == 2 && v["chat"] == -1'
  'docked: the in-game menu|v["mode"] == 2 && v["node"] == 2 && p["mode"] == 0'
  'the launch button: the station leaves with the ship aboard|p["mode"] == 2 && v["mode"] == 0 && v["warps"] > 0 && v["node"] == 2'
  'the zone map again at the alien node|v["mode"] == 1 && v["screen"] == 4 && v["node"] == 2'
)
check_steps "$pilot/trace" steps
check_met_list "$pilot/met" alien_nodes
echo "1 passed, 0 failed"
