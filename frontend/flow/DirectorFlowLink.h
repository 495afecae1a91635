#pragma once
// What the game flow and its screens need of the sequence director: its full-screen
// and backdrop sequences, the tutorial's step and the progress stage, and its chat
// pages. The sequence director implements it and installs itself on the game flow.

#include "frontend/saves/DirectorBlock.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The sequences the front end and the director play, by their index in its table.
enum ESequence : int
{
    SEQUENCE_LOGO = 0,
    SEQUENCE_INTRO = 2,
    SEQUENCE_OUTRO = 3,
    SEQUENCE_DRIVE_FIRST = 4, // to 7: the drive sections of zones 0 to 3
    SEQUENCE_LAST_DRIVE = 8,  // the station's own, the last zone's
    SEQUENCE_BRIDGE = 10,
    SEQUENCE_MAIN_START = 11,
    SEQUENCE_HALL_OF_FAME = 12,
    SEQUENCE_SAVE_LOAD = 21,
    SEQUENCE_QUICK_ACTION_END = 23,
    SEQUENCE_CAMPAIGN_END = 24,
    SEQUENCE_SURVIVAL_END = 25,
    SEQUENCE_STATION_DESTROYED = 26,
};

// The progress stage: 0 none, 2 the tutorial, 3 campaign chats, 4 the campaign is over.
enum EProgressStage : int
{
    STAGE_NONE = 0,
    STAGE_TUTORIAL = 2,
    STAGE_CAMPAIGN = 3,
    STAGE_CAMPAIGN_OVER = 4,
};

// The tutorial's steps in their order of play; the numbers are the ones the frame
// trace shows. -1 is no tutorial.
enum ETutorialStep : int
{
    TUTORIAL_OFF = -1,
    STEP_FLIGHT_SCHOOL = 0,   // the ship alone, the first page
    STEP_STATION_COMES = 1,   // the ship flies; the station comes and opens
    STEP_DOCKING = 2,         // the ship docks and is launched again
    STEP_GEMS = 3,            // a hold of gems brought home
    STEP_FIRST_WARP = 4,      // the station takes the ship away
    STEP_DEFENCE = 5,         // in flight at the tutorial's node, drones to fight
    STEP_FIGHT = 7,           // the fight, then the in-game menu
    STEP_MENU = 8,            // the in-game menu's page
    STEP_GATHER_GEMS = 9,     // gems gathered for the new hull
    STEP_HULL_MENU = 10,      // the in-game menu again, then the hull's research
    STEP_HUB = 20,            // the bridge, then the research screen
    STEP_STATION_WEAPON = 21, // the station's weapon made, then flight
    STEP_FIT_WEAPON = 22,     // the weapon fitted on the station screen
    STEP_FIRST_MAP = 23,      // the zone map's first showing
    STEP_HULL_RESEARCH = 24,  // the second hull made
    STEP_WAIT_FOR_HULL = 25,  // the zone map's wait for the new hull
    STEP_SHIP_SELECT = 26,    // a bay chosen for the new ship
    STEP_CONSTRUCT = 27,      // the new ship built and fitted
};

class CDirectorFlowLink
{
public:
    static constexpr int LAST_FRAME = 9999;

    virtual ~CDirectorFlowLink() = default;

    // Each frame, from the game flow's update: the playing sequence, the tutorial
    // and the chats.
    virtual void Update() = 0;
    // Plays a sequence from the start (startFrame -1) or shows one of its frames as
    // a still picture (LAST_FRAME: its last); false while another plays or when it
    // cannot be played.
    virtual bool PlaySequence(int index, bool shiftKeys, int startFrame) = 0;
    virtual void StopSequence() = 0;
    virtual bool IsSequencePlaying() const = 0;
    // The playing sequence's frame number, -1 when none plays.
    virtual int GetSequenceFrame() const = 0;
    // Between the sprite bank's drawing and the game flow's: the playing sequence.
    virtual void Draw() = 0;
    // The hint line of the tutorial, drawn with the game flow's texts.
    virtual void DrawHintLine() = 0;

    virtual int GetProgressStage() const = 0;
    virtual void SetProgressStage(int stage) = 0;
    virtual int GetTutorialStep() const = 0;
    virtual void SetTutorialStep(int step) = 0;
    // A new game: the played flags, the stage, the step and the chats start afresh.
    virtual void ResetForNewGame() = 0;
    virtual void ClearTutorialState() = 0;
    // A run ends: chat boxes and text pages go, the stage is 0.
    virtual void ClearAll() = 0;
    // The five bosses may come.
    virtual void SetBossGoFlags() = 0;
    virtual bool HasChatPage() const = 0;
    virtual void StartChatPage(int page) = 0;
    // A box of the zone map or the research screen waits for its OK.
    virtual bool IsBoxWaiting() const = 0;

    // The director's block of a save game (SDirectorBlock::SIZE bytes, appended to
    // out), and reading one back: false, and nothing changed, for a block that
    // ReadDirectorBlock refuses. A loaded stage 0 is the campaign's (3); the
    // tutorial's step never carries over (-1).
    virtual void WriteState(std::vector<uint8_t>& out) const = 0;
    virtual bool ReadState(const uint8_t* data, size_t size) = 0;
};
