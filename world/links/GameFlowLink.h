#pragma once
// What the world needs of the game-flow controller, which sits in a layer above:
// its mode, and the hooks the game calls on it. The controller installs itself on
// the game at start-up.

enum EGameMode
{
    GAME_MODE_FLIGHT = 0,
    GAME_MODE_FRONT_END = 1,
    GAME_MODE_IN_GAME_MENU = 2,
};

class CGameFlowLink
{
public:
    virtual ~CGameFlowLink() = default;
    virtual EGameMode GetMode() const = 0;
    // The exit warning's quotes follow the camera every flight frame.
    virtual void PlaceWarningQuotes() = 0;
    // The popup that warns the player before leaving the playfield (the effects
    // stand still while it is open).
    virtual bool IsExitWarningOpen() const = 0;
    // The alarm a surviving hit on the player ship sounds while the HUD shows.
    virtual void SoundAlarm() = 0;
    // Brings the station in when the player calls it and none exists.
    virtual void SpawnStation() = 0;
    // The station holds the ship: the in-game menu opens over the flight.
    virtual void EnterInGameMenu() = 0;
    // The station launches the ship through its second port.
    virtual bool UsesSecondLaunchPort() const = 0;
    // The station has left with the player: the flight ends and the front end follows.
    virtual void EnterFrontEnd() = 0;
    // The galaxy map's arrival hold is over: the flight begins at the new node.
    virtual void EnterFlight() = 0;
    // A new game starts at the tutorial's position: the zones stand still and form no
    // starting groups.
    virtual bool IsTutorialPosition() const = 0;

    // The frame's steps of the controller: its update after the GUI; in the front
    // end, after the sprite bank, its overlay (the galaxy map, gem gauges, research
    // graphs); last, the director's sequences and the controller's own texts.
    virtual void Update() = 0;
    // The music follows the game, once a frame after the update.
    virtual void UpdateMusic() = 0;
    virtual void DrawFrontEnd() = 0;
    virtual void Draw() = 0;
    // The player chose to quit: the program ends after this frame.
    virtual bool IsQuitRequested() const = 0;
    // The current front-end screen's id (0 none), for the frame trace.
    virtual int GetScreenId() const = 0;
    // Quick-ship mode: an enemy destroyed (the goal counts them), and the end of the
    // mining mothership, which the goal watches for.
    virtual void CountQuickShipFighterKill() = 0;
    virtual void WatchQuickShipGoal() = 0;
};
