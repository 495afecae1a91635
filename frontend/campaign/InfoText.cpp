/*
 * Builds panel texts: string-table ids, literals, and whole numbers turned to decimal digits
 * widened to UTF-16.
 */
#include "frontend/campaign/InfoText.h"

#include <utility>

std::u16string FormatNumber(int64_t value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

SInfoText TextId(uint32_t id)
{
    SInfoText text;
    text.isId = true;
    text.id = id;
    return text;
}

SInfoText Literal(std::u16string text)
{
    SInfoText out;
    out.literal = std::move(text);
    return out;
}
