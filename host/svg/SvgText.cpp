/*
 * Lexical helpers for the SVG readers: skipping white space and commas, scanning numbers and
 * lengths with units, finding style properties, decoding character references and mapping decoded
 * offsets back to raw ones, making drawing text fit for messages, and turning byte offsets into
 * lines and columns. The functions keep no shared state. knownReference is the single judge of
 * what a reference is, so decodeReferences and rawOffsetOf always agree on where one begins and
 * ends. scanNumber underlies parseLength, and trimSpace with equalsIgnoringCase serves
 * styleProperty.
 */
#include "host/svg/SvgText.h"

#include "host/Utf8.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace host {

namespace {
// Only ASCII digits count, whatever the locale, and a negative char needs no cast.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The longest reference this reader decodes, from its '&' to its ';' ("&#x000000041;").
constexpr size_t kLongestReference = 13;
} // namespace

// The body between '&' and ';' picks the result: "&amp;" gives "&" with length 5, and "&#x41;"
// gives "A" with length 6. Only a lowercase 'x' marks hex, so "&#X41;" is rejected.
std::optional<std::pair<std::string, size_t>> knownReference(std::string_view raw, size_t pos) {
    // Only as far as the longest reference: a run of '&' must not search to the end each time.
    const size_t semi = raw.substr(0, pos + kLongestReference).find(';', pos);
    if (semi == std::string_view::npos)
        return std::nullopt;
    const std::string_view body = raw.substr(pos + 1, semi - pos - 1);
    const size_t length = semi - pos + 1;
    if (body == "lt")
        return std::pair{std::string("<"), length};
    if (body == "gt")
        return std::pair{std::string(">"), length};
    if (body == "amp")
        return std::pair{std::string("&"), length};
    if (body == "quot")
        return std::pair{std::string("\""), length};
    if (body == "apos")
        return std::pair{std::string("'"), length};
    // A body of just "#" is too short and returns nothing.
    if (body.size() >= 2 && body[0] == '#') {
        const bool hex = body[1] == 'x';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        uint32_t cp = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
        // Digits that are empty, overflow, stop early, or name U+0000, a surrogate or a value past
        // U+10FFFF make the reference unknown, so it stays as written.
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || cp == 0 ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        std::string text;
        utf8::append(text, cp);
        return std::pair{text, length};
    }
    return std::nullopt;
}

size_t skipSpace(std::string_view text, size_t pos) {
    while (pos < text.size() && isSvgSpace(text[pos]))
        ++pos;
    return pos;
}

bool skipCommaSpace(std::string_view text, size_t& pos) {
    pos = skipSpace(text, pos);
    if (pos < text.size() && text[pos] == ',') {
        pos = skipSpace(text, pos + 1);
        return true;
    }
    return false;
}

bool startsNumber(std::string_view text, size_t pos) {
    return pos < text.size() &&
           (isDigit(text[pos]) || text[pos] == '-' || text[pos] == '+' || text[pos] == '.');
}

// The sign is read here, not by from_chars, which rejects a leading '+'; mantissaBegin therefore
// points past it.
NumberScan scanNumber(std::string_view text, size_t& pos, double& value) {
    size_t i = pos;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const size_t mantissaBegin = i;
    size_t integerDigits = 0;
    size_t leadingZeros = 0;
    while (i < text.size() && isDigit(text[i])) {
        // leadingZeros grows only while every integer digit so far is '0': "007" gives 2 of 3, and
        // "000" gives 3 of 3, meaning an all-zero integer part.
        if (integerDigits == leadingZeros && text[i] == '0')
            ++leadingZeros;
        ++integerDigits;
        ++i;
    }
    size_t fractionDigits = 0;
    if (i < text.size() && text[i] == '.') {
        size_t j = i + 1;
        while (j < text.size() && isDigit(text[j])) {
            ++fractionDigits;
            ++j;
        }
        // "5." is a number; a lone "." is not.
        if (fractionDigits > 0 || integerDigits > 0)
            i = j;
    }
    if (integerDigits == 0 && fractionDigits == 0)
        return NumberScan::none;
    long exponentSign = 1;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Only an exponent with digits belongs to the number; "1e" leaves the 'e' alone.
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponentSign = text[j] == '-' ? -1 : 1;
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        } else {
            // "1e-" leaves the exponent out, so its '-' must not count as a negative exponent in
            // the underflow test.
            exponentSign = 1;
        }
    }
    double parsed = 0;
    auto [end, ec] = std::from_chars(text.data() + mantissaBegin, text.data() + i, parsed);
    if (ec == std::errc::result_out_of_range) {
        // Overflow is an error; a number too small for a double is zero.
        const bool tiny = exponentSign < 0 || integerDigits == leadingZeros;
        if (!tiny)
            return NumberScan::outOfRange;
        parsed = 0;
    } else if (ec != std::errc() || end != text.data() + i) {
        return NumberScan::none;
    }
    // pos moves only on success, so a caller that gets none or outOfRange still points at the
    // number's start.
    value = negative ? -parsed : parsed;
    pos = i;
    return NumberScan::ok;
}

std::optional<double> parseLength(std::string_view text) {
    size_t pos = skipSpace(text, 0);
    double value = 0;
    if (scanNumber(text, pos, value) != NumberScan::ok)
        return std::nullopt;
    size_t end = text.size();
    while (end > pos && isSvgSpace(text[end - 1]))
        --end;
    // Everything after the number is the unit, so "5 px" keeps " px" and is rejected, as is "1e",
    // whose 'e' is left over.
    const std::string_view unit = text.substr(pos, end - pos);
    // CSS's absolute units in user units (CSS pixels).
    if (unit.empty() || unit == "px")
        return value;
    // 12pt is 12 × 96 / 72 = 16 user units, and 1in is 96.
    if (unit == "pt")
        return value * 96.0 / 72.0;
    if (unit == "pc")
        return value * 16.0;
    if (unit == "mm")
        return value * 96.0 / 25.4;
    if (unit == "cm")
        return value * 96.0 / 2.54;
    if (unit == "in")
        return value * 96.0;
    return std::nullopt;
}

std::string_view trimSpace(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isSvgSpace(s[b]))
        ++b;
    while (e > b && isSvgSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<std::string_view> styleProperty(std::string_view style, std::string_view property) {
    std::optional<std::string_view> found;
    size_t pos = 0;
    // The loop runs while pos <= size, so the last declaration, with no ';' after it, is read; pos
    // = size + 1 ends it. An empty style reads one empty declaration and finds nothing.
    while (pos <= style.size()) {
        size_t end = style.find(';', pos);
        if (end == std::string_view::npos)
            end = style.size();
        const std::string_view declaration = style.substr(pos, end - pos);
        const size_t colon = declaration.find(':');
        if (colon != std::string_view::npos &&
            equalsIgnoringCase(trimSpace(declaration.substr(0, colon)), property)) {
            std::string_view value = trimSpace(declaration.substr(colon + 1));
            // "red !important" is cut at '!' and trimmed to "red".
            if (const size_t bang = value.find('!'); bang != std::string_view::npos)
                value = trimSpace(value.substr(0, bang));
            found = value; // the last declaration wins
        }
        pos = end + 1;
    }
    return found;
}

std::string decodeReferences(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    size_t pos = 0;
    while (pos < raw.size()) {
        const size_t amp = raw.find('&', pos);
        if (amp == std::string_view::npos) {
            out.append(raw.substr(pos));
            break;
        }
        out.append(raw.substr(pos, amp - pos));
        if (auto ref = knownReference(raw, amp)) {
            out += ref->first;
            pos = amp + ref->second;
        } else {
            // A '&' that begins no known reference is copied alone, and scanning goes on at the
            // next byte, so "&&lt;" decodes to "&<".
            out += '&';
            pos = amp + 1;
        }
    }
    return out;
}

// raw and decoded text are walked together, with each reference adding its decoded size. For
// "a&lt;b" and decodedOffset 2 ('b'), 'a' brings pos to 1 and "&lt;" brings it to 5, the offset of
// 'b'.
size_t rawOffsetOf(std::string_view raw, size_t decodedOffset) {
    size_t pos = 0;
    size_t decoded = 0;
    while (pos < raw.size() && decoded < decodedOffset) {
        if (raw[pos] == '&') {
            if (auto ref = knownReference(raw, pos)) {
                decoded += ref->first.size();
                pos += ref->second;
                continue;
            }
        }
        ++decoded;
        ++pos;
    }
    return pos;
}

PrintableText printable(std::string_view head, uint64_t length) {
    PrintableText shown;
    if (length > kShownBytes) {
        head = head.substr(0, kShownBytes);
        // Not into a character: the last one goes when it was cut short.
        size_t last = head.size();
        // At most three continuation bytes are stepped back over, which is the longest tail a
        // UTF-8 character has.
        while (last > 0 && head.size() - last < 3 && utf8::isContinuation(head[last - 1]))
            --last;
        // If the character starting at last-1 would run past the cut, all of it goes. A three-byte
        // character whose lead byte is at 98 of 100 needs up to 101, so the head becomes 98 bytes.
        if (last > 0 &&
            last - 1 + utf8::sequenceLength(static_cast<unsigned char>(head[last - 1])) > head.size())
            head = head.substr(0, last - 1);
        // The count is taken after trimming, so it reports the bytes actually shown.
        shown.cut = " (cut at " + std::to_string(head.size()) + " bytes of " + std::to_string(length) +
                    (length == UINT64_MAX ? " or more)" : ")");
    }
    auto escaped = [&](const char* form, unsigned value) {
        char text[16];
        std::snprintf(text, sizeof text, form, value);
        shown.text += text;
    };
    for (size_t pos = 0; pos < head.size();) {
        const auto byte = static_cast<unsigned char>(head[pos]);
        const size_t size = utf8::characterLength(head.substr(pos));
        // Where no character starts, the single byte is escaped and the walk resumes at the next
        // byte.
        if (size == 0) {
            escaped("\\x{%x}", byte);
            ++pos;
            continue;
        }
        // C0, DEL and C1: the two-byte characters up to U+009F are C2 80 to C2 9F.
        const bool control = size == 1 ? byte < 0x20 || byte == 0x7F
                                       : byte == 0xC2 && static_cast<unsigned char>(head[pos + 1]) < 0xA0;
        if (control)
            escaped("\\u{%x}", size == 1 ? byte : static_cast<unsigned char>(head[pos + 1]));
        else if (byte == '\\')
            shown.text += "\\\\";
        else
            shown.text.append(head.substr(pos, size));
        pos += size;
    }
    return shown;
}

TextPosition positionOf(std::string_view text, size_t offset) {
    TextPosition p;
    // An offset past the end gives the position just after the last character.
    const size_t end = offset < text.size() ? offset : text.size();
    for (size_t i = 0; i < end; ++i) {
        const char c = text[i];
        if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++p.line;
            p.column = 1;
        } else if (!utf8::isContinuation(c) && c != '\r') {
            // Continuation bytes of UTF-8 belong to the character before them.
            ++p.column;
        }
    }
    return p;
}

} // namespace host
