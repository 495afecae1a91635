// From a beaten boss into the next zone, on the game's own classes and the sample
// campaign: the zone manager, the sequence director, the campaign, the HUD, the
// station, the player ship and the star boss. The test turns the chat pages and does
// by small moves what would take a player minutes (the boss and its queen are struck
// down, the ship is set beside the drive pod and before the station's port); the rest
// is the game's: the beam, the call, the docking, the unloading, the menus, the
// station's comings and goings and the galaxy map.

#include "core/DataFile.h"
#include "core/DefinitionProblems.h"
#include "frontend/Campaign.h"
#include "frontend/GameCampaign.h"
#include "frontend/GameFlow.h"
#include "frontend/GameHud.h"
#include "frontend/InGameScreen.h"
#include "frontend/SaveGames.h"
#include "frontend/SequenceDirector.h"
#include "frontend/ZoneMapScreen.h"
#include "platform/input/DikCodes.h"
#include "ships/DockingPort.h"
#include "ships/EnemyFighter.h"
#include "ships/PlayerShip.h"
#include "ships/ShipRuntime.h"
#include "ships/Station.h"
#include "tests/support/frontend/FrontEndHarness.h"
#include "tests/support/frontend/ScriptedDirectorPages.h"
#include "tests/support/world/ZoneScene.h"
#include "world/Asteroid.h"
#include "world/AsteroidKinds.h"
#include "world/GalaxyMap.h"
#include "world/Game.h"
#include "world/GameObject.h"
#include "world/HudLink.h"
#include "world/World.h"
#include "world/ZoneDefinition.h"
#include "world/ZoneFile.h"
#include "world/ZoneManager.h"
#include "world/ZoneNodeState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace
{
// Zone 0 of the sample campaign: the boss node, the node beside it, the node next to
// the transfer node, and the transfer node that leads to zone 1.
constexpr int32_t ZONE0_BOSS_NODE = 1;
constexpr int32_t ZONE0_BESIDE_BOSS = 6;
constexpr int32_t ZONE0_BEFORE_TRANSFER = 7;
constexpr int32_t ZONE0_TRANSFER_TO_ZONE_1 = 16;
constexpr int CALL_STATION_KEY = 0x13;
constexpr int BEAM_KEY = 0x12;

class BossToNextZoneTest : public ::testing::Test
{
protected:
    BossToNextZoneTest()
    {
        Game().SetZones(Game().GetZoneManager());
        InstallGameHud(Game());
        InstallGameCampaign(Game());
        m_director = std::make_unique<CSequenceDirector>(Game(), Flow(), m_pages);
        m_director->Install();
        m_director->PreloadChatPages();
    }
    ~BossToNextZoneTest() override
    {
        m_director.reset();
        RemoveGameCampaign(Game());
        RemoveGameHud(Game());
        Game().SetZones(&m_harness.GetWorld().GetZones());
    }

    CGame& Game() { return m_harness.GetGame(); }
    CGameFlow& Flow() { return m_harness.GetFlow(); }
    CZoneManager& Zones() { return *Game().GetZoneManager(); }
    CWorld& World() { return *Game().GetWorld(); }
    CGameObject* Find(int32_t handle) { return Game().GetWorld() ? World().GetObject(handle) : nullptr; }
    CPlayerShip* Ship() { return dynamic_cast<CPlayerShip*>(Find(Game().GetPlayerShipHandle())); }
    CStation* Station() { return dynamic_cast<CStation*>(Find(Game().GetStationHandle())); }

    void Frame() { m_harness.RunFrame(); }
    // Frames until the condition holds; false when it never did within the count.
    bool RunUntil(const std::function<bool()>& done, int frames = 600)
    {
        for (int i = 0; i < frames; ++i)
        {
            if (done())
                return true;
            Frame();
        }
        return done();
    }
    // The page shows, then the player reads it.
    bool ReadPage(const std::string& name, int frames = 600)
    {
        if (!RunUntil([&] { return m_pages.GetShowingPage() == "data\\chat\\" + name; }, frames))
            return false;
        m_pages.ClosePage();
        Frame();
        return true;
    }
    bool WaitForMode(EGameMode mode, int frames = 600)
    {
        return RunUntil([&] { return Flow().GetMode() == mode; }, frames);
    }
    void PressMenu(int controlId)
    {
        m_harness.WaitForInputGate();
        m_harness.Activate(SCREEN_IN_GAME, controlId);
    }
    // A new game of the campaign without the tutorial, its boss node revealed, with
    // the player at the node beside it.
    void StartCampaign()
    {
        Frame();
        ASSERT_TRUE(Flow().StartNewGame());
        GetGameCampaign()->SetNewGameResearch();
        m_director->SetProgressStage(STAGE_CAMPAIGN);
        Zones().ShowBoss();
        ASSERT_TRUE(Zones().SetCurrentNode(ZONE0_BESIDE_BOSS));
        Flow().SetScreen(SCREEN_ZONE_MAP);
        m_harness.WaitForInputGate();
    }
    // The galaxy map's jump to the target; the map holds and hands over to a flight
    // where one begins (true), or goes back to choosing.
    bool JumpOnMap(int32_t target, const std::function<void()>& onArrival = nullptr)
    {
        CGalaxyMap& map = Zones().GetGalaxyMap();
        if (!m_harness.GetFlow().GetScreen(SCREEN_ZONE_MAP))
            return false;
        m_harness.WaitForInputGate();
        m_harness.Activate(SCREEN_ZONE_MAP, CZoneMapScreen::MAP_VIEW);
        m_harness.WaitForInputGate();
        if (!map.ChooseTarget(target))
        {
            std::string targets;
            for (const SMapCandidate& candidate : map.GetTargets())
                targets += std::to_string(candidate.target) + " ";
            ADD_FAILURE() << "no jump to " << target << " from " << Zones().GetCurrentNodeIndex() << "; targets "
                          << targets << "enabled " << map.IsEnabled() << " screen " << Flow().GetCurrentScreenId()
                          << " boxes " << m_pages.GetShownBoxes().size() << " waiting " << m_pages.IsBoxWaiting();
            return false;
        }
        RunUntil([&] { return map.GetJumpState() != MAP_CHOOSING; }, 20);
        if (onArrival)
        {
            RunUntil([&] { return map.GetJumpState() != MAP_JUMPING; }, 400);
            onArrival();
        }
        return RunUntil([&] { return map.GetJumpState() == MAP_CHOOSING || Flow().GetMode() != GAME_MODE_FRONT_END; },
                        400);
    }
    // The station's warps are over and it plays.
    bool WaitForStationInPlay()
    {
        return RunUntil([&] { return Station() && World().GetActiveWarpCount() == 0; }, 600);
    }
    // The ship before the station's first port, R pressed: the ports open and the
    // ship is taken in; the hold is unloaded and the in-game menu opens.
    bool DockAtStation() { return Dock(true); }
    // The same; with `menu` false only until the station holds the ship.
    bool Dock(bool menu)
    {
        CStation* station = Station();
        CPlayerShip* ship = Ship();
        if (!station || !ship)
            return false;
        ship->SetPosition(station->GetPosition() + CVector2D(0.0f, 200.0f));
        m_harness.TapKey(CALL_STATION_KEY);
        if (!RunUntil(
                [&] { return Station() && Station()->GetPort(0) && Station()->GetPort(0)->GetState() == PORT_OPEN; },
                200))
        {
            ADD_FAILURE() << "the ports stay shut: port state "
                          << (Station() && Station()->GetPort(0) ? Station()->GetPort(0)->GetState() : -1);
            return false;
        }
        if (CPlayerShip* waiting = Ship())
        {
            waiting->SetPosition(Station()->GetPort(0)->GetEntrancePoint(*Station()));
            waiting->GetBody().velocity = CVector2D();
        }
        if (!menu)
            return RunUntil([&] { return !Ship() || Ship()->GetInfo().frozen; }, 200);
        if (!WaitForMode(GAME_MODE_IN_GAME_MENU, 400))
        {
            ADD_FAILURE() << "the in-game menu did not open";
            return false;
        }
        return true;
    }

    // The first live object of the type (with the check), null for none.
    CGameObject* FindFirst(int32_t type, const std::function<bool(CGameObject&)>& check = nullptr)
    {
        for (int32_t slot = 0; Game().GetWorld() && slot < World().GetSlotCount(); ++slot)
        {
            CGameObject* object = World().GetSlot(slot);
            if (object && object->GetInfo().type == type && (!check || check(*object)))
                return object;
        }
        return nullptr;
    }
    CGameObject* FindDrivePod()
    {
        return FindFirst(OBJECT_ASTEROID,
                         [](CGameObject& object) { return object.GetAsteroidKind() == ASTEROID_DRIVE_POD; });
    }
    // The boss of the type falls and leaves its queen (null, with a failure, without).
    CGameObject* FellBoss(int32_t type)
    {
        CGameObject* boss = FindFirst(type);
        if (!boss)
        {
            ADD_FAILURE() << "no boss of type " << type;
            return nullptr;
        }
        boss->Die();
        Frame();
        CGameObject* queen = FindFirst(OBJECT_ENEMY_FIGHTER, [](CGameObject& object) {
            const CEnemyFighter* fighter = dynamic_cast<CEnemyFighter*>(&object);
            return fighter && fighter->IsQueen();
        });
        EXPECT_NE(queen, nullptr) << "the boss's queen";
        return queen;
    }
    // The star boss falls, and the queen it leaves.
    void StrikeDownBossAndQueen()
    {
        CGameObject* queen = FellBoss(OBJECT_STAR_BOSS);
        ASSERT_NE(queen, nullptr);
        queen->TakeDamage(OBJECT_PLAYER_SHIP, Ship(), 1, 99999);
        EXPECT_NE(FindDrivePod(), nullptr) << "the queen's drive pod";
        Frame();
    }
    // The ship beside the drive pod, the beam held until the pod is aboard.
    bool BeamInDrivePod()
    {
        // Out of the port first.
        RunUntil([&] { return Ship() && !Ship()->GetInfo().frozen && Ship()->GetInfo().warpState == WARP_NONE; }, 300);
        CGameObject* pod = FindDrivePod();
        CPlayerShip* ship = Ship();
        if (!pod || !ship)
        {
            ADD_FAILURE() << "pod " << (pod != nullptr) << " ship " << (ship != nullptr);
            return false;
        }
        // The ship comes to rest 60 units before the pod, its nose on it.
        CVector2D nose;
        nose.SetFromAngle(ship->GetBody().angle);
        pod->GetBody().velocity = CVector2D();
        ship->SetPosition(pod->GetPosition() - nose * 60.0f);
        ship->GetBody().previousPosition = ship->GetPosition();
        ship->GetBody().velocity = CVector2D();
        m_harness.PressKey(BEAM_KEY);
        const bool aboard = RunUntil([&] { return Ship() && Ship()->GetRuntime()->GetCargo().m_drive; }, 200);
        m_harness.ReleaseKey(BEAM_KEY);
        if (!aboard)
        {
            CGameObject* left = FindDrivePod();
            ADD_FAILURE() << "the pod stands "
                          << (left ? (left->GetPosition() - Ship()->GetPosition()).Length() : -1.0f)
                          << " from the ship";
        }
        return aboard;
    }

    // From a new game beside the boss node: the boss and its queen beaten, the pod
    // home, the station gone and called back, and its jump out of the node with the
    // ship aboard, to the zone map.
    void PlayFromTheBossToTheZoneMap()
    {
        StartCampaign();
        ASSERT_EQ(Zones().GetCurrentNodeIndex(), ZONE0_BESIDE_BOSS);

        // The jump to the boss node holds the map and begins the flight beside the boss;
        // the map hid the HUD, the station's arrival brings it back. A zone-map chat box
        // that opens in the hold goes with the map: the boss's chat comes all the same.
        ASSERT_TRUE(
            JumpOnMap(ZONE0_BOSS_NODE, [&] { m_director->RaiseFlag(DIRECTOR_FRONT_END_CHAT, MAP_HINT_ENEMY_GROUP); }));
        EXPECT_FALSE(m_pages.GetShownBoxes().empty()) << "a zone-map box opened in the hold";
        ASSERT_TRUE(WaitForMode(GAME_MODE_IN_GAME_MENU, 600)) << "the station brings the pilot aboard";
        EXPECT_TRUE(Game().GetRun().bossPresent);
        PressMenu(CInGameScreen::FIRST_SHIP);
        ASSERT_TRUE(WaitForMode(GAME_MODE_FLIGHT));
        ASSERT_TRUE(ReadPage("ingame44.txt")) << "the boss's own chat";
        ASSERT_TRUE(WaitForStationInPlay());
        EXPECT_TRUE(Game().GetHud().IsVisible());

        // The boss falls, its queen after it: the zone's boss is beaten and the queen
        // leaves the drive pod, of which the boss node's chat tells.
        StrikeDownBossAndQueen();
        EXPECT_TRUE(Zones().IsBossBeaten());
        EXPECT_EQ(Game().GetRun().bossState, BOSS_STATE_NONE);
        ASSERT_TRUE(ReadPage("ingame61.txt")) << "the drive pod's chat; shown: " << Shown();

        // Docked without the pod, the launch button keeps the ship at the node: the boss
        // has more to say.
        ASSERT_TRUE(DockAtStation()) << "R opens the ports at a boss node";
        PressMenu(CInGameScreen::LAUNCH);
        EXPECT_EQ(Flow().GetMode(), GAME_MODE_IN_GAME_MENU);
        ASSERT_TRUE(ReadPage("ingame64.txt")) << "chat 64";
        PressMenu(CInGameScreen::FIRST_SHIP);
        ASSERT_TRUE(WaitForMode(GAME_MODE_FLIGHT));

        // The pod beamed aboard and brought home: its delivery is the boss beaten for
        // good. The station tells of its new drive (chat 49, then its drive sequence) and
        // pays its gems before the in-game menu opens, where launch now lets the ship out.
        ASSERT_TRUE(BeamInDrivePod());
        const int32_t gemsBefore = GetGameCampaign()->GetState().gems.count[GEM_NORMAL];
        ASSERT_TRUE(Dock(false));
        ASSERT_TRUE(ReadPage("ingame49.txt")) << Shown();
        EXPECT_EQ(Game().GetRun().bossState, BOSS_STATE_BEATEN);
        ASSERT_TRUE(WaitForMode(GAME_MODE_IN_GAME_MENU, 1000));
        EXPECT_EQ(GetGameCampaign()->GetState().gems.count[GEM_NORMAL], std::min(gemsBefore + 50, 100));
        PressMenu(CInGameScreen::LAUNCH);
        ASSERT_TRUE(WaitForMode(GAME_MODE_FLIGHT));
        ASSERT_NE(Ship(), nullptr);

        // With the ship out, the station leaves alone and waits away for the pilot's
        // call; its absence does not end the run.
        ASSERT_TRUE(RunUntil([&] { return Game().GetRun().bossState == BOSS_STATE_STATION_AWAY; }, 600));
        Frame();
        EXPECT_EQ(Station(), nullptr);
        m_harness.RunFrames(200);
        EXPECT_EQ(Flow().GetMode(), GAME_MODE_FLIGHT);
        m_harness.TapKey(CALL_STATION_KEY);
        ASSERT_NE(Station(), nullptr) << "the call brings it back";
        EXPECT_EQ(Game().GetRun().bossState, BOSS_STATE_STATION_BACK);
        ASSERT_TRUE(WaitForStationInPlay());
        EXPECT_EQ(Flow().GetMode(), GAME_MODE_FLIGHT);
        EXPECT_TRUE(Game().GetHud().IsVisible());

        // Docked once more, launch takes the station out of the node with the ship aboard,
        // to the zone map.
        ASSERT_TRUE(DockAtStation());
        PressMenu(CInGameScreen::LAUNCH);
        ASSERT_TRUE(WaitForMode(GAME_MODE_FRONT_END, 600));
        ASSERT_TRUE(RunUntil([&] { return Flow().GetCurrentScreenId() == SCREEN_ZONE_MAP; }, 200));
    }
    // From the zone map of zone 0 after its boss: the jumps to the transfer node and
    // the galaxy view's jump into zone 1.
    void CrossIntoZoneOne()
    {
        // The map leads on to the transfer node; there the galaxy view offers zone 1,
        // and the jump enters it.
        Game().GetRun().noSuction = true; // the waiting groups of zone 0 are not the point here
        ASSERT_TRUE(JumpOnMap(ZONE0_BESIDE_BOSS));
        ASSERT_TRUE(JumpOnMap(ZONE0_BEFORE_TRANSFER));
        ASSERT_TRUE(JumpOnMap(ZONE0_TRANSFER_TO_ZONE_1));
        ASSERT_EQ(Flow().GetMode(), GAME_MODE_FRONT_END);
        m_harness.Activate(SCREEN_ZONE_MAP, CZoneMapScreen::MAP_VIEW);
        m_harness.WaitForInputGate();
        CGalaxyMap& map = Zones().GetGalaxyMap();
        EXPECT_EQ(map.GetView(), MAP_VIEW_GALAXY);
        int32_t intoZone1 = MAP_NO_TARGET;
        for (const SMapCandidate& candidate : map.GetTargets())
            if (candidate.target >= 256)
                intoZone1 = candidate.target;
        ASSERT_NE(intoZone1, MAP_NO_TARGET) << "zone 1 is open";
        ASSERT_TRUE(map.ChooseTarget(intoZone1));
        ASSERT_TRUE(RunUntil([&] { return Zones().GetZoneIndex() == 1; }, 50));
        EXPECT_EQ(Zones().GetCurrentNodeIndex(), intoZone1 & 0xff);
    }
    // The game saved in slot 0 and loaded again, back on the zone map.
    void SaveAndLoad()
    {
        ASSERT_TRUE(Flow().GetSaves().Save(0, "WAYOUT"));
        std::string why;
        ASSERT_TRUE(Flow().GetSaves().Load(0, why)) << why;
        Flow().SetScreen(SCREEN_ZONE_MAP);
        m_harness.WaitForInputGate();
    }

    std::string Shown() const
    {
        std::string list;
        for (const std::string& page : m_pages.GetShownPages())
            list += page + " ";
        return list;
    }

    CFrontEndHarness m_harness;
    CScriptedDirectorPages m_pages;
    std::unique_ptr<CSequenceDirector> m_director;
};
} // namespace

TEST_F(BossToNextZoneTest, TheBeatenStarBossOpensTheWayIntoZoneOne)
{
    ASSERT_NO_FATAL_FAILURE(PlayFromTheBossToTheZoneMap());
    ASSERT_NO_FATAL_FAILURE(CrossIntoZoneOne());
}

// A save made on the way loads into its zone and goes on from there.
TEST_F(BossToNextZoneTest, ASaveOnTheWayLoadsIntoItsZoneAndGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(PlayFromTheBossToTheZoneMap());
    ASSERT_NO_FATAL_FAILURE(SaveAndLoad());
    EXPECT_EQ(Zones().GetZoneIndex(), 0);
    EXPECT_EQ(Zones().GetCurrentNodeIndex(), ZONE0_BOSS_NODE);
    EXPECT_TRUE(Zones().IsBossBeaten());
    ASSERT_NO_FATAL_FAILURE(CrossIntoZoneOne());
    const int32_t arrival = Zones().GetCurrentNodeIndex();
    ASSERT_NO_FATAL_FAILURE(SaveAndLoad());
    EXPECT_EQ(Zones().GetZoneIndex(), 1);
    EXPECT_EQ(Zones().GetCurrentNodeIndex(), arrival);
    // Zone 0's boss stays beaten: the galaxy view still leads back there.
    const CZoneDefinition* zone0 = Zones().GetZone(0);
    ASSERT_NE(zone0, nullptr);
    ASSERT_NE(zone0->m_nodeState, nullptr);
    EXPECT_TRUE(zone0->m_nodeState->m_flags[ZONE_FLAG_BOSS_BEATEN]);
}

// The last zone: the magma boss falls and leaves its queen; struck down to her last
// health she freezes, and her first shot at the ship calls the station, whose strike
// ends her; the drive pod she leaves, brought home, takes the station away for good,
// and the outro ends the campaign in the hall of fame with the end bonus.
TEST_F(BossToNextZoneTest, TheLastZonesQueenEndsTheCampaignWon)
{
    // Five small zones; the last one's boss the magma boss, its node 3 beside the boss.
    constexpr int32_t ZONE4_BESIDE_BOSS = 3;
    std::vector<SZoneSpec> specs(5, SZoneSpec::MakeLine(3));
    specs[0] = SZoneSpec::MakeStart();
    for (SZoneSpec& spec : specs)
        spec.infiniteText = "infResource0 { num 100; maxInWorld 10; maxInGame 5; iniFile data\\enemies\\fighter.txt; "
                            "type ENEMY_FIGHTER }";
    specs[0].bossText = "boss { iniFile data\\enemies\\bossstar.txt; type STAR_BOSS }";
    specs[4].bossText = "boss { iniFile data\\enemies\\bossmagma.txt; type MAGMA_BOSS }";
    const std::string text = MakeZoneText(specs);
    CDataNodeList nodes;
    ParseDataBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), nodes);
    ZoneVector zones;
    CDefinitionProblems problems;
    ASSERT_FALSE(nodes.empty());
    ASSERT_TRUE(ReadZones(static_cast<const CDataTree&>(*nodes[0]), zones, problems)) << problems.Describe("zones");
    Zones().SetZones(std::move(zones));
    ASSERT_EQ(Zones().GetZoneCount(), 5);

    Frame();
    ASSERT_TRUE(Flow().StartNewGame());
    GetGameCampaign()->SetNewGameResearch();
    m_director->SetProgressStage(STAGE_CAMPAIGN);
    Zones().SetCurrentZone(4);
    Zones().InitNodeState();
    Zones().ShowBoss();
    ASSERT_TRUE(Zones().SetCurrentNode(ZONE4_BESIDE_BOSS));
    Flow().SetScreen(SCREEN_ZONE_MAP);
    m_harness.WaitForInputGate();
    ASSERT_TRUE(JumpOnMap(ZONE0_BOSS_NODE));
    ASSERT_TRUE(WaitForMode(GAME_MODE_IN_GAME_MENU, 600));
    PressMenu(CInGameScreen::FIRST_SHIP);
    ASSERT_TRUE(WaitForMode(GAME_MODE_FLIGHT));
    EXPECT_TRUE(Game().GetRun().bossPresent);
    ASSERT_TRUE(ReadPage("ingame48.txt")) << "the magma boss's own chat; chat page " << m_director->GetChatPage();
    ASSERT_TRUE(WaitForStationInPlay());
    ASSERT_TRUE(RunUntil([&] { return Ship() && !Ship()->GetInfo().frozen; }, 300)) << "out of the port";
    const int32_t scoreBefore = GetGameCampaign()->GetScore();

    CGameObject* queen = FellBoss(OBJECT_MAGMA_BOSS);
    ASSERT_NE(queen, nullptr);
    const int32_t queenHandle = queen->GetHandle();
    // Down to her last health she freezes instead, and every other enemy goes.
    queen->TakeDamage(OBJECT_PLAYER_SHIP, Ship(), 0, queen->GetBody().health);
    ASSERT_NE(Find(queenHandle), nullptr);
    EXPECT_TRUE(m_director->IsQueenFrozen());
    // Her first shot at the ship does no harm: it calls for the end.
    const int32_t health = Ship()->GetBody().health;
    Ship()->TakeDamage(OBJECT_ENEMY_FIGHTER, queen, 0, 5);
    EXPECT_EQ(Ship()->GetBody().health, health);
    ASSERT_TRUE(ReadPage("ingame53.txt")) << "the queen's call; shown: " << Shown();
    ASSERT_TRUE(ReadPage("ingame54.txt", 1200)) << Shown();
    ASSERT_TRUE(RunUntil([&] { return Find(queenHandle) == nullptr; }, 600)) << "the strike ends her";
    EXPECT_TRUE(Zones().IsBossBeaten());
    ASSERT_TRUE(ReadPage("ingame55.txt", 1200)) << Shown();

    // Her drive pod home: the station's last jump, the outro, the hall of fame.
    ASSERT_TRUE(BeamInDrivePod());
    ASSERT_TRUE(Dock(false));
    ASSERT_TRUE(RunUntil([&] { return m_director->GetProgressStage() == STAGE_CAMPAIGN_OVER; }, 6000))
        << "sequence " << m_director->IsSequencePlaying();
    ASSERT_TRUE(RunUntil([&] { return Flow().GetCurrentScreenId() == SCREEN_HALL_OF_FAME; }, 400));
    EXPECT_EQ(GetGameCampaign()->GetScore(), scoreBefore + 1000 + 200000) << "the queen and the end bonus";
    EXPECT_EQ(GetGameCampaign()->GetPilot().reachedZone, 5);
}
