/*
 * Gives callers a handle to one sprite file in the global bank. It caches the frame width, height
 * and count clamped to 16 bits, and gives back its reference on Release. LoadNamed does the
 * loading for SetFile and Load. Load can then replace the cached sizes with values from a
 * definition node. LoadSpriteRefList builds an array of such handles from numbered "def" blocks
 * under a count read from the node.
 */
#include "presentation/sprites/SpriteRef.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "presentation/sprites/DefinitionBlocks.h"
#include "presentation/sprites/SpriteBank.h"

#include <new>
#include <strings.h>

namespace
{
uint16_t ToFrameField(int64_t value)
{
    // Clamps to the 16-bit range: -5 gives 0 and 70000 gives 65535.
    return static_cast<uint16_t>(value < 0 ? 0 : (value > UINT16_MAX ? UINT16_MAX : value));
}
} // namespace

bool CSpriteRef::LoadNamed(const char* name, bool textureOption)
{
    // Releasing first means a failed or empty name leaves the handle empty rather than still
    // holding the old file.
    Release();
    if (!name || !*name || strcasecmp(name, NO_FILE) == 0 || !g_spriteBank)
        return false;
    int index = -1;
    if (!g_spriteBank->LoadFile(name, textureOption, index))
        return false;
    // The bank is kept with the index so Release gives the reference back to the same bank.
    m_bank = g_spriteBank;
    m_file = index;
    uint32_t width = 0, height = 0;
    m_bank->GetFrameSize(index, width, height);
    m_frameWidth = ToFrameField(width);
    m_frameHeight = ToFrameField(height);
    m_frameCount = ToFrameField(m_bank->GetFrameCount(index));
    return true;
}

bool CSpriteRef::SetFile(const char* name, bool textureOption)
{
    return LoadNamed(name, textureOption);
}

bool CSpriteRef::Load(const CDataTree& node, bool textureOption)
{
    char name[DATA_VALUE_MAX + 1] = "";
    node.GetString("spriteFile", name, sizeof(name));
    // Any width, height and numFrames in the node replace the file's own values, even when the
    // file failed to load. The return value reports only the file load.
    bool loaded = LoadNamed(name, textureOption);
    int32_t value = 0;
    if (node.GetInt("width", value))
        m_frameWidth = ToFrameField(value);
    if (node.GetInt("height", value))
        m_frameHeight = ToFrameField(value);
    if (node.GetInt("numFrames", value))
        m_frameCount = ToFrameField(value);
    return loaded;
}

void CSpriteRef::Release()
{
    // After the first call m_file is -1, so later calls give back nothing.
    if (m_file >= 0 && m_bank)
        m_bank->ReleaseFile(m_file);
    m_bank = nullptr;
    m_file = -1;
    m_frameWidth = m_frameHeight = m_frameCount = 0;
}

bool LoadSpriteRefList(const CDataTree& node, const char* countKey, int32_t max, std::unique_ptr<CSpriteRef[]>& refs,
                       size_t& count, CDefinitionProblems& problems)
{
    refs.reset();
    count = 0;
    int32_t wanted = 0;
    if (!ReadDefinitionCount(node, countKey, max, wanted, problems))
        return false;
    // Every ref starts default-constructed; a missing "def" block leaves its entry that way.
    refs.reset(new (std::nothrow) CSpriteRef[static_cast<size_t>(wanted)]);
    if (!refs)
    {
        problems.AddFatal(&node, "no memory for %d sprite definitions", static_cast<int>(wanted));
        return false;
    }
    count = static_cast<size_t>(wanted);
    bool complete = true;
    for (int32_t i = 0; i < wanted; ++i)
    {
        const CDataTree* def = FindNumberedBlock(node, "def", i, true, problems);
        // The result of Load is ignored: a file that fails to load does not make the list
        // incomplete. Only missing blocks do, and count still covers every entry.
        if (def)
            refs[static_cast<size_t>(i)].Load(*def, true);
        complete = complete && def;
    }
    return complete;
}
