// Reading the preferences file's text: the rules that files on users' disks rely on, where
// the reader stops on bad text, and what document such text gives.
#include "PreferencesTestSupport.h"

#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

using hdi::core::Preferences;
using hdi::core::PrefKind;
using hdi::core::PrefNode;
using hdi::core::PrefParseResult;
using hdi::core::PrefParseStatus;
using prefs_test::fixture;
using prefs_test::textOf;
using prefs_test::visible;

namespace {

// The value of member "v" of "Prefs" in the text.
PrefNode readValue(Preferences& prefs, const std::string& valueText) {
    // Wraps the value text as member "v" of the "Prefs" object, so each case exercises the value
    // reader alone. The failing text is streamed into the message so a bad case can be told from
    // the others.
    EXPECT_TRUE(prefs.loadText("{\"Prefs\":{\"v\":" + valueText + "}}")) << valueText;
    return prefs.prefs().member("v");
}

// A document made fresh after unparsable text: "Prefs" with the bookkeeping members only.
void expectFreshDocument(const Preferences& prefs) {
    // An ASSERT inside a void helper returns from the helper only, not from the calling test. For
    // an unbound document the checks below are skipped while the caller's loop goes on.
    ASSERT_TRUE(prefs.isBound());
    // The root holds only "Prefs", and "Prefs" holds exactly the three bookkeeping members. Any
    // member loaded before, such as "keep", must be gone.
    EXPECT_EQ(prefs.root().size(), 1u);
    EXPECT_EQ(prefs.prefs().size(), 3u);
    EXPECT_EQ(prefs.prefs().member("SaveCount").kind(), PrefKind::integer);
    // The default of -1 tells a stored 0 apart from a missing or non-integer member; the "x"
    // passed to asString below does the same for the empty string.
    EXPECT_EQ(prefs.prefs().member("SaveCount").asInt(-1), 0);
    EXPECT_EQ(prefs.prefs().member("__vn").kind(), PrefKind::integer);
    EXPECT_EQ(prefs.prefs().member("__vs").kind(), PrefKind::string);
    EXPECT_EQ(prefs.prefs().member("__vs").asString("x"), "");
}

} // namespace

TEST(PreferencesReader, LineEndsOfAnyKindReadLikeTheWrittenFile) {
    const std::string written = fixture("first-launch.prefs");
    struct Case {
        const char* lineEnd;
        const char* why;
    } cases[] = {
        {"\r\r\n", "as the program writes it"},
        {"\r\n", "saved again by a Windows editor"},
        {"\n", "saved again by a Unix editor"},
    };
    // Each line end is rewritten from the fixture, and the saved text is compared with the
    // untouched fixture. So whatever line ends are read, the writer puts back its own "\r\r\n".
    for (const auto& c : cases) {
        std::string text = written;
        // The search resumes past the inserted text. Without that step, the first case, which puts
        // "\r\r\n" back in place, would be found again at the same spot forever.
        for (size_t at = text.find("\r\r\n"); at != std::string::npos; at = text.find("\r\r\n", at))
            text.replace(at, 3, c.lineEnd), at += std::string(c.lineEnd).size();
        Preferences prefs;
        EXPECT_TRUE(prefs.loadText(text)) << c.why;
        // visible turns CR, LF and tab into tags, so a mismatch in line ends can be read in the
        // failure output.
        EXPECT_EQ(textOf(prefs), written) << c.why << "\n" << visible(textOf(prefs));
    }
}

TEST(PreferencesReader, LiteralsInAnyCase) {
    struct Case {
        const char* text;
        PrefKind kind;
        bool value;
    } cases[] = {
        {"true", PrefKind::boolean, true},   {"TRUE", PrefKind::boolean, true},
        {"tRuE", PrefKind::boolean, true},   {"False", PrefKind::boolean, false},
        {"FALSE", PrefKind::boolean, false}, {"nULL", PrefKind::null, false},
        {"Null", PrefKind::null, false},
    };
    for (const auto& c : cases) {
        Preferences prefs;
        PrefNode v = readValue(prefs, c.text);
        EXPECT_EQ(v.kind(), c.kind) << c.text;
        // The default passed is the opposite of the expected boolean. For "nULL", asBool(true)
        // must still give true, which shows a null is not read as false.
        EXPECT_EQ(v.asBool(!c.value), c.kind == PrefKind::boolean ? c.value : !c.value) << c.text;
    }
}

TEST(PreferencesReader, NumbersKeepIntegerOrDouble) {
    struct Case {
        const char* text;
        PrefKind kind;
        double value;
        const char* why;
    } cases[] = {
        {"30", PrefKind::integer, 30, "no point: an integer"},
        {"120", PrefKind::integer, 120, "a double written as 120 comes back an integer"},
        {"-3", PrefKind::integer, -3, "minus sign"},
        {"-0", PrefKind::integer, 0, "how the writer shows a tiny negative"},
        {"007", PrefKind::integer, 7, "leading zeros are base 10, not octal"},
        {"0.05", PrefKind::real, 0.05, "a point: a double"},
        {"45.5", PrefKind::real, 45.5, ""},
        {"-12.25", PrefKind::real, -12.25, ""},
        {"5.", PrefKind::real, 5, "point without decimals"},
        {".5", PrefKind::real, 0.5, "point without integer digits"},
        {"9223372036854775807", PrefKind::integer, 9223372036854775807.0, "largest integer"},
        {"9223372036854775808", PrefKind::real, 9223372036854775808.0, "past 64 bits: read as a double"},
        {"-9223372036854775808", PrefKind::integer, -9223372036854775808.0, "smallest integer"},
    };
    // The asDouble default of -1 is not among the expected values, so a value that fails to read
    // shows up. The case 9223372036854775808 is one past INT64_MAX and must turn into a real.
    // -9223372036854775808 is INT64_MIN and stays an integer.
    for (const auto& c : cases) {
        Preferences prefs;
        PrefNode v = readValue(prefs, c.text);
        EXPECT_EQ(v.kind(), c.kind) << c.text << ": " << c.why;
        EXPECT_EQ(v.asDouble(-1), c.value) << c.text << ": " << c.why;
    }
}

TEST(PreferencesReader, IntegerStillServesAsDouble) {
    Preferences prefs;
    // A whole number in the file stays an integer even when a double pref is asked for. The handle
    // serves it both ways.
    ASSERT_TRUE(prefs.loadText("{\"Prefs\":{\"pAngle\":120}}"));
    hdi::core::NumberPref angle;
    ASSERT_TRUE(prefs.getOrCreateDoublePref("pAngle", 1.0, angle));
    EXPECT_TRUE(angle.isInteger());
    EXPECT_EQ(angle.doubleValue(), 120.0);
    EXPECT_EQ(angle.intValue(), 120);
}

TEST(PreferencesReader, NumbersBeyondDoubleAreClampedNotInfinite) {
    // The writer prints the largest double as 309 digits without a point; an infinity would
    // be written as text that no reader takes.
    const std::string max = std::string(320, '9');
    Preferences prefs;
    // 320 nines is far above DBL_MAX (about 1.8e308), so the value is clamped to DBL_MAX rather
    // than becoming infinity. The same holds with a sign and a fraction.
    EXPECT_EQ(readValue(prefs, max).asDouble(0), DBL_MAX);
    EXPECT_EQ(readValue(prefs, "-" + max + ".5").asDouble(0), -DBL_MAX);
    // A 1 after 400 zeros is below the smallest double and reads as 0.0. The -1 default shows it
    // was read, not refused.
    EXPECT_EQ(readValue(prefs, "0." + std::string(400, '0') + "1").asDouble(-1), 0.0);
}

TEST(PreferencesReader, StringsKnowOnlyTheEscapedQuote) {
    struct Case {
        const char* text;
        const char* value;
        const char* why;
    } cases[] = {
        {R"("2024-05-01")", "2024-05-01", "plain"},
        {R"("")", "", "empty"},
        {R"("say \"hi\"")", "say \"hi\"", "backslash quote is a quote"},
        {R"("a\\b")", "a\\\\b", "two backslashes stay two"},
        {R"("a\nb\t\u0041")", "a\\nb\\t\\u0041", "no other escapes: taken literally"},
        {R"("a\\"b")", "a\\\"b", "the quote follows a backslash, so it is escaped"},
        {"\"one\ntwo\"", "one\r\ntwo", "an LF inside reads as CR LF"},
        {"\"one\r\r\ntwo\r\"", "one\r\ntwo", "CRs are dropped"},
        {"\"caf\xC3\xA9\"", "caf\xC3\xA9", "UTF-8 bytes as they are"},
    };
    for (const auto& c : cases) {
        Preferences prefs;
        PrefNode v = readValue(prefs, c.text);
        EXPECT_EQ(v.kind(), PrefKind::string) << c.why;
        EXPECT_EQ(v.asString("?"), c.value) << c.why;
    }
}

TEST(PreferencesReader, CarriageReturnsAreNotPartOfTheText) {
    Preferences prefs;
    // CRs are dropped everywhere, even inside keys, literals and numbers. "Pr\refs" reads as
    // "Prefs", tr\rue as true and 1\r2 as 12.
    ASSERT_TRUE(prefs.loadText("{\"Pr\refs\":{\"a\":tr\rue,\"b\":1\r2,\"c\r\":\r\"x\"}\r}\r"));
    EXPECT_TRUE(prefs.prefs().member("a").asBool(false));
    EXPECT_EQ(prefs.prefs().member("b").asInt(0), 12);
    EXPECT_EQ(prefs.prefs().member("c").asString(""), "x");
}

TEST(PreferencesReader, FirstOfDuplicateKeysWins) {
    Preferences prefs;
    // All three values are parsed, but only the first, 1.5, is kept. The saved text checked below
    // holds that value alone.
    ASSERT_TRUE(prefs.loadText(R"({"Prefs":{"pDist":1.5,"pDist":2.5,"pDist":"x"}})"));
    EXPECT_EQ(prefs.prefs().member("pDist").asDouble(0), 1.5);
    const std::string text = textOf(prefs);
    EXPECT_NE(text.find("\"pDist\":1.5"), std::string::npos);
    EXPECT_EQ(text.find("2.5"), std::string::npos);
    // The dropped values are still read: a bad one makes the text unparsable.
    EXPECT_EQ(prefs.loadText(R"({"Prefs":{"a":1,"a":tru}})").status, PrefParseStatus::badLiteral);
}

TEST(PreferencesReader, ByteOrderMarkOfAnEditorIsSkipped) {
    Preferences prefs;
    // These three bytes are the UTF-8 byte order mark. It is skipped before the opening brace.
    EXPECT_TRUE(prefs.loadText("\xEF\xBB\xBF{\"Prefs\":{\"a\":1}}"));
    EXPECT_EQ(prefs.prefs().member("a").asInt(0), 1);
}

TEST(PreferencesReader, UnparsableTextGivesFreshDocumentAndWhereItStopped) {
    struct Case {
        std::string text;
        PrefParseStatus status;
        size_t offset, line, column;
        const char* why;
    } cases[] = {
        {"", PrefParseStatus::emptyText, 0, 1, 1, "empty file"},
        {" \r\n\t", PrefParseStatus::emptyText, 4, 2, 2, "white space only"},
        {R"({"Prefs":{"a":1})", PrefParseStatus::unexpectedEnd, 16, 1, 17, "object not closed"},
        {R"({"Prefs":{"a":[1,2)", PrefParseStatus::unexpectedEnd, 18, 1, 19, "array not closed"},
        {R"({"Prefs":{"a":"x})", PrefParseStatus::unexpectedEnd, 17, 1, 18, "string not closed"},
        {R"({"Prefs":{}}})", PrefParseStatus::unexpectedCharacter, 12, 1, 13, "closer without opener"},
        {R"({"Prefs":{}}])", PrefParseStatus::unexpectedCharacter, 12, 1, 13, "bracket without opener"},
        {"{\n \"Prefs\":{\"a\":tru}}", PrefParseStatus::badLiteral, 19, 2, 18, "misspelt true"},
        {R"({"Prefs":{"a":nil}})", PrefParseStatus::badLiteral, 15, 1, 16, "misspelt null"},
        {R"({"Prefs":{"a":1.2.3}})", PrefParseStatus::badNumber, 17, 1, 18, "two points"},
        {R"({"Prefs":{"a":-}})", PrefParseStatus::badNumber, 14, 1, 15, "minus alone"},
        {R"({"Prefs":{"a":+1}})", PrefParseStatus::unexpectedCharacter, 14, 1, 15, "no plus sign"},
        {R"({"Prefs":{"a":1e5}})", PrefParseStatus::unexpectedCharacter, 15, 1, 16, "no exponent"},
        {R"({"Prefs":{"a":1 "b":2}})", PrefParseStatus::unexpectedCharacter, 16, 1, 17, "missing comma"},
        {R"({"Prefs":{"a":1,}})", PrefParseStatus::unexpectedCharacter, 16, 1, 17, "comma before the brace"},
        {R"({"Prefs":{"a":[1,]}})", PrefParseStatus::unexpectedCharacter, 17, 1, 18,
         "comma before the bracket"},
        {R"({"Prefs":{"a" 1}})", PrefParseStatus::unexpectedCharacter, 14, 1, 15, "missing colon"},
        {R"({"Prefs":{a:1}})", PrefParseStatus::unexpectedCharacter, 10, 1, 11, "key without quotes"},
        {R"([{"Prefs":{}}])", PrefParseStatus::rootNotObject, 0, 1, 1, "root is an array"},
        {"42", PrefParseStatus::rootNotObject, 0, 1, 1, "root is a number"},
    };
    for (const auto& c : cases) {
        Preferences prefs;
        // A document with "keep" is loaded first. The counts in expectFreshDocument then prove
        // that failing text replaces the old content instead of leaving it.
        ASSERT_TRUE(prefs.loadText(R"({"Prefs":{"keep":1}})"));
        PrefParseResult result = prefs.loadText(c.text);
        EXPECT_EQ(result.status, c.status) << c.why << ": " << result.description();
        EXPECT_EQ(result.offset, c.offset) << c.why;
        EXPECT_EQ(result.line, c.line) << c.why;
        EXPECT_EQ(result.column, c.column) << c.why;
        expectFreshDocument(prefs);
    }
}

TEST(PreferencesReader, EveryTruncationOfTheWrittenFileFailsCleanly) {
    const std::string written = fixture("first-launch.prefs");
    // Every proper prefix is tried, from empty up to one byte short, so each must fail. The full
    // text is never tried here.
    for (size_t n = 0; n < written.size(); ++n) {
        Preferences prefs;
        PrefParseResult result = prefs.loadText(written.substr(0, n));
        EXPECT_FALSE(result) << "prefix of " << n << " bytes";
        // The reported position never lies past the end of the truncated text.
        EXPECT_LE(result.offset, n);
        expectFreshDocument(prefs);
    }
}

TEST(PreferencesReader, NestingPastTheLimitIsUnparsableNotAStackOverflow) {
    auto nested = [](size_t depth) {
        return "{\"Prefs\":{\"d\":" + std::string(depth, '[') + std::string(depth, ']') + "}}";
    };
    const size_t allowed = hdi::core::kMaxPrefNesting - 2; // the root and "Prefs" count too
    Preferences prefs;
    EXPECT_TRUE(prefs.loadText(nested(allowed)));
    PrefParseResult result = prefs.loadText(nested(allowed + 1));
    EXPECT_EQ(result.status, PrefParseStatus::tooDeep);
    // The prefix {"Prefs":{"d": is 14 bytes, so the brackets sit at offsets 14 onward. The
    // (allowed + 1)th bracket, at 14 + allowed, is the one that passes the limit.
    EXPECT_EQ(result.offset, 14 + allowed);
    expectFreshDocument(prefs);
    // Far deeper than any stack would take, and unclosed.
    EXPECT_EQ(prefs.loadText(std::string(1'000'000, '[')).status, PrefParseStatus::tooDeep);
    std::string objects;
    for (int i = 0; i < 100'000; ++i)
        objects += "{\"a\":";
    // Nested objects count toward the same limit as arrays. Here 100,000 levels of {"a": are each
    // left waiting for a value.
    EXPECT_EQ(prefs.loadText(objects).status, PrefParseStatus::tooDeep);
}

TEST(PreferencesReader, DeepestAllowedDocumentIsWrittenAndReadBack) {
    const std::string deep = "{\"Prefs\":{\"d\":" + std::string(hdi::core::kMaxPrefNesting - 2, '[') +
                             std::string(hdi::core::kMaxPrefNesting - 2, ']') + "}}";
    Preferences prefs;
    // At exactly the limit the text must load. The writer's output must then load again and write
    // the same bytes, so writing adds no nesting.
    ASSERT_TRUE(prefs.loadText(deep));
    const std::string text = textOf(prefs);
    Preferences again;
    EXPECT_TRUE(again.loadText(text));
    EXPECT_EQ(textOf(again), text);
}

TEST(PreferencesReader, MissingPrefsObjectIsAddedBesideOtherMembers) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {R"({"keep":true})", "no Prefs"},
        {R"({"keep":true,"Prefs":[1,2]})", "Prefs is an array"},
        {R"({"keep":true,"Prefs":"x"})", "Prefs is a string"},
    };
    for (const auto& c : cases) {
        Preferences prefs;
        // A missing "Prefs", or one that is not an object, is replaced by a fresh object holding
        // the three bookkeeping members. Other root members such as "keep" stay.
        EXPECT_TRUE(prefs.loadText(c.text)) << c.why;
        EXPECT_TRUE(prefs.root().member("keep").asBool(false)) << c.why;
        EXPECT_EQ(prefs.prefs().kind(), PrefKind::object) << c.why;
        EXPECT_EQ(prefs.prefs().size(), 3u) << c.why;
    }
}

TEST(PreferencesReader, BookkeepingMembersOfAnyKindStayAsTheyAre) {
    Preferences prefs;
    // Bookkeeping members keep the kind found in the file. Only a missing "Prefs" gets the
    // standard ones.
    ASSERT_TRUE(prefs.loadText(R"({"Prefs":{"SaveCount":"many","__vn":2.5,"__vs":false}})"));
    EXPECT_EQ(prefs.prefs().member("SaveCount").asString(""), "many");
    EXPECT_EQ(prefs.prefs().member("__vn").kind(), PrefKind::real);
    EXPECT_EQ(prefs.prefs().member("__vs").kind(), PrefKind::boolean);
}

TEST(PreferencesReader, ContainersAreReadInOrder) {
    Preferences prefs;
    ASSERT_TRUE(prefs.loadText(R"({"Prefs":{"a":[1,"two",[3],{"four":4}]}})"));
    PrefNode a = prefs.prefs().member("a");
    ASSERT_EQ(a.kind(), PrefKind::array);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a.element(0).asInt(0), 1);
    EXPECT_EQ(a.element(1).asString(""), "two");
    EXPECT_EQ(a.element(2).element(0).asInt(0), 3);
    EXPECT_EQ(a.element(3).member("four").asInt(0), 4);
    // An index past the end and a member lookup on an array both give empty nodes instead of
    // failing.
    EXPECT_TRUE(a.element(4).empty());
    EXPECT_TRUE(a.member("x").empty());
}
