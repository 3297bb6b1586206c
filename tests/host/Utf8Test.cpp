// The host's one reading of UTF-8: what is whole characters, how long a character is, and
// the encoding of a code point.
#include "host/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, ValidIsWholeCharacters) {
    struct Case {
        std::string_view text;
        bool valid;
        const char* why;
    } cases[] = {
        {"", true, "nothing"},
        {"abc", true, "ASCII"},
        {"\xC2\xB0 from tangent", true, "two bytes"},
        {"\xE2\x82\xAC", true, "three bytes"},
        {"\xF0\x9F\x98\x80", true, "four bytes"},
        {"\x80", false, "a stray continuation byte"},
        {"\xC2", false, "a lead byte at the end"},
        {"\xE2\x82", false, "a character cut short"},
        {"\xE2"
         "a"
         "\xAC",
         false, "a lead byte followed by no continuation"},
        {"\xF8\x80\x80\x80\x80", false, "no character begins with 0xF8"},
        // What the lead byte announces, yet no character of RFC 3629: these once got through.
        {"\xC0\xAF", false, "an overlong '/'"},
        {"\xE0\x80\xAF", false, "an overlong '/' in three bytes"},
        {"\xF0\x80\x80\xAF", false, "an overlong '/' in four bytes"},
        {"\xED\xA0\x80", false, "a surrogate"},
        {"x\xF4\x90\x80\x80", false, "a code point above U+10FFFF"},
        {"\xF5\x80\x80\x80", false, "a lead byte past U+10FFFF"},
        {"\xED\x9F\xBF\xEE\x80\x80", true, "either side of the surrogates"},
        {"\xF4\x8F\xBF\xBF", true, "U+10FFFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::utf8::isValid(c.text), c.valid) << c.why;
}

// Every sequence of one to four bytes against a decoder written from RFC 3629's definition:
// a character is valid when it decodes to a scalar value in its shortest form.
TEST(Utf8, CharacterLengthIsTheShortestFormOfAScalarValue) {
    auto expected = [](const unsigned char* b, size_t n) -> size_t {
        if (b[0] < 0x80)
            return 1;
        const size_t length = b[0] >= 0xF0 ? 4 : b[0] >= 0xE0 ? 3 : b[0] >= 0xC0 ? 2 : 0;
        if (length == 0 || b[0] >= 0xF8 || n < length)
            return 0;
        uint32_t cp = b[0] & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            if ((b[i] & 0xC0) != 0x80)
                return 0;
            cp = (cp << 6) | (b[i] & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return 0;
        return length;
    };
    auto wholeCharacters = [&](const unsigned char* b, size_t n) {
        for (size_t at = 0, length; at < n; at += length)
            if ((length = expected(b + at, n - at)) == 0)
                return false;
        return true;
    };
    unsigned char b[4];
    auto check = [&](size_t n) {
        const std::string_view text(reinterpret_cast<const char*>(b), n);
        ASSERT_EQ(host::utf8::characterLength(text), expected(b, n))
            << testing::PrintToString(std::string(text));
        ASSERT_EQ(host::utf8::isValid(text), wholeCharacters(b, n))
            << testing::PrintToString(std::string(text));
    };
    // The trailing bytes a fault could turn on: the edges of the continuation range and
    // of each lead byte's second-byte range, and bytes outside it.
    const unsigned char trail[] = {0x00, 0x41, 0x7F, 0x80, 0x81, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    for (unsigned lead = 0; lead < 0x100; ++lead) {
        b[0] = static_cast<unsigned char>(lead);
        check(1);
        for (unsigned second = 0; second < 0x100; ++second) {
            b[1] = static_cast<unsigned char>(second);
            check(2);
            for (unsigned char third : trail) {
                b[2] = third;
                check(3);
                for (unsigned char fourth : trail) {
                    b[3] = fourth;
                    check(4);
                }
            }
        }
    }
    EXPECT_EQ(host::utf8::characterLength(""), 0u);
}

TEST(Utf8, SequenceLengthIsWhatTheLeadByteAnnounces) {
    EXPECT_EQ(host::utf8::sequenceLength('a'), 1u);
    EXPECT_EQ(host::utf8::sequenceLength(0xC2), 2u);
    EXPECT_EQ(host::utf8::sequenceLength(0xE2), 3u);
    EXPECT_EQ(host::utf8::sequenceLength(0xF0), 4u);
    EXPECT_EQ(host::utf8::sequenceLength(0x80), 1u) << "a continuation byte begins no character";
    EXPECT_EQ(host::utf8::sequenceLength(0xF8), 1u) << "nor does 0xF8";
}

TEST(Utf8, AppendEncodesEveryLength) {
    for (uint32_t codePoint : {0x41u, 0xB0u, 0x20ACu, 0x1F600u, 0x10FFFFu}) {
        std::string out;
        host::utf8::append(out, codePoint);
        EXPECT_TRUE(host::utf8::isValid(out)) << codePoint;
        EXPECT_EQ(out.size(), host::utf8::sequenceLength(static_cast<unsigned char>(out[0]))) << codePoint;
    }
    std::string degree;
    host::utf8::append(degree, 0xB0);
    EXPECT_EQ(degree, "\xC2\xB0");
}

} // namespace
