// A fixed scene of effects with a fixed seed at a fixed tick, drawn as the game draws
// them (the particles with the sprite bank's planes, then the beams of the effect
// cache's update): a burst with colour, alpha and scale keys, a stream of orientated
// sprites, animated smoke, a straight beam cut at its target, lightning, homing and
// bounce beams. Exact on the software device, within the renderers' tolerance on
// OpenGL. TESS_UPDATE_GOLDENS=1 writes the picture again after an intended change.

#include "platform/D3D8Renderer.h"
#include "platform/OpenGLRenderer.h"
#include "platform/Tga.h"
#include "presentation/sprites/SpriteBank.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/platform/OffscreenGl.h"
#include "tests/support/platform/TestWindow.h"
#include "tests/support/world/effects/EffectScene.h"
#include "world/effects/EffectCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "tests/support/TestPaths.h"

namespace
{
// The crop compared with the golden picture, in pixels from the top-left corner. DrawScene gives
// back an empty vector when the screenshot is smaller than this, and each test's size check then
// fails.
constexpr int WIDTH = 256;
constexpr int HEIGHT = 192;

// Builds a SIMPLE_PARTICLE definition with a pool of 64 particles and 2 effect instances. The
// appearance, controller and emitter strings are pasted inside their braces as they are, so each
// must be a complete body of keys. The emitter string follows the emitter type key.
std::string Particles(const std::string& name, const std::string& appearance, const std::string& controller,
                      const std::string& emitter)
{
    return DefinitionText("EFFECT { name " + name + "; maxParticles 64; maxEmitters 2; particle { appearance { " +
                          appearance + " } } controller { " + controller + " } emitter { type SIMPLE_PARTICLE; " +
                          emitter + " } }");
}

// Every laser in the scene has no particles, a DUMMY appearance, a STATIC controller, the texture
// beam.tga, additive blending, 10 s on and full start alpha. The per-beam keys are appended last
// inside the emitter block.
std::string Laser(const std::string& name, const std::string& keys)
{
    return DefinitionText("EFFECT { name " + name +
                          "; maxParticles 0; maxEmitters 2; particle { appearance { type DUMMY } }"
                          " controller { type STATIC } emitter { type STRAIGHT_LASER; textureFile beam.tga;"
                          " blendMode additive; onTimeSec 10; startAlpha 255; " +
                          keys + " } }");
}

// All seven definitions are joined into one text and loaded at once. Each name here must match a
// name passed to StartEffect. Any change to a key changes the picture, so the golden has to be
// written again with TESS_UPDATE_GOLDENS=1.
const std::string SCENE =
    Particles(
        "burst",
        "type SPRITE; sprite { spriteFile fx.spr }; startFrame 4;"
        " colorKeys { numKeys 2; key0 255, 255, 255, 0; key1 255, 80, 40, 1 }"
        " alphaKeys { numKeys 2; key0 255, 0; key1 0, 1 } scaleKeys { numKeys 2; key0 1, 1, 0; key1 2.5, 2.5, 1 }",
        "type OMNI_DIRECTION; inertia 0.95",
        "randomNumCreated -1, -1; randomStartVel 40, 90; randomStartOri 0, 360; randomLife 0.4, 0.7;"
        " randomEmissionRate 0.08, 0.12; randomEmissionQty 4, 6") +
    Particles("arrows", "type ORIENTATED_SPRITE; sprite { spriteFile fx.spr }; endFrame 7",
              "type OMNI_DIRECTION; inertia 1",
              "randomNumCreated -1, -1; randomStartVel 70, 70; randomStartOri 0, 360; spreadAngle 40;"
              " randomLife 0.6, 0.6; randomEmissionRate 0.04, 0.04") +
    Particles("puffs",
              "type ANIM_SPRITE; sprite { spriteFile fx.spr }; startFrame 1; endFrame 3; randomPlayRate 5, 9;"
              " loop true; alphaKeys { numKeys 2; key0 200, 0; key1 0, 1 }",
              "type ATTRACTION; attractionPoint 0, -30; moveToAttractor true",
              "randomNumCreated -1, -1; randomStartVel 20, 40; randomStartOffsetX -20, 20; randomLife 1, 1;"
              " randomEmissionRate 0.08, 0.08") +
    Laser("beam", "beamWidth 7; maxBeamLength 200; startColor 255, 120, 90; endColor 255, 255, 120; endAlpha 120;"
                  " constCollision true; damage 1") +
    Laser("bolt", "beamWidth 4; maxBeamLength 160; startColor 140, 190, 255; lightning true; numBeams 3;"
                  " maxSegments 14; beamLength 160; damage 1") +
    Laser("seek", "beamWidth 3; maxBeamLength 200; startColor 120, 255, 140; homing true; numBeams 5;"
                  " maxSegments 12; beamLength 60; speed 300; damage 1") +
    Laser("glance", "beamWidth 3; startColor 255, 220, 90; bounce true; numBeams 4; randomStartOri -50, 50;"
                    " beamLength 40; speed 200; damage 1");

// The third argument to SpawnEffect is false here. Position and heading are set before Start,
// because Start emits its first particles or beams from them. A failed spawn is recorded as a test
// failure and returns null, so the remaining effects are still drawn.
CEffect* StartEffect(CEffectScene& scene, const char* name, CGameObject* owner, float x, float y, float heading)
{
    CEffect* effect = scene.Cache().SpawnEffect(name, owner, false);
    EXPECT_NE(effect, nullptr) << name;
    if (!effect)
        return nullptr;
    effect->SetPosition(CVector2D(x, y));
    effect->SetHeading(heading);
    effect->Start();
    return effect;
}

// The scene of seed 5 after ten frames, then one frame drawn as the game draws it,
// cropped to the top-left 256 x 192 pixels (0xAARRGGBB).
std::vector<uint32_t> DrawScene(std::unique_ptr<CRenderer> renderer)
{
    // The reference is taken before the renderer is moved into the scene, which owns it from then
    // on. The reference is used only while the scene is alive.
    CRenderer& device = *renderer;
    CEffectScene scene(5, std::move(renderer));
    // A definition that does not parse gives an empty picture, which the caller's size assertion
    // reports.
    if (!scene.Load(SCENE))
        return {};
    // The ship at (20, 40) owns every effect and is where the straight beam starts. The enemy at
    // (160, 40) lies on that beam's heading of 0. Its very large health keeps it in place for
    // every frame of the beam's constant collision test.
    const int32_t ship = scene.SpawnTarget(20, 40, 6, GOOD_TEAM, 100);
    scene.SpawnTarget(160, 40, 12, BAD_TEAM, 1000000);
    scene.Target(scene.SpawnTarget(150, 150, 15, BAD_TEAM, 1000000))->SetSquare(10.0f);
    // One frame files the targets in the world before any effect looks for them. It also lets
    // Harness().Find resolve the ship's handle.
    scene.RunFrames(1);
    CGameObject* owner = scene.Harness().Find(ship);
    StartEffect(scene, "burst", owner, 200, 60, 0);
    StartEffect(scene, "arrows", owner, 60, 130, 0);
    StartEffect(scene, "puffs", owner, 220, 170, 0);
    StartEffect(scene, "beam", owner, 20, 40, 0);
    StartEffect(scene, "bolt", owner, 20, 100, 10);
    StartEffect(scene, "seek", owner, 110, 110, 0);
    StartEffect(scene, "glance", owner, 200, 120, 200);
    // Ten frames from seed 5 bring the effects to the same state on every run, which makes the
    // exact comparison possible.
    scene.RunFrames(10);

    // The sprite bank draws the particles first, then the cache's update draws the beams, so the
    // beams land on top. Swapping these two calls changes the picture.
    device.Tick();
    device.BeginScene();
    scene.Harness().GetSpriteBank().Render();
    scene.Cache().Update();
    device.EndScene();
    // The frame is saved as a TGA in the scene's directory and read back. If saving or loading
    // fails, or the image is smaller than the crop, the result is empty.
    const std::string path = scene.Dir().Join("frame.tga");
    STgaImage image;
    std::vector<uint8_t> crop;
    if (!device.SaveScreenshot(path.c_str()) || !LoadTga(path.c_str(), image) || image.width < WIDTH ||
        image.height < HEIGHT)
        return {};
    // Each row copies only its first WIDTH pixels, at 4 bytes each. For example, with an image
    // width of 640 and y = 1, bytes 2560 up to 3584 are taken.
    for (int y = 0; y < HEIGHT; ++y)
        crop.insert(crop.end(), image.pixels.begin() + std::ptrdiff_t(y) * image.width * 4,
                    image.pixels.begin() + (std::ptrdiff_t(y) * image.width + WIDTH) * 4);
    // The TGA rows are in BGRA byte order. They become 0xAARRGGBB words here, the form the compare
    // helpers take.
    return ArgbFromBgraBytes(crop);
}
} // namespace

TEST(EffectsSceneGolden, SoftwareDeviceDrawsTheEffectsExactly)
{
    // The software device must match the golden exactly. MatchesGolden is also the path that
    // writes the golden again when asked to.
    auto renderer = std::make_unique<CD3D8Renderer>();
    ASSERT_TRUE(OpenTestWindow(*renderer));
    const std::vector<uint32_t> drawn = DrawScene(std::move(renderer));
    ASSERT_EQ(drawn.size(), size_t(WIDTH) * HEIGHT);
    EXPECT_TRUE(MatchesGolden("world", "effects_scene", WIDTH, HEIGHT, drawn));
}

TEST(EffectsSceneGolden, OpenGLRendererDrawsTheEffects)
{
    // Without an offscreen GL context the test is skipped rather than failed. Otherwise the golden
    // TGA is read straight from the source tree and compared within the renderers' tolerance.
    // Sizes are checked first because the compare takes only a width.
    COffscreenGl gl;
    if (!gl.IsReady())
        GTEST_SKIP() << gl.GetReason();
    auto renderer = std::make_unique<COpenGLRenderer>();
    ASSERT_TRUE(OpenTestWindow(*renderer));
    const std::vector<uint32_t> drawn = DrawScene(std::move(renderer));
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> golden;
    ASSERT_TRUE(
        ReadImageTga(std::string(TestSourceDir()) + "/tests/world/golden/effects_scene.tga", width, height, golden));
    ASSERT_EQ(drawn.size(), golden.size());
    EXPECT_TRUE(IsNearRendererPicture("effects_scene", drawn, golden, width));
}
