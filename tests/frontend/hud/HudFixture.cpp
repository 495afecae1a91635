/*
 * Builds the files and objects a HUD test runs on. WriteTestSprite packs solid frames into a
 * sprite file, MakeHudText writes a layout naming those sprites, and StartLevel writes both into
 * the temporary folder, moves the working directory there and starts the level. SetUp registers
 * radar test objects for four types and installs the HUD with the test director before any level
 * starts. TearDown removes the HUD and the director before releasing the directory change. Spawn
 * then gives each found test object its asteroid kind.
 */
#include "tests/frontend/hud/HudFixture.h"

#include "utility/source/QelSpritePacker.h"
#include "world/objects/ObjectFactory.h"

#include <vector>

namespace
{
// One factory per object type, so the registry gets a plain function pointer. Nothrow new yields
// null instead of throwing on allocation failure.
template <EObjectType Type>
CGameObject* CreateTestObject()
{
    return new (std::nothrow) CRadarTestObject(Type);
}
} // namespace

bool WriteTestSprite(const CTempDir& dir, const std::string& name, uint32_t width, uint32_t height, uint32_t frames)
{
    std::vector<std::vector<uint8_t>> pixels;
    // Each frame is width × height RGBA pixels of 4 bytes, all set to 0x40 plus the frame index so
    // frames differ. For example, 8 × 8 gives 256 bytes of 0x40 for frame 0.
    for (uint32_t i = 0; i < frames; ++i)
        pixels.emplace_back(static_cast<size_t>(width) * height * 4, static_cast<uint8_t>(0x40 + i));
    SSpritePackOptions options;
    options.maxPageSide = 256;
    SSpriteFileData data;
    std::vector<uint8_t> bytes;
    // If either packing or serialising fails, the function returns false and writes no file.
    if (!PackSpriteFrames(pixels, width, height, options, data) || !WriteSpriteFile(data, bytes))
        return false;
    return dir.WriteFile(name, std::string(bytes.begin(), bytes.end()));
}

std::string CHudFixture::MakeHudText()
{
    static const char* const GAUGES[] = {"HEALTH_BAR",       "SHIELD_BAR",         "ENERGY_BAR",
                                         "GEM_BAR",          "STATION_HEALTH_BAR", "STATION_NGEM_BAR",
                                         "STATION_RGEM_BAR", "STATION_VRGEM_BAR",  "BATTERY_BAR"};
    std::string text;
    // Gauge offsets start at x = -100 and drop 20 per gauge, giving -100, -120, … -260 for the
    // nine gauges.
    int x = -100;
    for (const char* gauge : GAUGES)
    {
        text += std::string(gauge) + "\n{\n\ticon\n\t{\n\t\tspriteFile data/sprites/gauge.spr\n\t}\n" +
                "\tbarWidth 8\n\tbarHeight 60\n\toffset " + std::to_string(x) + ", -8\n" +
                "\tflashOnLessThan 0.25\n}\n";
        x -= 20;
    }
    text += "RADAR\n{\n\tframe\n\t{\n\t\tspriteFile data/sprites/radar.spr\n\t}\n"
            "\ticon\n\t{\n\t\tspriteFile data/sprites/blip.spr\n\t}\n"
            "\ticonInst\n\t{\n\t\tdrawPlane 0\n\t}\n}\n";
    text += "STATION_ICONS\n{\n\tspriteFile data/sprites/stationIcons.spr\n\tdrawPlane 0\n\tstartFrame 0\n";
    // Icon i sits at x = -20 - 12i, all at y = -100. That gives -20, -32, -44, -56, -68, -80, so
    // icon 3 is at -56.
    for (int i = 0; i < 6; ++i)
        text += "\ticonPos" + std::to_string(i) + " " + std::to_string(-20 - 12 * i) + ", -100\n";
    text += "}\n";
    return text;
}

void CHudFixture::SetUp()
{
    RegisterObjectType(OBJECT_PLAYER_SHIP, &CreateTestObject<OBJECT_PLAYER_SHIP>);
    RegisterObjectType(OBJECT_STATION, &CreateTestObject<OBJECT_STATION>);
    RegisterObjectType(OBJECT_ASTEROID, &CreateTestObject<OBJECT_ASTEROID>);
    RegisterObjectType(OBJECT_ENEMY_DRONE, &CreateTestObject<OBJECT_ENEMY_DRONE>);
    m_harness.GetGame().SetDirector(&m_director);
    ASSERT_TRUE(InstallGameHud(m_harness.GetGame()));
}

void CHudFixture::TearDown()
{
    // The HUD's sprites go back to the harness's bank before it goes.
    RemoveGameHud(m_harness.GetGame());
    m_harness.GetGame().SetDirector(nullptr);
    // Released last, after the HUD and director are gone.
    m_cwd.reset();
}

bool CHudFixture::StartLevel(const std::string& hudText, uint32_t iconFrames)
{
    if (!m_dir.WriteFile("data/hud.txt", hudText) || !WriteTestSprite(m_dir, "data/sprites/gauge.spr", 8, 8, 1) ||
        !WriteTestSprite(m_dir, "data/sprites/radar.spr", 64, 64, 1) ||
        !WriteTestSprite(m_dir, "data/sprites/blip.spr", 4, 4, 1) ||
        !WriteTestSprite(m_dir, "data/sprites/stationIcons.spr", 8, 8, iconFrames))
        return false;
    m_cwd = std::make_unique<CCurrentDir>(m_dir.GetPath());
    // True only when the level starts and the HUD was built from the files.
    return m_harness.StartLevel() && GetGameHud()->GetHud() != nullptr;
}

int32_t CHudFixture::Spawn(EObjectType type, float x, float y, int32_t asteroidKind)
{
    const int32_t handle = m_harness.Spawn(type, x, y);
    // When no CRadarTestObject is found for the handle, the kind is left unset and the handle is
    // still returned.
    if (CRadarTestObject* object = m_harness.FindAs<CRadarTestObject>(handle))
        object->m_kind = asteroidKind;
    return handle;
}
