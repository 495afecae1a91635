/*
 * Owns the sprite files, a fixed pool of instances and the per-plane groups for one renderer. Init
 * claims a free entry in the bank table, allocates the file slots and the pool, links every
 * instance onto the free list, creates two vertex buffers and registers a texture-restore callback
 * keyed by the entry; any failure unwinds through Shutdown. Files are loaded once per
 * case-insensitive name and counted by reference, each page becoming a renderer texture that
 * RestoreTextures makes again when the display is restored. Shutdown undoes Init and returns at
 * once when m_renderer is already cleared.
 */
#include "presentation/sprites/SpriteBank.h"

#include "core/Console.h"
#include "platform/Renderer.h"
#include "platform/VertexBuffer.h"
#include "utility/source/QelFile.h"

#include <memory>
#include <new>
#include <strings.h>
#include <vector>

CSpriteBank* g_spriteBank = nullptr;
// Copies of the most recently computed bank scale factors, written by ComputeScaleFactors.
float g_virtualScaleX = 1.0f;
float g_virtualScaleY = 1.0f;

namespace
{
// The renderer's callbacks carry a 32-bit user value, too small for a pointer, so
// banks bound to a renderer are found through this table.
const int kMaxBanks = 8;
CSpriteBank* s_banks[kMaxBanks] = {};

// The buffer is left uninitialised (the read fills all of it): zeroing the whole file
// first was as much work as reading it.
bool ReadWholeSpriteFile(const char* name, std::unique_ptr<uint8_t[]>& bytes, uint32_t& size)
{
    std::unique_ptr<CFileInterface> file(CreateFileObject());
    if (!file || !file->Open("", name, FILE_OPEN_READ))
        return false;
    size = file->GetFileSize();
    // At least one byte is allocated so an empty file still has a buffer, and new(nothrow) turns
    // an allocation failure into a false return.
    bytes.reset(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
    if (!bytes)
        return false;
    uint32_t read = 0;
    // An empty file counts as read without calling Read; otherwise every byte must arrive.
    bool ok = size == 0 || (file->Read(bytes.get(), size, &read) && read == size);
    file->Close();
    return ok;
}
} // namespace

CSpriteBank::CSpriteBank()
{
    // Each quad's four vertices make triangles 0, 1, 2 and 2, 1, 3, offset by 4 per quad: quad 2
    // gives 8, 9, 10, 10, 9, 11.
    for (int k = 0; k < GROUP_QUADS; ++k)
    {
        const uint16_t base = static_cast<uint16_t>(k * 4);
        const uint16_t order[6] = {0, 1, 2, 2, 1, 3};
        for (int i = 0; i < 6; ++i)
            m_groupIndices[k * 6 + i] = static_cast<uint16_t>(base + order[i]);
    }
}

CSpriteBank::~CSpriteBank()
{
    Shutdown();
}

bool CSpriteBank::Init(CRenderer* renderer)
{
    if (!renderer || m_renderer)
        return false;
    int id = 0;
    // The first free table entry becomes the bank id; with all 8 taken Init fails before changing
    // anything.
    while (id < kMaxBanks && s_banks[id])
        ++id;
    if (id == kMaxBanks)
        return false;
    // m_renderer is set before ComputeScaleFactors because that reads the renderer's settings.
    m_renderer = renderer;
    ComputeScaleFactors();

    m_files.reset(new (std::nothrow) SSpriteFile[SPRITE_FILE_SLOTS]);
    m_instances.reset(new (std::nothrow) SSpriteInstance[SPRITE_INSTANCE_COUNT]);
    bool ok = m_files && m_instances;
    if (ok)
    {
        m_freeList = SSpriteInstanceList();
        for (int i = 0; i < SPRITE_INSTANCE_COUNT; ++i)
            m_freeList.Append(&m_instances[i]);
        for (SSpritePlane& plane : m_planes)
        {
            plane.m_movementFactor = 1.0f;
            plane.m_noBlend = 0;
        }
        const int bytes = BUFFER_VERTICES * static_cast<int>(sizeof(SScreenVertex));
        ok = renderer->CreateVertexBuffer(bytes, &m_buffers[0]) && renderer->CreateVertexBuffer(bytes, &m_buffers[1]);
    }
    if (ok)
    {
        m_bankId = id;
        // The table entry is filled before the callback is added, because RestoreCallback finds
        // the bank through it.
        s_banks[id] = this;
        ok = renderer->AddTextureRestoreCallback(&CSpriteBank::RestoreCallback, static_cast<uint32_t>(id));
    }
    if (!ok)
    {
        Shutdown();
        return false;
    }
    if (g_console)
        m_consoleEntries.AddFunction(g_console, "/shownumsprites", &CSpriteBank::ShowNumSpritesCommand, nullptr);
    return true;
}

void CSpriteBank::Shutdown()
{
    if (!m_renderer)
        return;
    m_consoleEntries.RemoveAll();
    // The test sprite goes first, while the instance pool and file slots it uses still exist.
    ShowTestSprite(nullptr);
    for (CVertexBuffer*& buffer : m_buffers)
    {
        if (buffer)
            m_renderer->DestroyVertexBuffer(buffer);
        buffer = nullptr;
    }
    // Textures are released while m_renderer is still set; without it ReleaseTextures only resets
    // the ids.
    if (m_files)
        for (int i = 0; i < SPRITE_FILE_SLOTS; ++i)
            ReleaseTextures(m_files[i]);
    for (SSpritePlane& plane : m_planes)
    {
        for (SSpriteGroup* group = plane.m_firstGroup; group;)
        {
            SSpriteGroup* next = group->m_next;
            delete group;
            group = next;
        }
        plane = SSpritePlane();
    }
    m_files.reset();
    m_instances.reset();
    m_freeList = SSpriteInstanceList();
    m_liveInstances = 0;
    // Only a bank that claimed a table entry removes its callback and frees the entry.
    if (m_bankId >= 0)
    {
        m_renderer->RemoveTextureRestoreCallback(&CSpriteBank::RestoreCallback, static_cast<uint32_t>(m_bankId));
        s_banks[m_bankId] = nullptr;
        m_bankId = -1;
    }
    // Cleared last: it marks the bank as shut down for the early return above and lets Init run
    // again.
    m_renderer = nullptr;
}

void CSpriteBank::ComputeScaleFactors()
{
    const SDisplaySettings& settings = m_renderer->GetSettings();
    // A 1280 x 960 display over a 640 x 480 virtual size gives a scale of 2 on both axes.
    m_scaleX = static_cast<float>(settings.width) / static_cast<float>(m_virtualWidth);
    m_scaleY = static_cast<float>(settings.height) / static_cast<float>(m_virtualHeight);
    g_virtualScaleX = m_scaleX;
    g_virtualScaleY = m_scaleY;
}

int CSpriteBank::GetTextureKind(int32_t pixelFormat) const
{
    switch (pixelFormat)
    {
    case 2:
        return TEXTURE_ALPHA;
    case 3:
        return TEXTURE_ONE_BIT_ALPHA;
    case 4:
        // Format 4 follows the display's texture quality setting; formats not listed are opaque.
        return m_renderer->GetSettings().hiQualityTextures ? TEXTURE_ALPHA : TEXTURE_ONE_BIT_ALPHA;
    default:
        return TEXTURE_OPAQUE;
    }
}

bool CSpriteBank::MakePageTexture(const SSpriteFile& file, size_t page, int& id) const
{
    const SSpritePage& source = file.m_pages[page];
    id = NO_TEXTURE;
    return m_renderer->CreateTexture(false, 0, 0, GetTextureKind(file.m_pixelFormat), file.m_textureOption,
                                     static_cast<int>(source.m_width), static_cast<int>(source.m_height), 0,
                                     source.m_pixels.data(), nullptr, &id);
}

bool CSpriteBank::CreateTextures(SSpriteFile& file)
{
    // Every page starts as NO_TEXTURE, so a failure midway releases only the pages already made.
    file.m_textureIds.assign(file.m_pages.size(), NO_TEXTURE);
    for (size_t p = 0; p < file.m_pages.size(); ++p)
        if (!MakePageTexture(file, p, file.m_textureIds[p]))
        {
            ReleaseTextures(file);
            return false;
        }
    return true;
}

void CSpriteBank::ReleaseTextures(SSpriteFile& file)
{
    for (int& id : file.m_textureIds)
    {
        if (id != NO_TEXTURE && m_renderer)
            m_renderer->ReleaseTexture(id);
        id = NO_TEXTURE;
    }
}

bool CSpriteBank::IsValidSlot(int index) const
{
    // GetFile, GetFrameCount, GetFrameSize and ReleaseFile all refuse a slot that is unallocated,
    // out of range or unused.
    return m_files && index >= 0 && index < SPRITE_FILE_SLOTS && m_files[index].IsUsed();
}

const SSpriteFile* CSpriteBank::GetFile(int index) const
{
    return IsValidSlot(index) ? &m_files[index] : nullptr;
}

bool CSpriteBank::LoadFile(const char* name, bool textureOption, int& index)
{
    if (!m_files || !name)
        return false;
    int freeSlot = -1;
    for (int i = 0; i < SPRITE_FILE_SLOTS; ++i)
    {
        // A match only adds a reference, so a file is read once however often it is loaded; the
        // first free slot is noted in the same pass.
        if (m_files[i].IsUsed() && strcasecmp(m_files[i].m_name.c_str(), name) == 0)
        {
            ++m_files[i].m_refCount;
            index = i;
            return true;
        }
        if (freeSlot < 0 && !m_files[i].IsUsed())
            freeSlot = i;
    }
    if (freeSlot < 0)
    {
        if (g_console)
            g_console->Printf("Sprite file %s: all %d sprite slots are in use", name, SPRITE_FILE_SLOTS);
        return false;
    }

    SSpriteFile& file = m_files[freeSlot];
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    std::string error;
    if (!ReadWholeSpriteFile(name, bytes, size))
        error = "cannot be read";
    else
        file.Read(bytes.get(), size, error);
    // Success is judged by whether Read left the slot in use; a file that could not be read never
    // reaches Read and leaves the slot unused.
    if (!file.IsUsed())
    {
        if (g_console)
            g_console->Printf("Sprite file %s: %s", name, error.c_str());
        file.Clear();
        return false;
    }
    file.m_textureOption = textureOption;
    file.m_name = name;
    for (int p = 0; p < SPRITE_PLANE_COUNT; ++p)
    {
        file.m_registered[p] = false;
        file.m_planePrev[p] = file.m_planeNext[p] = nullptr;
    }
    index = freeSlot;
    if (!CreateTextures(file))
    {
        if (g_console)
            g_console->Printf("Sprite file %s: the renderer refused a page texture", name);
        file.Clear();
        return false;
    }
    file.m_refCount = 1;
    return true;
}

void CSpriteBank::FreeSlot(SSpriteFile& file)
{
    for (int p = 0; p < SPRITE_PLANE_COUNT; ++p)
        if (file.m_registered[p])
            UnregisterFile(file, p);
    ReleaseTextures(file);
    file.Clear();
}

void CSpriteBank::ReleaseFile(int index)
{
    if (!IsValidSlot(index))
        return;
    SSpriteFile& file = m_files[index];
    // Each LoadFile of a name needs one ReleaseFile; only the last frees the slot.
    if (file.m_refCount > 1)
    {
        --file.m_refCount;
        return;
    }
    // Instances still pointing at the file would be left dangling: keep it instead.
    if (file.m_instanceCount > 0)
    {
        if (g_console)
            g_console->Printf("Sprite file %s released with %u instances alive; kept", file.m_name.c_str(),
                              file.m_instanceCount);
        return;
    }
    FreeSlot(file);
}

int CSpriteBank::GetFrameCount(int index) const
{
    return IsValidSlot(index) ? static_cast<int>(m_files[index].m_frames.size()) : -1;
}

void CSpriteBank::GetFrameSize(int index, uint32_t& width, uint32_t& height) const
{
    // An invalid slot leaves both outputs unchanged, so callers should set them first.
    if (!IsValidSlot(index))
        return;
    width = m_files[index].m_frameWidth;
    height = m_files[index].m_frameHeight;
}

bool CSpriteBank::RestoreTextures()
{
    if (!m_renderer || !m_files)
        return false;
    ComputeScaleFactors();
    bool ok = true;
    for (int i = 0; i < SPRITE_FILE_SLOTS; ++i)
    {
        SSpriteFile& file = m_files[i];
        if (!file.IsUsed() || file.m_pages.empty())
            continue;
        // The old indices died with the display; a page that cannot be made again
        // draws nothing rather than whatever texture took its old index.
        file.m_textureIds.assign(file.m_pages.size(), NO_TEXTURE);
        for (size_t p = 0; p < file.m_pages.size(); ++p)
            if (!MakePageTexture(file, p, file.m_textureIds[p]))
            {
                ReleaseTextures(file);
                ok = false;
                // A failing file stops at that page and has all its ids reset; later files are
                // still tried, and false comes back if any failed.
                break;
            }
    }
    return ok;
}

void CSpriteBank::RestoreCallback(uint32_t userValue)
{
    // The user value is the bank id given at registration; an out-of-range id or a freed entry is
    // ignored.
    if (userValue < static_cast<uint32_t>(kMaxBanks) && s_banks[userValue])
        s_banks[userValue]->RestoreTextures();
}

// Both commands act on the process's bank: the console outlives any other.
void CSpriteBank::ShowNumSpritesCommand(void*, const char*)
{
    if (g_spriteBank && g_console)
        g_console->Printf("NumSpriteInstances = %d", g_spriteBank->m_liveInstances);
}

void CSpriteBank::ShowSpriteCommand(void*, const char* arguments)
{
    if (g_spriteBank)
        g_spriteBank->ShowTestSprite(arguments);
}

void CSpriteBank::ShowTestSprite(const char* name)
{
    // Any earlier test sprite is removed first, so a name replaces it and null or empty text only
    // removes it.
    if (m_testInstance)
        DestroyInstance(m_testInstance);
    if (m_testFile >= 0)
        ReleaseFile(m_testFile);
    m_testInstance = nullptr;
    m_testFile = -1;
    if (!name || !*name || !m_renderer)
        return;
    int index = -1;
    if (!LoadFile(name, true, index))
        return;
    SSpriteInstance* instance = nullptr;
    if (!CreateInstance(14, index, instance))
    {
        // The reference taken by LoadFile is given back when no instance can be made.
        ReleaseFile(index);
        return;
    }
    const SDisplaySettings& settings = m_renderer->GetSettings();
    // Centred on screen by adding half the display size to the bank's camera; camera (100, 0) on
    // 640 x 480 gives (420, 240).
    instance->m_x = static_cast<float>(m_cameraX) + static_cast<float>(settings.width) * 0.5f;
    instance->m_y = static_cast<float>(m_cameraY) + static_cast<float>(settings.height) * 0.5f;
    instance->m_frame = 0;
    instance->m_colour = 0xFFFFFFFF;
    instance->m_scaleX = 1.0f;
    instance->m_scaleY = 1.0f;
    instance->SetVisible(true);
    m_testFile = index;
    m_testInstance = instance;
}
