// The writer's bytes, compared with fixtures and with the printf form the file has always
// used for numbers, and the round trip of texts that earlier writers could not read back.
#include "PreferencesTestSupport.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using hdi::core::BoolPref;
using hdi::core::NumberPref;
using hdi::core::Preferences;
using hdi::core::PrefKind;
using hdi::core::StringPref;
using prefs_test::fixture;
using prefs_test::textOf;
using prefs_test::visible;

namespace {

// The text written for "v" in "Prefs" after storing through a double handle.
std::string writtenDouble(double value) {
    Preferences prefs;
    prefs.loadText({});
    NumberPref v;
    EXPECT_TRUE(prefs.getOrCreateDoublePref("v", 0, v));
    v.setDoubleValue(value);
    const std::string text = textOf(prefs);
    const std::string key = "\"v\":";
    const size_t from = text.find(key) + key.size();
    return text.substr(from, text.find("\r\r\n", from) - from);
}

// How the earlier writer wrote a string: a backslash before every quote, nothing else.
std::string earlierWriterQuoted(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

TEST(PreferencesWriter, FirstLaunchFileMatchesFixture) {
    Preferences prefs;
    prefs.loadText({}); // a missing file
    NumberPref n;
    BoolPref b;
    StringPref s;
    // The base's keys, then the product's, as the program creates them.
    prefs.getOrCreateStringPref("vCheckDue", "2024-05-01", s);
    prefs.getOrCreateIntPref("vCheckFreq", 30, n);
    prefs.getOrCreateBoolPref("autoVCheck", true, b);
    prefs.getOrCreateDoublePref("pDist", 0.05, n);
    prefs.getOrCreateDoublePref("pAngle", 120.0, n);
    prefs.getOrCreateDoublePref("pSmooth", 30.0, n);
    prefs.getOrCreateDoublePref("pStraight", 0.0001, n);
    prefs.getOrCreateBoolPref("avgPts", true, b);
    prefs.getOrCreateBoolPref("avgCtls", false, b);
    NumberPref count;
    prefs.getOrCreateIntPref("SaveCount", 0, count);
    count.setIntValue(1); // what the first write stores
    const std::string expected = fixture("first-launch.prefs");
    EXPECT_EQ(textOf(prefs), expected) << visible(textOf(prefs));
}

TEST(PreferencesWriter, UnknownMembersAndContainersInTheFileLayout) {
    Preferences prefs;
    ASSERT_TRUE(prefs.loadText(fixture("unknown-members.json")));
    NumberPref count;
    prefs.getOrCreateIntPref("SaveCount", 0, count);
    count.setIntValue(count.intValue() + 1);
    const std::string expected = fixture("unknown-members-written.prefs");
    EXPECT_EQ(textOf(prefs), expected) << visible(textOf(prefs));
    // And the written text reads back to the same document.
    Preferences again;
    ASSERT_TRUE(again.loadText(expected));
    EXPECT_EQ(textOf(again), expected);
}

TEST(PreferencesWriter, NumbersInFixedPointWithoutTrailingZeros) {
    struct Case {
        double value;
        const char* text;
        const char* why;
    } cases[] = {
        {30, "30", "no point for a whole number"},
        {120.0, "120", "a double default shows no point"},
        {0.05, "0.05", ""},
        {120.5, "120.5", ""},
        {0.0001, "0.0001", "no exponent"},
        {-2.25, "-2.25", ""},
        {0.1 + 0.2, "0.3", "15 decimals hide the last bits"},
        {1.0 / 3.0, "0.333333333333333", "15 decimals at most"},
        {0.0000152587890625, "0.000015258789062", "an exact tie rounds to even, as printf does"},
        {4e-16, "0", "below 0.0000000000000005: zero"},
        {-4e-16, "-0", "and a negative one keeps its sign"},
        {6e-16, "0.000000000000001", "above it: the last decimal"},
        {-0.0, "-0", ""},
        {1e20, "100000000000000000000", "no exponent for large numbers either"},
        {std::numeric_limits<double>::quiet_NaN(), "0", "NaN is stored as 0"},
        {std::numeric_limits<double>::infinity(),
         "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878"
         "17154045"
         "895351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586850845"
         "51339423"
         "04583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368",
         "infinity as the largest double"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writtenDouble(c.value), c.text) << c.why;
}

TEST(PreferencesWriter, IntegersAreWrittenAsTheirDouble) {
    Preferences prefs;
    prefs.loadText({});
    NumberPref v;
    prefs.getOrCreateIntPref("v", 0, v);
    v.setIntValue(9007199254740993); // 2^53 + 1 has no double of its own
    EXPECT_NE(textOf(prefs).find("\"v\":9007199254740992\r"), std::string::npos);
}

TEST(PreferencesWriter, NumbersMatchPrintfForRandomDoubles) {
    std::mt19937_64 random(20240501);
    for (int i = 0; i < 2000; ++i) {
        // Half with random bits, half of everyday size.
        double value;
        if (i % 2 == 0) {
            const uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value))
                continue;
        } else {
            value = std::ldexp(static_cast<double>(random() % 1'000'000'007) / 1e6,
                               static_cast<int>(random() % 60) - 30);
        }
        char printed[400];
        std::snprintf(printed, sizeof printed, "%.15lf", value);
        std::string expected = printed;
        expected.erase(expected.find_last_not_of('0') + 1);
        if (expected.back() == '.')
            expected.pop_back();
        ASSERT_EQ(writtenDouble(value), expected) << "value " << std::hexfloat << value;
    }
}

TEST(PreferencesWriter, QuotesInStringsAndKeysAreEscaped) {
    Preferences prefs;
    ASSERT_TRUE(prefs.loadText(R"({"Prefs":{"a\"b":"say \"hi\""}})"));
    const std::string text = textOf(prefs);
    EXPECT_NE(text.find(R"("a\"b":"say \"hi\"")"), std::string::npos) << visible(text);
    Preferences again;
    ASSERT_TRUE(again.loadText(text));
    EXPECT_EQ(again.prefs().member("a\"b").asString(""), "say \"hi\"");
}

TEST(PreferencesWriter, TextEndingInBackslashIsReadBack) {
    // The earlier writer put the closing quote right after the backslash, which then
    // escaped it, and the next start lost every setting.
    const char* values[] = {"\\", "a\\", "a\\\\", "C:\\Temp\\", "\\\"\\"};
    for (const char* value : values) {
        Preferences prefs;
        prefs.loadText({});
        StringPref s;
        prefs.getOrCreateStringPref("s", "", s);
        s.setValue(value);
        const std::string text = textOf(prefs);
        EXPECT_NE(text.find("\\\r\""), std::string::npos) << "a CR parts the backslash from the quote";
        Preferences again;
        ASSERT_TRUE(again.loadText(text)) << value;
        EXPECT_EQ(again.prefs().member("s").asString("?"), value);
        EXPECT_EQ(textOf(again), text);
    }
}

TEST(PreferencesWriter, EarlierWritersTextsStillReadTheSame) {
    // Every string the earlier writer could write reads back as before, and the writer
    // writes it byte for byte as before: only a final backslash is written differently.
    const char* values[] = {"",          "plain",       "a\"b",         "\"",      "a\\\"b",
                            "\\\"",      "a\\b",        "\\\\x",        "x\\\\\"", "line\r\nbreak",
                            "tab\there", "caf\xC3\xA9", "\\n\\t\\u0041"};
    for (const char* value : values) {
        const std::string quoted = earlierWriterQuoted(value);
        Preferences prefs;
        ASSERT_TRUE(prefs.loadText("{\"Prefs\":{\"s\":" + quoted + "}}")) << quoted;
        EXPECT_EQ(prefs.prefs().member("s").asString("?"), value) << quoted;
        EXPECT_NE(textOf(prefs).find("\"s\":" + quoted + "\r"), std::string::npos) << quoted;
    }
}

TEST(PreferencesWriter, SaveLeavesSaveCountAndUnboundWritesNothing) {
    Preferences prefs;
    hdi::core::PrefStringSink sink;
    EXPECT_FALSE(prefs.save(sink));
    EXPECT_TRUE(sink.bytes().empty());
    prefs.loadText({});
    const std::string once = textOf(prefs);
    EXPECT_EQ(textOf(prefs), once);
    EXPECT_EQ(prefs.prefs().member("SaveCount").asInt(-1), 0);
}
