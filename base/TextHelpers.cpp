#include "base/TextHelpers.h"

#include "base/UserSuite.h"
#include "platform/core/HostString.h"

#include <cmath>
#include <limits>

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

// The length of the well-formed UTF-8 character at the start of the bytes (RFC 3629: no
// overlong form, no surrogate, nothing past U+10FFFF); 0 when none starts there. A NUL
// counts as none: a host text ends at it.
size_t characterLength(std::string_view bytes) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead >= 0x01 && lead <= 0x7F)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// The value as the host's real: one beyond single precision becomes the largest of its
// sign, as the host reads such a number, rather than an infinity the host cannot read back.
float hostReal(double value) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    if (std::fabs(value) > kLargest)
        return value < 0 ? -kLargest : kLargest;
    return static_cast<float>(value);
}

} // namespace

std::string formatNumber(double value, int16_t precision) {
    uint16_t places = static_cast<uint16_t>(precision);
    if (places > 4)
        places = 4;
    hdi::core::HostUnicodeString text(hdi::core::emptyHostUnicodeString());
    userSuite->RealToString(hostReal(value), static_cast<int16_t>(places), text.get());
    return hdi::core::hostUnicodeStringToUtf8(text.get());
}

std::string replaceAll(std::string text, std::string search, std::string replacement) {
    if (search.empty())
        return text;
    size_t at = 0;
    while ((at = text.find(search, at)) != std::string::npos) {
        text.replace(at, search.size(), replacement);
        at += replacement.size();
    }
    return text;
}

double parseHostNumber(const std::string& text) {
    float value = 0.0f;
    if (!userSuite)
        return value;
    hdi::core::HostUnicodeString string(hdi::core::utf8ToHostUnicodeString(text));
    userSuite->StringToReal(string.get(), &value);
    return value;
}

void appendDisplayable(std::string& out, std::string_view bytes) {
    // Measured first, so that a long text is allocated once.
    size_t size = 0;
    for (size_t at = 0; at < bytes.size();) {
        size_t length = characterLength(bytes.substr(at));
        size += length ? length : kReplacementCharacter.size();
        at += length ? length : 1;
    }
    out.reserve(out.size() + size);
    for (size_t at = 0; at < bytes.size();) {
        size_t run = at;
        while (run < bytes.size()) {
            size_t length = characterLength(bytes.substr(run));
            if (!length)
                break;
            run += length;
        }
        out.append(bytes.substr(at, run - at));
        if (run < bytes.size()) {
            out.append(kReplacementCharacter);
            ++run;
        }
        at = run;
    }
}
