#include "host/suites/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace host {

namespace {

// Whether a number that the double's range cannot hold (digits, at most one point, an
// optional exponent) lies beyond its largest value rather than below its smallest: the
// sign of the power of ten of its first significant digit tells, as that power is then
// hundreds away from 0.
bool beyondLargest(std::string_view number) {
    size_t at = !number.empty() && number[0] == '-' ? 1 : 0;
    int64_t integerDigits = 0, fractionZeros = 0;
    bool point = false, significant = false;
    for (; at < number.size() && number[at] != 'e' && number[at] != 'E'; ++at) {
        const char c = number[at];
        if (c == '.') {
            point = true;
        } else if (!significant && c == '0') {
            fractionZeros += point; // leading zeros before the point count nothing
        } else {
            significant = true;
            integerDigits += !point;
        }
    }
    int64_t power = integerDigits > 0 ? integerDigits - 1 : -fractionZeros - 1;
    if (at < number.size()) {
        ++at;
        const bool negative = at < number.size() && number[at] == '-';
        if (at < number.size() && (number[at] == '-' || number[at] == '+'))
            ++at;
        // Held far beyond any double's exponent, so that no text can make it overflow.
        constexpr int64_t kEnough = int64_t(1) << 40;
        int64_t exponent = 0;
        for (; at < number.size() && number[at] >= '0' && number[at] <= '9'; ++at)
            exponent = std::min(exponent * 10 + (number[at] - '0'), kEnough);
        power += negative ? -exponent : exponent;
    }
    return power > 0;
}

} // namespace

std::string formatNumber(float value, int precision) {
    if (precision < 0 || precision > 4)
        precision = 4;
    if (std::isnan(value))
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, double(value));
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text;
}

float parseNumber(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    const char* first = text.data() + at;
    const char* last = text.data() + text.size();
    if (first != last && *first == '+')
        ++first;
    // Only digits make a number here: from_chars alone would also read "nan" and "inf".
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || !((*digits >= '0' && *digits <= '9') || *digits == '.'))
        return 0.0f;
    double value = 0;
    auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        if (!beyondLargest(std::string_view(first, static_cast<size_t>(end - first))))
            return 0.0f;
        value = *first == '-' ? -HUGE_VAL : HUGE_VAL;
    } else if (error != std::errc() || end == first) {
        return 0.0f;
    }
    // Beyond single precision the number reads as the largest one of its sign, the nearest
    // that a person who typed it can have.
    constexpr float kLargest = std::numeric_limits<float>::max();
    if (std::fabs(value) > kLargest)
        return value < 0 ? -kLargest : kLargest;
    return static_cast<float>(value);
}

} // namespace host
