#include "host/suites/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace host {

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
    if (error != std::errc() || end == first)
        return 0.0f;
    float narrowed = static_cast<float>(value);
    return std::isfinite(narrowed) ? narrowed : 0.0f;
}

} // namespace host
