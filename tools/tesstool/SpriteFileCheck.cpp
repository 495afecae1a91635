/*
 * Checks the sprite files named in data blocks against what the game can read. It walks a block
 * and all nested blocks for "spriteFile" values and skips the no-file name. Each remaining name is
 * reported as a fatal problem when it is absent or does not read. The outcome for each name is
 * cached, so every file is read at most once per run. The pack archive is opened first so that
 * packed files are found.
 */
#include "tools/tesstool/SpriteFileCheck.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "core/FileBytes.h"
#include "presentation/sprites/SpriteRef.h"
#include "presentation/sprites/SpriteTypes.h"
#include "utility/source/QelPackArchive.h"

#include <cctype>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

// Nested blocks are checked recursively before their siblings that follow.
void CheckNamedSpriteFiles(const CDataTree& block, CDefinitionProblems& problems)
{
    // The sample sprites travel in the packs, as an installed game's do.
    if (!g_packArchive)
        InitPackArchive();
    for (size_t i = 0; i < block.GetChildCount(); ++i)
    {
        const CDataNode* child = block.GetChild(i);
        if (child->IsBlock())
        {
            CheckNamedSpriteFiles(*static_cast<const CDataTree*>(child), problems);
            continue;
        }
        if (!child->HasName(u"spriteFile"))
            continue;
        char name[DATA_VALUE_MAX + 1] = "";
        block.GetStringW(child->GetName().c_str(), name, sizeof(name));
        // The no-file name is compared without regard to case.
        if (strcasecmp(name, CSpriteRef::NO_FILE) != 0)
            CheckSpriteFile(name, child, problems);
    }
}

// The cache key is lower-cased and uses forward slashes, so "Sprites\A.spr" and "sprites/a.spr"
// share one outcome, while the original name is what gets read. An empty name counts as not found
// without any read. A failed read that gave no message gets "unreadable". A frame count is set
// only on success. The returned reference stays valid because map entries do not move.
const SSpriteFileOutcome& ReadSpriteFileOnce(const char* name)
{
    static std::map<std::string, SSpriteFileOutcome> s_outcomes;
    std::string key = name;
    for (char& c : key)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto known = s_outcomes.find(key);
    if (known == s_outcomes.end())
    {
        SSpriteFileOutcome outcome;
        std::vector<uint8_t> bytes;
        SSpriteFile file;
        outcome.found = *name && ReadFileBytes(name, bytes);
        if (outcome.found && !file.Read(bytes.data(), bytes.size(), outcome.error) && outcome.error.empty())
            outcome.error = "unreadable";
        if (outcome.found && outcome.error.empty())
            outcome.frames = static_cast<int>(file.m_frames.size());
        known = s_outcomes.emplace(key, outcome).first;
    }
    return known->second;
}

// The archive must exist before the cached read so that packed files are found.
void CheckSpriteFile(const char* name, const CDataNode* near, CDefinitionProblems& problems)
{
    if (!g_packArchive)
        InitPackArchive();
    const SSpriteFileOutcome& outcome = ReadSpriteFileOnce(name);
    if (!outcome.found)
        problems.AddFatal(near, "sprite file \"%s\" is not there", name);
    else if (!outcome.error.empty())
        problems.AddFatal(near, "sprite file \"%s\" does not read: %s", name, outcome.error.c_str());
}
