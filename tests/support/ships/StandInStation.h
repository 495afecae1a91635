#pragma once
// A station for tests of the layers above the ships: a plain object of the station's
// type whose side toward the game flow, the in-game menu and the director is what the
// test sets. It holds the ship when told, lets it go at a launch (counted), opens its
// ports at once when asked, calls for attention as the test says, and keeps its hull
// in its body's health against a full hull of its own. Register it with
//   RegisterObjectType(OBJECT_STATION, &CreateObjectOf<CStandInStation>);
// and find it again with FindStandInStation. The real station's side is proven on
// CStation itself.

#include "ships/StationFlowLink.h"
#include "world/game/Game.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"

#include <cstdint>

class CStandInStation : public CGameObject, public CStationFlowLink
{
public:
    CStandInStation() : CGameObject(OBJECT_STATION) { m_body.health = 1000; }

    bool HoldsPlayerShip() const override { return m_holds; }
    void SetHoldsPlayerShip(bool holds) override { m_holds = holds; }
    void BeginLaunch() override
    {
        m_holds = false;
        ++m_launches;
    }
    void LaunchPlayerShip() override { BeginLaunch(); }
    bool HasAttention() const override { return m_attention; }
    void OpenAllPorts() override { m_portsOpen = true; }
    bool AreAllPortsOpen() const override { return m_portsOpen; }
    bool AreAllPortsClosed() const override { return !m_portsOpen; }
    int32_t GetHull() const override { return m_body.health; }
    int32_t GetFullHull() const override { return m_fullHull; }
    void SetHull(int32_t hull) override { m_body.health = hull; }
    bool LaunchStrike(int32_t target) override
    {
        m_strikeTarget = target;
        return true;
    }

    bool m_holds = false;
    bool m_attention = false;
    bool m_portsOpen = false;
    int m_launches = 0;
    int32_t m_fullHull = 1000;
    int32_t m_strikeTarget = -1;
};

// The same, keeping the warp state it is given, so that its warp sequences run.
class CWarpingStandInStation : public CStandInStation
{
public:
    void SetWarpState(EWarpState state) override { m_info.warpState = state; }
};

// The game's station when it is a stand-in, else null.
inline CStandInStation* FindStandInStation(CGame& game)
{
    CWorld* world = game.GetWorld();
    return world ? dynamic_cast<CStandInStation*>(world->GetObject(game.GetStationHandle())) : nullptr;
}
