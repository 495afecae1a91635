/*
 * Guards every number an effect reads. A value counts only when it is finite and no farther from
 * zero than EFFECT_NUMBER_LIMIT. When it is not, both readers leave their output untouched and add
 * a warning at the key.
 */
#include "world/effects/EffectKeys.h"

#include "core/DataTree.h"
#include "core/DefinitionProblems.h"
#include "core/Vector2D.h"

#include <cmath>

bool IsSaneEffectNumber(float value)
{
    // A NaN or infinity fails isfinite. 2e6 is finite but over the limit, while -1e6 itself
    // passes.
    return std::isfinite(value) && std::fabs(value) <= EFFECT_NUMBER_LIMIT;
}

bool ReadEffectFloat(const CDataTree& block, const char* key, float& out, CDefinitionProblems& problems)
{
    float value = 0.0f;
    if (!block.GetFloat(key, value))
        return false;
    if (!IsSaneEffectNumber(value))
    {
        problems.AddWarning(block.FindChild(key), "\"%s\" is no number within +-1e6: the default stays", key);
        return false;
    }
    out = value;
    return true;
}

bool ReadEffectPair(const CDataTree& block, const char* key, CVector2D& out, CDefinitionProblems& problems)
{
    CVector2D value;
    if (!block.GetVec2(key, value))
        return false;
    // A pair is refused whole when either number fails, so the output never takes one good half.
    if (!IsSaneEffectNumber(value.x) || !IsSaneEffectNumber(value.y))
    {
        problems.AddWarning(block.FindChild(key), "\"%s\" holds no numbers within +-1e6: the default stays", key);
        return false;
    }
    out = value;
    return true;
}
