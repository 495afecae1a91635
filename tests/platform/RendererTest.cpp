/*
 * Exercises the shared CRenderer logic through CRecordingRenderer. It covers the texture table's
 * sharing and reference counts, splitting into fixed-size vertex batches, display resets with
 * their fallbacks and restore callbacks, settings validation, the window input rings, the 2D
 * drawing helpers, screenshot stamping and the statistics overlays. Each test builds its own
 * renderer and checks recorded log entries, draws and counters rather than pixels. The helpers
 * write TGA files into a temporary directory and keep callback results in file-level statics,
 * which each test clears before use.
 */
#include "platform/GameWindow.h"
#include "platform/Tga.h"
#include "tests/platform/RecordingRenderer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace
{
// A small opaque texture file.
std::string WriteTexture(const CTempDir& dir, const std::string& name, int width = 2, int height = 2)
{
    // Every byte, alpha included, is 200. The function returns the file's full path.
    std::vector<uint8_t> pixels(size_t(width * height * 4), 200);
    std::vector<uint8_t> bytes = EncodeTga32(width, height, pixels.data());
    dir.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    return dir.Join(name);
}

int Count(const std::vector<std::string>& log, const std::string& entry)
{
    // Counts entries that match exactly, so "blend 2 3" does not match "blend 2 30".
    return int(std::count(log.begin(), log.end(), entry));
}

// Shared by the three callbacks below, in the order they run.
std::vector<std::string> s_callbackOrder;
// Must point at the renderer under test before a reset runs SelfRemovingCallback.
CRenderer* s_callbackRenderer = nullptr;
void TextureCallback(uint32_t value)
{
    s_callbackOrder.push_back("texture " + std::to_string(value));
}
void DeviceCallback(uint32_t value)
{
    s_callbackOrder.push_back("device " + std::to_string(value));
}
void SelfRemovingCallback(uint32_t value)
{
    s_callbackOrder.push_back("once " + std::to_string(value));
    // The callback removes itself while the reset is running the callbacks. The reset test expects
    // the next callback still to run, and this one not to run on the following reset.
    s_callbackRenderer->RemoveTextureRestoreCallback(&SelfRemovingCallback, value);
}
// Counters for the input device hooks; each test zeroes them before resetting.
int s_inputDestroyed = 0, s_inputCreated = 0;
void DestroyInput()
{
    ++s_inputDestroyed;
}
bool CreateInput()
{
    ++s_inputCreated;
    return true;
}
} // namespace

TEST(RendererTextures, FileTexturesAreSharedByNameIgnoringCase)
{
    CTempDir dir;
    std::string path = WriteTexture(dir, "ship.tga", 4, 2);
    // SHIP.TGA is written only under its lower-case name. The single upload checked below shows
    // the second load reused the table entry instead of reading a file.
    std::string upper = dir.Join("SHIP.TGA");
    CRecordingRenderer renderer;
    int first = -1, second = -1, width = 0, height = 0;
    ASSERT_TRUE(renderer.LoadTexture(path.c_str(), false, 0, 1, TEXTURE_ALPHA, true, &first, &width, &height));
    // The second load asks for another kind, another wrap and no size outputs. The slot keeps the
    // first load's kind TEXTURE_ALPHA and wrapT 1, and its reference count goes to 2.
    ASSERT_TRUE(renderer.LoadTexture(upper.c_str(), false, 0, 0, TEXTURE_OPAQUE, false, &second, nullptr, nullptr));
    EXPECT_EQ(first, second);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(renderer.uploads, 1);
    const STextureSlot* slot = renderer.GetTextureSlot(first);
    EXPECT_EQ(slot->refCount, 2);
    EXPECT_EQ(slot->kind, TEXTURE_ALPHA);
    EXPECT_EQ(slot->wrapT, 1);

    // Out-of-table indices are ignored; the slot goes with the last holder.
    for (int bad : {-1, 512, 100000, -7})
        renderer.ReleaseTexture(bad);
    // The first real release only drops the count from 2 to 1, so the slot stays in use and its
    // handle is kept.
    renderer.ReleaseTexture(first);
    EXPECT_TRUE(renderer.GetTextureSlot(first)->inUse);
    EXPECT_EQ(renderer.releasedTextures, 0);
    renderer.ReleaseTexture(first);
    EXPECT_FALSE(renderer.GetTextureSlot(first)->inUse);
    EXPECT_EQ(renderer.releasedTextures, 1);
    // A negative index yields no slot at all, not a free one.
    EXPECT_EQ(renderer.GetTextureSlot(-1), nullptr);

    // A missing file leaves the out index untouched.
    int untouched = 77;
    EXPECT_FALSE(
        renderer.LoadTexture(dir.Join("missing.tga").c_str(), false, 0, 0, 0, true, &untouched, nullptr, nullptr));
    EXPECT_EQ(untouched, 77);
}

TEST(RendererTextures, MemoryTexturesFillTheTableAndAreNeverShared)
{
    CRecordingRenderer renderer;
    uint32_t pixel = 0xFF00FF00u;
    std::vector<int> indices;
    for (int i = 0; i < RENDERER_TEXTURE_SLOTS; ++i)
    {
        int index = -1;
        // Each 1 x 1 memory texture takes the next free slot, counting up from 0.
        ASSERT_TRUE(renderer.CreateTexture(false, 0, 0, 0, true, 1, 1, 0, &pixel, nullptr, &index)) << i;
        indices.push_back(index);
    }
    EXPECT_EQ(indices.front(), 0);
    EXPECT_EQ(indices.back(), RENDERER_TEXTURE_SLOTS - 1);
    // The test expects memory textures to carry the name "Reserved", unlike file textures, which
    // are found by name.
    EXPECT_EQ(renderer.GetTextureSlot(5)->name, "Reserved");
    int index = -1;
    // With every slot taken, creation fails.
    EXPECT_FALSE(renderer.CreateTexture(false, 0, 0, 0, true, 1, 1, 0, &pixel, nullptr, &index));
    renderer.ReleaseTexture(300);
    // The slot freed just before is the only free one, so the new texture must land at 300.
    ASSERT_TRUE(renderer.CreateTexture(false, 0, 0, 0, true, 1, 1, 0, &pixel, nullptr, &index));
    EXPECT_EQ(index, 300);

    // Refused: an unconvertible pixel code, a palette image without its palette, no pixels,
    // and pixels of another size into a live texture.
    EXPECT_FALSE(renderer.CreateTexture(false, 0, 0, 0, true, 1, 1, 3, &pixel, nullptr, &index));
    // Freeing slot 1 leaves room, so the refusals that follow come from their arguments and not
    // from a full table.
    renderer.ReleaseTexture(1);
    EXPECT_FALSE(renderer.CreateTexture(false, 0, 0, 0, true, 1, 1, 4, &pixel, nullptr, &index));
    EXPECT_FALSE(renderer.CreateTexture(false, 0, 0, 0, true, 1, 1, 0, nullptr, nullptr, &index));
    // Slot 300 holds a 1 x 1 texture, so 1 x 1 pixels update it, while 2 x 1 pixels are refused.
    EXPECT_TRUE(renderer.UpdateTexture(300, 1, 1, 0, &pixel, nullptr));
    EXPECT_FALSE(renderer.UpdateTexture(300, 2, 1, 0, &pixel, nullptr));
    EXPECT_FALSE(renderer.UpdateTexture(1, 1, 1, 0, &pixel, nullptr)); // free slot
    // 600 lies beyond the table.
    EXPECT_FALSE(renderer.UpdateTexture(600, 1, 1, 0, &pixel, nullptr));

    // A failed upload leaves the slot free.
    renderer.failUploads = true;
    // Slot 1 is free, but the forced upload failure makes creation fail without taking it.
    EXPECT_FALSE(renderer.CreateTexture(false, 0, 0, 0, true, 1, 1, 0, &pixel, nullptr, &index));
    EXPECT_FALSE(renderer.GetTextureSlot(1)->inUse);
}

TEST(RendererBatch, SplitsAtTenTwentyVertices)
{
    CRecordingRenderer renderer;
    int texture = 3;
    SScreenVertex* out = nullptr;
    // Starting a batch binds its texture once.
    ASSERT_TRUE(renderer.BeginBatch(&texture, false, false, false));
    EXPECT_EQ(Count(renderer.log, "bind 3"), 1);
    // 1021 is more than one batch can hold and -1 is meaningless; both are refused before anything
    // is drawn.
    EXPECT_FALSE(renderer.ReserveVertices(1021, &out));
    EXPECT_FALSE(renderer.ReserveVertices(-1, &out));
    EXPECT_TRUE(renderer.draws.empty());

    // One vertex waiting, then a full batch: the one is drawn first on its own.
    ASSERT_TRUE(renderer.ReserveVertices(1, &out));
    out[0].x = 42.0f;
    // 1 waiting vertex plus 1020 more cannot share a 1020-vertex batch, so the waiting one is
    // drawn first and the new reservation starts at the array's front.
    ASSERT_TRUE(renderer.ReserveVertices(1020, &out));
    ASSERT_EQ(renderer.draws.size(), 1u);
    EXPECT_EQ(renderer.draws[0].count, 1);
    EXPECT_EQ(renderer.draws[0].vertices[0].x, 42.0f);
    EXPECT_EQ(out, renderer.batch); // the full batch starts at the front again
    ASSERT_TRUE(renderer.FlushBatch(false));
    EXPECT_EQ(renderer.draws[1].count, 1020);

    // 400 triangles of 3: 340 fit one batch, the rest follow.
    renderer.draws.clear();
    // The test at the end of this file shows Tick zeroes the polygon count, so only these 400
    // triangles are counted.
    renderer.Tick();
    ASSERT_TRUE(renderer.BeginBatch(&texture, false, false, false));
    // 400 x 3 = 1200 vertices. Triangles 0 to 339 fill 1020, so the 341st reservation draws them
    // and starts afresh. Its 60 triangles make the 180 vertices of the second draw, which begins
    // with x = 340.
    for (int i = 0; i < 400; ++i)
    {
        ASSERT_TRUE(renderer.ReserveVertices(3, &out));
        for (int k = 0; k < 3; ++k)
            out[k].x = float(i);
    }
    ASSERT_TRUE(renderer.FlushBatch(false));
    ASSERT_EQ(renderer.draws.size(), 2u);
    EXPECT_EQ(renderer.draws[0].count, 1020);
    EXPECT_EQ(renderer.draws[1].count, 180);
    EXPECT_EQ(renderer.draws[1].vertices[0].x, 340.0f);
    EXPECT_EQ(renderer.GetPolygonCount(), 400u);
    // Each lock must be matched by one draw call.
    EXPECT_EQ(renderer.locks, renderer.unlocks);
}

TEST(RendererBatch, FlushSetsStateAndCountsPolygons)
{
    // Expected polygon counts: a strip of 6 gives 6 - 2 = 4, lists of 7 and 3 give 7 / 3 = 2 and
    // 1, and a strip of 2 gives 0. In "alpha test 3 10", the 10 is the reference scaled by 100 in
    // the recording.
    struct
    {
        bool blend, test, additive, strip;
        int vertices;
        const char* blendEntry;
        const char* testEntry;
        uint32_t polygons;
    } cases[] = {
        {true, false, false, true, 6, "blend 2 3", "alpha test off", 4},
        {false, true, true, false, 7, "blend 1 1", "alpha test 3 10", 2},
        {true, true, true, false, 3, "blend 2 3", "alpha test 3 10", 1},  // blend wins over additive
        {false, false, false, true, 2, "blend off", "alpha test off", 0}, // a strip too short adds nothing
    };
    for (const auto& c : cases)
    {
        CRecordingRenderer renderer;
        // Tick starts the count from zero for each case.
        renderer.Tick();
        int texture = NO_TEXTURE;
        SScreenVertex* out = nullptr;
        renderer.BeginBatch(&texture, c.blend, c.test, c.additive);
        ASSERT_TRUE(renderer.ReserveVertices(c.vertices, &out));
        ASSERT_TRUE(renderer.FlushBatch(c.strip));
        EXPECT_EQ(Count(renderer.log, c.blendEntry), 1) << c.blendEntry;
        EXPECT_EQ(Count(renderer.log, c.testEntry), 1) << c.testEntry;
        EXPECT_EQ(renderer.GetPolygonCount(), c.polygons);
        ASSERT_EQ(renderer.draws.size(), 1u);
        // The strip flag alone picks the primitive of the recorded draw.
        EXPECT_EQ(renderer.draws[0].primitive, c.strip ? PRIMITIVE_STRIP : PRIMITIVE_LIST);
    }
    // An empty batch draws nothing and succeeds.
    CRecordingRenderer renderer;
    int texture = 0;
    renderer.BeginBatch(&texture, true, true, false);
    // An empty batch with blending asked for logs no blend state, so state is set only when
    // something is drawn.
    EXPECT_TRUE(renderer.FlushBatch(true));
    EXPECT_TRUE(renderer.draws.empty());
    EXPECT_EQ(Count(renderer.log, "blend 2 3"), 0);
}

TEST(RendererDisplay, ResetKeepsFileTexturesAndRunsCallbacksInOrder)
{
    CTempDir dir;
    CRecordingRenderer renderer;
    ASSERT_TRUE(renderer.Open("t", nullptr));
    uint32_t pixel = 0xFFFFFFFFu;
    int reserved = -1, named = -1, vanishing = -1;
    // A memory texture, which the test expects to be freed by the reset.
    ASSERT_TRUE(renderer.CreateTexture(false, 0, 0, 0, true, 1, 1, 0, &pixel, nullptr, &reserved));
    // A file texture with wrapS 1 and kind TEXTURE_ONE_BIT_ALPHA, which the reset must reload with
    // both kept.
    ASSERT_TRUE(renderer.LoadTexture(WriteTexture(dir, "a.tga").c_str(), false, 1, 0, TEXTURE_ONE_BIT_ALPHA, true,
                                     &named, nullptr, nullptr));
    ASSERT_TRUE(renderer.LoadTexture(WriteTexture(dir, "gone.tga").c_str(), false, 0, 0, 0, true, &vanishing, nullptr,
                                     nullptr));
    // Deleting the file makes the reload of this slot fail during the reset.
    ASSERT_TRUE(std::remove(dir.Join("gone.tga").c_str()) == 0);

    s_callbackOrder.clear();
    s_callbackRenderer = &renderer;
    // Adds are interleaved, but the expected order puts every texture callback, in the order
    // added, before every device callback.
    renderer.AddDeviceRestoreCallback(&DeviceCallback, 1);
    renderer.AddTextureRestoreCallback(&TextureCallback, 1);
    renderer.AddTextureRestoreCallback(&SelfRemovingCallback, 9);
    renderer.AddTextureRestoreCallback(&TextureCallback, 2);
    renderer.AddDeviceRestoreCallback(&DeviceCallback, 2);
    // A record goes by its function and its value together.
    EXPECT_FALSE(renderer.RemoveDeviceRestoreCallback(&DeviceCallback, 7));
    EXPECT_FALSE(renderer.RemoveDeviceRestoreCallback(&TextureCallback, 1));
    // Removal succeeds only for the exact function and value pair, and only once.
    EXPECT_TRUE(renderer.RemoveDeviceRestoreCallback(&DeviceCallback, 1));
    EXPECT_FALSE(renderer.RemoveDeviceRestoreCallback(&DeviceCallback, 1));
    // Added after device 2, so it runs after it.
    renderer.AddDeviceRestoreCallback(&DeviceCallback, 3);

    s_inputDestroyed = s_inputCreated = 0;
    // The reset must destroy and recreate input devices exactly once each.
    renderer.SetInputDeviceHooks(SInputDeviceHooks{&DestroyInput, &CreateInput});
    renderer.log.clear();
    const int uploadsBefore = renderer.uploads;
    // The vanished file cannot come back; the reset goes on without it.
    EXPECT_TRUE(renderer.ResetDisplay());

    EXPECT_EQ(s_callbackOrder, (std::vector<std::string>{"texture 1", "once 9", "texture 2", "device 2", "device 3"}));
    EXPECT_EQ(s_inputDestroyed, 1);
    EXPECT_EQ(s_inputCreated, 1);
    // Memory textures do not survive a reset.
    EXPECT_FALSE(renderer.GetTextureSlot(reserved)->inUse);
    const STextureSlot* slot = renderer.GetTextureSlot(named);
    EXPECT_TRUE(slot->inUse);
    EXPECT_NE(slot->apiTexture, nullptr);
    EXPECT_EQ(slot->kind, TEXTURE_ONE_BIT_ALPHA);
    EXPECT_EQ(slot->wrapS, 1);
    // The vanished file's slot stays in use with no handle, so its holder's index still refers to
    // the same slot.
    EXPECT_TRUE(renderer.GetTextureSlot(vanishing)->inUse);
    EXPECT_EQ(renderer.GetTextureSlot(vanishing)->apiTexture, nullptr);
    // Only a.tga is uploaded again; gone.tga has no file.
    EXPECT_EQ(renderer.uploads, uploadsBefore + 1);
    // Usage counts only a.tga: 2 x 2 pixels x 4 bytes = 16.
    EXPECT_EQ(*renderer.GetTextureUsageCounter(), 2u * 2u * 4u);
    // Textures come back before device objects.
    auto at = [&](const std::string& e) { return std::find(renderer.log.begin(), renderer.log.end(), e); };
    // The width 800 in the entry comes from the default settings.
    EXPECT_LT(at("release device objects"), at("destroy display"));
    EXPECT_LT(at("create display 800"), at("restore device objects"));

    // The self-removing callback ran once.
    s_callbackOrder.clear();
    // Second reset: "once 9" must be gone after it removed itself.
    renderer.ResetDisplay();
    EXPECT_EQ(s_callbackOrder, (std::vector<std::string>{"texture 1", "texture 2", "device 2", "device 3"}));
}

TEST(RendererDisplay, ResetFallsBackToPreviousThenDefaultSettings)
{
    struct
    {
        int failures;
        bool result;
        int widthAfter;
    } cases[] = {{0, true, 640}, {1, true, 800}, {2, true, 800}, {3, false, 800}};
    // Open uses width 800 in a window; the pending settings then ask for 640. With no failures the
    // reset gets 640. One failure retries with the previous 800. Two failures fall to the
    // defaults, which are 800 and full screen. Three failures make the reset return false with the
    // width still 800.
    for (const auto& c : cases)
    {
        CRecordingRenderer renderer;
        renderer.SetDefaultSettings();
        renderer.GetPendingSettings().width = 800;
        renderer.GetPendingSettings().fullScreen = false;
        ASSERT_TRUE(renderer.Open("t", nullptr));
        renderer.GetPendingSettings().width = 640;
        renderer.failCreateDisplay = c.failures;
        s_inputCreated = 0;
        renderer.SetInputDeviceHooks(SInputDeviceHooks{&DestroyInput, &CreateInput});
        EXPECT_EQ(renderer.ResetDisplay(), c.result) << c.failures;
        EXPECT_EQ(renderer.GetSettings().width, c.widthAfter) << c.failures;
        EXPECT_EQ(s_inputCreated, 1) << "input comes back even when the reset fails";
        if (c.failures == 2)
        {
            EXPECT_TRUE(renderer.GetSettings().fullScreen) << "the third try uses the defaults";
        }
    }
}

TEST(RendererSettings, ValidationKeepsOnlyModesTheGameHas)
{
    struct
    {
        int width, colour, depth;
        int expectWidth, expectHeight, expectColour, expectDepth;
    } cases[] = {
        {1024, 24, 24, 640, 480, 16, 24},
        {800, 32, 32, 800, 600, 32, 32},
        {640, 16, 8, 640, 480, 16, 16},
        {0, 0, 16, 640, 480, 16, 16},
    };
    // The height always follows the width, so 12345 is ignored. Unsupported values fall back:
    // width 1024 or 0 to 640 x 480, 24 colour bits to 16, 8 depth bits to 16. The stencil is
    // cleared to 0 in every case.
    for (const auto& c : cases)
    {
        SDisplaySettings s;
        s.width = c.width;
        s.height = 12345;
        s.colourBits = c.colour;
        s.depthBits = c.depth;
        s.stencilBits = 8;
        ValidateDisplaySettings(s);
        EXPECT_EQ(s.width, c.expectWidth);
        EXPECT_EQ(s.height, c.expectHeight);
        EXPECT_EQ(s.colourBits, c.expectColour);
        EXPECT_EQ(s.depthBits, c.expectDepth);
        EXPECT_EQ(s.stencilBits, 0);
    }
}

TEST(RendererInput, RingsTakeTheWindowsInputWhileActive)
{
    CRecordingRenderer renderer;
    // The rings take input only while the renderer is active.
    renderer.SetActiveForTest(true);
    auto send = [&](EWindowEventType type, uint32_t code, bool repeat = false) {
        SWindowEvent event;
        event.type = type;
        event.code = code;
        event.repeat = repeat;
        renderer.HandleWindowEvent(event);
    };
    send(EWindowEventType::Character, 'a');
    send(EWindowEventType::KeyDown, VIRTUAL_KEY_LEFT);
    send(EWindowEventType::KeyDown, VIRTUAL_KEY_LEFT, true); // auto-repeat of an arrow: not queued
    send(EWindowEventType::KeyDown, VIRTUAL_KEY_DELETE);
    send(EWindowEventType::Character, 8, true); // repeated backspace is queued
    send(EWindowEventType::Character, 13);
    send(EWindowEventType::Character, 13, true); // a held Return confirms once
    send(EWindowEventType::Character, 27, true); // so does a held Escape
    send(EWindowEventType::Character, '%');      // the arrow key's number, typed
    send(EWindowEventType::Character, 7);
    SWindowEvent click;
    click.type = EWindowEventType::MouseButton;
    // Button 1 pressed at (5, 6) is expected as MOUSE_RING_RIGHT_DOWN.
    click.button = 1;
    click.pressed = true;
    click.x = 5;
    click.y = 6;
    renderer.HandleWindowEvent(click);

    std::vector<uint32_t> keys;
    uint32_t key;
    while (renderer.GetKeyRing().Pop(key))
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<uint32_t>{'a', KEY_RING_LEFT, KEY_RING_DELETE, 8, 13, '%', 7}));
    // These checks keep the special ring codes apart from the typed '%' and 7 they are compared
    // with.
    EXPECT_NE(KEY_RING_LEFT, uint32_t('%'));
    EXPECT_NE(KEY_RING_DELETE, 7u);
    SMouseRingEvent mouse;
    ASSERT_TRUE(renderer.GetMouseRing().Pop(mouse));
    EXPECT_EQ(mouse.event, MOUSE_RING_RIGHT_DOWN);
    EXPECT_EQ(mouse.x, 5);
    EXPECT_EQ(mouse.y, 6);

    // A burst larger than the ring keeps the oldest entries and the latest position.
    for (int i = 0; i < 300; ++i)
    {
        SWindowEvent move;
        move.type = EWindowEventType::MouseMove;
        move.x = i;
        renderer.HandleWindowEvent(move);
    }
    std::vector<int> xs;
    while (renderer.GetMouseRing().Pop(mouse))
        xs.push_back(mouse.x);
    // A full ring holds one entry fewer than CAPACITY.
    ASSERT_EQ(xs.size(), size_t(CInputRing<SMouseRingEvent>::CAPACITY - 1));
    EXPECT_EQ(xs.front(), 0);
    // Every kept entry but the last holds its own index, so the oldest moves stay in order. The
    // final entry is overwritten with the newest position, 299.
    EXPECT_EQ(xs[xs.size() - 2], int(xs.size()) - 2);
    EXPECT_EQ(xs.back(), 299);

    // Nothing reaches the rings while inactive.
    renderer.SetActiveForTest(false);
    // While inactive, even a plain character is dropped.
    send(EWindowEventType::Character, 'b');
    EXPECT_TRUE(renderer.GetKeyRing().IsEmpty());
}

TEST(RendererDrawing, RectangleColourFollowsTheColourOrder)
{
    for (bool argb : {true, false})
    {
        CRecordingRenderer renderer(argb);
        renderer.SetDefaultSettings();
        // The corner at (10 + 30, 20 + 40) checked below shows the third and fourth arguments are
        // width and height. For the non-ARGB renderer the colour's bytes come out reversed.
        renderer.DrawRect(10.0f, 20.0f, 30.0f, 40.0f, 0x11223344u, true);
        // Float components 1, 0, 0, 0.5 are expected to pack with alpha 0x80.
        renderer.DrawRectF(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f, false);
        ASSERT_EQ(renderer.draws.size(), 2u);
        const auto& quad = renderer.draws[0];
        EXPECT_EQ(quad.primitive, PRIMITIVE_STRIP);
        ASSERT_EQ(quad.count, 4);
        EXPECT_EQ(quad.vertices[0].colour, argb ? 0x11223344u : 0x44332211u);
        // Pixel centres on whole numbers (the ARGB renderer) move the corners by -0.5.
        EXPECT_EQ(renderer.GetPixelCentreShift(), argb ? -0.5f : 0.0f);
        EXPECT_EQ(quad.vertices[3].x, 40.0f + renderer.GetPixelCentreShift());
        EXPECT_EQ(quad.vertices[3].y, 60.0f + renderer.GetPixelCentreShift());
        EXPECT_EQ(quad.vertices[2].rhw, 1.0f);
        // Half-transparent red in the renderer's order: red is the third byte, or the first.
        EXPECT_EQ(renderer.draws[1].vertices[0].colour, argb ? 0x80FF0000u : 0x800000FFu);
        // Across the two calls, blending is set once, while texturing is turned off for each call.
        EXPECT_EQ(Count(renderer.log, "blend 2 3"), 1);
        EXPECT_EQ(Count(renderer.log, "texturing off"), 2);
    }
}

TEST(RendererDrawing, OutlinesAreClosedLoopsOnTheScaledScreen)
{
    CRecordingRenderer renderer;
    renderer.SetDefaultSettings(); // 800 x 600: the 640 x 480 screen scaled by 1.25
    const float white[3] = {1.0f, 1.0f, 1.0f};
    renderer.DrawCircle(100.0f, 100.0f, 10.0f, white);
    renderer.DrawRotatedBox(100.0f, 100.0f, 20.0f, 10.0f, 3.14159265f / 2.0f, white);
    ASSERT_EQ(renderer.draws.size(), 2u);
    const auto& circle = renderer.draws[0].vertices;
    // 16 steps of 22.5 degrees plus a closing copy of the first vertex make 17, so vertex 4 lies
    // at 90 degrees.
    ASSERT_EQ(circle.size(), 17u);
    EXPECT_EQ(circle.front().x, circle.back().x);
    const float shift = renderer.GetPixelCentreShift();
    EXPECT_NEAR(circle[0].y, 110.0f * 1.25f + shift, 1e-3f); // angle 0: straight down
    EXPECT_NEAR(circle[4].x, 110.0f * 1.25f + shift, 1e-3f); // 90 degrees
    const auto& box = renderer.draws[1].vertices;
    // Four corners plus the first again close the loop.
    ASSERT_EQ(box.size(), 5u);
    EXPECT_NEAR(box[0].x, (100.0f + 10.0f) * 1.25f + shift, 1e-3f); // (-20, -10) turned a quarter
    EXPECT_NEAR(box[0].y, (100.0f - 20.0f) * 1.25f + shift, 1e-3f);
    EXPECT_EQ(box[4].x, box[0].x);
}

TEST(RendererDrawing, RibbonOutlineColoursAndPieces)
{
    const float start[3] = {1.0f, 0.0f, 0.0f}, end[3] = {0.0f, 0.0f, 1.0f};
    // A straight line along x: edges at y +- 2, colour and alpha blend along it, v per segment.
    std::vector<float> points = {10, 5, 20, 5, 30, 5};
    for (bool quads : {false, true})
    {
        CRecordingRenderer renderer;
        // The expected x values are the points' x minus 10, from 10 to 0 and from 30 to 20, and
        // the width 4 puts the edges 2 either side.
        renderer.DrawRibbon(4, 4.0f, points.data(), 2, 10.0f, 0.0f, start, end, 1.0f, 0.0f, true, false, false, quads);
        ASSERT_EQ(renderer.draws.size(), 1u) << quads;
        const auto& v = renderer.draws[0].vertices;
        const float shift = renderer.GetPixelCentreShift();
        // A strip has two vertices per point, 3 x 2 = 6. Quads have four per segment, 2 x 4 = 8.
        ASSERT_EQ(v.size(), quads ? 8u : 6u);
        EXPECT_EQ(v[0].x, 0.0f + shift);
        EXPECT_EQ(std::fabs(v[0].y - shift - 5.0f), 2.0f);
        EXPECT_EQ(v[0].y + v[1].y, 10.0f + 2.0f * shift);
        // The start colour is fully opaque at the first vertex, and the end colour with alpha 0 at
        // the last.
        EXPECT_EQ(v[0].colour, 0xFFFF0000u);
        const SScreenVertex& last = v.back();
        EXPECT_EQ(last.x, 20.0f + shift);
        EXPECT_EQ(last.colour, 0x000000FFu);
        // v counts segments, so it reaches 2 at the end of 2 segments.
        EXPECT_EQ(last.v, 2.0f);
        for (const auto& vertex : v)
            EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
    }
    // A U-turn and a zero-length segment still give finite vertices; no texture draws nothing.
    std::vector<float> turn = {0, 0, 10, 0, 10, 0, 0, 0};
    CRecordingRenderer renderer;
    renderer.DrawRibbon(1, 2.0f, turn.data(), 3, 0, 0, start, end, 1, 1, false, false, true, false);
    ASSERT_EQ(renderer.draws.size(), 1u);
    for (const auto& vertex : renderer.draws[0].vertices)
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y));
    // With no texture nothing is drawn, so the count stays at 1.
    renderer.DrawRibbon(NO_TEXTURE, 2.0f, turn.data(), 3, 0, 0, start, end, 1, 1, false, false, true, false);
    EXPECT_EQ(renderer.draws.size(), 1u);

    // 600 segments: in pieces that each fit one batch.
    std::vector<float> longLine;
    // 601 points make 600 segments.
    for (int i = 0; i <= 600; ++i)
        longLine.insert(longLine.end(), {float(i), 0.0f});
    for (bool quads : {false, true})
    {
        CRecordingRenderer many;
        many.DrawRibbon(1, 2.0f, longLine.data(), 600, 0, 0, start, end, 1, 1, false, false, false, quads);
        int segmentsDrawn = 0;
        for (const auto& draw : many.draws)
        {
            EXPECT_LE(draw.vertices.size(), size_t(RENDERER_BATCH_VERTICES));
            // A strip piece of n vertices covers n / 2 - 1 segments, so successive pieces must
            // share a point for the total to reach 600. Quads cover four vertices per segment.
            segmentsDrawn += quads ? int(draw.vertices.size()) / 4 : int(draw.vertices.size()) / 2 - 1;
        }
        EXPECT_EQ(segmentsDrawn, 600) << quads;
    }
}

TEST(RendererScreenshot, StampIsBlendedUprightIntoTheBottomLeftCorner)
{
    CTempDir dir;
    // Stamp 2 x 2, top row first: opaque red, transparent, half-transparent green, opaque blue.
    const uint8_t stamp[] = {0, 0, 250, 255, 9, 9, 9, 0, 0, 200, 0, 128, 240, 0, 0, 255};
    std::vector<uint8_t> bytes = EncodeTga32(2, 2, stamp);
    ASSERT_TRUE(dir.WriteFile("data/targas/ShotAd.tga", std::string(bytes.begin(), bytes.end())));

    // The stamp is loaded from a path relative to the working directory, so the test switches into
    // the temporary directory for the load and switches back at once.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(dir.GetPath().c_str()), 0);
    CRecordingRenderer renderer;
    renderer.LoadScreenshotStamp();
    ASSERT_EQ(chdir(previous), 0);

    // A 3 x 2 frame of grey 100 with alpha 7, bottom row first.
    renderer.frameWidth = 3;
    renderer.frameHeight = 2;
    renderer.frame.assign(3 * 2 * 4, 100);
    for (size_t i = 3; i < renderer.frame.size(); i += 4)
        renderer.frame[i] = 7;
    std::string shot = dir.Join("shot.tga");
    ASSERT_TRUE(renderer.SaveScreenshot(shot.c_str()));
    std::string file;
    ASSERT_TRUE(dir.ReadFile("shot.tga", file));
    STgaImage image;
    ASSERT_TRUE(DecodeTga(reinterpret_cast<const uint8_t*>(file.data()), file.size(), image));
    ASSERT_EQ(image.width, 3);
    auto pixel = [&](int x, int y) {
        return std::vector<uint8_t>(&image.pixels[size_t(y * 3 + x) * 4], &image.pixels[size_t(y * 3 + x) * 4] + 4);
    };
    // For example, blend(100, 9, 0) = 25500 / 256 = 99, so even a fully transparent stamp pixel
    // lowers the screen by one step. Inside the stamp, alpha is always written as 255.
    auto blend = [](int screen, int colour, int alpha) {
        return uint8_t(screen * (255 - alpha) / 256 + colour * alpha / 256);
    };
    // Top screen row = stamp's top row.
    EXPECT_EQ(pixel(0, 0), (std::vector<uint8_t>{blend(100, 0, 255), blend(100, 0, 255), blend(100, 250, 255), 255}));
    EXPECT_EQ(pixel(1, 0), (std::vector<uint8_t>{blend(100, 9, 0), blend(100, 9, 0), blend(100, 9, 0), 255}));
    EXPECT_EQ(pixel(0, 1), (std::vector<uint8_t>{blend(100, 0, 128), blend(100, 200, 128), blend(100, 0, 128), 255}));
    EXPECT_EQ(pixel(1, 1), (std::vector<uint8_t>{blend(100, 240, 255), blend(100, 0, 255), blend(100, 0, 255), 255}));
    EXPECT_EQ(pixel(2, 1), (std::vector<uint8_t>{100, 100, 100, 7})); // outside the stamp: untouched

    // A frame smaller than the stamp is stamped only where it exists.
    std::vector<uint8_t> tiny(4, 50);
    // A 1 x 1 frame receives only the stamp's bottom-left pixel, the same one blended at pixel(0,
    // 1) above.
    renderer.BlendStamp(tiny, 1, 1);
    EXPECT_EQ(tiny, (std::vector<uint8_t>{blend(50, 0, 128), blend(50, 200, 128), blend(50, 0, 128), 255}));

    // Without a frame there is no file.
    renderer.frame.clear();
    // The empty frame makes the read fail, so SaveScreenshot returns false and writes no file.
    EXPECT_FALSE(renderer.SaveScreenshot(dir.Join("none.tga").c_str()));
    EXPECT_FALSE(dir.ReadFile("none.tga", file));
}

namespace
{
std::vector<std::string> s_overlayText;
void RecordOverlayText(float x, float y, const char* text)
{
    // Records the position truncated to integers, then the text.
    s_overlayText.push_back(std::to_string(int(x)) + "," + std::to_string(int(y)) + " " + text);
}
} // namespace

TEST(RendererStatistics, OverlaysShowWhatIsSwitchedOn)
{
    CRecordingRenderer renderer;
    renderer.SetDefaultSettings();
    renderer.SetTextDrawer(&RecordOverlayText);
    uint32_t pixel = 0;
    int index = -1;
    // 512 x 512 pixels x 4 bytes gives 1048576 bytes of usage, through the recording's upload.
    ASSERT_TRUE(renderer.CreateTexture(false, 0, 0, 0, true, 512, 512, 0,
                                       std::vector<uint32_t>(512 * 512, pixel).data(), nullptr, &index));
    renderer.Tick();
    const uint32_t frameBefore = renderer.GetFrameCount();
    // With no overlay switched on, ending a scene adds neither text nor draws.
    renderer.EndScene();
    EXPECT_TRUE(s_overlayText.empty());
    EXPECT_TRUE(renderer.draws.empty());

    renderer.ShowPolyCount(true);
    renderer.ShowTextureUsage(true);
    renderer.ShowTiming(true);
    int texture = NO_TEXTURE;
    SScreenVertex* v = nullptr;
    renderer.BeginBatch(&texture, false, false, false);
    // 9 list vertices make 3 polygons.
    renderer.ReserveVertices(9, &v);
    renderer.FlushBatch(false);
    // Clearing here leaves only the overlay's draws for the checks below.
    renderer.draws.clear();
    renderer.EndScene();
    EXPECT_EQ(s_overlayText, (std::vector<std::string>{"10,10 Num polys renderered = 3",
                                                       "10,30 Best guess total texture usage = 1.000000.2 Mb"}));
    // The timing bar: red for the time used so far, green for the rest of 100 pixels.
    ASSERT_EQ(renderer.draws.size(), 2u);
    // The bar is two quads, red then green; each width is the x span of the first two vertices.
    float red = renderer.draws[0].vertices[1].x - renderer.draws[0].vertices[0].x;
    float green = renderer.draws[1].vertices[1].x - renderer.draws[1].vertices[0].x;
    EXPECT_FLOAT_EQ(red + green, 100.0f);
    EXPECT_GE(red, 0.0f);
    EXPECT_EQ(renderer.draws[0].vertices[0].colour, 0xFFFF0000u);
    EXPECT_EQ(renderer.draws[1].vertices[0].colour, 0xFF00FF00u);
    EXPECT_EQ(renderer.draws[1].vertices[2].y, 17.0f + renderer.GetPixelCentreShift());

    // Tick advances the frame counter by one and zeroes the polygon count.
    renderer.Tick();
    EXPECT_EQ(renderer.GetFrameCount(), frameBefore + 1);
    EXPECT_EQ(renderer.GetPolygonCount(), 0u);
}

TEST(RendererDisplay, ActivationLeavesAndRestoresFullScreen)
{
    CRecordingRenderer renderer;
    renderer.SetDefaultSettings();
    // The renderer is opened in a window, and a reset in a window is made from that state.
    renderer.GetPendingSettings().fullScreen = false;
    ASSERT_TRUE(renderer.Open("t", nullptr));
    renderer.GetPendingSettings().fullScreen = false;
    renderer.ResetDisplay();
    // In a window, deactivation only stops the game being active.
    renderer.log.clear();
    renderer.OnDeactivate();
    EXPECT_FALSE(renderer.IsActive());
    // An empty log means deactivating in a window touched no display.
    EXPECT_TRUE(renderer.log.empty());
    renderer.OnActivate();
    EXPECT_TRUE(renderer.IsActive());
    EXPECT_TRUE(renderer.log.empty());

    // In full screen it drops to a window and comes back on activation.
    renderer.GetPendingSettings().fullScreen = true;
    // A reset with full screen pending switches the display to full screen.
    renderer.ResetDisplay();
    ASSERT_TRUE(renderer.GetSettings().fullScreen);
    renderer.log.clear();
    renderer.OnDeactivate();
    EXPECT_FALSE(renderer.GetSettings().fullScreen);
    EXPECT_FALSE(renderer.IsActive());
    renderer.OnActivate();
    EXPECT_TRUE(renderer.GetSettings().fullScreen);
    EXPECT_TRUE(renderer.IsActive());
    // Two destroys: one to drop to a window on deactivation, one to return to full screen on
    // activation.
    EXPECT_EQ(Count(renderer.log, "destroy display"), 2);
}
