#pragma once
// What the game flow, the in-game menu and the tutorial need of the station: whether
// it holds the player's ship, its launches, the attention flag that lets the menu
// launch, its docking ports, its hull and its strike. The station implements it; the
// layers above find it on the object at the game's station handle.

#include <cstdint>

class CGameObject;

class CStationFlowLink
{
public:
    virtual ~CStationFlowLink() = default;
    // The player's ship is docked inside (the docked flag).
    virtual bool HoldsPlayerShip() const = 0;
    // The tutorial hands the station a ship made inside it (docked, launch phase 2),
    // or takes the docked flag away.
    virtual void SetHoldsPlayerShip(bool holds) = 0;
    // Leaving the in-game menu: the station launches the ship as soon as a port is
    // clear (launch phase 2).
    virtual void BeginLaunch() = 0;
    // The tutorial's launch: the docked ship goes out through a port at once, the
    // station idle again and the camera on the ship.
    virtual void LaunchPlayerShip() = 0;
    virtual bool HasAttention() const = 0;
    // Every closed port starts opening; whether every port is open, or closed (a
    // station without ports is both).
    virtual void OpenAllPorts() = 0;
    virtual bool AreAllPortsOpen() const = 0;
    virtual bool AreAllPortsClosed() const = 0;
    virtual int32_t GetHull() const = 0;
    virtual int32_t GetFullHull() const = 0;
    // The hull, kept in the campaign's record too.
    virtual void SetHull(int32_t hull) = 0;
    // The station's strike at the object of the handle; false when it cannot go.
    virtual bool LaunchStrike(int32_t target) = 0;
};

// The station's side of the object, or null when it is none (or no object).
CStationFlowLink* GetStationFlow(CGameObject* station);
