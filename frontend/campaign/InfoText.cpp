#include "frontend/campaign/InfoText.h"

std::u16string FormatNumber(int64_t value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}
