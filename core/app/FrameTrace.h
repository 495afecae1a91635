#pragma once
// TESSAVAR_TRACE=FILE: one line a frame, written as the frame ends, for automated
// runs to check what the game did:
//   frame N time MS mode M screen S focus F checksum HEX objects O enemies E ship H
//     zone Z node K zclock ZMS field R parked P warps W asteroids A map J target T
//     view V hold L gems G kills X score Q boss O1 bossparts O2 covering C step U
//     chat B beaten Y bossstate BS pod D stage PS reached RZ page TP box CB hint HT
// N counts the frames from 0 (the numbering of TESSAVAR_SCRIPT), MS is the game clock,
// M the game flow's mode (0 flight, 1 front end, 2 in-game menu), S the current
// front-end screen (0 none), F the control id of the GUI's focus (-1 none) and HEX
// the world's checksum (0 without a level), 16 hexadecimal digits; O the world's
// objects, E those of them that count as enemies, H the player ship's health (-1
// without a ship); Z and K the current zone and node (-1 where the game has no zones),
// ZMS the zone's clock, R the entries of the node's asteroid field, P the alive
// enemies of the groups parked at the node (made or still to come), W the warp
// sequences running and A the asteroids in the world; J, T and V the galaxy map's
// jump state, target and view; L the load of the player ship's cargo hold (-1 without
// a ship), G the gems in the station's stocks, X the pilot's kills and Q the run's
// score; O1 and O2 the health of the boss in the world, its own and its parts'
// (-1 -1 without one); C 1 while a sequence covers the game (the logo, the intro,
// an ending), U the tutorial's step (-1 none) and B the director's chat page (-1
// none); Y 1 once the current zone's boss is beaten, BS the run's boss state (0 none,
// 1 beaten and its prize home, 2 the station away, 3 back), D 1 while the drive pod is
// in the ship's hold, PS the progress stage and RZ the zone the pilot's record has
// reached; TP the tutorial page on show (-1 none), CB the chat box that waits for its
// OK (its file's name without ".txt", - none) and HT the hint line's text id in
// hexadecimal (0 none).

#include <cstdint>

// Opens the file named by TESSAVAR_TRACE (nothing without it); false when it cannot
// be written.
bool OpenFrameTrace();
void WriteFrameTrace(uint32_t frame);
void CloseFrameTrace();
