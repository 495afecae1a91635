#!/usr/bin/env bash
# The campaign won as a player wins it, without the console: the test pilot
# (tests/support/pilot/, the program tess_pilot) plays it from what the game shows each
# frame and answers with key presses alone, posted as a player's are. Two runs on the
# dummy drivers with a fixed seed and clock (TESSAVAR_FIXED_CLOCK). The first plays
# playthrough/tutorial.txt from an empty user folder: a new pilot flies flight school to
# its end, and the records the game writes say that the first play is over. The second
# is the pilot's, in that folder: a new game without the tutorial at difficulty 1, and
# in each zone a save and a load on the bridge (the loaded game must show what was
# saved), the zone map's jumps toward the mining barges that hide the boss node and then
# toward the boss, each zone's alien node (zone 0's second node with its ambush and
# broken station, the friendly aliens beamed in and brought home; 50 of each gem paid on
# a second visit in zones 1 to 3; the gems mined near the ship), the research screen
# looked at and its work started, the grav drive screen's stars, the fights where
# enemies waiting on the way pull the ship into flight (docked once the station calls,
# out by the launch button; home for repairs when hurt), the boss shot down and the
# zone's boss beaten, the drive pod drawn into the hold by the gravity beam and brought
# home (its delivery), the station leaving the boss node alone, called back with R and
# taking the ship out with it, the jumps to the transfer node and the galaxy view's jump
# into the next zone; through all five zones to the magma boss's queen, the station's
# strike, the last drive section, the outro and the hall of fame; then the pilot leaves
# the game from the main menu.
#
# 1. Every step must show in the trace, in order (the step table below): breaking a stage
#    of the way on (the boss-beaten flag, the pod's delivery, the launch, the transfer)
#    fails the test at that stage's step.
# 2. What the run met (TESSAVAR_MET) holds every key that lib/met_list.txt gives it.
# 3. The hall of fame's first entry is this pilot: zone 5 reached, the score the trace
#    ends with, the play time of the five zone clocks; each zone's save and load
#    brought back what was saved (the pilot's report).
# 4. The plain game, given the keys the pilot pressed (TESSAVAR_SCRIPT), plays the run's
#    first REPLAY_FRAMES frames to the same trace: the pilot changed nothing but by keys.
# Nothing here pins the game's content: the steps hold for any zones and fights that a
# player can win. KEEP=1 keeps the work folder (the pilot's log, keys and report).
. "$(dirname "$0")/lib/preamble.bash" "$1"
tutorial_script=$here/playthrough/tutorial.txt
tutorial_frames=9850
# The pilot wins in about 210000 frames; a game it cannot win ends here.
most_frames=330000
replay_frames=20000
home=$work
export TESSAVAR_DIALOGS=launcher:start TESSAVAR_LOG_STDERR=1 TESSAVAR_SEED=${TESS_SEED:-35} TESSAVAR_FIXED_CLOCK=1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy TESSAVAR_THREADS=1
. "$here/lib/steps.bash"
. "$here/lib/met.bash"

# The steps (lib/steps.bash): a name and an awk condition on the trace's fields; p[]
# holds the frame before.
steps=(
  'main menu|v["mode"] == 1 && v["screen"] == 2 && v["covering"] == 0'
  'a new game without the tutorial: the bridge at zone 0 node 13|v["mode"] == 1 && v["screen"] == 5 && v["zone"] == 0 && v["node"] == 13 && v["step"] == -1'
)
# A zone's save and load, from the bridge: the save screen, the load screen, and the
# loaded game's bridge in the same zone.
add_save_load() { # ZONE
  local in="v[\"zone\"] == $1"
  steps+=(
    "zone $1: the save screen|$in && v[\"screen\"] == 8"
    "zone $1: the load screen|$in && v[\"screen\"] == 9"
    "zone $1: the loaded game's bridge|$in && p[\"screen\"] == 9 && v[\"screen\"] == 5"
  )
}
# The way in ZONE from its arrival to its boss (chat CHAT) beaten.
add_way_to_boss() { # ZONE NAME CHAT
  local in="v[\"zone\"] == $1"
  steps+=(
    "zone $1: the zone map|$in && v[\"mode\"] == 1 && v[\"screen\"] == 4"
    "zone $1: a jump on the zone map|$in && v[\"screen\"] == 4 && v[\"map\"] == 1"
    "zone $1: enemies pull the ship into flight|v[\"mode\"] == 0 && $in && v[\"node\"] != 1 && v[\"enemies\"] > 0"
    "zone $1: docked once the station calls: out by the launch button|$in && p[\"mode\"] == 2 && p[\"focus\"] == 1002 && v[\"mode\"] == 0 && v[\"warps\"] > 0 && v[\"node\"] != 1"
    "zone $1: a jump to the boss node: the flight begins beside the $2 boss|v[\"mode\"] == 0 && $in && v[\"node\"] == 1 && v[\"boss\"] > 0"
    "ship 1 launched: the $2 boss's chat|v[\"mode\"] == 0 && $in && v[\"ship\"] > 0 && v[\"chat\"] == $3"
    "the $2 boss's own health falls|v[\"mode\"] == 0 && $in && v[\"boss\"] >= 0 && v[\"boss\"] < p[\"boss\"]"
  )
}
# From a boss beaten in ZONE to the arrival in the next zone: the drive pod home, the
# station away and back, the launch out of the boss node, the galaxy view's jump.
add_way_on() { # ZONE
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
    "zone $z: the galaxy view on a transfer node|$in && v[\"screen\"] == 4 && v[\"view\"] == 0 && v[\"beaten\"] == 1"
    "the galaxy map's jump into zone $next|v[\"screen\"] == 4 && p[\"zone\"] == $z && v[\"zone\"] == $next && v[\"map\"] == 1"
    "zone $next: the arrival at its transfer node back to zone $z|v[\"screen\"] == 4 && v[\"zone\"] == $next && v[\"map\"] == 0 && v[\"beaten\"] == 0"
  )
}
add_save_load 0
add_way_to_boss 0 star 44
steps+=(
  'the star boss destroyed: its queen fights on|p["boss"] >= 0 && v["boss"] == -1 && v["zone"] == 0 && v["node"] == 1 && v["beaten"] == 0'
)
add_way_on 0
add_save_load 1
add_way_to_boss 1 disc 45
add_way_on 1
add_save_load 2
add_way_to_boss 2 tron 46
add_way_on 2
add_save_load 3
add_way_to_boss 3 rain 47
add_way_on 3
add_save_load 4
add_way_to_boss 4 magma 48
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

# Under the sanitizers (TESS_SANITIZED=1, set by the hardening stage) the two runs
# would take many minutes: the playthrough plays the same code under them, and this
# run is left to the normal build.
if [ "${TESS_SANITIZED:-0}" = 1 ]; then
  echo "0 passed, 0 failed, 1 skipped: the sanitized build leaves the campaign run to the normal build"
  exit 0
fi
mkdir -p "$home/user"
TESSAVAR_HOME=$home/user TESSAVAR_SCRIPT=$tutorial_script TESSAVAR_FRAMES=$tutorial_frames \
  TESSAVAR_TRACE=$home/tutorial.trace "$bin/tessavar" >/dev/null 2>"$home/tutorial.log" ||
  fail "the tutorial run failed: $(tail -3 "$home/tutorial.log")"
"$bin/tesstool" save info "$home/user/Tessavar/data/records.bin" 2>&1 | grep -q "first play: no" ||
  fail "the tutorial's records still have the first play to come"
cp -r "$home/user" "$home/replay"

pilot_status=0
TESSAVAR_HOME=$home/user TESSAVAR_FRAMES=$most_frames TESSAVAR_TRACE=$home/campaign.trace \
  TESSAVAR_MET=$home/campaign.met "$bin/tess_pilot" --difficulty 1 --keys "$home/keys.txt" --log "$home/pilot.log" --report "$home/report" \
  >/dev/null 2>"$home/campaign.log" || pilot_status=$?
check_steps "$home/campaign.trace" steps
check_met_list "$home/campaign.met" campaign_won
[ "$pilot_status" = 0 ] || fail "the pilot's run ended with status $pilot_status: $(tail -3 "$home/pilot.log")"

# The pilot's record in the hall of fame: zone 5 reached, the score the trace ends
# with, and the play time the sum of the five zone clocks (each as the trace last
# shows it; a galaxy view's jump is in its zone's clock). The main menu and the load
# screen after a lost run show no game yet (zone 0, clock 1): they count for none.
read -r score play <<<"$(awk '{ for (i = 1; i < NF; i += 2) v[$i] = $(i + 1)
  if (v["screen"] != 2 && v["screen"] != 9) clock[v["zone"]] = v["zclock"] }
  END { for (z in clock) sum += clock[z]; print v["score"], sum }' "$home/campaign.trace")"
"$bin/tesstool" save info "$home/user/Tessavar/data/records.bin" 2>&1 |
  grep -q "^entry 0: \".*\" score $score difficulty 1 reached zone 5 play time $play ms$" ||
  fail "the hall of fame's first entry is not the pilot of the won campaign (score $score, zone 5, $play ms): $("$bin/tesstool" save info "$home/user/Tessavar/data/records.bin" 2>&1 | grep -m1 '^entry 0')"
for zone in 0 1 2 3 4; do
  grep -q "^zone $zone .* saved 1 loaded 1 restored 1$" "$home/report" ||
    fail "zone $zone's save and load did not bring back what was saved: $(grep "^zone $zone " "$home/report")"
done

# The pilot's keys, replayed by the plain game, give the same frames.
TESSAVAR_HOME=$home/replay TESSAVAR_SCRIPT=$home/keys.txt TESSAVAR_FRAMES=$replay_frames \
  TESSAVAR_TRACE=$home/replay.trace "$bin/tessavar" >/dev/null 2>"$home/replay.log" ||
  fail "the replay of the pilot's keys failed: $(tail -3 "$home/replay.log")"
head -n $replay_frames "$home/campaign.trace" | cmp -s - "$home/replay.trace" ||
  fail "the pilot's keys replayed by the game give another run: $(head -n $replay_frames "$home/campaign.trace" | diff - "$home/replay.trace" | head -2)"
echo "$(cat "$home/report" | tr '\n' ';')"
echo "1 passed, 0 failed"
