#pragma once
// The game's own zone manager put in play, as a new game does: installed on the game,
// zone 0 current and its node state made.

class CGame;
class CZoneManager;

// The zone manager, or null when the game has none or it holds no zone.
CZoneManager* PlayGameZones(CGame& game);
