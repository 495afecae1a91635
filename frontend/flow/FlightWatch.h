#pragma once
// What the game flow makes and watches in flight: the station and the player's ship
// it places, the watches for the loss of either (on the game clock; 0 while not
// running), the respawn point they remember, and the worms that press on the player.
// A loss that ends the run goes to the flow's dead screen.

#include "core/Vector2D.h"

#include <cstdint>

class CGame;
class CGameFlow;

class CFlightWatch
{
public:
    static constexpr uint32_t STATION_LOSS_MS = 6000; // game time
    static constexpr uint32_t SHIP_LOSS_MS = 3000;    // game time
    static constexpr float STATION_SPAWN_CLEARANCE = 400.0f;
    static constexpr float TUTORIAL_STATION_X = 500.0f;
    static constexpr float TUTORIAL_STATION_Y = 3500.0f;
    static constexpr const char* STATION_FILE = "data/station.txt";

    explicit CFlightWatch(CGameFlow& flow);
    CFlightWatch(const CFlightWatch&) = delete;
    CFlightWatch& operator=(const CFlightWatch&) = delete;

    // See CGameFlow: SpawnStation, MakeStation, SpawnPlayerShip.
    void SpawnStation();
    bool MakeStation();
    int32_t SpawnPlayerShip(int slot, const CVector2D& position);
    // The object comes in through a warp sequence where warps run.
    void WarpIn(int32_t handle);

    // Once a frame in flight: the station's watch, then the ship's.
    void WatchLosses(uint32_t now);
    void PressWorms(uint32_t now);

    // The watches stop (the dead screen shows; a new flight begins, which also forgets
    // that the run's time was given).
    void StopWatches();
    void StartFlight();
    // A new or loaded run: no station made yet.
    void ForgetStation() { m_stationSpawned = false; }
    // Where the station was last seen.
    const CVector2D& GetStationPosition() const { return m_stationPosition; }
    uint32_t GetStationLossTime() const { return m_stationLossTime; }
    uint32_t GetShipLossTime() const { return m_shipLossTime; }
    bool IsRunTimeRecorded() const { return m_shipLossRecorded; }

private:
    void WatchStation(uint32_t now);
    void WatchShip(uint32_t now);
    void ReplaceLostShip(int index);

    CGameFlow& m_flow;
    CGame& m_game;
    uint32_t m_stationLossTime = 0;
    uint32_t m_shipLossTime = 0;
    bool m_shipLossRecorded = false;
    CVector2D m_respawnPoint;
    CVector2D m_stationPosition;
    bool m_stationSpawned = false;
    uint32_t m_wormInterval = 0;
};
