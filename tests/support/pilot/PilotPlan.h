#pragma once
// What the pilot means to do over the whole run, shared by its menu, map and flight
// hands: the game to start, the save and load to make in each zone, when to leave a
// node, and the record of how the run went (the report per zone).

#include <cstdint>
#include <cstdio>
#include <string>

// The fields a save must bring back, as the pilot sees them on the bridge.
struct SPilotSnapshot
{
    int zone = -1, node = -1;
    int32_t gems[3] = {};
    int32_t score = 0;
    int32_t hulls[5] = {};
    int reached = 0;
    bool beaten = false;
    uint32_t zoneClock = 0;

    bool operator==(const SPilotSnapshot& other) const;
    std::string Describe() const;
};

// One zone's figures for the report.
struct SPilotZoneRecord
{
    bool entered = false;
    uint32_t firstFrame = 0, lastFrame = 0;
    uint32_t firstClock = 0, lastClock = 0; // the zone clock
    int32_t bossHealthLeft = -1;            // the ship's health as its boss fell
    int32_t bossHealthFull = 0;
    int shipsLost = 0;
    int docks = 0;  // times the ship docked
    int fights = 0; // flights at nodes with enemies
    bool saved = false, loaded = false, restored = false;
};

enum EPilotSaveStep : int
{
    PILOT_SAVE_NONE,  // nothing under way
    PILOT_SAVE_WRITE, // to the main menu and the save screen
    PILOT_SAVE_LOAD,  // written: to the load screen
    PILOT_SAVE_CHECK, // loaded: compare on the bridge
};

struct SPilotPlan
{
    int difficulty = 1;
    bool gameStarted = false;
    bool won = false;      // the campaign's ending and its hall of fame came
    bool quitting = false; // leaving the game through the main menu
    int saveStep = PILOT_SAVE_NONE;
    int savedZone = -1; // the last zone whose save and load are done
    SPilotSnapshot beforeSave;
    bool leaveNode = false; // the flight asks the in-game menu for the launch button
    bool repairWanted = false;
    bool foughtInZone = false;    // a flight in the current zone came back to the map
    bool alienAmbushDone = false; // zone 0's second alien node was flown (its aliens freed)
    uint32_t labArmsSeen = 0;     // the arms enabled at the last look at the research screen
    uint32_t labLookFrame = 0;    // ... and its frame
    uint32_t manufactured = 0;    // the kinds the pilot had built (a mask)
    bool gravDriveSeen = false;   // the grav drive screen with every arm's star
    int runsLost = 0;             // dead screens
    SPilotZoneRecord zones[5];
    std::FILE* log = nullptr;

    void Log(uint32_t frame, const char* format, ...) const __attribute__((format(printf, 3, 4)));
};
