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
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::utf8::isValid(c.text), c.valid) << c.why;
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
