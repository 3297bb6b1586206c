/*
 * Reads and writes UTF-8 bytes. sequenceLength reads only what a lead byte announces,
 * characterLength checks one whole character against RFC 3629, isValid walks a text character by
 * character through characterLength, and append encodes a code point in its shortest form.
 */
#include "host/Utf8.h"

namespace host::utf8 {

size_t sequenceLength(unsigned char lead) {
    // Continuation bytes (0x80 to 0xBF) and 0xF8 and above fall to the final 1, so a caller
    // stepping by this length always moves forward.
    return lead < 0x80             ? 1
           : (lead & 0xE0) == 0xC0 ? 2
           : (lead & 0xF0) == 0xE0 ? 3
           : (lead & 0xF8) == 0xF0 ? 4
                                   : 1;
}

size_t characterLength(std::string_view text) {
    if (text.empty())
        return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // The second byte's range is what rules out overlong forms (after 0xE0 and 0xF0),
    // surrogates (after 0xED) and code points past U+10FFFF (after 0xF4).
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong two-byte forms, so like every other unlisted lead
    // they reach the final else.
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
    // The size test comes first so byte(1) is never read past the end; for example, E0 9F 80 fails
    // here because 0x9F is below 0xA0.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!isContinuation(text[i]))
            return 0;
    return length;
}

bool isValid(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        // ASCII runs need no more than a look at each byte.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = characterLength(text.substr(i));
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// The ranges pick the shortest form: for example, U+00E9 gives 0xC3 0xA9, that is 0xC0 | 0x03 and
// then 0x80 | 0x29.
void append(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += char(codePoint);
    } else if (codePoint < 0x800) {
        out += char(0xC0 | (codePoint >> 6));
        out += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += char(0xE0 | (codePoint >> 12));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    } else {
        out += char(0xF0 | (codePoint >> 18));
        out += char(0x80 | ((codePoint >> 12) & 0x3F));
        out += char(0x80 | ((codePoint >> 6) & 0x3F));
        out += char(0x80 | (codePoint & 0x3F));
    }
}

} // namespace host::utf8
