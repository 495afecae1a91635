#pragma once
// One text of a panel of facts that the rules fill and a screen shows: a string-table
// text, or a literal.

#include <cstdint>
#include <string>

struct SInfoText
{
    bool isId = false;
    uint32_t id = 0;
    std::u16string literal;

    bool operator==(const SInfoText& other) const
    {
        return isId == other.isId && id == other.id && literal == other.literal;
    }
};

// A string-table text, or a literal one.
SInfoText TextId(uint32_t id);
SInfoText Literal(std::u16string text);

// "%i" of a whole number as displayed text.
std::u16string FormatNumber(int64_t value);
