# The keys of a save as a player makes it, for the program tests that play with
# campaign.bash ($to_hub, HUB_FRAME), sourced after it.
#   to_save_screen DOWNS   from the bridge: Escape, the main menu; Down to Save (twice,
#                          past Continue; three times once a slot exists, past Load),
#                          Return
#   save_keys BASE SLOT NAME  the keys of the save screen by frame from BASE: Return on
#                          slot SLOT's button (Down to reach it), the name box's text
#                          erased (eight Deletes and eight Backspaces, wherever its cursor
#                          is), NAME typed, Return; for a slot in use, Return on the
#                          overwrite question's "Yes". The saving message then shows for
#                          50 frames: the complete (or failed) popup takes its "OK" from
#                          BASE + 130 on.
to_save_screen() { # DOWNS
  printf '%s\n%d key Escape\n' "$to_hub" $HUB_FRAME
  local i
  for ((i = 0; i < $1; i++)); do echo "$((HUB_FRAME + 14 + 4 * i)) key Down"; done
  echo "$((HUB_FRAME + 26)) key Return"
}
save_keys() { # BASE SLOT NAME
  local at=$1 i
  for ((i = 1; i < $2; i++)); do
    echo "$at key Down"
    at=$((at + 4))
  done
  echo "$at key Return"
  for i in 1 2 3 4 5 6 7 8; do
    echo "$((at + 4 + 2 * i)) key Delete"
    echo "$((at + 20 + 2 * i)) key Backspace"
  done
  echo "$((at + 40)) type $3"
  echo "$((at + 44)) key Return"
  echo "$((at + 52)) key Return"
}

