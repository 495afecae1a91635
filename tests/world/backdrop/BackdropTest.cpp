/*
 * Tests the starfield backdrop, which turns a STARFIELD block into sprite items, big-sprite
 * instances and star layers on the sprite bank's planes, and which spins, shows, hides and clears
 * them. Each test runs in a temporary folder where SetUp has written small packed sprite files, so
 * the relative sprite paths in the definitions find real files, and a world harness supplies the
 * sprite bank. Definition text goes through Parse into CBackdrop::Load together with a playfield
 * width, a flag that says whether sprites are made, a seeded random source and a problem list.
 * Results are read back through the backdrop's getters and the bank's planes, and the last test
 * runs the same starfield through a whole level.
 */
#include "core/DataFile.h"
#include "core/DefinitionProblems.h"
#include "core/Random.h"
#include "presentation/sprites/SpriteBank.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/SpriteFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/world/game/WorldHarness.h"
#include "utility/source/QelSpritePacker.h"
#include "world/backdrop/Backdrop.h"
#include "world/game/Game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
// A sprite file of `count` frames of the size, written into the folder.
void WriteSprite(const CTempDir& dir, const std::string& name, uint32_t width, uint32_t height, int count)
{
    // Frame i is filled from the byte i + 1, so no two frames of a file share their pixels.
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(MakePixels(width, height, static_cast<uint8_t>(i + 1)));
    SSpritePackOptions options;
    // Pages are at most 1024 units a side, which still holds one 800 x 40 frame.
    options.maxPageSide = 1024;
    SSpriteFileData sprite;
    // A failed ASSERT in this void helper returns from the helper only, and SetUp carries on with
    // the next file.
    ASSERT_TRUE(PackSpriteFrames(frames, width, height, options, sprite));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteSpriteFile(sprite, bytes));
    ASSERT_TRUE(dir.WriteFile(name, std::string(bytes.begin(), bytes.end())));
}

// Takes the first parsed node, which IsBlock has shown to be a block, out of the list and hands it
// back as a CDataTree. Any further top-level nodes are destroyed along with the list, and text
// whose first node is not a block gives null.
std::unique_ptr<CDataTree> Parse(const std::string& text)
{
    CDataNodeList nodes;
    EXPECT_TRUE(ParseDataBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), nodes));
    if (nodes.empty() || !nodes[0]->IsBlock())
        return nullptr;
    return std::unique_ptr<CDataTree>(static_cast<CDataTree*>(nodes[0].release()));
}

// Holds four background items and two star layers. The items are one fixed sprite at 400, 300 on
// display layer 0, six rocks on layer 1 with random place, scale, rotation, frame and a play rate
// of 10 to 20, two 2 x 2 big sprites, and a cloud item, which the tests expect to be the only
// problem reported.
const char* const kStarfield = R"(STARFIELD
{
	numBackgroundItems	4
	backgroundViewScale	0.05
	background0
	{
		type	sprite
		spriteFile	background
		numInsts	1
		frame	0
		displayLayer	0
		pos0	400, 300
	}
	background1
	{
		type	sprite
		spriteFile	data\sprites\rock8.spr
		numInsts	6
		displayLayer	1
		scale	0.5, 1.5
		randomScale	true
		randomPlacement	true
		randomRotation	true
		randomFrame	true
		playRate	10, 20
	}
	background2
	{
		type	bigSprite
		width	2
		height	2
		firstFrame	0
		displayLayer	1
		sprite
		{
			spriteFile	data\sprites\rock8.spr
		}
		numInsts	2
		pos0	100.7, 120.2
		pos1	600, 600
	}
	background3
	{
		type	cloud
	}
	numLayers	2
	layer0
	{
		scaleMovement	0.3
		numSprites	1
		sprite0
		{
			type	basic
			name	data\sprites\stars.spr
			frame	2
			numStars	50
		}
	}
	layer1
	{
		scaleMovement	0.6
		numSprites	1
		sprite0
		{
			type	basic
			name	data\sprites\stars.spr
			frame	1
			numStars	30
		}
	}
}
)";

class BackdropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The frame counts set the limits the tests check: rock8 has 8 frames and stars has 3. The
        // 800-wide huge frame is too big to be placed at random.
        WriteSprite(m_dir, "data/sprites/bgelements/backdrops.spr", 16, 16, 8);
        WriteSprite(m_dir, "data/sprites/rock8.spr", 8, 8, 8);
        WriteSprite(m_dir, "data/sprites/stars.spr", 4, 4, 3);
        WriteSprite(m_dir, "data/sprites/huge.spr", 800, 40, 1);
    }

    CTempDir m_dir;
};
} // namespace

TEST_F(BackdropTest, BuildsItemsBigSpritesAndStarLayersOnTheirPlanes)
{
    CCurrentDir inside(m_dir.GetPath());
    CWorldHarness harness;
    CSpriteBank& bank = harness.GetSpriteBank();
    // Live instances before loading. Clear must bring the bank back to exactly this count.
    const int32_t idle = bank.GetLiveInstanceCount();
    CBackdrop backdrop;
    CDefinitionProblems problems;
    CRandom random(4);
    // The 4000 bounds where stars go across, and true asks for sprites to be made. Passing false
    // makes nothing, as the next test shows.
    backdrop.Load(*Parse(kStarfield), 4000.0f, true, random, problems);
    ASSERT_EQ(problems.GetAll().size(), 1u) << problems.Describe("starfield");
    EXPECT_NE(problems.GetAll()[0].text.find("cloud"), std::string::npos);

    // Planes 0 and 1 hold the background and scroll at 0.05 without blending; the
    // star layers come right after them.
    EXPECT_EQ(backdrop.GetPlaneCount(), 4);
    for (int plane = 0; plane < 2; ++plane)
    {
        EXPECT_FLOAT_EQ(bank.GetPlane(plane).m_movementFactor, 0.05f);
        EXPECT_EQ(bank.GetPlane(plane).m_noBlend, 1);
    }
    EXPECT_FLOAT_EQ(bank.GetPlane(2).m_movementFactor, 0.3f);
    EXPECT_FLOAT_EQ(bank.GetPlane(3).m_movementFactor, 0.6f);

    // 1 fixed item plus 6 rocks gives 7. The big sprites are counted apart from these.
    ASSERT_EQ(backdrop.GetItemCount(), 7u);
    EXPECT_EQ(backdrop.GetZoneBackdropItem(), 0);
    const CBackdrop::SItem& zone = backdrop.GetItem(0);
    EXPECT_EQ(zone.sprite.GetPosition().x, 400.0f);
    EXPECT_EQ(zone.sprite.GetInstance()->m_plane, 0);
    EXPECT_EQ(zone.spin, 0);
    // Each rock is also checked against every earlier rock, so the random placement must keep them
    // at least 8 apart. Its spin comes from playRate 10..20 and its scale from 0.5..1.5, with the
    // same scale on both axes.
    for (size_t i = 1; i < 7; ++i)
    {
        const CBackdrop::SItem& item = backdrop.GetItem(i);
        const CVector2D at = item.sprite.GetPosition();
        // Half the larger side is 4: places 4 to 795, at least 8 apart.
        EXPECT_GE(at.x, 4.0f);
        EXPECT_LT(at.x, 796.0f);
        EXPECT_GE(at.y, 4.0f);
        EXPECT_LT(at.y, 796.0f);
        for (size_t j = 1; j < i; ++j)
            EXPECT_GE((backdrop.GetItem(j).sprite.GetPosition() - at).Length(), 8.0f);
        EXPECT_GE(item.spin, 10);
        EXPECT_LT(item.spin, 20);
        const SSpriteInstance* instance = item.sprite.GetInstance();
        EXPECT_EQ(instance->m_plane, 1);
        EXPECT_TRUE(instance->IsVisible());
        EXPECT_LT(instance->m_frame, 8u);
        EXPECT_GE(instance->m_scaleX, 0.5f);
        EXPECT_LT(instance->m_scaleX, 1.5f);
        EXPECT_EQ(instance->m_scaleX, instance->m_scaleY);
        EXPECT_GE(item.angle, 0.0f);
        EXPECT_LT(item.angle, 359.0f);
    }
    ASSERT_EQ(backdrop.GetBigInstanceCount(), 2u);
    // A width of 2 and a height of 2 give 4 cells for each big instance. The first cell sits at
    // pos0 with its fractions dropped, and it lies on the plane of displayLayer 1.
    EXPECT_EQ(backdrop.GetBigInstance(0).GetCellCount(), 4u);
    EXPECT_EQ(backdrop.GetBigInstance(0).GetCell(0)->m_x, 100.0f) << "at whole units";
    EXPECT_EQ(backdrop.GetBigInstance(0).GetCell(0)->m_y, 120.0f);
    EXPECT_EQ(backdrop.GetBigInstance(0).GetCell(0)->m_plane, 1);

    // 50 + 30 stars make 80. The first 50 come from layer0 (plane 2, frame 2) and the other 30
    // from layer1 (plane 3, frame 1), all within the 4000 width.
    ASSERT_EQ(backdrop.GetStarCount(), 80u);
    for (size_t i = 0; i < backdrop.GetStarCount(); ++i)
    {
        const SSpriteInstance* star = backdrop.GetStar(i);
        EXPECT_EQ(star->m_plane, i < 50 ? 2 : 3);
        EXPECT_EQ(star->m_frame, i < 50 ? 2u : 1u);
        EXPECT_GE(star->m_x, 0.0f);
        EXPECT_LT(star->m_x, 4000.0f);
    }

    // The zone backdrop's frame by node kind.
    const struct
    {
        int32_t kind, zone;
        uint32_t frame;
    } frames[] = {{0, 2, 2}, {1, 3, 3}, {3, 1, 5}, {4, 1, 5}, {7, 0, 7}, {8, 0, 7}, {2, 1, 6}, {5, 1, 6}, {6, 1, 6}};
    for (const auto& f : frames)
    {
        // `zone` is a reference to item 0 and stays valid, because setting the frame adds no
        // items.
        backdrop.SetZoneBackdropFrame(f.kind, f.zone);
        EXPECT_EQ(zone.sprite.GetInstance()->m_frame, f.frame) << "node kind " << f.kind;
    }

    // Spinning: rate s turns s x 0.025 degrees a frame; a rate of 0 never turns.
    const CBackdrop::SItem& spinner = backdrop.GetItem(1);
    const float start = spinner.angle;
    for (int i = 0; i < 40; ++i)
        backdrop.SpinItems();
    // Adding 720 before fmod keeps the difference between 0 and 360 whichever way the item turned.
    // A backward turn is then read as 360 minus it. For example, a spin of 15 over 40 frames
    // should give 15 x 0.025 x 40 = 15 degrees.
    const float turned = std::fmod(spinner.angle - start + 720.0f, 360.0f);
    const float expected = float(spinner.spin) * 0.025f * 40.0f;
    EXPECT_NEAR(spinner.forwards ? turned : 360.0f - turned, expected, 0.01f);
    EXPECT_EQ(zone.angle, 0.0f);
    EXPECT_EQ(zone.sprite.GetInstance()->m_rotation, 0.0f);

    // Hiding reaches items, stars and big-sprite cells alike. The last star shows that Show(true)
    // brings all of them back.
    backdrop.Show(false);
    EXPECT_FALSE(zone.sprite.IsVisible());
    EXPECT_FALSE(backdrop.GetStar(0)->IsVisible());
    EXPECT_FALSE(backdrop.GetBigInstance(1).GetCell(3)->IsVisible());
    backdrop.Show(true);
    EXPECT_TRUE(backdrop.GetStar(79)->IsVisible());

    // Clear frees every instance and puts all four planes back to a movement factor of 1 with
    // blending on.
    backdrop.Clear();
    EXPECT_EQ(bank.GetLiveInstanceCount(), idle);
    for (int plane = 0; plane < 4; ++plane)
    {
        EXPECT_FLOAT_EQ(bank.GetPlane(plane).m_movementFactor, 1.0f);
        EXPECT_EQ(bank.GetPlane(plane).m_noBlend, 0);
    }
}

TEST_F(BackdropTest, StopsAtItsLimitsAndGuardsItsRanges)
{
    CCurrentDir inside(m_dir.GetPath());
    CWorldHarness harness;
    // Wraps lines as "name", "{", the lines, "}". Nested blocks are built by passing a block's own
    // text in as one of its lines.
    auto block = [](const std::string& name, const std::vector<std::string>& lines) {
        std::string text = name + "\n{\n";
        for (const std::string& line : lines)
            text += line + "\n";
        return text + "}\n";
    };
    // Each background item names its own file; the eleventh file is one too many.
    std::string items;
    // `index` runs on across all three groups so the item names never repeat. The groups are 11
    // sprite items, 1 item on layer 21 and 11 big sprites, so numBackgroundItems is 23.
    int index = 0;
    for (int i = 0; i < 11; ++i, ++index)
        items += block("background" + std::to_string(index),
                       {"type sprite", "spriteFile data\\sprites\\rock8.spr", "numInsts 7", "displayLayer 2"});
    items += block("background" + std::to_string(index++),
                   {"type sprite", "spriteFile data\\sprites\\rock8.spr", "numInsts 1", "displayLayer 21"});
    for (int i = 0; i < 11; ++i, ++index)
        items += block("background" + std::to_string(index),
                       {"type bigSprite", "width 1", "height 1", "firstFrame 0", "displayLayer 2",
                        block("sprite", {"spriteFile data\\sprites\\rock8.spr"}), "numInsts 8"});
    std::string layers;
    for (int i = 0; i < 20; ++i)
        layers += block("layer" + std::to_string(i),
                        {"scaleMovement 0.5", "numSprites 1",
                         block("sprite0", {"type basic", "name data\\sprites\\stars.spr", "frame 0", "numStars 2"})});
    const std::string text = block("STARFIELD", {"numBackgroundItems " + std::to_string(index),
                                                 "backgroundViewScale 0.1", items, "numLayers 20", layers});
    CBackdrop backdrop;
    CDefinitionProblems problems;
    CRandom random(6);
    backdrop.Load(*Parse(text), 4000.0f, true, random, problems);
    // 10 files of 7 items make 70; 10 big sprites of 8 make 75 at most.
    EXPECT_EQ(backdrop.GetItemCount(), 70u);
    EXPECT_EQ(backdrop.GetBigInstanceCount(), size_t(CBackdrop::MAX_BIG_INSTANCES));
    // Planes 0 to 2 for the background; star layers from 3: up to plane 20.
    EXPECT_EQ(backdrop.GetStarCount(), 2u * 18u);
    // The plane count includes all 20 layers, even though only 18 of them received stars.
    EXPECT_EQ(backdrop.GetPlaneCount(), 3 + 20);
    size_t refused = 0;
    for (const SDefinitionProblem& problem : problems.GetAll())
        refused += !problem.fatal;
    // One file, one plane 21, one big sprite, the big instances beyond 75 (once), and
    // the two star layers beyond plane 20.
    EXPECT_EQ(refused, 6u) << problems.Describe("starfield");
    // Cleared first, so the next Load starts from an empty bank and an empty item list.
    backdrop.Clear();

    // A picture of 800 units has no room in the square; a random scale of an empty
    // range and a playfield of no width draw nothing; check mode makes nothing.
    const std::string guarded =
        block("STARFIELD",
              {"numBackgroundItems 2", "backgroundViewScale 1",
               block("background0", {"type sprite", "spriteFile data\\sprites\\huge.spr", "numInsts 3",
                                     "randomPlacement true", "displayLayer 0"}),
               block("background1", {"type sprite", "spriteFile data\\sprites\\rock8.spr", "numInsts 2",
                                     "randomPlacement true", "randomScale true", "scale 2, 1", "displayLayer 0"}),
               "numLayers 1",
               block("layer0", {"scaleMovement 0.5", "numSprites 1",
                                block("sprite0", {"type basic", "name data\\sprites\\stars.spr", "numStars 5"})})});
    CDefinitionProblems more;
    backdrop.Load(*Parse(guarded), 0.0f, true, random, more);
    ASSERT_EQ(backdrop.GetItemCount(), 2u) << "the huge item is not placed";
    // With randomScale over "2, 1", where the low end is above the high one, the first value, 2,
    // is used unchanged.
    EXPECT_EQ(backdrop.GetItem(0).sprite.GetInstance()->m_scaleX, 2.0f);
    ASSERT_EQ(backdrop.GetStarCount(), 5u);
    EXPECT_EQ(backdrop.GetStar(4)->m_x, 0.0f);
    backdrop.Clear();
    const int32_t before = harness.GetSpriteBank().GetLiveInstanceCount();
    CDefinitionProblems checked;
    // Check mode still reads the whole definition. It keeps the plane count of 4 and reports the
    // same cloud problem, but it makes no sprite instances and no items.
    backdrop.Load(*Parse(kStarfield), 4000.0f, false, random, checked);
    EXPECT_EQ(harness.GetSpriteBank().GetLiveInstanceCount(), before);
    EXPECT_EQ(backdrop.GetItemCount(), 0u);
    EXPECT_EQ(backdrop.GetPlaneCount(), 4);
    EXPECT_EQ(checked.GetAll().size(), 1u);
}

TEST_F(BackdropTest, TheLevelsStarfieldComesAndGoesWithTheLevel)
{
    CCurrentDir inside(m_dir.GetPath());
    CWorldHarness harness;
    const int32_t idle = harness.GetSpriteBank().GetLiveInstanceCount();
    // The starfield text is appended to the harness's default level, so the level's own loading
    // builds the backdrop.
    ASSERT_TRUE(harness.StartLevel(std::string(CWorldHarness::DEFAULT_LEVEL) + kStarfield));
    CGame& game = harness.GetGame();
    EXPECT_EQ(game.GetBackdrop().GetStarCount(), 80u);
    EXPECT_EQ(game.GetBackdrop().GetItemCount(), 7u);
    // Flight frames spin the items.
    const float start = game.GetBackdrop().GetItem(1).angle;
    harness.RunFrames(3);
    EXPECT_NE(game.GetBackdrop().GetItem(1).angle, start);
    game.SetZoneBackdropFrame(); // the base zone: a normal node of zone 0
    EXPECT_EQ(game.GetBackdrop().GetItem(0).sprite.GetFrame(), 0u);
    // Ending the level clears the backdrop and gives back every sprite instance it had made.
    game.EndLevel();
    EXPECT_EQ(game.GetBackdrop().GetStarCount(), 0u);
    EXPECT_EQ(harness.GetSpriteBank().GetLiveInstanceCount(), idle);
}
