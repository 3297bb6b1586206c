#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The value as the host writes numbers, narrowed to single precision (a value beyond it
// as the largest of its sign), with precision decimals (0 to 4; anything else means 4).
// Needs userSuite. Throws ai::Error when the host cannot convert its text.
std::string formatNumber(double value, int16_t precision);

// Every occurrence of search in text replaced by replacement, left to right, without
// overlap; inserted text is not searched again. An empty search changes nothing.
std::string replaceAll(std::string text, std::string search, std::string replacement);

// The text read as a number in the user's number format through the host, in single
// precision, widened. Text that is not a number gives 0, a number beyond single precision
// the largest value of its sign; no failure is reported. Needs userSuite (0 without it).
double parseHostNumber(const std::string& text);

// Appends the bytes as a label can show them: each byte that is not part of a well-formed
// UTF-8 character, and each NUL, as U+FFFD; everything else exactly as it stands.
void appendDisplayable(std::string& out, std::string_view bytes);
