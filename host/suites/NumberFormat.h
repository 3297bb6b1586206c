#pragma once
// Numbers as the user of this host reads and writes them: a decimal point, no grouping.
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// At most precision decimals (0 to 4; anything else means 4), trailing zeros and a
// trailing point dropped, no "-0".
std::string formatNumber(float value, int precision);
// The number at the start of the text (after blanks); 0 when there is none. A number
// beyond single precision reads as the largest single-precision value of its sign, one
// too small for it as 0.
float parseNumber(std::string_view text);

} // namespace host
