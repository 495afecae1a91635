/*
 * Builds sprite files from made-up frames and runs a sprite bank against a recording renderer.
 * MakeTestFrame fills each frame, MakeSpriteData packs the frames, and WriteSprite turns the
 * packed data into file bytes in the temporary folder. Load then puts that file into the bank, and
 * Show makes a visible instance from it. The renderer is created before the bank, because the
 * bank's Init takes its raw pointer.
 */
#include "tests/presentation/sprites/SpriteFixture.h"

#include "utility/source/QelSpritePacker.h"

std::vector<uint8_t> MakeTestFrame(uint32_t width, uint32_t height, uint32_t index)
{
    // The size_t cast comes before the multiply, so width * height * 4 is computed in size_t
    // rather than uint32_t.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            // The casts keep only the low 8 bits. For example, frame 1 at (3, 2) gives (1, 3, 2,
            // 201), and 200 + index wraps once index reaches 56.
            p[0] = static_cast<uint8_t>(index);
            p[1] = static_cast<uint8_t>(x);
            p[2] = static_cast<uint8_t>(y);
            p[3] = static_cast<uint8_t>(200 + index);
        }
    return pixels;
}

SSpriteFileData MakeSpriteData(const SSpriteSpec& spec)
{
    std::vector<std::vector<uint8_t>> frames;
    for (uint32_t i = 0; i < spec.frames; ++i)
        frames.push_back(MakeTestFrame(spec.frameWidth, spec.frameHeight, i));
    SSpritePackOptions options;
    options.pixelFormat = spec.format;
    options.storage = spec.storage;
    options.maxPageSide = spec.pageSide;
    SSpriteFileData data;
    // This is EXPECT rather than ASSERT, so a failed pack is reported and the data is still
    // returned.
    EXPECT_TRUE(PackSpriteFrames(frames, spec.frameWidth, spec.frameHeight, options, data));
    return data;
}

void CSpriteFixture::SetUp()
{
    m_renderer = std::make_unique<CVertexRecordingRenderer>();
    m_bank = std::make_unique<CSpriteBank>();
    ASSERT_TRUE(m_bank->Init(m_renderer.get()));
}

void CSpriteFixture::TearDown()
{
    // The bank is reset before the renderer it was given.
    m_bank.reset();
    m_renderer.reset();
}

std::string CSpriteFixture::WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes)
{
    EXPECT_TRUE(m_dir.WriteFile(name, std::string(bytes.begin(), bytes.end())));
    return m_dir.Join(name);
}

std::string CSpriteFixture::WriteSprite(const std::string& name, const SSpriteSpec& spec)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(WriteSpriteFile(MakeSpriteData(spec), bytes));
    return WriteBytes(name, bytes);
}

int CSpriteFixture::Load(const std::string& path, bool textureOption)
{
    int index = -1;
    // The index stays -1 when LoadFile leaves it untouched, and the path is added to the failure
    // message.
    EXPECT_TRUE(m_bank->LoadFile(path.c_str(), textureOption, index)) << path;
    return index;
}

SSpriteInstance* CSpriteFixture::Show(int plane, int file, float x, float y, uint32_t frame)
{
    SSpriteInstance* instance = nullptr;
    EXPECT_TRUE(m_bank->CreateInstance(plane, file, instance));
    // A failed creation returns null without setting any fields.
    if (!instance)
        return nullptr;
    instance->m_x = x;
    instance->m_y = y;
    instance->m_frame = frame;
    instance->SetVisible(true);
    return instance;
}
