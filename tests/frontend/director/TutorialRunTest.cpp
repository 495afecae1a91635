// A whole tutorial, from flight school to the campaign, on the game's own station:
// its ports open, take the ship in, close, and launch it again as the steps ask. The
// pages and boxes are turned by the test, and what a player would take minutes to do
// (fill the hold, fly to a port's mouth, start research, fit parts) is done by small
// cheats on the game's own state. The steps must come in their order and each gate
// be where the step leaves it.

#include "frontend/campaign/Campaign.h"
#include "frontend/campaign/GameCampaign.h"
#include "frontend/director/SequenceDirector.h"
#include "frontend/flow/CampaignInstall.h"
#include "frontend/flow/CampaignServices.h"
#include "frontend/flow/GameFlow.h"
#include "frontend/flow/PlayerShipAccess.h"
#include "frontend/screens/ResearchScreen.h"
#include "frontend/screens/ShipSelectScreen.h"
#include "frontend/screens/StationScreen.h"
#include "frontend/screens/ZoneMapScreen.h"
#include "platform/input/DikCodes.h"
#include "presentation/gui/GuiTypes.h"
#include "ships/DockingPort.h"
#include "ships/PlayerShip.h"
#include "ships/ShipComponentDatabase.h"
#include "ships/ShipConfig.h"
#include "ships/ShipLevelData.h"
#include "ships/ShipRuntime.h"
#include "ships/Station.h"
#include "tests/support/frontend/director/ScriptedDirectorPages.h"
#include "tests/support/frontend/flow/FrontEndHarness.h"
#include "world/game/Game.h"
#include "world/objects/GameObject.h"
#include "world/objects/World.h"
#include "world/zones/ZoneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int KEY_CALL_STATION = 0x13; // R

class TutorialRunTest : public ::testing::Test
{
protected:
    TutorialRunTest()
    {
        // The game's own zones: the tutorial's nodes and their fields.
        m_harness.GetGame().SetZones(m_harness.GetGame().GetZoneManager());
        InstallGameCampaign(m_harness.GetGame());
        m_director = std::make_unique<CSequenceDirector>(m_harness.GetGame(), m_harness.GetFlow(), m_pages);
        m_director->Install();
        m_director->PreloadChatPages();
    }
    ~TutorialRunTest() override
    {
        m_director.reset();
        RemoveGameCampaign(m_harness.GetGame());
        m_harness.GetGame().SetZones(&m_harness.GetWorld().GetZones());
    }

    CGame& Game() { return m_harness.GetGame(); }
    CGameFlow& Flow() { return m_harness.GetFlow(); }
    CWorld& World() { return *Game().GetWorld(); }
    CStation* Station() { return dynamic_cast<CStation*>(World().GetObject(Game().GetStationHandle())); }
    CGameObject* Ship() { return World().GetObject(Game().GetPlayerShipHandle()); }
    CShipRuntime* ShipRuntime()
    {
        CPlayerShip* ship = dynamic_cast<CPlayerShip*>(Ship());
        return ship ? ship->GetRuntime() : nullptr;
    }
    int CountAsteroids()
    {
        int count = 0;
        for (int32_t slot = 0; slot < World().GetSlotCount(); ++slot)
            if (const CGameObject* object = World().GetSlot(slot))
                count += object->GetType() == OBJECT_ASTEROID ? 1 : 0;
        return count;
    }
    std::vector<EDockingPortState> PortStates()
    {
        std::vector<EDockingPortState> states;
        for (size_t i = 0; Station() && i < Station()->GetPortCount(); ++i)
            states.push_back(Station()->GetPort(i)->GetState());
        return states;
    }
    int CountLitFlames()
    {
        int lit = 0;
        for (int32_t i = 0; Station() && i < Station()->GetFlames().GetCount(); ++i)
            lit += Station()->GetFlames().GetFlame(i)->lit ? 1 : 0;
        return lit;
    }
    bool ArePortsAll(EDockingPortState state)
    {
        const std::vector<EDockingPortState> states = PortStates();
        return !states.empty() &&
               std::all_of(states.begin(), states.end(), [&](EDockingPortState s) { return s == state; });
    }

    // One frame; the step is noted when it changes.
    void Frame()
    {
        m_harness.RunFrame();
        if (m_steps.empty() || m_steps.back() != m_director->GetTutorialStep())
            m_steps.push_back(m_director->GetTutorialStep());
    }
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
    bool WaitForPage(const std::string& name)
    {
        return RunUntil([&] { return m_pages.GetShowingPage() == "data\\chat\\" + name; });
    }
    // The page shows, then it is read.
    void ReadPage(const std::string& name)
    {
        ASSERT_TRUE(WaitForPage(name)) << name << " at step " << m_director->GetTutorialStep() << "."
                                       << m_director->GetSubState();
        m_pages.ClosePage();
        Frame();
    }
    // A new game's flight school, its first page read: the ship steers (step 1).
    void ReadFlightSchoolsFirstPage()
    {
        Frame();
        ASSERT_TRUE(Game().StartLevel());
        Flow().SetRunActive(true);
        Game().GetZones().SetCurrentShip(1);
        m_director->SetProgressStage(STAGE_TUTORIAL);
        m_director->SetTutorialStep(STEP_FLIGHT_SCHOOL);
        Flow().SetMode(GAME_MODE_FLIGHT);
        Frame();
        m_harness.RunFrames(120);
        ReadPage("tutorial0.txt");
    }
    void AcknowledgeBox(const std::string& name)
    {
        ASSERT_TRUE(RunUntil([&] {
            return m_pages.IsBoxWaiting() && !m_pages.GetShownBoxes().empty() && m_pages.GetShownBoxes().back() == name;
        })) << name
            << " at step " << m_director->GetTutorialStep();
        m_pages.PressOk();
        Frame();
    }
    bool WaitForStep(ETutorialStep step)
    {
        return RunUntil([&] { return m_director->GetTutorialStep() == step; }, 1500);
    }
    // The ship stops just outside the mouth of the station's port, where an open port
    // takes it in.
    void FlyToPort(size_t port)
    {
        CStation* station = Station();
        ASSERT_NE(station, nullptr);
        const CVector2D entrance = station->GetPort(port)->GetEntrancePoint(*station);
        CVector2D out = entrance - station->GetPosition();
        out = out * (40.0f / out.Length());
        ASSERT_NE(Ship(), nullptr);
        Ship()->SetPosition(entrance + out);
        Ship()->GetBody().velocity = CVector2D(0.0f, 0.0f);
        Ship()->PlaceShape();
    }
    // Until a port launches the ship, which faces the port's way out: 180 from the
    // first port, 0 from the second. The port's index, -1 when none launched.
    int WaitForLaunch()
    {
        int port = -1;
        RunUntil([&] {
            for (size_t i = 0; Station() && i < Station()->GetPortCount(); ++i)
                if (Station()->GetPort(i)->GetState() == PORT_LAUNCHING)
                    port = static_cast<int>(i);
            return port >= 0;
        });
        if (port >= 0 && Ship())
        {
            EXPECT_FLOAT_EQ(Ship()->GetBody().angle, port == 1 ? 0.0f : 180.0f);
        }
        return port;
    }
    // The ship is out again: visible, free and away from the station's centre.
    void ExpectShipOut()
    {
        ASSERT_NE(Ship(), nullptr);
        EXPECT_TRUE(Ship()->GetInfo().shown);
        EXPECT_FALSE(Ship()->GetInfo().frozen);
        EXPECT_GT((Ship()->GetPosition() - Station()->GetPosition()).Length(), 100.0f);
        EXPECT_EQ(Game().GetCamera().GetFollowed(), Game().GetPlayerShipHandle());
    }

    // On the research deck, the lesson's start as the pilot makes it: the Manufacture
    // tab, the kind, the item (steps right), the whole crew of five, Start.
    void StartManufacture(int32_t kind, int itemSteps)
    {
        using R = CResearchScreen;
        const auto* screen = static_cast<const R*>(Flow().GetScreen(SCREEN_RESEARCH));
        m_harness.WaitForInputGate();
        ASSERT_TRUE(m_harness.Act(SCREEN_RESEARCH, R::MANUFACTURE_TAB, GUI_ACTION_SELECT));
        for (int i = 0; i < COMPONENT_KIND_COUNT; ++i)
            m_harness.Act(SCREEN_RESEARCH, R::KIND_LIST, GUI_ACTION_LEFT);
        for (int i = 0; i < COMPONENT_KIND_COUNT && screen->GetSelectedKind() != kind; ++i)
            m_harness.Act(SCREEN_RESEARCH, R::KIND_LIST, GUI_ACTION_RIGHT);
        ASSERT_EQ(screen->GetSelectedKind(), kind);
        for (int i = 0; i < itemSteps; ++i)
            m_harness.Act(SCREEN_RESEARCH, R::ITEM_LIST, GUI_ACTION_RIGHT);
        for (int i = 0; i < 5; ++i)
            m_harness.Act(SCREEN_RESEARCH, R::CREW, GUI_ACTION_RIGHT);
        ASSERT_TRUE(m_harness.Act(SCREEN_RESEARCH, R::START, GUI_ACTION_SELECT));
        EXPECT_TRUE(GetGameCampaign()->GetState().manufactureSlot.IsActive());
        EXPECT_FALSE(GetGameCampaign()->GetState().researchSlot.IsActive());
    }

    // The manufacture runs on with the zone's clock, ten seconds a step, until the part
    // is in the stores (false when it never comes).
    bool BuildUntilStored(int32_t kind, int32_t definition)
    {
        CCampaign& campaign = *GetGameCampaign();
        uint32_t clock = Game().GetZones().GetClock();
        for (int i = 0; i < 200 && campaign.FindStoredItem(kind, definition) < 0; ++i)
            campaign.AdvanceResearch(clock += CCampaign::SLOT_STEP_MIN_MS);
        return campaign.FindStoredItem(kind, definition) >= 0;
    }

    CFrontEndHarness m_harness;
    CScriptedDirectorPages m_pages;
    std::unique_ptr<CSequenceDirector> m_director;
    std::vector<int> m_steps;
};
} // namespace

TEST_F(TutorialRunTest, FromFlightSchoolToTheCampaign)
{
    // A new game with the tutorial: the front end asks for flight in stage 2, step 0.
    Frame();
    ASSERT_TRUE(Game().StartLevel());
    Flow().SetRunActive(true);
    Game().GetZones().InitNodeState();
    Game().GetZones().SetCurrentShip(1);
    GetGameCampaign()->SetNewGameResearch();
    m_director->SetProgressStage(STAGE_TUTORIAL);
    m_director->SetTutorialStep(STEP_FLIGHT_SCHOOL);
    Flow().SetMode(GAME_MODE_FLIGHT);
    m_steps.clear();
    Frame();

    // Step 0: the ship alone in open space, damaged, without weapons, beam or
    // station; five seconds (125 frames) later the first page.
    ASSERT_EQ(Flow().GetMode(), GAME_MODE_FLIGHT);
    ASSERT_NE(ShipRuntime(), nullptr);
    EXPECT_EQ(Game().GetStationHandle(), -1);
    EXPECT_EQ(CountAsteroids(), 0);
    EXPECT_EQ(Ship()->GetBody().health, static_cast<int32_t>(0.3f * static_cast<float>(GetDesignHullHealth(1))));
    for (int gate : {GATE_ZONE_POPULATION, GATE_STATION_GAUGES, GATE_FIRE_GROUP_1, GATE_FIRE_GROUP_2, GATE_GRAVITY_BEAM,
                     GATE_CALL_STATION})
        EXPECT_FALSE(m_director->IsGateOpen(gate)) << gate;
    EXPECT_TRUE(m_director->IsGateOpen(GATE_STEERING));
    m_harness.RunFrames(120);
    EXPECT_EQ(m_pages.GetShowingPage(), "");
    ReadPage("tutorial0.txt");
    EXPECT_EQ(m_director->GetTutorialStep(), STEP_STATION_COMES);
    EXPECT_EQ(m_director->GetHintText(), 0x47000003u);

    // Step 1: every steering key and the boost tried; the station comes after the
    // ten seconds (250 frames), not the twenty of a pilot who tried nothing.
    for (int key : {0xC8, 0xD0, 0xCB, 0xCD})
        m_harness.PressKey(key);
    int frames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The ship says each frame whether it boosts.
            Game().GetRun().shipBoosting = true;
            ++frames;
            return Game().GetStationHandle() != -1;
        },
        600));
    EXPECT_GE(frames, 250);
    EXPECT_LT(frames, 300);
    for (int key : {0xC8, 0xD0, 0xCB, 0xCD})
        m_harness.ReleaseKey(key);
    Game().GetRun().shipBoosting = false;
    EXPECT_FALSE(m_director->IsGateOpen(GATE_STEERING));
    EXPECT_TRUE(m_director->IsGateOpen(GATE_STATION_GAUGES));
    // The station warps in closed, then opens every port; the page waits for that.
    ASSERT_NE(Station(), nullptr);
    ASSERT_GE(Station()->GetPortCount(), 2u);
    EXPECT_TRUE(ArePortsAll(PORT_CLOSED));
    // It warps in with every engine flame lit; its arrival puts them out.
    EXPECT_EQ(CountLitFlames(), Station()->GetFlames().GetCount());
    ASSERT_GT(Station()->GetFlames().GetCount(), 0);
    ASSERT_TRUE(WaitForPage("tutorial1.txt"));
    EXPECT_EQ(CountLitFlames(), 0);
    EXPECT_TRUE(ArePortsAll(PORT_OPEN));
    ReadPage("tutorial1.txt");
    ASSERT_TRUE(WaitForStep(STEP_DOCKING));
    EXPECT_TRUE(m_director->IsGateOpen(GATE_STEERING));

    // Step 2: the ship flies into a port: it is taken in, the ports close behind it,
    // and only then the page. Read, the ship leaves through the second port (facing
    // 0), and the ports close again.
    EXPECT_EQ(m_pages.GetShowingPage(), "");
    FlyToPort(0);
    ASSERT_TRUE(WaitForPage("tutorial2.txt"));
    EXPECT_TRUE(ArePortsAll(PORT_CLOSED));
    EXPECT_TRUE(Ship()->GetInfo().frozen);
    m_pages.ClosePage();
    EXPECT_EQ(WaitForLaunch(), 1);
    EXPECT_FALSE(Station()->HoldsPlayerShip());
    ASSERT_TRUE(WaitForStep(STEP_GEMS));
    EXPECT_TRUE(ArePortsAll(PORT_CLOSED));
    ExpectShipOut();
    // The mining lesson: the guns, the beam and the node's rocks.
    EXPECT_GT(CountAsteroids(), 0);
    EXPECT_TRUE(m_director->IsGateOpen(GATE_FIRE_GROUP_1));
    EXPECT_TRUE(m_director->IsGateOpen(GATE_GRAVITY_BEAM));
    EXPECT_FALSE(m_director->IsGateOpen(GATE_FIRE_GROUP_2));

    // Step 3: a hold worth 10 (4 ordinary and 3 rare gems): the station opens, the
    // pages, and the ship docks again; the stocks are spent on the station and the
    // ship, and the ship leaves once more.
    ShipRuntime()->GetCargo().m_normalGems = 4;
    ShipRuntime()->GetCargo().m_rareGems = 3;
    ShipRuntime()->GetCargo().m_load = 7;
    ASSERT_TRUE(WaitForPage("tutorial11.txt"));
    EXPECT_TRUE(ArePortsAll(PORT_OPEN));
    ReadPage("tutorial11.txt");
    Flow().GetCampaign().SetGemStock(0, 40);
    FlyToPort(1);
    ReadPage("tutorial3.txt");
    EXPECT_EQ(WaitForLaunch(), 1);
    ASSERT_TRUE(WaitForStep(STEP_FIRST_WARP));
    EXPECT_EQ(Flow().GetCampaign().GetGemStock(0), 0);
    EXPECT_EQ(Ship()->GetBody().health, GetDesignHullHealth(1));
    EXPECT_EQ(Flow().GetCampaign().GetStoredHull(1), GetDesignHullHealth(1));
    EXPECT_TRUE(m_director->IsGateOpen(GATE_CALL_STATION));
    ExpectShipOut();

    // Step 4: a full hold again; the pilot calls the station, docks, and the station
    // warps out with the ship aboard.
    ShipRuntime()->GetCargo().m_normalGems = 10;
    ShipRuntime()->GetCargo().m_load = 10;
    m_harness.PressKey(KEY_CALL_STATION);
    Frame();
    m_harness.ReleaseKey(KEY_CALL_STATION);
    FlyToPort(0);
    ReadPage("tutorial4.txt");
    ASSERT_TRUE(WaitForStep(STEP_HUB));
    EXPECT_FALSE(m_director->IsGateOpen(GATE_GUI_KEYBOARD));
    EXPECT_NE(Station()->GetInfo().warpState, WARP_NONE);
    ASSERT_TRUE(RunUntil([&] { return Flow().GetMode() == GAME_MODE_FRONT_END; }));

    // Steps 20 and 21: the decks, research.
    AcknowledgeBox("feTut0.txt");
    EXPECT_EQ(Flow().GetCurrentScreenId(), SCREEN_RESEARCH);
    for (int kind = 0; kind < GEM_KIND_COUNT; ++kind)
        EXPECT_GE(Flow().GetCampaign().GetGemStock(kind), 20);
    AcknowledgeBox("feTut1.txt");
    ASSERT_TRUE(WaitForStep(STEP_STATION_WEAPON));
    // The only start the research deck takes here is a station gun's manufacture: the
    // lesson goes on when it has started.
    StartManufacture(COMPONENT_STATION_WEAPON, 0);
    AcknowledgeBox("feTut3.txt");
    ASSERT_TRUE(WaitForStep(STEP_DEFENCE));
    EXPECT_FALSE(m_director->IsGateOpen(GATE_TUTORIAL_START));

    // Step 5: back in flight at the tutorial's node; the station comes with the ship
    // inside, and drones come.
    ReadPage("tutorial5.txt");
    ASSERT_NE(Station(), nullptr);
    EXPECT_TRUE(Station()->HoldsPlayerShip());
    EXPECT_TRUE(Ship()->GetInfo().frozen);
    ReadPage("tutorial6.txt");
    ASSERT_TRUE(WaitForStep(STEP_FIGHT));
    EXPECT_TRUE(m_director->IsGateOpen(GATE_FIRE_GROUP_2));
    // Step 7: the station launches the ship by its own launch, through a port that
    // the drones leave clear.
    EXPECT_GE(WaitForLaunch(), 0);
    EXPECT_FALSE(Station()->HoldsPlayerShip());
    ASSERT_TRUE(RunUntil([&] { return ArePortsAll(PORT_CLOSED); }));
    ExpectShipOut();
    // The drones are beaten; the pilot calls the station and docks: its menu opens.
    World().DestroyEnemies(-1);
    ReadPage("tutorial7.txt");
    EXPECT_TRUE(m_director->IsGateOpen(GATE_CALL_STATION));
    m_harness.PressKey(KEY_CALL_STATION);
    Frame();
    m_harness.ReleaseKey(KEY_CALL_STATION);
    FlyToPort(1);
    ASSERT_TRUE(RunUntil([&] { return Flow().GetMode() == GAME_MODE_IN_GAME_MENU; }));
    ReadPage("tutorial8.txt");
    ASSERT_TRUE(WaitForStep(STEP_FIT_WEAPON));
    EXPECT_TRUE(m_director->IsGateOpen(GATE_GUI_KEYBOARD));

    // Step 22: on the station's deck, the gun made meanwhile fitted on the bow mount as
    // the pilot does it (Right onto the gun, Return).
    ASSERT_TRUE(BuildUntilStored(COMPONENT_STATION_WEAPON, 0));
    Flow().SetMode(GAME_MODE_FRONT_END);
    Flow().SetScreen(SCREEN_STATION);
    AcknowledgeBox("feTut4.txt");
    m_harness.WaitForInputGate();
    ASSERT_TRUE(m_harness.Act(SCREEN_STATION, CStationScreen::MOUNT_FIRST + 1, GUI_ACTION_RIGHT));
    ASSERT_TRUE(m_harness.Act(SCREEN_STATION, CStationScreen::MOUNT_FIRST + 1, GUI_ACTION_SELECT));
    EXPECT_TRUE(GetGameCampaign()->GetState().mounts[1].fitted);
    AcknowledgeBox("feTut5.txt");
    ASSERT_TRUE(WaitForStep(STEP_FIRST_MAP));
    EXPECT_EQ(Flow().GetCurrentScreenId(), SCREEN_ZONE_MAP);
    // Step 23: the zone map, then a flight and its menu.
    AcknowledgeBox("feTut6.txt");
    // The map's arrival hold ends in the flight.
    ASSERT_TRUE(RunUntil([&] { return Flow().GetMode() == GAME_MODE_FLIGHT; }));
    Flow().SetMode(GAME_MODE_IN_GAME_MENU);
    ReadPage("tutorial9.txt");
    ASSERT_TRUE(WaitForStep(STEP_GATHER_GEMS));
    // Step 9: the stocks start at nothing; three gems gathered give the hull's price.
    EXPECT_EQ(Flow().GetCampaign().GetGemStock(1), 0);
    Flow().GetCampaign().SetGemStock(0, 3);
    ASSERT_TRUE(WaitForStep(STEP_HULL_MENU));
    // Step 10: the menu again, then the decks.
    ReadPage("tutorial10.txt");
    Flow().SetMode(GAME_MODE_FRONT_END);
    ASSERT_TRUE(WaitForStep(STEP_HULL_RESEARCH));
    AcknowledgeBox("feTut7.txt");
    // The second hull of the list, made with the whole crew.
    StartManufacture(COMPONENT_HULL, 1);
    AcknowledgeBox("feTut9.txt");
    ASSERT_TRUE(WaitForStep(STEP_WAIT_FOR_HULL));
    EXPECT_EQ(Flow().GetCurrentScreenId(), SCREEN_ZONE_MAP);
    AcknowledgeBox("feTut10.txt");
    // The map waits for the hull: "Wait a minute" has the focus.
    EXPECT_EQ(m_harness.GetFocusId(), CZoneMapScreen::JUMP);
    ASSERT_TRUE(BuildUntilStored(COMPONENT_HULL, 2));
    AcknowledgeBox("feTut11.txt");
    ASSERT_TRUE(WaitForStep(STEP_SHIP_SELECT));
    EXPECT_EQ(Flow().GetCurrentScreenId(), SCREEN_SHIP_SELECT);
    AcknowledgeBox("feTut12.txt");
    // The gifts: seven parts in five records beside the hull part's.
    EXPECT_EQ(GetGameCampaign()->CountStoredItems(), 6);
    // The hangar offers the empty bays for the new ship, not the designs made already.
    using S = CShipSelectScreen;
    const CScreenLayout& bays = GetFrontEndScreen(Flow(), SCREEN_SHIP_SELECT)->GetPage();
    EXPECT_FALSE(bays.IsEnabled(S::GetSlotButton(2)));
    EXPECT_FALSE(bays.IsEnabled(S::GetSlotButton(3)));
    EXPECT_EQ(m_harness.GetFocusId(), S::GetSlotButton(4));
    m_harness.WaitForInputGate();
    ASSERT_TRUE(m_harness.Act(SCREEN_SHIP_SELECT, S::GetSlotButton(4), GUI_ACTION_SELECT));
    m_harness.WaitForInputGate();
    ASSERT_TRUE(
        m_harness.Act(GetFrontEndScreen(Flow(), SCREEN_SHIP_SELECT)->GetPopup(), S::CONFIRM, GUI_ACTION_SELECT));
    ASSERT_TRUE(RunUntil([&] { return Flow().GetCurrentScreenId() == SCREEN_SHIP_CONSTRUCT; }, 50));
    AcknowledgeBox("feTut13.txt");
    ASSERT_TRUE(WaitForStep(STEP_CONSTRUCT));
    // Step 27: the stores emptied is not enough while the new ship's pods are bare
    // (ship 1, ready as it is, is not the one on the grid)...
    for (SStoreRecord& record : GetGameCampaign()->GetState().store)
        record.used = false;
    m_harness.RunFrames(30);
    EXPECT_EQ(m_director->GetTutorialStep(), STEP_CONSTRUCT);
    EXPECT_TRUE(m_pages.GetShownBoxes().back() == "feTut13.txt");
    // ... the gifts fitted on its pods make it ready.
    CShipConfig* design = GetLevelShipDatabase()->GetShipConfig(4);
    ASSERT_NE(design, nullptr);
    ASSERT_GE(design->m_podCount, 5);
    const std::pair<EComponentKind, int32_t> fitted[] = {{COMPONENT_PROJECTILE_GUN, 0},
                                                         {COMPONENT_PROJECTILE_GUN, 0},
                                                         {COMPONENT_GENERATOR, 0},
                                                         {COMPONENT_GRAVITY_BEAM, 0},
                                                         {COMPONENT_ENGINE, 0}};
    for (int pod = 0; pod < 5; ++pod)
    {
        design->m_pods[pod].m_kind = fitted[pod].first;
        design->m_pods[pod].m_defIndex = fitted[pod].second;
    }
    AcknowledgeBox("feTut14.txt");
    Frame();

    EXPECT_EQ(m_director->GetProgressStage(), STAGE_CAMPAIGN);
    EXPECT_EQ(m_director->GetTutorialStep(), TUTORIAL_OFF);
    for (int gate = 0; gate < DIRECTOR_GATE_COUNT; ++gate)
        EXPECT_EQ(m_director->IsGateOpen(gate), gate >= 3 && gate <= 12) << gate;
    EXPECT_FALSE(Flow().GetCampaign().IsFirstPlay());
    const std::vector<int> expected = {0, 1, 2, 3, 4, 20, 21, 5, 7, 8, 22, 23, 9, 10, 24, 25, 26, 27, -1};
    EXPECT_EQ(m_steps, expected);
}

TEST_F(TutorialRunTest, AMissingPageOrBoxCountsAsReadSoTheTutorialGoesOn)
{
    m_pages.SetMissing("feTut0.txt");
    m_director->SetProgressStage(STAGE_TUTORIAL);
    m_director->SetTutorialStep(STEP_HUB);
    Frame();
    Flow().SetMode(GAME_MODE_FRONT_END);
    // Without feTut0 the research screen comes at once, with its own box.
    ASSERT_TRUE(RunUntil([&] { return m_pages.IsBoxWaiting(); }, 20));
    EXPECT_EQ(m_pages.GetShownBoxes().back(), "feTut1.txt");
}

// Flight school left for the main menu by the exit warning (Escape, Left to "Main
// menu", Return): the run is over, and so is the tutorial's hint line.
TEST_F(TutorialRunTest, TheHintLineLeavesWithTheTutorial)
{
    ReadFlightSchoolsFirstPage();
    ASSERT_EQ(m_director->GetHintText(), 0x47000003u);

    for (int key : {Dik::ESCAPE, Dik::LEFT, Dik::RETURN})
    {
        m_harness.TapKey(key);
        m_harness.RunFrames(10);
    }
    ASSERT_TRUE(RunUntil([&] { return Flow().GetCurrentScreenId() == SCREEN_MAIN_MENU; }));
    EXPECT_EQ(Flow().GetMode(), GAME_MODE_FRONT_END);
    EXPECT_EQ(m_director->GetHintText(), 0u);
}

TEST_F(TutorialRunTest, FlightSchoolsBoostIsATapOnTheThrustAfterAPauseAsItsFirstPageSays)
{
    ReadFlightSchoolsFirstPage(); // "A tap on the thrust after a pause boosts."
    ASSERT_EQ(m_director->GetTutorialStep(), STEP_STATION_COMES);

    // Frames are 40 ms; a press shorter than 250 ms is a tap, and the thrust boosts when
    // it comes down more than 250 ms after a tap ended. A release shows on the frame
    // after it, so a pause of n frames puts n + 1 frames (40 ms each) between a release
    // and the next press.
    struct SPress
    {
        const char* what;
        int downFrames;
        int pauseFramesAfter;
        bool boosts;
    };
    const SPress presses[] = {
        {"thrust held 800 ms", 20, 10, false},      {"a tap after a held thrust", 3, 2, false},
        {"a tap 120 ms after a tap", 3, 10, false}, {"a tap 440 ms after a tap", 3, 10, true},
        {"held 440 ms after a tap", 20, 0, true},
    };
    for (const SPress& press : presses)
    {
        m_harness.PressKey(Dik::UP);
        bool boosted = false;
        for (int frame = 0; frame < press.downFrames; ++frame)
        {
            m_harness.RunFrames(1);
            boosted = boosted || Game().GetRun().shipBoosting;
        }
        m_harness.ReleaseKey(Dik::UP);
        m_harness.RunFrames(1 + press.pauseFramesAfter);
        EXPECT_EQ(boosted, press.boosts) << press.what;
    }
}
