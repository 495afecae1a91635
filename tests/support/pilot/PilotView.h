#pragma once
// What the pilot sees of the game in one frame, as a player sees it on the screen:
// the mode and screen with the GUI's focus, the sequences, chat pages and chat
// boxes, the world's objects around the ship (with the parts and guns of the big
// ones), the HUD's figures (health, cargo, the station's call), and on the zone map
// the nodes, the groups waiting at them and the targets the map offers. It is read
// from the running game without changing anything in it.

#include "core/Vector2D.h"
#include "world/zones/GalaxyMapRules.h"

#include <cstdint>
#include <vector>

constexpr int LAB_KINDS = 19; // the component kinds

// A spot of a big object that shots can hurt: a body part or a gun.
struct SPilotSpot
{
    CVector2D position;
    int32_t health = 0;
    bool turret = false;
    bool beam = false;    // a gun that charges and fires a long beam along its heading
    bool armed = true;    // a gun that aims and fires (not one switched off for good)
    bool hittable = true; // a shot can reach it (a gun deep in the armour has no shape of its own)
    float angle = 0.0f;   // a gun's resting heading, degrees
    float range = 0.0f;   // a gun's reach
};

struct SPilotObject
{
    int32_t handle = -1;
    int32_t type = 0; // EObjectType
    int32_t team = 0;
    int32_t kind = -1; // asteroids: EAsteroidKind
    CVector2D position;
    CVector2D velocity; // units a tick
    float radius = 0.0f;
    float angle = 0.0f;
    int32_t health = 0;
    int32_t mass = 0;
    bool shown = true;
    bool collidable = true;
    bool warping = false;
    bool counted = true;   // counted as an enemy
    int32_t config = -1;   // motherships: their configuration
    bool coreOpen = true;  // motherships: hits on the core count
    float gunReach = 0.0f; // motherships: the farthest reach of their armed guns
    std::vector<SPilotSpot> spots;
};

// A node of the current zone as the map shows it.
struct SPilotNode
{
    CVector2D position; // map units
    int32_t kind = 0;
    int32_t extra = 0; // a transfer node's zone
    bool shown = true;
    bool visited = false;
    float parkedMass = 0.0f; // the enemies waiting there
    bool mining = false;     // a mining barge waits or works there
    bool working = false;    // ... works its rocks (the map's gauge flashes)
    int32_t rocks = 0;       // the rock gauge's value
};

struct SPilotView
{
    uint32_t frame = 0;
    uint32_t time = 0; // the game clock, ms
    int mode = 1;      // 0 flight, 1 front end, 2 in-game menu
    int screen = 0;
    int focus = -1;       // the focused control's id
    int focusHandle = -1; // ... and its GUI handle
    bool exitWarning = false;
    bool sequence = false; // a sequence plays (covering or not)
    bool covering = false;
    bool textPage = false; // a chat or tutorial page shows
    int chatPage = -1;
    int stage = -1;
    int tutorialStep = -1;
    bool gatesSteer = true; // the director lets the ship steer

    // The flight.
    float worldWidth = 0.0f; // the playfield runs from 0 to this on both axes
    bool hasShip = false;
    SPilotObject ship;
    int32_t shipFull = 0; // the hull's health
    int32_t cargoLoad = 0, cargoCapacity = 0;
    bool podInHold = false;
    int32_t shipSlot = 0; // the design flown
    bool hasStation = false;
    SPilotObject station;
    int32_t stationFull = 0;
    bool stationAttention = false; // the HUD's station icon flashes
    bool stationHoldsShip = false;
    bool stationWarping = false;
    int warps = 0;       // the warps under way (a station's arrival runs on after it is back in play)
    int stationMode = 0; // its behaviour's mode (0 idle, 2 open to the ship, 3 docking, 4 coming)
    struct SPort
    {
        CVector2D entrance;
        bool open = false;
    };
    std::vector<SPort> ports;          // the station's docking ports
    std::vector<SPilotObject> objects; // all but the ship and the station
    int bossState = 0;
    bool shieldJam = false;

    // The campaign.
    int zone = 0, node = 0;
    bool bossBeaten = false;
    int reached = 0;
    int difficulty = 1;
    int32_t gems[3] = {};
    int32_t score = 0;
    int32_t shipHull[5] = {};     // the stored hulls of ships 0 to 4
    int32_t shipHullFull[5] = {}; // ... their designs' full hulls (0: no design)
    uint32_t zoneClock = 0;

    // The zone's alien nodes: the visits of its first, its reward taken, zone 0's
    // second node shown and its broken station dealt with; the friendly aliens home.
    int alienVisits = 0;
    bool alienReward = false;
    bool alienNode2Shown = false;
    bool brokenStationHandled = false;
    int friendlyAliens = 0;

    // The laboratory, as its research screen lists it: the crew, the two slots, the
    // kinds the research tab offers and the next stage's cost of each kind, and the
    // components the manufacture tab can build with their costs and stored counts.
    struct SBuildable
    {
        int32_t kind = 0, definition = 0;
        float cost[3] = {};
        int32_t stored = 0;
    };
    struct SLab
    {
        int32_t crew = 0, freeCrew = 0;
        bool researchBusy = false, manufactureBusy = false;
        int32_t researchRate = 0, manufactureRate = 0;
        std::vector<int32_t> projects;   // the research tab's kinds, in its order
        std::vector<int32_t> buildKinds; // the manufacture tab's kinds, in its order
        std::vector<SBuildable> buildable;
        bool enabled[LAB_KINDS] = {};
        int32_t stage[LAB_KINDS] = {};
        float researchCost[LAB_KINDS][3] = {};
    } lab;

    // The zone map.
    std::vector<SPilotNode> nodes;
    // The zone's crew node (-1 none), which the README names for each zone, and
    // whether its site still holds its crew.
    int crewNode = -1;
    bool crewWaiting = false;
    int mapState = 0; // 0 choosing, 1 jumping, 2 arrived
    int mapView = 1;  // 0 the galaxy, 1 the zone
    int mapTarget = -1;
    bool mapEnabled = false;
    std::vector<SMapCandidate> targets;
    bool zoneOpen[5] = {};
    bool zoneBeaten[5] = {};
};

void ReadPilotView(SPilotView& view, uint32_t frame);
