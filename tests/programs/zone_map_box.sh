#!/usr/bin/env bash
# A zone-map box over the map view: on the sample zones a new game without the tutorial
# waits a minute on the zone map, then Right in the map view jumps node by node toward
# the boss node. When a group of enemies shows on the map its box (chat 78: "Enemies
# gather at a node ...") comes up: the map takes no keys under it, so two more Rights
# jump nowhere; Return closes it, and Right goes on jumping until the enemies at a node
# pull the ship into flight. No box stays over the flight: the station's in-game menu
# that follows takes the keys (Return launches ship 1). The fixed clock makes every
# frame the same on any machine; TESSAVAR_TRACE shows the modes, the focus and the chat.
. "$(dirname "$0")/lib/preamble.bash" "$1"
source "$here/lib/campaign.bash" "$1" 35
export TESSAVAR_FIXED_CLOCK=1

# Right twice to "Wait a minute", Return; Left to "Map view", Return; then Right every
# 40 frames (the box comes at node 9, before the Right at 340), Return at 400 closes
# the box, Right at 420 and 460; Return at 790 in the in-game menu.
script="$to_zone_map
121 key Right
127 key Right
133 key Return
151 key Left
157 key Return"
for frame in 180 220 260 300 340 380 420 460; do script="$script
$frame key Right"; done
run "$script
400 key Return
790 key Return" 850 || fail "the run failed: $(tail -3 "$home/log")"

box=$(first 'v["chat"] == 78')
[ -n "$box" ] || fail "the zone map's box never came: $(tail -1 "$home/trace")"
[ "$(value "$box" screen)" = 4 ] || fail "the box came elsewhere: $(line "$box")"
[ "$box" -lt 340 ] || fail "the box came after the Rights meant for under it: $(line "$box")"
closed=$(first 'v["chat"] == -1 && v["frame"] > '"$box")
[ -n "$closed" ] && [ "$closed" -gt 400 ] || fail "the box did not wait for its Return: $(line "${closed:-$box}")"
[ "$(value "$((closed - 1))" node)" = "$(value "$box" node)" ] && [ "$(value "$((closed - 1))" map)" = 0 ] ||
  fail "the map jumped under the box: $(line "$((closed - 1))")"
flight=$(first 'v["mode"] == 0 && v["frame"] > '"$closed")
[ -n "$flight" ] || fail "no flight after the box: $(tail -1 "$home/trace")"
moved=$(awk -v b="$closed" -v f="$flight" '$2 > b && $2 < f { for (i = 1; i < NF; i += 2) if ($i == "node") n[$(i + 1)] = 1 }
  END { print length(n) }' "$home/trace")
[ "$moved" -ge 2 ] || fail "the map did not jump on once the box was closed"
[ "$(value "$((flight + 1))" chat)" = -1 ] || fail "a box stayed open in flight: $(line "$((flight + 1))")"
menu=$(first 'v["mode"] == 2')
[ -n "$menu" ] && [ "$menu" -lt 790 ] || fail "no in-game menu before frame 790: $(tail -1 "$home/trace")"
[ "$(value 789 focus)" = 1003 ] || fail "ship 1 is not focused in the in-game menu: $(line 789)"
launched=$(first 'v["mode"] == 0 && v["frame"] > 790')
[ -n "$launched" ] || fail "Return in the in-game menu did not launch the ship: $(tail -1 "$home/trace")"
[ "$(value "$launched" ship)" -gt 0 ] || fail "no ship flies after the launch: $(line "$launched")"
echo "1 passed, 0 failed (box at frame $box, closed at $closed, flight at $flight, menu at $menu, launched at $launched)"
