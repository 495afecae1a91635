#pragma once
// The way through the sample campaign on the game's own classes and data: the zone
// manager, the sequence director, the campaign, the HUD, the station, the player ship and
// the bosses. The fixture turns the chat pages and does by small moves what would take a
// player minutes (a boss and its queen are struck down, the ship is set beside the drive
// pod and before the station's port); the rest is the game's: the beam, the call, the
// docking, the unloading, the menus, the station's comings and goings and the galaxy map.

#include "frontend/campaign/Campaign.h"
#include "frontend/campaign/GameCampaign.h"
#include "frontend/director/SequenceDirector.h"
#include "frontend/flow/CampaignInstall.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/flow/SaveGames.h"
#include "frontend/hud/GameHud.h"
#include "frontend/screens/InGameScreen.h"
#include "frontend/screens/ZoneMapScreen.h"
#include "platform/input/DikCodes.h"
#include "ships/DockingPort.h"
#include "ships/EnemyFighter.h"
#include "ships/PlayerShip.h"
#include "ships/ShipRuntime.h"
#include "ships/Station.h"
#include "tests/support/frontend/director/ScriptedDirectorPages.h"
#include "tests/support/frontend/flow/FrontEndHarness.h"
#include "tests/support/world/zones/ZoneScene.h"
#include "world/asteroids/Asteroid.h"
#include "world/asteroids/AsteroidKinds.h"
#include "world/game/Game.h"
#include "world/links/HudLink.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"
#include "world/zones/GalaxyMap.h"
#include "world/zones/ZoneDefinition.h"
#include "world/zones/ZoneManager.h"
#include "world/zones/ZoneNodeState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

class CCampaignPathFixture : public ::testing::Test
{
protected:
    // Every zone's boss node, and the node beside it in zone 0 of the sample campaign.
    static constexpr int32_t BOSS_NODE = 1;
    static constexpr int32_t ZONE0_BESIDE_BOSS = 6;
    static constexpr int CALL_STATION_KEY = 0x13;
    static constexpr int BEAM_KEY = 0x12;
    static constexpr int BACK_KEY = 0x11; // W

    // The sample campaign's zones and their bosses.
    struct SSampleZone
    {
        int zone;
        int32_t bossType;
    };
    static constexpr SSampleZone SAMPLE_ZONES[] = {
        {0, OBJECT_STAR_BOSS}, {1, OBJECT_DISC_BOSS},  {2, OBJECT_TRON_BOSS},
        {3, OBJECT_RAIN_BOSS}, {4, OBJECT_MAGMA_BOSS},
    };

    CCampaignPathFixture()
    {
        Game().SetZones(Game().GetZoneManager());
        InstallGameHud(Game());
        InstallGameCampaign(Game());
        m_director = std::make_unique<CSequenceDirector>(Game(), Flow(), m_pages);
        m_director->Install();
        m_director->PreloadChatPages();
    }
    ~CCampaignPathFixture() override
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
        const std::string file = "data\\chat\\" + name;
        if (!RunUntil(
                [&] {
                    // A long game's other chats (a zone's arrival, its mining) are read as they come.
                    if (m_readOtherPages && !m_pages.GetShowingPage().empty() && m_pages.GetShowingPage() != file)
                        m_pages.ClosePage();
                    return m_pages.GetShowingPage() == file;
                },
                frames))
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
    // A box that waits over the zone map is read (the map takes no keys under it); true.
    bool ReadBox()
    {
        if (m_pages.IsBoxWaiting())
        {
            m_pages.PressOk();
            Frame();
        }
        return true;
    }
    // The galaxy map's jump to the target (the boxes that come over it read); the map
    // holds and hands over to a flight where one begins (true), or goes back to choosing.
    bool JumpOnMap(int32_t target, const std::function<void()>& onArrival = nullptr)
    {
        CGalaxyMap& map = Zones().GetGalaxyMap();
        if (!m_harness.GetFlow().GetScreen(SCREEN_ZONE_MAP))
            return false;
        m_harness.WaitForInputGate();
        m_harness.Activate(SCREEN_ZONE_MAP, CZoneMapScreen::MAP_VIEW);
        m_harness.WaitForInputGate();
        // At a transfer node the map view opens on the galaxy: the back key turns it
        // to the zone's map.
        if (target < 256 && map.GetView() == MAP_VIEW_GALAXY)
        {
            ReadBox();
            m_harness.WaitForInputGate();
            m_harness.TapKey(BACK_KEY);
            RunUntil([&] { return map.GetView() == MAP_VIEW_ZONE; }, 50);
            m_harness.WaitForInputGate();
        }
        ReadBox();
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
        RunUntil([&] { return ReadBox() && map.GetJumpState() != MAP_CHOOSING; }, 40);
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
    // The boss falls, and the queen that the star boss leaves; the disc, tron and rain
    // bosses leave their drive pod themselves as their last hit strikes them.
    void StrikeDownBossAndQueen(int32_t bossType)
    {
        if (bossType != OBJECT_STAR_BOSS)
        {
            CGameObject* boss = FindFirst(bossType);
            ASSERT_NE(boss, nullptr) << "no boss of type " << bossType;
            EXPECT_TRUE(boss->TakeDamage(OBJECT_PLAYER_SHIP, Ship(), 0, boss->GetBody().health)) << "the last hit";
            EXPECT_NE(FindDrivePod(), nullptr) << "the boss's drive pod";
            Frame();
            return;
        }
        CGameObject* queen = FellBoss(bossType);
        ASSERT_NE(queen, nullptr);
        queen->TakeDamage(OBJECT_PLAYER_SHIP, Ship(), 1, 99999);
        EXPECT_NE(FindDrivePod(), nullptr) << "the queen's drive pod";
        Frame();
    }
    // The ship comes to rest 60 units before the object, its nose on it.
    static void PlaceShipBefore(CGameObject& ship, CGameObject& object)
    {
        CVector2D nose;
        nose.SetFromAngle(ship.GetBody().angle);
        object.GetBody().velocity = CVector2D();
        ship.SetPosition(object.GetPosition() - nose * 60.0f);
        ship.GetBody().previousPosition = ship.GetPosition();
        ship.GetBody().velocity = CVector2D();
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
        PlaceShipBefore(*ship, *pod);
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
        ASSERT_NO_FATAL_FAILURE(BeatTheBossAndLeave(SAMPLE_ZONES[0]));
    }
    // From the zone map beside the current zone's boss node, the same.
    void BeatTheBossAndLeave(const SSampleZone& sample)
    {
        const std::string bossChat = "ingame" + std::to_string(44 + sample.zone) + ".txt";
        const std::string podChat = "ingame" + std::to_string(49 + sample.zone) + ".txt";

        // The jump to the boss node holds the map and begins the flight beside the boss;
        // the map hid the HUD, the station's arrival brings it back. A zone-map chat box
        // that opens in the hold goes with the map: the boss's chat comes all the same.
        ASSERT_TRUE(
            JumpOnMap(BOSS_NODE, [&] { m_director->RaiseFlag(DIRECTOR_FRONT_END_CHAT, MAP_HINT_ENEMY_GROUP); }));
        EXPECT_FALSE(m_pages.GetShownBoxes().empty()) << "a zone-map box opened in the hold";
        ASSERT_TRUE(WaitForMode(GAME_MODE_IN_GAME_MENU, 600)) << "the station brings the pilot aboard";
        EXPECT_TRUE(Game().GetRun().bossPresent);
        PressMenu(CInGameScreen::FIRST_SHIP);
        ASSERT_TRUE(WaitForMode(GAME_MODE_FLIGHT));
        ASSERT_TRUE(ReadPage(bossChat)) << "the boss's own chat";
        ASSERT_TRUE(WaitForStationInPlay());
        EXPECT_TRUE(Game().GetHud().IsVisible());

        // The boss falls, its queen after it: the zone's boss is beaten and the queen
        // leaves the drive pod, of which the boss node's chat tells.
        StrikeDownBossAndQueen(sample.bossType);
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
        ASSERT_TRUE(ReadPage(podChat)) << Shown();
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
    // The shortest way of jumps on the zone map from the current node to the target,
    // over the nodes a player would take (no danger or alien nodes; the boss node only
    // as the target); empty when there is none.
    std::vector<int32_t> FindWay(int32_t target)
    {
        const CZoneDefinition& zone = *Zones().GetCurrentZone();
        const SZoneMap& map = zone.m_map;
        const float reach = 50.0f + 5.0f * static_cast<float>(Zones().GetZoneIndex());
        const int32_t count = map.GetNodeCount();
        std::vector<int32_t> from(static_cast<size_t>(count), -1);
        std::vector<int32_t> queue{Zones().GetCurrentNodeIndex()};
        from[static_cast<size_t>(queue[0])] = queue[0];
        for (size_t i = 0; i < queue.size(); ++i)
            for (int32_t next = 1; next < count; ++next)
            {
                const int32_t kind = map.GetKind(next);
                const bool open = kind == ZONE_NODE_NORMAL || kind == ZONE_NODE_TRANSFER || next == target;
                if (open && from[static_cast<size_t>(next)] < 0 && map.GetDistance(queue[i], next) <= reach)
                {
                    from[static_cast<size_t>(next)] = queue[i];
                    queue.push_back(next);
                }
            }
        std::vector<int32_t> way;
        if (from[static_cast<size_t>(target)] < 0)
            return way;
        for (int32_t node = target; node != Zones().GetCurrentNodeIndex(); node = from[static_cast<size_t>(node)])
            way.insert(way.begin(), node);
        return way;
    }
    // Jumps along the way to the target, the waiting groups not pulling the ship in.
    void TravelTo(int32_t target)
    {
        const std::vector<int32_t> way = FindWay(target);
        ASSERT_FALSE(way.empty()) << "no way to node " << target << " in zone " << Zones().GetZoneIndex();
        Game().GetRun().noSuction = true;
        for (int32_t node : way)
        {
            if (m_pages.IsBoxWaiting())
                m_pages.PressOk();
            ASSERT_TRUE(JumpOnMap(node)) << "to node " << node << " in zone " << Zones().GetZoneIndex() << " from "
                                         << Zones().GetCurrentNodeIndex() << "; map state "
                                         << Zones().GetGalaxyMap().GetJumpState() << ", mode " << Flow().GetMode()
                                         << ", screen " << Flow().GetCurrentScreenId();
            ASSERT_EQ(Zones().GetCurrentNodeIndex(), node);
        }
        Game().GetRun().noSuction = false;
    }
    // On the zone map of a zone whose boss is beaten: the jumps to its transfer node
    // into the next zone and the galaxy view's jump into it, where the pilot arrives at
    // that zone's transfer node back.
    void CrossIntoZone(int next)
    {
        const int from = Zones().GetZoneIndex();
        const SZoneMap& map = Zones().GetCurrentZone()->m_map;
        int32_t transfer = -1;
        for (int32_t node = 1; node < map.GetNodeCount(); ++node)
            if (map.GetKind(node) == ZONE_NODE_TRANSFER && map.nodes[static_cast<size_t>(node)].extra == next)
                transfer = node;
        ASSERT_GE(transfer, 0) << "zone " << Zones().GetZoneIndex() << " leads to zone " << next;
        ASSERT_NO_FATAL_FAILURE(TravelTo(transfer));
        ASSERT_EQ(Flow().GetMode(), GAME_MODE_FRONT_END);
        m_harness.Activate(SCREEN_ZONE_MAP, CZoneMapScreen::MAP_VIEW);
        m_harness.WaitForInputGate();
        ReadBox();
        CGalaxyMap& map2 = Zones().GetGalaxyMap();
        EXPECT_EQ(map2.GetView(), MAP_VIEW_GALAXY);
        int32_t into = MAP_NO_TARGET;
        for (const SMapCandidate& candidate : map2.GetTargets())
            if (candidate.target >= 256 && (candidate.target >> 8) - 1 == next)
                into = candidate.target;
        ASSERT_NE(into, MAP_NO_TARGET) << "zone " << next << " is open";
        Game().GetRun().noSuction = true; // nor those that may wait where it arrives
        ASSERT_TRUE(map2.ChooseTarget(into));
        ASSERT_TRUE(RunUntil([&] { return Zones().GetZoneIndex() == next; }, 50));
        EXPECT_EQ(Zones().GetCurrentNodeIndex(), into & 0xff);
        // The arrival is the new zone's transfer node that leads back.
        const SZoneMap& arrived = Zones().GetCurrentZone()->m_map;
        EXPECT_EQ(arrived.nodes[static_cast<size_t>(into & 0xff)].extra, from);
        RunUntil([&] { return map2.GetJumpState() == MAP_CHOOSING; }, 400);
        Game().GetRun().noSuction = false;
    }
    // Beside the last zone's boss node: the magma boss falls and leaves its queen;
    // struck down to her last health she freezes, and her first shot at the ship calls
    // the station, whose strike ends her; the drive pod she leaves, brought home, takes
    // the station away for good, and the outro ends the campaign in the hall of fame
    // with the end bonus.
    void FightTheLastBossToTheEnd()
    {
        ASSERT_TRUE(JumpOnMap(BOSS_NODE));
        ASSERT_TRUE(WaitForMode(GAME_MODE_IN_GAME_MENU, 600));
        PressMenu(CInGameScreen::FIRST_SHIP);
        ASSERT_TRUE(WaitForMode(GAME_MODE_FLIGHT));
        EXPECT_TRUE(Game().GetRun().bossPresent);
        ASSERT_TRUE(ReadPage("ingame48.txt")) << "the magma boss's own chat; chat page " << m_director->GetChatPage();
        ASSERT_TRUE(WaitForStationInPlay());
        ASSERT_TRUE(RunUntil([&] { return Ship() && !Ship()->GetInfo().frozen; }, 300)) << "out of the port";
        const uint32_t scoreBefore = GetGameCampaign()->GetScore();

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
    // From anywhere in the zone, its boss node revealed (its barges taken as gone), the
    // way to the node beside it; the zone map stays ready for the jump to the boss.
    void ReachTheBoss()
    {
        Zones().ShowBoss();
        std::vector<int32_t> way = FindWay(BOSS_NODE);
        ASSERT_GE(way.size(), 2u) << "zone " << Zones().GetZoneIndex();
        ASSERT_NO_FATAL_FAILURE(TravelTo(way[way.size() - 2]));
        if (m_pages.IsBoxWaiting())
            m_pages.PressOk();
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
    bool m_readOtherPages = false;
    std::unique_ptr<CSequenceDirector> m_director;
};
