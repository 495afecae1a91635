/*
 * Builds game1.txt zone texts from zone specs and runs them in a test world. SZoneSpec values are
 * written in the compact definition form and then passed through DefinitionText. CZoneScene writes
 * the enemy files into a temporary folder and makes that folder current. It then builds the
 * harness with CZoneTestEnemy registered for the enemy types, starts an asteroid level and
 * installs its own zone manager. Load parses a text into that manager. MakeManager parses the last
 * loaded text again for a second manager.
 */
#include "tests/support/world/zones/ZoneScene.h"

#include "core/DataFile.h"
#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/world/asteroids/AsteroidLevel.h"
#include "tests/support/world/effects/EffectScene.h"
#include "world/objects/ObjectFactory.h"
#include "world/objects/World.h"
#include "world/zones/GalaxyMap.h"
#include "world/zones/ZoneFile.h"
#include "world/zones/ZoneManager.h"

#include <gtest/gtest.h>

#include <sstream>

void CZoneTestEnemy::ParseDefinition(const CDataTree& section)
{
    // Set to zero before the read, so any parsed definition replaces the -1 that marks "no
    // definition yet".
    m_mass = 0.0f;
    section.GetFloat("mass", m_mass);
}

void CZoneTestEnemy::SetWarpState(EWarpState state)
{
    m_info.warpState = state;
    // Only an enemy that is not warping can collide; every call is counted, repeats included.
    m_info.collidable = state == WARP_NONE;
    ++m_warpStates;
}

SZoneSpec SZoneSpec::MakeStart()
{
    SZoneSpec spec;
    spec.danger.push_back({500.0f, 500.0f, 0});
    // Ten normal nodes at y = 100: x = 150, 180, …, 420.
    for (int i = 0; i < 10; ++i)
        spec.normal.push_back({150.0f + 30.0f * static_cast<float>(i), 100.0f, 0});
    spec.transfer.push_back({600.0f, 100.0f, 0});
    // Unlike the default group text of SZoneSpec, probAtStart is 1 here.
    spec.groupText = "attckGroup0 { probAtStart 1; containsMiningBarge false; deployRadius 100; spawnDelayS 10; "
                     "spawnDelayMaxS 20; numInfGroups 1; inf0 { idx 0; num 3 }; numFixedGroups 0 }";
    return spec;
}

SZoneSpec SZoneSpec::MakeLine(int normals, float step)
{
    SZoneSpec spec;
    for (int i = 0; i < normals; ++i)
        spec.normal.push_back({100.0f + step * static_cast<float>(i + 1), 0.0f, 0});
    return spec;
}

std::string MakeZoneText(const std::vector<SZoneSpec>& zones)
{
    std::ostringstream out;
    out << "ZONES { numZones " << zones.size() << ";";
    for (size_t z = 0; z < zones.size(); ++z)
    {
        const SZoneSpec& spec = zones[z];
        out << "zone" << z << " { iniFileIdx " << spec.iniFileIdx << ";";
        out << "numFixedResources " << spec.fixedResources << ";" << spec.fixedText << " ";
        out << "numInfiniteResources " << spec.infiniteResources << ";" << spec.infiniteText << " ";
        out << spec.bossText << " ";
        out << "numAttckGroups " << spec.attackGroups << ";" << spec.groupText << " ";
        out << "map { hyperBgndPos 10, 20; hyperBgndTitlePos 10, 5; normalBgndPos 30, 40; normalBgndTitlePos 30, 25;";
        out << "numNormalNodes " << spec.normal.size() << "; numTransferNodes " << spec.transfer.size()
            << "; numDangerNodes " << spec.danger.size() << ";";
        out << "boss { node " << spec.boss.x << ", " << spec.boss.y << " }";
        out << "alienNode1 " << spec.alien1.x << ", " << spec.alien1.y << ";";
        // alienNode2 is written for zone 0 only, so alien2 of any later zone never reaches the
        // text.
        if (z == 0)
            out << "alienNode2 " << spec.alien2.x << ", " << spec.alien2.y << ";";
        // An empty list is left out entirely. A node with text has that text written as it stands
        // and gets no third value. Otherwise it writes "x, y", plus ", third" for danger and
        // transfer lists, e.g. "danger {n0 500, 500, 0;}".
        auto list = [&out](const char* name, const std::vector<SZoneNodeSpec>& nodes, bool three) {
            if (nodes.empty())
                return;
            out << name << " {";
            for (size_t i = 0; i < nodes.size(); ++i)
            {
                out << "n" << i << " ";
                if (nodes[i].text)
                    out << nodes[i].text;
                else
                    out << nodes[i].x << ", " << nodes[i].y;
                if (three && !nodes[i].text)
                    out << ", " << nodes[i].third;
                out << ";";
            }
            out << "}";
        };
        list("danger", spec.danger, true);
        list("normal", spec.normal, false);
        list("transfer", spec.transfer, true);
        // crewNode is written only when the zone has normal nodes.
        if (!spec.normal.empty())
            out << "crewNode " << spec.crewNode << ";";
        out << "} }";
    }
    out << "}";
    return DefinitionText(out.str());
}

namespace
{
CGameObject* MakeEnemy()
{
    // nothrow: returns null to the factory instead of throwing when allocation fails.
    return new (std::nothrow) CZoneTestEnemy();
}

// The registration the scene being made adds after its stand-ins.
CWorldHarness::TypeRegistration g_registerMore = nullptr;

void RegisterZoneEnemies()
{
    for (EObjectType type : {OBJECT_ENEMY_DRONE, OBJECT_ENEMY_FIGHTER, OBJECT_ENEMY_MOTHERSHIP, OBJECT_STAR_BOSS})
        RegisterObjectType(type, &MakeEnemy);
    if (g_registerMore)
        g_registerMore();
}
} // namespace

CZoneScene::CZoneScene(uint32_t seed, CWorldHarness::TypeRegistration registerMore)
{
    // Written before the folder becomes current, because zone texts name these files by relative
    // path.
    m_dir.WriteFile("data/enemies/fighter.txt", DefinitionText("ENEMY_FIGHTER { mass 10 }"));
    m_dir.WriteFile("data/enemies/barge.txt", DefinitionText("ENEMY_MOTHERSHIP_MINING { mass 60; config mining }"));
    m_dir.WriteFile("data/enemies/boss.txt", DefinitionText("STAR_BOSS { mass 200 }"));
    m_cwd = std::make_unique<CCurrentDir>(m_dir.GetPath());
    // The global holds registerMore only while the harness is built, then is cleared.
    g_registerMore = registerMore;
    m_harness = std::make_unique<CWorldHarness>(seed, &RegisterZoneEnemies);
    g_registerMore = nullptr;
    EXPECT_TRUE(m_harness->StartLevel(MakeAsteroidLevel(MakeStandardDefs())));
    m_zones = std::make_unique<CZoneManager>(m_harness->GetGame());
    m_harness->GetGame().SetZones(m_zones.get());
}

CZoneScene::~CZoneScene()
{
    // The galaxy map's sprites go back to the harness's sprite bank while it stands.
    m_zones->GetGalaxyMap().ReleaseSprites();
    // The harness goes before the manager because its world still tells the manager about removed
    // objects. The folder goes last.
    m_harness.reset();
    m_zones.reset();
    m_cwd.reset();
}

namespace
{
bool ReadZoneText(const std::string& text, ZoneVector& zones)
{
    CDataNodeList nodes;
    ParseDataBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), nodes);
    CDefinitionProblems problems;
    // Fails when the text holds no block first or ReadZones returns false; any reported problem
    // also counts as failure.
    const bool read =
        !nodes.empty() && nodes[0]->IsBlock() && ReadZones(static_cast<const CDataTree&>(*nodes[0]), zones, problems);
    EXPECT_TRUE(read && problems.IsEmpty()) << problems.Describe("game1.txt");
    return read && problems.IsEmpty();
}
} // namespace

bool CZoneScene::Load(const std::string& zoneText)
{
    ZoneVector zones;
    const bool read = ReadZoneText(zoneText, zones);
    // The zones read are installed, and the text kept, even when reading failed.
    m_zones->SetZones(std::move(zones));
    m_zoneText = zoneText;
    return read;
}

std::unique_ptr<CZoneManager> CZoneScene::MakeManager()
{
    // Not installed on the game. Before any Load the kept text is empty, so reading finds no nodes
    // and the test fails.
    auto manager = std::make_unique<CZoneManager>(Game());
    ZoneVector zones;
    ReadZoneText(m_zoneText, zones);
    manager->SetZones(std::move(zones));
    return manager;
}

std::vector<CZoneTestEnemy*> CZoneScene::Enemies() const
{
    std::vector<CZoneTestEnemy*> enemies;
    CWorld& world = m_harness->GetWorld();
    // dynamic_cast skips empty slots and objects of other classes.
    for (int32_t slot = 0; slot < world.GetSlotCount(); ++slot)
        if (CZoneTestEnemy* enemy = dynamic_cast<CZoneTestEnemy*>(world.GetSlot(slot)))
            enemies.push_back(enemy);
    return enemies;
}
