#pragma once
// The flags and values of the current run that every part of the world reads and
// sets through the game (CGameServices::GetRun).

#include "core/Vector2D.h"

#include <cstdint>

// The end of a boss fight, kept by the game for the node being played.
enum EBossState
{
    BOSS_STATE_NONE = 0,
    // The boss is beaten and its prize is home (or the node's boss was beaten before):
    // the station may take the player away. Its leaving at the node of the fight is
    // without the player (the boss is present, so its departure is no full-screen one)...
    BOSS_STATE_BEATEN = 1,
    // ... after which the station waits away until the player calls it back ...
    BOSS_STATE_STATION_AWAY = 2,
    // ... and once back it leaves with the player aboard.
    BOSS_STATE_STATION_BACK = 3,
};

// The flags and values of the current run, cleared when a run starts and when a
// zone node is entered. Parts that need more run values add them here.
struct SRunState
{
    bool noSuction = false;    // "/nosucking"
    bool noDeath = false;      // "/nodeath"
    uint32_t frameCounter = 0; // cleared every frame
    bool quickShip = false;    // the level's ships come from "data\quickShip.txt"
    bool survival = false;     // ... from "data\survivalShips.txt"
    bool timedRun = false;
    // Worms: those spawned and alive, and those still to come (the game flow's).
    int32_t liveWorms = 0;
    int32_t wormsToSpawn = 0;
    // While set, friendly alien stations leave the station's health alone.
    bool stationRepairLocked = false;
    // The boss of the current node: present (made as the node was entered), and the
    // end of a boss fight (EBossState), set as a node is entered.
    bool bossPresent = false;
    int32_t bossState = 0;
    // The survival game's values.
    int32_t gemsInHand = 0;
    int32_t repairCost = 0;
    int32_t shipLevel = 1;
    int32_t reloadCost = 0;
    int32_t menuSelection = 0;
    CVector2D shipPosition;
    uint32_t menuBlinkTime = 0;
    uint32_t waveStartTime = 0;
    uint32_t clockCopy = 0;
    int32_t waveIndex = 0;
    bool menuOpen = false;
    bool waveEnding = false; // survival: a finished wave's enemies warp out; no group forms
    // The player ship's side of the run.
    int32_t survivalScore = 0;       // collectables taken in survival mode
    bool shieldJam = false;          // a jamming mothership holds the player's shield down
    bool interdictorPresent = false; // an interdictor mothership lives (set by it every frame)
    bool miningPresent = false;      // a mining mothership was read in this run
    bool miningDone = false;         // survival: a mining mothership was destroyed
    bool shipOutOfPlay = false;      // the player ship is warping (the hold flag)
    bool stationWarping = false;     // the station is warping (the bosses stand still)
    bool shipBoosting = false;
    // While copyShipMotion is set the player ship copies its motion here each move.
    bool copyShipMotion = false;
    CVector2D shipMotionPosition;
    CVector2D shipMotionDirection;
    CVector2D shipMotionVelocity;
    // What the survival game's enemies drop: its stage and measure (a drop comes while
    // the stage's threshold lies above the measure), and the flag that stops drops.
    int32_t survivalStage = 0;
    int32_t survivalMeasure = 0;
    bool noDrops = false;
};
