// formatNumber through the host's number-to-text function, and replaceAll.
#include "base/TextHelpers.h"
#include "base/UserSuite.h"
#include "platform/core/Suites.h"
#include "support/TestHost.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

class TextHelpers : public ::testing::Test {
  protected:
    // Points the framework at a fresh host and acquires the user suite, whose number-to-text
    // function `formatNumber` uses.
    void SetUp() override {
        host = testhost::makeHost();
        hdi::core::basicSuite = host->basicSuite();
        const void* table = nullptr;
        ASSERT_EQ(hdi::core::basicSuite->AcquireSuite(kAIUserSuite, kAIUserSuiteVersion, &table), kSPNoError);
        userSuite = static_cast<const AIUserSuite*>(table);
    }
    // Releases everything in reverse order: the user suite, then all the framework's suites, then
    // the global.
    void TearDown() override {
        hdi::core::basicSuite->ReleaseSuite(kAIUserSuite, kAIUserSuiteVersion);
        userSuite = nullptr;
        hdi::core::releaseAllSuites();
        hdi::core::basicSuite = nullptr;
    }
    std::unique_ptr<host::Host> host;
};

// A precision below 0 or above 4 means 4. The value is narrowed to float before formatting, so
// 16777217 becomes 16777216, the nearest float.
TEST_F(TextHelpers, FormatNumberCapsThePrecisionAtFourAndNarrowsToFloat) {
    struct Case {
        double value;
        int16_t precision;
        const char* text;
        const char* why;
    } cases[] = {
        {1.23456789, -1, "1.2346", "-1 means four decimals"},
        {1.23456789, 5, "1.2346", "above four means four"},
        {1.23456789, 100, "1.2346", "above four means four"},
        {1.23456789, 0, "1", "whole number"},
        {1.23456789, 2, "1.23", "given count"},
        {16.0, -1, "16", "trailing zeros and point dropped"},
        {0.05, -1, "0.05", "the stored default distance"},
        {0.0001, -1, "0.0001", "the stored default tolerance"},
        {0.00004, -1, "0", "below the last decimal: no -0, no point"},
        {16777217.0, 0, "16777216", "narrowed to single precision first"},
        {-2.5, 4, "-2.5", "negative"},
        {1e50, -1, "340282346638528859811704183484516925440", "beyond single precision: the largest float"},
        {-1e50, 0, "-340282346638528859811704183484516925440", "the largest of its sign"},
        {HUGE_VAL, -1, "340282346638528859811704183484516925440", "an infinity too"},
        {3.4028235e38, -1, "340282346638528859811704183484516925440", "within half a step: rounds to it"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.precision), c.text) << c.why;
}

// Text is read as a float and then widened, so "0.1" equals `double(0.1f)`, not 0.1. Text with no
// number gives 0. Numbers out of range are clamped to the largest float of their sign rather than
// becoming 0.
TEST_F(TextHelpers, ParseHostNumberReadsInSinglePrecisionAndKeepsHugeNumbers) {
    const double largest = std::numeric_limits<float>::max();
    struct Case {
        std::string text;
        double value;
        const char* why;
    } cases[] = {
        {"0.1", double(0.1f), "single precision, widened"},
        {"", 0.0, "not a number"},
        {std::string(42, '9'), largest, "beyond single precision: the largest float, not 0"},
        {"-" + std::string(42, '9'), -largest, "the largest of its sign"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseHostNumber(c.text), c.value) << c.why;
}

// Matching runs left to right and skips past each inserted replacement, so "aaaa" with "aa" gives
// two matches, and inserted text is never searched again.
TEST(ReplaceAll, Cases) {
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
        const char* why;
    } cases[] = {
        {"a\nb\nc", "\n", "; ", "a; b; c", "line feeds become one line"},
        {"aaa", "a", "aa", "aaaaaa", "inserted text is not searched again"},
        {"abc", "x", "y", "abc", "nothing to replace"},
        {"$A $A", "$A", "$B", "$B $B", "every occurrence"},
        {"aaaa", "aa", "b", "bb", "left to right without overlap"},
        {"abc", "", "x", "abc", "an empty search ends at once"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replaceAll(c.text, c.search, c.replacement), c.result) << c.why;
}

TEST(ReplaceAll, PlaceholdersInsertedByAnEarlierStepAreReplacedByALaterOne) {
    // The first step inserts the placeholder "$targetVer", and the second, separate call finds and
    // replaces it.
    std::string text = replaceAll("$PluginName", "$PluginName", "x $targetVer");
    EXPECT_EQ(replaceAll(text, "$targetVer", "16"), "x 16");
}

} // namespace
