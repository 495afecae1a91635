/*
 * Turns a destroyed asteroid's kind and surroundings into a list of piece kinds and whether a worm
 * appears, taking every choice from the given generator. ChooseBreakup clears the result, then its
 * switch appends pieces through Add, with medium and explosive rocks running the gem cascade once
 * for each piece.
 */
#include "world/asteroids/AsteroidBreakup.h"

#include "core/Random.h"
#include "world/asteroids/AsteroidKinds.h"

namespace
{
constexpr int32_t MAX_WORMS = 6;

void Add(SBreakup& out, int32_t kind, int count)
{
    for (int i = 0; i < count; ++i)
        out.pieces.push_back(kind);
}

// One piece of a medium or explosive rock: the gem cascade.
void ChooseGemPiece(float c, bool explosive, CRandom& random, SBreakup& out)
{
    // Each step draws afresh, so a rarer tier is tried only after the commoner ones fail; with c =
    // 30 the rare threshold is 12 and the very rare one 4.8.
    if (static_cast<float>(random.Below(100)) < c)
        return Add(out, ASTEROID_NORMAL_GEM, 3);
    if (c * 0.5f > static_cast<float>(random.Below(100)))
        return Add(out, ASTEROID_NORMAL_GEM_LARGE, 2);
    const float rare = c * 0.4f;
    if (static_cast<float>(random.Below(100)) < rare)
        return Add(out, ASTEROID_RARE_GEM, 3);
    if (rare * 0.5f > static_cast<float>(random.Below(100)))
        return Add(out, ASTEROID_RARE_GEM_LARGE, 1);
    const float veryRare = rare * 0.4f;
    if (static_cast<float>(random.Below(100)) < veryRare)
        return Add(out, ASTEROID_VERY_RARE_GEM, 2);
    if (veryRare * 0.5f > static_cast<float>(random.Below(100)))
        return Add(out, ASTEROID_VERY_RARE_GEM_LARGE, 1);
    // An explosive piece that rolls no gem yields nothing.
    if (!explosive)
        Add(out, ASTEROID_SMALL, 1);
}
} // namespace

void ChooseBreakup(const SBreakupContext& context, CRandom& random, SBreakup& out)
{
    out.worm = false;
    out.pieces.clear();
    // With chanceOfGems 0.1 at a dangerous node, c = 0.1 x 3 x 100 = 30, compared with draws of
    // Below(100).
    const float c = context.chanceOfGems * (context.dangerousNode ? 3.0f : 1.0f) * 100.0f;
    switch (context.kind)
    {
    case ASTEROID_SMALL:
        if (context.survival && context.difficulty > 3)
            Add(out, ASTEROID_NORMAL_GEM, 1);
        else if (random.Below(3) == 1)
        {
            // The index comes from a second draw, separate from the one-in-three test.
            static const int32_t gems[3] = {ASTEROID_NORMAL_GEM, ASTEROID_RARE_GEM, ASTEROID_VERY_RARE_GEM};
            Add(out, gems[random.Below(3)], 1);
        }
        break;
    case ASTEROID_EXPLOSIVE:
        // A zone index of 5 or more leaves no range to draw from: the draw counts as 0.
        if (random.Below(5 - context.zoneIndex) == 0 && context.wormsSpawned < MAX_WORMS)
            out.worm = true;
        // After the worm roll an explosive rock shares the medium rock's pieces.
        [[fallthrough]];
    case ASTEROID_MEDIUM:
    {
        // Three plus Below(3) pieces, each rolled on its own.
        const int pieces = random.Below(3) + 3;
        for (int i = 0; i < pieces; ++i)
            ChooseGemPiece(c, context.kind == ASTEROID_EXPLOSIVE, random, out);
        break;
    }
    case ASTEROID_LARGE:
        Add(out, ASTEROID_MEDIUM, random.Below(3) + 2);
        break;
    default:
        break;
    }
}
