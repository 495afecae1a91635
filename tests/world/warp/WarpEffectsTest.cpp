// Warp sequences: ships and enemies growing in and shrinking out, the station's long
// sequences with their black squares, skipping, and the end of a flight.

#include "platform/input/DikCodes.h"
#include "presentation/sprites/SpriteTypes.h"
#include "tests/support/SpriteFiles.h"
#include "tests/support/core/ScopedConsole.h"
#include "tests/support/world/effects/EffectScene.h"
#include "tests/support/world/zones/ZoneScene.h"
#include "world/effects/EffectCache.h"
#include "world/effects/EffectDef.h"
#include "world/effects/Emitter.h"
#include "world/objects/ObjectFactory.h"
#include "world/objects/World.h"
#include "world/warp/WarpEffects.h"
#include "world/warp/WarpTable.h"
#include "world/zones/ZoneManager.h"
#include "world/zones/ZoneNodeState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
std::string Endless(const std::string& name)
{
    return DefinitionText("EFFECT { name " + name +
                          "; maxParticles 8; maxEmitters 2; particle { appearance { type DUMMY } } controller "
                          "{ type STATIC } emitter { type SIMPLE_PARTICLE; randomNumCreated -1, -1; "
                          "randomLife 10, 10; randomEmissionRate 10, 10 } }");
}

// Stands in for a station: each warp call on it is recorded where the tests can read it.
// Visibility and warp state go into m_info; ports, flames and the warping mark go into their own
// fields.
class CTestStation : public CGameObject, public CWarpingStation
{
public:
    CTestStation() : CGameObject(OBJECT_STATION) {}
    void SetVisible(bool visible) override { m_info.shown = visible; }
    void SetWarpState(EWarpState state) override { m_info.warpState = state; }
    void SetPortsWarpValue(int value) override { m_ports = value; }
    void SetWarpEngineFlames(bool on) override { m_flames = on; }
    void SetMarkedWarping(bool warping) override { m_marked = warping; }

    // Starts at -1, which no test expects, so reading 15 or 0 proves the warp code called
    // SetPortsWarpValue.
    int m_ports = -1;
    bool m_flames = false;
    bool m_marked = false;
};

// Registered in SetUp for OBJECT_STATION, so every station the harness spawns here is a
// CTestStation. The nothrow new yields null instead of throwing if allocation fails.
CGameObject* MakeStation()
{
    return new (std::nothrow) CTestStation();
}

// A scene with the warp effects defined, the overlay picture, a start zone entered
// at node 13, and the station's class.
class WarpEffects : public ::testing::Test
{
protected:
    // Writes the black square sprite file, loads one definition for each warp effect, loads a
    // single start zone and builds its node state. It then registers the station factory, so
    // spawns made after SetUp get CTestStation.
    void SetUp() override
    {
        SSpriteFileData sprite = MakeSpriteData(2, 0);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteSpriteFile(sprite, bytes));
        m_scene.Dir().WriteFile("data/sprites/particles/blacksquare.spr", std::string(bytes.begin(), bytes.end()));
        std::string text;
        // Each name gets the same emitter settings from Endless, so tests tell the effects apart
        // only by name through CountEffectsInUse.
        for (const char* name : {"WarpIn1", "WarpOut1", "WarpIn2", "WarpOut2", "StationWarpOut", "WarpSkip"})
            text += Endless(name);
        ASSERT_TRUE(Game().GetEffectCache().LoadFromBytes(text, "warps.txt"));
        ASSERT_TRUE(m_scene.Load(MakeZoneText({SZoneSpec::MakeStart()})));
        m_scene.Zones().InitNodeState();
        RegisterObjectType(OBJECT_STATION, &MakeStation);
    }

    CGame& Game() { return m_scene.Game(); }
    CWorld& World() { return *Game().GetWorld(); }
    CEffectCache& Cache() { return Game().GetEffectCache(); }

    // The object warps from now: the caller's part (state, hidden when arriving), then
    // its entry.
    int32_t StartWarp(int32_t type, EWarpState state, float x = 2000.0f, float y = 2000.0f)
    {
        const int32_t handle = m_scene.Harness().Spawn(type, x, y);
        CGameObject* object = World().GetObject(handle);
        EXPECT_NE(object, nullptr);
        // Gives NO_OBJECT when the spawn made no object; the EXPECT_NE above has already failed
        // the test.
        if (!object)
            return NO_OBJECT;
        object->SetWarpState(state);
        // The state is set through both the virtual call and the info field, so an object whose
        // SetWarpState stores nothing still carries it.
        object->GetInfo().warpState = state; // also for a class that keeps no state
        object->SetVisible(state != WARP_IN);
        World().AddWarp(handle);
        // Taken at the moment of AddWarp, so RunTo and LastStepTime count sequence time from the
        // warp's start.
        m_warpStart = Game().GetTime();
        return handle;
    }
    const SWarpEntry* EntryOf(int32_t handle)
    {
        // Finds nothing unless the world's warps are a CWarpTable. A null result is how tests see
        // that an entry has finished.
        const auto* table = dynamic_cast<const CWarpTable*>(World().GetWarps());
        for (int32_t i = 0; table && i < CWarpTable::ENTRIES; ++i)
            if (table->GetEntries()[i].handle == handle)
                return &table->GetEntries()[i];
        return nullptr;
    }
    // Runs frames until the world's step has seen ms or more into the sequence (steps
    // come every 40 ms from t = 0).
    void RunTo(uint32_t ms)
    {
        // Stops once elapsed time reaches ms + 40. With warpStart on a 40 ms step, RunTo(2500)
        // stops at 2560 elapsed, so the last step seen was at 2520.
        while (Game().GetTime() - m_warpStart < ms + 40u)
            m_scene.Harness().RunFrame();
    }
    // Backs off one 40 ms frame to give the sequence time of the step that made the current state.
    // For example, 1040 elapsed gives 1000.
    uint32_t LastStepTime() { return Game().GetTime() - 40u - m_warpStart; }

    CZoneScene m_scene;
    // Zero until StartWarp sets it, so RunTo before any warp counts from the game's start.
    uint32_t m_warpStart = 0;
};
} // namespace

TEST_F(WarpEffects, AFighterIsUnseenFor1500MsThenGrowsAndItsEffectGoesASecondLater)
{
    const int32_t handle = StartWarp(OBJECT_ENEMY_FIGHTER, WARP_IN);
    CGameObject* fighter = World().GetObject(handle);
    // One frame lets the world's step create the entry and draw its duration.
    m_scene.Harness().RunFrame();
    const SWarpEntry* entry = EntryOf(handle);
    ASSERT_NE(entry, nullptr);
    // The duration is drawn per warp, so the checks below use this d rather than a fixed number.
    const float d = entry->duration;
    EXPECT_GE(d, 500.0f);
    EXPECT_LE(d, 2499.0f);
    EXPECT_EQ(CountEffectsInUse(Cache(), "WarpIn1"), 1);
    // Each pass checks the state left by the last step, then runs one more frame, until the entry
    // is gone.
    while (EntryOf(handle))
    {
        const uint32_t t = LastStepTime();
        const float scale = fighter->GetBody().scale[0];
        if (t < 1500)
            EXPECT_FALSE(fighter->GetInfo().shown) << t;
        else if (static_cast<float>(t) < d + 1500.0f)
        {
            EXPECT_TRUE(fighter->GetInfo().shown);
            // Scale grows linearly over d after the hidden 1500 ms. For example, with d = 1000 a
            // step at t = 2000 gives 0.5.
            EXPECT_NEAR(scale, (static_cast<float>(t) - 1500.0f) / d, 1e-4f) << t;
        }
        else
            EXPECT_EQ(scale, 1.0f) << t;
        EXPECT_EQ(fighter->GetInfo().warpState, WARP_IN);
        EXPECT_EQ(CountEffectsInUse(Cache(), "WarpIn1"), 1) << t;
        m_scene.Harness().RunFrame();
    }
    // Released at the first step at or past d + 2500.
    const uint32_t end = LastStepTime();
    EXPECT_GE(static_cast<float>(end), d + 2500.0f);
    // The release step must fall within one 40 ms frame of d + 2500.
    EXPECT_LT(static_cast<float>(end), d + 2540.0f);
    EXPECT_EQ(CountEffectsInUse(Cache(), "WarpIn1"), 0);
    EXPECT_EQ(World().GetActiveWarpCount(), 0);
    EXPECT_EQ(fighter->GetInfo().warpState, WARP_NONE);
    // An arrival ends with the fighter still in the world, its state back to WARP_NONE.
    EXPECT_TRUE(World().GetObject(handle));
}

TEST_F(WarpEffects, AMothershipWarpsLongerWithItsOwnEffects)
{
    // Durations are random, so 20 trials check the range many times over. World().Clear() resets
    // the effects between trials.
    for (int trial = 0; trial < 20; ++trial)
    {
        const int32_t in = StartWarp(OBJECT_ENEMY_MOTHERSHIP, WARP_IN);
        const int32_t out = StartWarp(OBJECT_ENEMY_MOTHERSHIP, WARP_OUT);
        m_scene.Harness().RunFrame();
        for (int32_t handle : {in, out})
        {
            ASSERT_NE(EntryOf(handle), nullptr);
            EXPECT_GE(EntryOf(handle)->duration, 1000.0f);
            EXPECT_LE(EntryOf(handle)->duration, 3999.0f);
        }
        EXPECT_EQ(CountEffectsInUse(Cache(), "WarpIn2"), 1);
        EXPECT_EQ(CountEffectsInUse(Cache(), "WarpOut2"), 1);
        EXPECT_EQ(CountEffectsInUse(Cache(), "WarpIn1"), 0);
        World().Clear();
        EXPECT_EQ(CountEffectsInUse(Cache(), "WarpIn2"), 0); // the cleared entries gave them back
    }
}

TEST_F(WarpEffects, AnEnemyThatWarpsOutWaitsInItsGroupAndIsNoKill)
{
    CZoneManager& zones = m_scene.Zones();
    CZoneNodeState& state = *zones.GetNodeState();
    CZoneDefinition& zone = *zones.GetCurrentZone();
    SParkedGroup& group = state.m_nodes[13].parked[0];
    zones.FillGroup(zone, state, 0, group, false);
    zones.PlaceParkedGroups();
    // m_warpStart is still 0 here, so this runs 6000 ms from the game's start.
    RunTo(6000); // every one has arrived
    const int32_t leaving = group.entries[1].object;
    ASSERT_NE(m_scene.Enemy(leaving), nullptr);
    // A marked state word, so the test can see it carried into the parked entry after the
    // warp-out.
    m_scene.Enemy(leaving)->m_word = 0x51;
    EXPECT_EQ(zone.m_infinite[0].spawned, 3);
    EXPECT_EQ(World().CountEnemies(), 3);

    // The group must be settled first; WarpOutGroup then unsettles it until its members are gone.
    ASSERT_TRUE(state.IsGroupSettled(World(), 13, leaving));
    state.WarpOutGroup(World(), 13, leaving);
    EXPECT_FALSE(state.IsGroupSettled(World(), 13, leaving));
    m_warpStart = Game().GetTime();
    int removedAsKills = 0;
    while (World().GetActiveWarpCount() > 0)
    {
        m_scene.Harness().RunFrame();
        // Summed every frame: enemies that leave by warp must never count as removed enemies.
        removedAsKills += World().CountRemovedEnemies();
    }
    m_scene.Harness().RunFrame();
    EXPECT_EQ(removedAsKills, 0);
    EXPECT_EQ(World().CountEnemies(), 0);
    EXPECT_EQ(World().GetObject(leaving), nullptr);
    // The group waits, alive, to be made again with its state words.
    ASSERT_TRUE(group.used);
    for (const SParkedEntry& entry : group.entries)
        EXPECT_TRUE(!entry.alive || entry.object == NO_OBJECT);
    EXPECT_EQ(group.entries[1].stateWord, 0x51);
    // spawned drops to 0 while inGame stays at 3, so the group still counts as alive in the zone.
    EXPECT_EQ(zone.m_infinite[0].spawned, 0);
    EXPECT_EQ(zone.m_infinite[0].inGame, 3);
    // An object of no group (the player ship, a boss) leaves all the same.
    const int32_t stray = StartWarp(OBJECT_DUMB, WARP_OUT);
    RunTo(6000);
    EXPECT_EQ(World().GetObject(stray), nullptr);
}

TEST_F(WarpEffects, AnObjectThatGoesMidWarpEndsItsEntryAndGivesItsEffectBack)
{
    const int32_t handle = StartWarp(OBJECT_ENEMY_FIGHTER, WARP_IN);
    // 1000 ms is still inside the fighter's hidden 1500 ms, with WarpIn1 in use.
    RunTo(1000);
    EXPECT_EQ(CountEffectsInUse(Cache(), "WarpIn1"), 1);
    World().RemoveObject(handle);
    // One frame for the world's step to see the removal and drop the entry.
    m_scene.Harness().RunFrame();
    EXPECT_EQ(EntryOf(handle), nullptr);
    EXPECT_EQ(World().GetActiveWarpCount(), 0);
    EXPECT_EQ(CountEffectsInUse(Cache(), "WarpIn1"), 0);
}

TEST_F(WarpEffects, TheStationsFullScreenArrivalFadesThroughBlackAndShowsTheWorldAt7000)
{
    // The HUD is hidden beforehand; the test checks it stays hidden during the sequence and is
    // visible again once the entry ends.
    Game().GetHud().Show(false);
    // A second object, to see the rest of the world hidden during the black and shown again at
    // 7000.
    const int32_t other = m_scene.Harness().Spawn(OBJECT_ENEMY_FIGHTER, 1000.0f, 1000.0f);
    const int32_t handle = StartWarp(OBJECT_STATION, WARP_IN);
    CTestStation* station = m_scene.Harness().FindAs<CTestStation>(handle);
    m_scene.Harness().RunFrame();
    const SWarpEntry* entry = EntryOf(handle);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->fullScreen); // no boss here
    ASSERT_TRUE(entry->overlay);
    EXPECT_EQ(station->m_ports, 15);
    EXPECT_EQ(CountEffectsInUse(Cache(), "StationWarpOut"), 1);
    const SSpriteInstance* a = entry->overlay->m_a.GetInstance();
    const SSpriteInstance* b = entry->overlay->m_b.GetInstance();
    ASSERT_TRUE(a && b);
    // Square a starts fully opaque black, scaled 100 by 80.
    EXPECT_EQ(a->m_colour, 0xFF000000u);
    EXPECT_EQ(a->m_scaleX, 100.0f);
    EXPECT_EQ(a->m_scaleY, 80.0f);

    RunTo(2500);
    EXPECT_FALSE(World().GetObject(other)->GetInfo().shown);
    // Alpha falls 0.001 per ms from 2000. A last step at 2520 gives (1 - 0.52) * 255 = 122.4, cast
    // to 122.
    EXPECT_EQ(a->m_colour >> 24, static_cast<uint32_t>((1.0f - (LastStepTime() - 2000) * 0.001f) * 255.0f));
    EXPECT_EQ(station->GetInfo().warpState, WARP_IN);
    RunTo(7000);
    EXPECT_TRUE(World().GetObject(other)->GetInfo().shown);
    EXPECT_EQ(station->GetInfo().warpState, WARP_NONE);
    RunTo(7750);
    // Square b fades 0.0005 per ms from 7500. A step at 7760 gives (1 - 0.13) * 255 = 221.85, cast
    // to 221.
    EXPECT_EQ(b->m_colour >> 24, static_cast<uint32_t>((1.0f - (LastStepTime() - 7500) * 0.0005f) * 255.0f));
    EXPECT_FALSE(m_scene.Harness().GetHud().m_visible);
    RunTo(9500);
    EXPECT_EQ(EntryOf(handle), nullptr);
    EXPECT_EQ(CountEffectsInUse(Cache(), "StationWarpOut"), 0);
    EXPECT_TRUE(m_scene.Harness().GetHud().m_visible);
}

// The camera only reaches the station it follows after the sequence has begun: the
// square behind the station must come along, or the player sees the backdrop where
// the black should be.
TEST_F(WarpEffects, BothSquaresOfTheFullScreenArrivalStayOnTheScreenAsTheCameraComes)
{
    // The camera starts far from the station, so it is still travelling when the sequence begins.
    Game().GetCamera().SetPosition(0.0f, 0.0f);
    const int32_t handle = StartWarp(OBJECT_STATION, WARP_IN, 2000.0f, 1500.0f);
    Game().GetCamera().Follow(handle, false);
    RunTo(200);
    const SWarpEntry* entry = EntryOf(handle);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->overlay);
    const CVector2D& view = Game().GetCamera().GetView();
    ASSERT_EQ(view.x, 2000.0f - 320.0f); // lag 1: the view is on the station
    ASSERT_EQ(view.y, 1500.0f - 240.0f);
    for (const CAnimatedSprite* square : {&entry->overlay->m_a, &entry->overlay->m_b})
    {
        const SSpriteInstance* instance = square->GetInstance();
        ASSERT_NE(instance, nullptr);
        // Both squares sit at the station's position, not where the camera stood when the warp
        // began.
        EXPECT_EQ(instance->m_x, 2000.0f);
        EXPECT_EQ(instance->m_y, 1500.0f);
    }
}

TEST_F(WarpEffects, AStationArrivingBesideABossGrowsInSight)
{
    Game().GetRun().bossPresent = true;
    const int32_t handle = StartWarp(OBJECT_STATION, WARP_IN);
    CTestStation* station = m_scene.Harness().FindAs<CTestStation>(handle);
    m_scene.Harness().RunFrame();
    // With a boss present there is no full-screen sequence and no overlay; the station grows in
    // sight with WarpIn2.
    ASSERT_FALSE(EntryOf(handle)->fullScreen);
    EXPECT_FALSE(EntryOf(handle)->overlay);
    EXPECT_EQ(CountEffectsInUse(Cache(), "WarpIn2"), 1);
    EXPECT_FALSE(station->GetInfo().shown);
    EXPECT_TRUE(station->m_marked);
    RunTo(5000);
    EXPECT_TRUE(station->GetInfo().shown);
    // Scale grows 0.00025 per ms from 3000 and reaches 1.0 at 7000, so a step at 5000 gives 0.5.
    EXPECT_NEAR(station->GetBody().scale[0], (LastStepTime() - 3000) * 0.00025f, 1e-5f);
    RunTo(7200);
    EXPECT_EQ(station->GetInfo().warpState, WARP_NONE);
    EXPECT_FALSE(station->m_marked);
    EXPECT_EQ(station->GetBody().scale[0], 1.0f);
}

TEST_F(WarpEffects, SpaceTypedIntoTheOpenConsoleLeavesTheDepartureToRun)
{
    CScopedConsole console;
    console->SetOpen(true);
    const int32_t handle = StartWarp(OBJECT_STATION, WARP_OUT);
    m_scene.Harness().SetKey(Dik::SPACE, true);
    // Space is held well past the 500 ms after which a departure can be skipped, yet the open
    // console keeps it.
    RunTo(1000);
    ASSERT_NE(EntryOf(handle), nullptr);
    EXPECT_FALSE(EntryOf(handle)->skipped);
    EXPECT_EQ(m_scene.Harness().GetGameFlow().m_frontEndEntries, 0);
    // Closed, the console gives the keys back: Space still down skips.
    console->SetOpen(false);
    // One frame with the console closed: the still-held key skips, and the front end is entered
    // once.
    m_scene.Harness().RunFrame();
    EXPECT_EQ(m_scene.Harness().GetGameFlow().m_frontEndEntries, 1);
}

TEST_F(WarpEffects, SpaceHalfASecondIntoTheFullScreenDepartureEndsTheFlightAtOnce)
{
    CZoneManager& zones = m_scene.Zones();
    CZoneNodeState& state = *zones.GetNodeState();
    SParkedGroup& group = state.m_nodes[13].parked[0];
    zones.FillGroup(*zones.GetCurrentZone(), state, 0, group, false);
    zones.PlaceParkedGroups();
    // A marked word on the first enemy, checked on its parked entry after the skip.
    m_scene.Enemy(group.entries[0].object)->m_word = 77;

    const int32_t handle = StartWarp(OBJECT_STATION, WARP_OUT);
    CTestStation* station = m_scene.Harness().FindAs<CTestStation>(handle);
    // The HUD is shown so the test can see the departure hide it.
    Game().GetHud().Show(true);
    // Space is down from the start: nothing happens until 500 ms have passed.
    m_scene.Harness().SetKey(Dik::SPACE, true);
    // The last step here is at 480, short of the 500 ms before Space counts.
    RunTo(480);
    ASSERT_NE(EntryOf(handle), nullptr);
    EXPECT_FALSE(EntryOf(handle)->skipped);
    EXPECT_TRUE(station->m_flames);
    EXPECT_EQ(station->m_ports, 0);
    EXPECT_FALSE(m_scene.Harness().GetHud().m_visible);
    EXPECT_EQ(m_scene.Harness().GetGameFlow().m_frontEndEntries, 0);

    m_scene.Harness().RunFrame(); // t = 520
    EXPECT_EQ(m_scene.Harness().GetGameFlow().m_frontEndEntries, 1);
    // The skip empties the world and the warp table at once and releases the station's effect.
    EXPECT_EQ(World().CountObjects(), 0);
    EXPECT_EQ(World().GetActiveWarpCount(), 0);
    EXPECT_EQ(CountEffectsInUse(Cache(), "StationWarpOut"), 0);
    // The node kept what its objects became.
    EXPECT_EQ(group.entries[0].stateWord, 77);
    EXPECT_EQ(group.entries[0].object, NO_OBJECT);
    EXPECT_TRUE(group.entries[0].alive);
}

TEST_F(WarpEffects, ADepartureBesideABossShrinksTheStationAndLeavesThePlayer)
{
    Game().GetRun().bossPresent = true;
    const int32_t handle = StartWarp(OBJECT_STATION, WARP_OUT);
    CTestStation* station = m_scene.Harness().FindAs<CTestStation>(handle);
    RunTo(900);
    EXPECT_EQ(CountEffectsInUse(Cache(), "WarpOut2"), 1);
    // WarpOut2 is held from the start, but its pool effect runs only after 1000 ms.
    EXPECT_FALSE(Cache().FindDefinition("WarpOut2")->GetEmitter()->GetPoolEffect(0)->IsRunning());
    RunTo(1100);
    EXPECT_TRUE(Cache().FindDefinition("WarpOut2")->GetEmitter()->GetPoolEffect(0)->IsRunning());
    RunTo(7500);
    // Scale shrinks 0.001 per ms from 7000. For example, a step at 7520 gives 0.48.
    EXPECT_NEAR(station->GetBody().scale[0], 1.0f - (LastStepTime() - 7000) * 0.001f, 1e-5f);
    EXPECT_TRUE(station->m_marked);
    EXPECT_FALSE(station->m_flames);
    RunTo(8000);
    // One more frame after RunTo(8000) before the station has left the world.
    m_scene.Harness().RunFrame();
    EXPECT_EQ(World().GetObject(handle), nullptr);
    // The boss state is set, and the front end is never entered: the player stays in flight.
    EXPECT_EQ(Game().GetRun().bossState, BOSS_STATE_STATION_AWAY);
    EXPECT_EQ(m_scene.Harness().GetGameFlow().m_frontEndEntries, 0);
}
