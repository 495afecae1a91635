#!/usr/bin/env bash
# Building a ship in the running game, driven by TESSAVAR_SCRIPT on the dummy video
# driver: a new game without the tutorial comes to the bridge; the research screen
# starts manufacturing a cargo pod (its kind is the ninth to the right of the first on
# the manufacture tab; five crew); the zone map's "Wait a minute" passes the minute the
# pod needs; the stores list it; the hangar's empty fourth bay is named "Kestrel", and on
# the construction screen the pod is chosen from the stores (cargo is the fifth kind to
# the right among those the new ship can take) and placed on the grid: the cursor starts
# on the hull's first slot, which takes weapons only, so it steps right onto the next
# one before the fire key (Q) places it; Done, clicked with the pointer, keeps the ship.
# A jump to node 12 of the test zones begins a flight; the station holds the ship and
# asks for the in-game menu, ship 1 is launched, called back (R) and docked, and the
# docked menu offers the new ship as its fourth.
#
# TESSAVAR_FIXED_CLOCK makes the GUI's and the grid's real-time waits (the map's 2500 ms
# hold, the grid's 250 ms between inputs) a fixed number of frames, so that every step
# comes at a known frame under any load. TESSAVAR_TRACE shows the screens and the
# focus: a focus goes only to an enabled control, so the docked menu's focus reaching
# its fourth ship button shows that the ship is there. The research screen with the
# manufacture running, the stores with the pod, the construction screen with the pod
# fitted, the hangar with the new ship and the docked menu (F11) match their golden
# pictures; TESS_UPDATE_GOLDENS=1 rewrites them.
. "$(dirname "$0")/lib/preamble.bash" "$1"
source "$here/lib/campaign.bash" "$1" 41
export TESSAVAR_FIXED_CLOCK=1
use_zones normal

# Screens (the trace's "screen") and controls (its "focus") met on the way.
HUB=5 HANGAR=6 CONSTRUCTION=7 RESEARCH=10 STORES=11
MANUFACTURE_START=10009 CONSTRUCTION_DONE=7001 HANGAR_FIRST_BAY=6001
FOURTH_SHIP=1006

# The bridge's buttons from its first (the zone map): station, hangar, research, stores.
run "$to_hub
105 key Down
111 key Down
117 key Down
123 key Return
145 key Return
155 key Right
159 key Right
163 key Right
167 key Right
171 key Right
175 key Right
179 key Right
183 key Right
187 key Right
205 key Down
211 key Down
217 key Down
223 key Right
227 key Right
231 key Right
235 key Right
239 key Right
245 key Down
257 key Return
265 key F11
275 key Escape
295 key Return
305 key Return
321 key Right
327 key Right
333 key Return
385 key Escape
405 key Down
411 key Down
417 key Down
423 key Down
429 key Return
455 key F11
465 key Escape
485 key Down
491 key Down
497 key Return
525 key Down
531 key Down
537 key Return
555 type Kestrel
565 key Return
595 key Return
605 key Right
611 key Right
617 key Right
623 key Right
629 key Right
635 key Return
645 key Return
667 key Right
695 key Q
715 key F11
725 click left 545 448
755 key F11
765 key Escape
785 key Return
801 key Right
807 key Return
823 key Right
1105 key Return
1165 key R
1255 key F11
1265 key Down
1271 key Down
1277 key Down" 1295 || fail "the run failed: $(tail -3 "$home/log")"

at() { # FRAME SCREEN [FOCUS]: the trace shows that screen (and focus) at the frame
  [ "$(value "$1" screen)" = "$2" ] && { [ $# -lt 3 ] || [ "$(value "$1" focus)" = "$3" ]; } ||
    fail "frame $1 is not at screen $2${3:+, focus $3}: $(line "$1")"
}
at 135 $RESEARCH
at 255 $RESEARCH $MANUFACTURE_START
# Starting the job leaves the panel for its tab.
at 264 $RESEARCH
[ "$(value 264 focus)" != $MANUFACTURE_START ] || fail "the manufacture did not start: $(line 264)"
# The wait passes one minute of zone time.
before=$(value 325 zclock)
after=$(value 375 zclock)
[ "$after" -eq $((before + 60000)) ] || fail "the wait moved the zone clock from $before to $after"
at 445 $STORES
at 515 $HANGAR $HANGAR_FIRST_BAY
at 575 $CONSTRUCTION
at 720 $CONSTRUCTION
at 745 $HANGAR
flight=$(first 'v["mode"] == 0 && v["covering"] == 0')
[ -n "$flight" ] && [ "$(value "$flight" node)" = 12 ] || fail "no flight at node 12: $(tail -1 "$home/trace")"
menu=$(first 'v["mode"] == 2')
[ -n "$menu" ] && [ "$menu" -lt 1105 ] || fail "no in-game menu before frame 1105 (flight at $flight)"
docked=$(first 'v["frame"] > 1106 && v["mode"] == 2')
[ -n "$docked" ] && [ "$docked" -lt 1255 ] || fail "not docked before frame 1255: $(line 1254)"
[ "$(value 1294 mode)" = 2 ] && [ "$(value 1294 focus)" = $FOURTH_SHIP ] ||
  fail "the docked menu offers no fourth ship: $(line 1294)"

shots=("$home"/user/*/screengrabs/Tessavar_*.tga)
[ ${#shots[@]} -eq 5 ] || fail "F11 wrote ${#shots[@]} screenshots, not 5"
names=(ship_building_research ship_building_stores ship_building_construction ship_building_hangar
  ship_building_docked)
for i in "${!names[@]}"; do
  "$bin/golden_shot" "${shots[$i]}" "$here/golden/${names[$i]}.png" ||
    fail "screenshot $i differs from golden/${names[$i]}.png (see above)"
done
echo "1 passed, 0 failed (flight at frame $flight, menu at $menu, docked at $docked)"
