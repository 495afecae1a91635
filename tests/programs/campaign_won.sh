#!/usr/bin/env bash
# The campaign played as a player plays it, from a new game to the won ending, in two
# runs on the dummy drivers with a fixed seed and clock (TESSAVAR_FIXED_CLOCK). The
# first plays playthrough/tutorial.txt from an empty user folder: a new pilot flies
# flight school to its end, and the records the game writes say that the first play
# is over. The second, campaign_won/script.txt, goes on in that folder: a new game
# without the tutorial, "/showboss" typed in the console on the zone map and
# "/nodeath" in each flight once the ship is out (a node's entry resets it; the
# console keeps the pilot alive and shows the boss node, nothing more), the zone map's
# jumps toward the boss node, the fights where enemies waiting on the way
# pull the ship into flight (the station's minute, docked, out again by the launch
# button), the flight beside the star boss: its pods, guns and hull shot down, its queen
# shot down after it, which makes the zone's boss beaten and leaves the drive pod; the
# pod drawn into the hold by the gravity beam and brought home (docked: its delivery,
# the station's chat of its new drive); out into flight again, the station leaving
# alone, R calling it back, docked again and the launch button taking the station out
# of the boss node with the ship aboard; the zone map's jumps to the transfer node and
# the galaxy view's jump into zone 1. There the same way with the disc boss, shot down
# with the ship's guns, into zone 2, with the tron boss into zone 3 and with the rain
# boss into zone 4. There the magma boss falls and leaves its queen; shot down to her
# last strength she freezes and her freeze gun reaches the ship (chat 53), the station
# jumps in and its strike ends her (chat 54), which beats the zone's boss and leaves
# the drive pod; the pod home (chat 55), the station's last drive section, its warp
# out of this dimension and the outro end the campaign (progress stage 4) with the end
# bonus and the hall of fame, whose first entry is this pilot: zone 5 reached, and the
# play time of all five zone clocks.
#
# 1. Every step must show in the trace, in order (the step table below): breaking a stage
#    of the way on (the boss-beaten flag, the pod's delivery, the launch, the transfer)
#    fails the test at that stage's step.
# 2. The whole trace must equal campaign_won/expected.trace.gz.
#
# A change of the game's behaviour changes the trace. Record it again on purpose, and
# say why in the commit (the steps are still checked):
#   TESS_UPDATE_GOLDENS=1 bash tests/programs/campaign_won.sh build/bin
# The keys of script.txt are held and released frame by frame as they were played; a
# change to the fights or the flight may need the run played and recorded again.
. "$(dirname "$0")/lib/preamble.bash" "$1"
tutorial_script=$here/playthrough/tutorial.txt
tutorial_frames=9850
script=$here/campaign_won/script.txt
expected=$here/campaign_won/expected.trace.gz
frames=88700
home=$work
export TESSAVAR_DIALOGS=launcher:start TESSAVAR_LOG_STDERR=1 TESSAVAR_SEED=35 TESSAVAR_FIXED_CLOCK=1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy TESSAVAR_THREADS=1 TESSAVAR_HOME=$home/user
. "$here/lib/steps.bash"
. "$here/lib/met.bash"

# The steps (lib/steps.bash): a name and an awk condition on the trace's fields; p[]
# holds the frame before.
steps=(
  'main menu|v["mode"] == 1 && v["screen"] == 2 && v["covering"] == 0'
  'a new game without the tutorial: the bridge at zone 0 node 13|v["mode"] == 1 && v["screen"] == 5 && v["zone"] == 0 && v["node"] == 13 && v["step"] == -1'
  'the zone map|v["mode"] == 1 && v["screen"] == 4'
  'a jump toward the boss node|v["screen"] == 4 && v["node"] == 12'
  'the enemies at node 6 pull the ship into flight|v["mode"] == 0 && v["node"] == 6 && v["enemies"] > 0'
  'docked at node 6 once the station calls: out by the launch button|p["mode"] == 2 && p["focus"] == 1002 && v["mode"] == 0 && v["warps"] > 0 && v["node"] == 6'
  'a jump to the boss node: the flight begins beside the star boss|v["mode"] == 0 && v["node"] == 1 && v["boss"] > 0'
  'ship 1 launched: the star boss'"'"'s chat|v["mode"] == 0 && v["ship"] > 0 && v["chat"] == 44'
  'the star boss'"'"'s pods and guns hit|v["mode"] == 0 && v["bossparts"] >= 0 && v["bossparts"] < p["bossparts"]'
  'its own health falls|v["mode"] == 0 && v["boss"] >= 0 && v["boss"] < p["boss"]'
  'the star boss destroyed: its queen fights on|p["boss"] >= 0 && v["boss"] == -1 && v["node"] == 1 && v["beaten"] == 0'
)
# From a boss beaten in ZONE to the arrival in the next zone at its node ARRIVAL: the
# drive pod home, the station away and back, the launch out of the boss node, the jumps
# to the transfer node TRANSFER and the galaxy view's jump.
add_way_on() { # ZONE TRANSFER ARRIVAL
  local z=$1 next=$(($1 + 1)) in="v[\"zone\"] == $1"
  steps+=(
    "zone $z: the boss is beaten|$in && v[\"node\"] == 1 && p[\"beaten\"] == 0 && v[\"beaten\"] == 1"
    "zone $z: the pilot's record reaches zone $next|v[\"reached\"] == $next"
    "zone $z: the drive pod's chat|$in && v[\"beaten\"] == 1 && v[\"chat\"] == 61"
    "zone $z: the drive pod beamed into the hold|$in && v[\"pod\"] == 1 && v[\"hold\"] >= 0"
    "zone $z: docked with the pod: its delivery beats the boss for good|$in && p[\"pod\"] == 1 && v[\"pod\"] == 0 && v[\"bossstate\"] == 1"
    "zone $z: the station tells of its new drive|$in && v[\"chat\"] == $((49 + z)) && v[\"bossstate\"] == 1"
    "zone $z: out of the in-game menu into flight|$in && p[\"mode\"] == 2 && v[\"mode\"] == 0 && v[\"bossstate\"] == 1"
    "zone $z: the station leaves the boss node alone|$in && v[\"mode\"] == 0 && v[\"bossstate\"] == 2 && v[\"ship\"] > 0"
    "zone $z: R calls it back|$in && v[\"mode\"] == 0 && v[\"bossstate\"] == 3 && v[\"warps\"] > 0"
    "zone $z: docked again: the in-game menu|$in && v[\"mode\"] == 2 && v[\"screen\"] == 1 && v[\"bossstate\"] == 3"
    "zone $z: the launch button: the station leaves the boss node with the ship aboard|$in && p[\"mode\"] == 2 && p[\"focus\"] == 1002 && v[\"mode\"] == 0 && v[\"warps\"] > 0 && v[\"node\"] == 1"
    "zone $z: the zone map at the beaten boss node|$in && v[\"mode\"] == 1 && v[\"screen\"] == 4 && v[\"node\"] == 1 && v[\"beaten\"] == 1"
    "zone $z: jumps to the transfer node into zone $next|$in && v[\"screen\"] == 4 && v[\"node\"] == $2"
    "the galaxy map's jump into zone $next|v[\"screen\"] == 4 && p[\"zone\"] == $z && v[\"zone\"] == $next && v[\"map\"] == 1"
    "zone $next: the arrival at its transfer node back to zone $z|v[\"screen\"] == 4 && v[\"zone\"] == $next && v[\"node\"] == $3 && v[\"beaten\"] == 0"
  )
}
add_way_on 0 16 17
steps+=(
  'zone 1: jumps on toward its boss|v["screen"] == 4 && v["zone"] == 1 && v["node"] != 17'
  'zone 1: enemies pull the ship into flight|v["mode"] == 0 && v["zone"] == 1 && v["ship"] < 0 && v["enemies"] > 0'
  'zone 1: a jump to the boss node: the flight begins beside the disc boss|v["mode"] == 0 && v["zone"] == 1 && v["node"] == 1 && v["boss"] > 0'
  'ship 1 launched: the disc boss'"'"'s chat|v["mode"] == 0 && v["zone"] == 1 && v["ship"] > 0 && v["chat"] == 45'
  'the disc boss'"'"'s own health falls|v["mode"] == 0 && v["zone"] == 1 && v["boss"] >= 0 && v["boss"] < p["boss"]'
)
add_way_on 1 18 25
# The way in ZONE from its arrival at node ARRIVAL to its boss (chat CHAT) beaten.
add_way_to_boss() { # ZONE ARRIVAL NAME CHAT
  local in="v[\"zone\"] == $1"
  steps+=(
    "zone $1: jumps on toward its boss|v[\"screen\"] == 4 && $in && v[\"node\"] != $2"
    "zone $1: enemies pull the ship into flight|v[\"mode\"] == 0 && $in && v[\"node\"] != 1 && v[\"enemies\"] > 0"
    "zone $1: a jump to the boss node: the flight begins beside the $3 boss|v[\"mode\"] == 0 && $in && v[\"node\"] == 1 && v[\"boss\"] > 0"
    "ship 1 launched: the $3 boss's chat|v[\"mode\"] == 0 && $in && v[\"ship\"] > 0 && v[\"chat\"] == $4"
    "the $3 boss's parts hit|v[\"mode\"] == 0 && $in && v[\"bossparts\"] >= 0 && v[\"bossparts\"] < p[\"bossparts\"]"
    "the $3 boss's own health falls|v[\"mode\"] == 0 && $in && v[\"boss\"] >= 0 && v[\"boss\"] < p[\"boss\"]"
  )
}
steps+=(
  'zone 2: the enemies at the arrival pull the ship into flight: ship 1 launched|v["mode"] == 0 && v["zone"] == 2 && v["ship"] > 0 && v["enemies"] > 0'
)
add_way_to_boss 2 25 tron 46
add_way_on 2 26 22
add_way_to_boss 3 22 rain 47
add_way_on 3 23 25
add_way_to_boss 4 25 magma 48
# The finale: the queen, the station's strike, the pod home and the end.
in4='v["zone"] == 4 && v["node"] == 1'
steps+=(
  "the magma boss destroyed: its queen fights on|$in4 && p[\"boss\"] >= 0 && v[\"boss\"] == -1 && v[\"beaten\"] == 0"
  "the queen frozen: her call reaches the ship (chat 53)|$in4 && v[\"chat\"] == 53 && v[\"beaten\"] == 0"
  "the station jumps in and strikes her (chat 54)|$in4 && v[\"chat\"] == 54"
  "zone 4: the queen falls: the zone's boss is beaten|$in4 && p[\"beaten\"] == 0 && v[\"beaten\"] == 1"
  "zone 4: the pilot's record reaches zone 5|v[\"reached\"] == 5"
  "the way home (chat 55)|$in4 && v[\"chat\"] == 55"
  "zone 4: the drive pod beamed into the hold|$in4 && v[\"pod\"] == 1 && v[\"hold\"] >= 0"
  "zone 4: docked with the pod: its delivery|$in4 && p[\"pod\"] == 1 && v[\"pod\"] == 0 && v[\"bossstate\"] == 1"
  "the station's last drive section|$in4 && v[\"chat\"] == 55 && v[\"covering\"] == 1"
  "the station's warp out of this dimension|$in4 && v[\"chat\"] == 55 && p[\"covering\"] == 1 && v[\"covering\"] == 0"
  "the outro|$in4 && v[\"chat\"] == 55 && v[\"covering\"] == 1 && v[\"mode\"] == 0"
  "the campaign over: progress stage 4|v[\"stage\"] == 4 && v[\"chat\"] == -1"
  "the hall of fame, the score with the end bonus of difficulty 1|v[\"mode\"] == 1 && v[\"screen\"] == 16 && v[\"score\"] == p[\"score\"] + 200000"
)

run() { # NAME SCRIPT FRAMES
  TESSAVAR_SCRIPT=$2 TESSAVAR_FRAMES=$3 TESSAVAR_TRACE=$home/$1.trace TESSAVAR_MET=$home/$1.met "$bin/tessavar" >/dev/null 2>"$home/$1.log" ||
    fail "the $1 run failed: $(tail -3 "$home/$1.log")"
  [ "$(wc -l <"$home/$1.trace")" -eq "$3" ] || fail "the $1 run ended before its last frame"
}

# Under the sanitizers (TESS_SANITIZED=1, set by the hardening stage) the two runs'
# 98550 frames would take many minutes: the playthrough plays the same code under
# them, and this run is left to the normal build.
if [ "${TESS_SANITIZED:-0}" = 1 ]; then
  echo "0 passed, 0 failed, 1 skipped: the sanitized build leaves the campaign run to the normal build"
  exit 0
fi
mkdir -p "$home/user"
run tutorial "$tutorial_script" $tutorial_frames
"$bin/tesstool" save info "$home/user/Tessavar/data/records.bin" 2>&1 | grep -q "first play: no" ||
  fail "the tutorial's records still have the first play to come"
run campaign "$script" $frames
check_steps "$home/campaign.trace" steps
check_met_list "$home/campaign.met" campaign_won
# The pilot's record in the hall of fame: zone 5 reached, the score the trace ends
# with, and the play time the sum of the five zone clocks (each as the trace last
# shows it; a galaxy view's jump is in its zone's clock).
read -r score play <<<"$(awk '{ for (i = 1; i < NF; i += 2) v[$i] = $(i + 1); clock[v["zone"]] = v["zclock"] }
  END { for (z in clock) sum += clock[z]; print v["score"], sum }' "$home/campaign.trace")"
"$bin/tesstool" save info "$home/user/Tessavar/data/records.bin" 2>&1 |
  grep -q "^entry 0: \".*\" score $score difficulty 1 reached zone 5 play time $play ms$" ||
  fail "the hall of fame's first entry is not the pilot of the won campaign (score $score, zone 5, $play ms): $("$bin/tesstool" save info "$home/user/Tessavar/data/records.bin" 2>&1 | grep -m1 '^entry 0')"
if [ "${TESS_UPDATE_GOLDENS:-0}" = 1 ]; then
  gzip -9n <"$home/campaign.trace" >"$expected"
  echo "trace recorded: $expected"
fi
if ! gzip -dc "$expected" | cmp -s - "$home/campaign.trace"; then
  gzip -dc "$expected" >"$home/expected.trace"
  echo "expected: $(diff "$home/expected.trace" "$home/campaign.trace" | grep -m1 '^<' | cut -c3-400)"
  echo "got:      $(diff "$home/expected.trace" "$home/campaign.trace" | grep -m1 '^>' | cut -c3-400)"
  fail "the campaign's trace differs from campaign_won/expected.trace.gz"
fi
echo "1 passed, 0 failed"
