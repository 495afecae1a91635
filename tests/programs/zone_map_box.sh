#!/usr/bin/env bash
# A zone-map box left open while the map view goes on: on the sample zones a new game
# without the tutorial waits a minute on the zone map, then Right in the map view jumps
# node by node toward the boss node. When a group of enemies shows on the map its box
# (chat 78: "Enemies gather at a node ...") comes up, and the player keeps
# pressing Right without closing it, until the enemies at a node pull the ship into
# flight. The box belongs to the zone map: it closes once the flight begins, and the
# station's in-game menu that follows takes the keys (Return launches ship 1) instead
# of sitting for ever under a box nobody can close. The fixed clock makes every frame
# the same on any machine; TESSAVAR_TRACE shows the modes, the focus and the chat.
. "$(dirname "$0")/lib/preamble.bash" "$1"
source "$here/lib/campaign.bash" "$1" 35
export TESSAVAR_FIXED_CLOCK=1

# Right twice to "Wait a minute", Return; Left to "Map view", Return; then Right every
# 40 frames until frame 450, the last before the flight; Return at 710 in the in-game menu.
script="$to_zone_map
121 key Right
127 key Right
133 key Return
151 key Left
157 key Return"
for frame in $(seq 180 40 450); do script="$script
$frame key Right"; done
run "$script
710 key Return" 770 || fail "the run failed: $(tail -3 "$home/log")"

box=$(first 'v["chat"] == 78')
[ -n "$box" ] || fail "the zone map's box never came: $(tail -1 "$home/trace")"
[ "$(value "$box" screen)" = 4 ] || fail "the box came elsewhere: $(line "$box")"
flight=$(first 'v["mode"] == 0 && v["frame"] > '"$box")
[ -n "$flight" ] || fail "no flight after the box: $(tail -1 "$home/trace")"
moved=$(awk -v b="$box" -v f="$flight" '$2 > b && $2 < f { for (i = 1; i < NF; i += 2) if ($i == "node") n[$(i + 1)] = 1 }
  END { print length(n) }' "$home/trace")
[ "$moved" -ge 2 ] || fail "the map did not go on jumping under the box"
[ "$(value "$((flight + 1))" chat)" = -1 ] || fail "the box stayed open in flight: $(line "$((flight + 1))")"
menu=$(first 'v["mode"] == 2')
[ -n "$menu" ] && [ "$menu" -lt 710 ] || fail "no in-game menu before frame 710: $(tail -1 "$home/trace")"
[ "$(value 709 focus)" = 1003 ] || fail "ship 1 is not focused in the in-game menu: $(line 709)"
launched=$(first 'v["mode"] == 0 && v["frame"] > 710')
[ -n "$launched" ] || fail "Return in the in-game menu did not launch the ship: $(tail -1 "$home/trace")"
[ "$(value "$launched" ship)" -gt 0 ] || fail "no ship flies after the launch: $(line "$launched")"
echo "1 passed, 0 failed (box at frame $box, flight at $flight, menu at $menu, launched at $launched)"
