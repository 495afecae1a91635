/*
 * Builds an animation set's sprites from a definition node. It reads the sprite reference list and
 * the sprite count, then allocates that many animated sprites. These are filled in order from
 * consecutive numbered instance blocks, each block covering a run of sprites made from one
 * definition. Every sprite, filled or not, is then put at the owner's position and scale and
 * hidden. Destroy frees both arrays and zeroes their counts.
 */
#include "presentation/animation/SpriteSet.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "presentation/bodies/SpriteOwner.h"
#include "presentation/sprites/DefinitionBlocks.h"

#include <new>

bool CSpriteSet::Load(const CDataTree& node, const SSpriteOwner& owner, CDefinitionProblems& problems)
{
    // Earlier sprites and references are freed first, so a reload starts from an empty set.
    Destroy();
    int32_t spriteCount = 0;
    if (!LoadSpriteRefList(node, "numSpriteDefs", MAX_DEFS, m_defs, m_defCount, problems) ||
        !ReadDefinitionCount(node, "numSprites", MAX_SPRITES, spriteCount, problems))
        return false;
    // nothrow makes a failed allocation give null, which is reported as fatal below instead of
    // throwing.
    m_sprites.reset(new (std::nothrow) CAnimatedSprite[static_cast<size_t>(spriteCount)]);
    if (!m_sprites)
    {
        problems.AddFatal(&node, "no memory for %d sprites", static_cast<int>(spriteCount));
        Destroy();
        return false;
    }
    m_spriteCount = static_cast<size_t>(spriteCount);
    const int32_t defCount = static_cast<int32_t>(m_defCount);

    size_t made = 0;
    // The loop ends once every sprite is counted or a block is missing. Example: numSprites 5 with
    // blocks of 2 and 4 instances fills 2 from the first block and only 3 from the second.
    for (int32_t block = 0; made < m_spriteCount; ++block)
    {
        const CDataTree* instances = FindNumberedBlock(node, "sinst", block, false, problems);
        if (!instances)
        {
            problems.AddWarning(&node, "%d sprites but blocks for %d: the rest stay empty",
                                static_cast<int>(spriteCount), static_cast<int>(made));
            break;
        }
        // A block with numInsts 0 or below adds no sprites, and the loop goes on to the next
        // block.
        int32_t defIndex = -1, count = 1;
        instances->GetInt("defIdx", defIndex);
        instances->GetInt("numInsts", count);
        const bool validDef = defIndex >= 0 && defIndex < defCount;
        if (!validDef)
            problems.AddWarning(instances, "\"defIdx\" %d names no definition (there are %d): the sprites stay empty",
                                static_cast<int>(defIndex), static_cast<int>(defCount));
        // With a bad definition index, the sprites are still counted as made but stay empty.
        for (int32_t i = 0; i < count && made < m_spriteCount; ++i, ++made)
            if (validDef)
                m_sprites[made].Load(*instances, m_defs[static_cast<size_t>(defIndex)], owner.drawPlane);
    }
    for (size_t i = 0; i < m_spriteCount; ++i)
    {
        m_sprites[i].SetPosition(owner.position);
        m_sprites[i].SetScale(owner.scaleX, owner.scaleY);
        m_sprites[i].Hide();
    }
    return true;
}

void CSpriteSet::Destroy()
{
    m_sprites.reset();
    m_spriteCount = 0;
    m_defs.reset();
    m_defCount = 0;
}
