/*
 * Tests the procedural backdrop: layers of tiles read from a PROC block, laid over the screen,
 * then turned, grown and faded by a clock of their own, and also the free function
 * ComputeFadeBrightness. SetUp writes one tile sprite file and an init0.txt that holds a LEVEL
 * block and two PROC blocks. Load looks up a PROC by id in such a file, while LoadSection takes
 * one parsed block directly and reports to a problem list. Update steps the backdrop's clock by 40
 * ms a call, and the game makes and drops the backdrop through ShowProceduralBackdrop.
 */
#include "core/DataFile.h"
#include "core/DefinitionProblems.h"
#include "core/Random.h"
#include "presentation/sprites/SpriteBank.h"
#include "tests/support/CurrentDir.h"
#include "tests/support/SpriteFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/world/game/WorldHarness.h"
#include "world/backdrop/ProceduralBackdrop.h"
#include "world/game/Game.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// "other" comes before "proc1", so Load must search by id. Because the test asks for "PROC1", the
// match must also ignore case. layer2 names definition 1 although only definition 0 exists.
const char* const kInit0 = R"(LEVEL
{
	worldWidth	2048
}
PROC
{
	id	other
	numDefs	0
	numLayers	0
}
PROC
{
	id	proc1
	numDefs	1
	sprite0
	{
		spriteFile	data\sprites\tile.spr
	}
	numLayers	3
	layer0
	{
		defIdx	0
		frame	3
		widthHeight	256, 256
		scaleSec	0.5, 0.25
		rotate	-3, 3
		fade	1, 2, 1
	}
	layer1
	{
		defIdx	0
		frame	0
		widthHeight	700, 500
		rotate	2, 2
		fade	0, 0, 0
	}
	layer2
	{
		defIdx	1
		widthHeight	100, 100
	}
}
)";

class ProceduralBackdropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(WriteSpriteFile(MakeSpriteData(2, 0), bytes)); // five 8 x 8 frames
        ASSERT_TRUE(m_dir.WriteFile("data/sprites/tile.spr", std::string(bytes.begin(), bytes.end())));
        ASSERT_TRUE(m_dir.WriteFile("data/init0.txt", kInit0));
    }
    CTempDir m_dir;
};
} // namespace

// The arguments are the fade-in, hold and fade-out times, which add up to a 4 s cycle. At 3.75 s
// the fade-out is 0.75 s in, leaving 255 x 0.25 = 63.75, and 15.5 s falls at 3.5 into its cycle.
TEST(ProceduralFade, BrightnessThroughTheCycle)
{
    // Fade times 1, 2 and 1 seconds: dark at 0, full from 1 to 3, half at 3.5, round again at 4.
    const struct
    {
        double t;
        float level;
    } points[] = {{0.0, 0.0f},   {0.5, 127.5f},  {1.0, 255.0f}, {2.0, 255.0f}, {2.99, 255.0f},
                  {3.5, 127.5f}, {3.75, 63.75f}, {4.0, 0.0f},   {4.5, 127.5f}, {15.5, 127.5f}};
    for (const auto& p : points)
        EXPECT_NEAR(ComputeFadeBrightness(p.t, 1.0f, 2.0f, 1.0f), p.level, 0.01f) << "t = " << p.t;
    // No cycle at all stays full; negative times count as none.
    EXPECT_EQ(ComputeFadeBrightness(7.0, 0.0f, 0.0f, 0.0f), 255.0f);
    EXPECT_EQ(ComputeFadeBrightness(7.0, -1.0f, -2.0f, -3.0f), 255.0f);
    // The negative fade-in counts as 0, so the cycle is only the 1 s fade-out, which is half done
    // at 0.5 s.
    EXPECT_NEAR(ComputeFadeBrightness(0.5, -1.0f, 0.0f, 1.0f), 127.5f, 0.01f);
}

TEST_F(ProceduralBackdropTest, LaysTilesOverTheScreenAndFadesThem)
{
    CCurrentDir inside(m_dir.GetPath());
    CWorldHarness harness;
    CProceduralBackdrop backdrop;
    ASSERT_TRUE(backdrop.Load("data\\init0.txt", "PROC1"));
    ASSERT_EQ(backdrop.GetLayerCount(), 2u) << "the layer of a sprite that is not there is left out";
    // A random start offset in milliseconds, within 500 to 1500. Its value is added to the clock
    // when fade and growth are worked out.
    EXPECT_GE(backdrop.GetStartOffset(), 500u);
    EXPECT_LT(backdrop.GetStartOffset(), 1500u);

    // 256 x 256 tiles: ceil(700 / 256) x ceil(500 / 256) = 3 x 2, round a centre within
    // 64 of the screen's.
    const CProceduralBackdrop::SLayer& layer = backdrop.GetLayer(0);
    ASSERT_EQ(layer.tiles.size(), 6u);
    EXPECT_GE(layer.centre.x, 256.0f);
    EXPECT_LT(layer.centre.x, 384.0f);
    EXPECT_GE(layer.centre.y, 176.0f);
    EXPECT_LT(layer.centre.y, 304.0f);
    const SSpriteInstance* first = layer.tiles[0].instance;
    ASSERT_TRUE(first);
    // With 3 x 2 tiles the corners sit at centre.x - 256 and centre.y - 128. tiles[5] is in the
    // last column, at centre.x + 256.
    EXPECT_FLOAT_EQ(first->m_x, layer.centre.x - 256.0f);
    EXPECT_FLOAT_EQ(first->m_y, layer.centre.y - 128.0f);
    EXPECT_FLOAT_EQ(layer.tiles[5].instance->m_x, layer.centre.x + 256.0f);
    EXPECT_EQ(first->m_frame, 3u);
    EXPECT_NE(first->m_flags & SPRITE_VIRTUAL, 0u);
    EXPECT_FALSE(first->IsVisible()) << "made hidden";
    for (const CProceduralBackdrop::STile& tile : layer.tiles)
    {
        // Each tile draws its own turn rate from rotate -3..3 and its own start angle in 0..360.
        EXPECT_GE(tile.rate, -3.0f);
        EXPECT_LT(tile.rate, 3.0f);
        EXPECT_GE(tile.startAngle, 0.0f);
        EXPECT_LT(tile.startAngle, 360.0f);
    }
    // One tile of 700 x 500 covers it; equal rotation ends: no turning.
    const CProceduralBackdrop::SLayer& whole = backdrop.GetLayer(1);
    ASSERT_EQ(whole.tiles.size(), 1u);
    EXPECT_EQ(whole.tiles[0].rate, 0.0f);
    EXPECT_EQ(whole.tiles[0].instance->m_rotation, 0.0f);

    backdrop.Show(true);
    EXPECT_TRUE(first->IsVisible());
    // 30 updates of 40 ms each give a clock of 1200.
    for (int frame = 0; frame < 30; ++frame)
        backdrop.Update();
    EXPECT_EQ(backdrop.GetClock(), 1200u);
    const double seconds = (1200.0 + backdrop.GetStartOffset()) * 0.001;
    const double t = std::fmod(seconds, 4.0);
    const uint32_t level = static_cast<uint32_t>(ComputeFadeBrightness(seconds, 1.0f, 2.0f, 1.0f));
    // The fade level goes into all three colour channels, with alpha fixed at FF.
    EXPECT_EQ(first->m_colour, 0xFF000000u | level << 16 | level << 8 | level);
    // The frame is 8 units: a 256-unit tile is 32 times it, growing by scaleSec a second.
    EXPECT_NEAR(first->m_scaleX, 32.0 + t * 0.5, 1e-3);
    EXPECT_NEAR(first->m_scaleY, 32.0 + t * 0.25, 1e-3);
    EXPECT_EQ(whole.tiles[0].instance->m_colour, 0xFFFFFFFFu) << "no fade cycle: full";
    const double angle = std::fmod(layer.tiles[0].startAngle + layer.tiles[0].rate * 1.2, 360.0);
    // The rotation is stored in radians, taken from the start angle plus the rate times the 1.2 s
    // on the clock.
    EXPECT_NEAR(first->m_rotation, angle * 3.14159265 / 180.0, 1e-4);

    // An id that no block has, or a file that does not exist, makes Load return false.
    EXPECT_FALSE(backdrop.Load("data\\init0.txt", "proc9"));
    EXPECT_FALSE(backdrop.Load("data\\missing.txt", "proc1"));
}

TEST_F(ProceduralBackdropTest, RefusesTilesOfNoSizeAndCapsTheirNumber)
{
    CCurrentDir inside(m_dir.GetPath());
    CWorldHarness harness;
    // layer1 asks for 1 x 1 tiles, which would need far more tiles than MAX_TILES. layer0 has a
    // width of 0 and layer2 has a negative definition index, so layer1 is the only layer kept.
    const std::string text = "PROC\n{\nid p\nnumDefs 99\nnumLayers 3\n"
                             "layer0\n{\ndefIdx 0\nwidthHeight 0, 100\n}\n"
                             "layer1\n{\ndefIdx 0\nwidthHeight 1, 1\nfade 1, 1, 1\n}\n"
                             "layer2\n{\ndefIdx -1\nwidthHeight 10, 10\n}\n}\n";
    CDataNodeList nodes;
    ASSERT_TRUE(ParseDataBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), nodes));
    std::string defs;
    CProceduralBackdrop backdrop;
    CDefinitionProblems problems;
    CRandom random(3);
    backdrop.LoadSection(static_cast<const CDataTree&>(*nodes[0]), true, random, problems);
    ASSERT_EQ(backdrop.GetLayerCount(), 1u);
    EXPECT_EQ(backdrop.GetLayer(0).tiles.size(), size_t(CProceduralBackdrop::MAX_TILES));
    // numDefs cut to 16 (and its 16 sprite blocks missing), a width of 0, the tile
    // count, a definition index of -1.
    size_t warnings = 0;
    for (const SDefinitionProblem& problem : problems.GetAll())
        warnings += !problem.fatal;
    EXPECT_EQ(warnings, 4u) << problems.Describe("proc");
    // One Update on the capped layer must run through all its tiles without trouble.
    backdrop.Update();
}

TEST_F(ProceduralBackdropTest, TheGameShowsItAndStepsItEveryFrame)
{
    CCurrentDir inside(m_dir.GetPath());
    CWorldHarness harness;
    CGame& game = harness.GetGame();
    const int32_t idle = harness.GetSpriteBank().GetLiveInstanceCount();
    // The game makes the backdrop only when it is shown, and it is null again once the backdrop is
    // hidden.
    EXPECT_EQ(game.GetProceduralBackdrop(), nullptr);
    game.ShowProceduralBackdrop(true);
    ASSERT_TRUE(game.GetProceduralBackdrop());
    EXPECT_TRUE(game.GetProceduralBackdrop()->GetLayer(0).tiles[0].instance->IsVisible());
    harness.SetMode(GAME_MODE_FRONT_END);
    // While paused in the front end the game clock stays at 0, yet 5 frames still add 5 x 40 = 200
    // to the backdrop's clock.
    game.SetPaused(true); // its clock runs on while the game's stands
    harness.RunFrames(5);
    EXPECT_EQ(game.GetProceduralBackdrop()->GetClock(), 200u);
    EXPECT_EQ(game.GetTime(), 0u);
    game.ShowProceduralBackdrop(false);
    EXPECT_EQ(game.GetProceduralBackdrop(), nullptr);
    // Dropping the backdrop gives all its tile instances back to the sprite bank.
    EXPECT_EQ(harness.GetSpriteBank().GetLiveInstanceCount(), idle);
}
