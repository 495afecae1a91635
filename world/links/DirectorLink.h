#pragma once
// The sequence director's feature gates, which tell the rest of the game each frame
// what is live, and the flags other parts raise for it. The director sits in a
// layer above and installs itself on the game.

#include <cstdint>

enum EDirectorGate
{
    GATE_TUTORIAL_START = 0,
    GATE_WORLD_UPDATE = 3,
    GATE_ZONE_POPULATION = 4,
    GATE_STATION_GAUGES = 5,
    GATE_STATION_ATTENTION = 6,
    GATE_GUI_KEYBOARD = 7,
    GATE_FIRE_GROUP_1 = 8,
    GATE_FIRE_GROUP_2 = 9,
    GATE_GRAVITY_BEAM = 10,
    GATE_CALL_STATION = 11,
    GATE_STEERING = 12,
    GATE_ASTEROID_CHAT = 13,
    GATE_CARGO_CHAT = 14,
    DIRECTOR_GATE_COUNT = 15,
};

// The director's groups of flags that the world raises and clears.
enum EDirectorFlagGroup
{
    DIRECTOR_FLIGHT_CHAT = 0,
    DIRECTOR_VISIT_CHAT = 1,
    DIRECTOR_BOSS_CHAT = 2,
    // The triggers of the front-end chats by chat number (the galaxy map raises 5 to 9).
    DIRECTOR_FRONT_END_CHAT = 3,
};

// Flags of the flight-chat group that the motherships raise while one of their
// configuration lives (and clear when the last goes); the flag after each notes its
// chat shown.
enum EMothershipPresenceFlag : int
{
    PRESENCE_NONE = -1, // a configuration the director does not watch
    PRESENCE_MINELAYER = 0,
    PRESENCE_DRONE = 2,
    PRESENCE_CRUSHER = 4,
    PRESENCE_INTERDICTOR = 6,
    PRESENCE_SPIRAL = 8,
    PRESENCE_MINING = 10,
};
// Flags of the boss-chat group: the zone's last mining mothership died, the zone's
// drive pod came home, a drive pod was spawned; 8 to 12 the bosses' go flags (bosses
// 0 to 4), raised as the director shows each boss's chat.
constexpr int DIRECTOR_MINING_CLEAR_FLAG = 0;
constexpr int DIRECTOR_POD_DELIVERED_FLAG = 1;
constexpr int DIRECTOR_DRIVE_POD_FLAG = 2;
// Of the visit-chat group: the zone's carrier left its wreck pod.
constexpr int DIRECTOR_WRECK_POD_FLAG = 0;
// Flags of the flight-chat group that a worm raises as it comes: at a dangerous node,
// elsewhere.
constexpr int DIRECTOR_DANGER_WORM_FLAG = 29;
constexpr int DIRECTOR_WORM_FLAG = 30;
// Flags of the visit-chat group: 1 to 9, the alien nodes' chats shown: zone z's first
// visit 1 + 2z, a later visit 2 + 2z (zones 0 to 3).
constexpr int DIRECTOR_ALIEN_CHAT_FLAG_FIRST = 1;
constexpr int DIRECTOR_BOSS_GO_FIRST = 8;

// What the director's story holds the world and the ships to at the moment, by name.
// The director answers from its own tutorial steps, progress stages and chats, which
// nothing below it sees.
enum EDirectorRule
{
    RULE_SHIP_CANNOT_DIE = 0,     // the player ship keeps its last point of health
    RULE_NO_ZONE_ATTACKS,         // the zones send no attack groups
    RULE_MINING_SHIPS_STAY,       // mining motherships never leave their node
    RULE_STATION_SHUNS_BOSS_NODE, // a call brings no station to a boss node
    RULE_STATION_PROTECTED,       // the station never falls below one point
    RULE_MAP_HINTS,               // the galaxy map raises its hints (kinds of node, mining)
    RULE_NO_DANGEROUS_JUMPS,      // the map offers no dangerous node
    RULE_BACK_TO_MINING,          // a docked ship goes straight back out while rocks are left
    RULE_STATION_ALWAYS_DOCKS,    // the open station takes the ship in from any distance
    RULE_NO_MENU_ON_ARRIVAL,      // the station that comes without the ship opens no menu
    RULE_STATION_KEEPS_SHIP,      // the docked station does not launch the ship
    RULE_CHAT_ON_SHOW,            // a chat shows: what is hit flashes still
    RULE_QUEEN_MAY_DIE,           // the last zone's queen fighter may lose her last point
    DIRECTOR_RULE_COUNT,
};

class CDirectorLink
{
public:
    virtual ~CDirectorLink() = default;
    virtual bool IsGateOpen(int gate) const = 0;
    // Raises a flag of one of the director's groups; only the director clears them.
    virtual void RaiseFlag(int group, int flag) = 0;
    // The few flags the world itself clears (a wreck pod that dies takes its flag).
    virtual void ClearFlag(int group, int flag) = 0;
    // Whether a flag of a group stands raised.
    virtual bool IsFlagRaised(int group, int flag) const = 0;
    // The last zone's boss left its queen fighter (the director follows her end).
    virtual void SetQueenHandle(int32_t handle) = 0;
    // Gates the world opens (the crew-site hint).
    virtual void OpenGate(int gate) = 0;

    // A full-screen sequence covers the game: the camera stands still.
    virtual bool IsCoveringSequencePlaying() const = 0;
    // The director plays its own sequence of the station (its warps are then never
    // full-screen).
    virtual bool IsStationSequencePlaying() const = 0;

    // Whether one of the story's rules holds now (EDirectorRule).
    virtual bool IsRuleInForce(int rule) const = 0;
    // Whether a boss's own chat shows (bosses 0 to 4 in the zones' order): the boss
    // waits for it.
    virtual bool IsBossChatOnShow(int boss) const = 0;
    // The scripted hit of the last zone: while armed, the first hit from a marked
    // fighter is caught by the player ship and reported here instead of hurting.
    virtual bool IsScriptedHitArmed() const = 0;
    virtual void OnScriptedHit() = 0;
    // The cargo hold took in an equipment pod (found, not salvaged, raises found).
    virtual void OnEquipmentPodCollected(bool found) = 0;
    // The hint that the player's lost ship left pods behind.
    virtual void ClearPodHint() = 0;
    // Any sequence plays (the HUD does not draw over one).
    virtual bool IsSequencePlaying() const = 0;
    // Whether the director lets the HUD update and draw.
    virtual bool LetsHudDraw() const = 0;
    // The last zone's queen fighter: the freeze that spares her once (its flag and
    // the game-clock time it ends, 0 before).
    virtual bool IsQueenFrozen() const = 0;
    virtual uint32_t GetQueenFreezeEnd() const = 0;
    virtual void FreezeQueen(uint32_t until) = 0;
    // The station's strike is spent (its target gone, the aftermath over).
    virtual void OnStationStrikeDone() = 0;
};
