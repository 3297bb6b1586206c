// The host's numbers as the user reads and writes them.
#include "host/suites/NumberFormat.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(NumberFormat, FormatDropsTrailingZerosAndCapsThePrecision) {
    struct Case {
        float value;
        int precision;
        const char* text;
    } cases[] = {
        {16.0f, 4, "16"},        {0.5f, 4, "0.5"}, {0.05f, 4, "0.05"},  {120.0f, -1, "120"},
        {1.23456f, 9, "1.2346"}, {1.5f, 0, "2"},   {-0.00001f, 4, "0"}, {0.1f, 2, "0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.precision), c.text) << c.value << " at " << c.precision;
}

TEST(NumberFormat, ParseReadsTheLeadingNumberAndGivesZeroForAnythingElse) {
    struct Case {
        const char* text;
        float value;
        const char* why;
    } cases[] = {
        {"200", 200.0f, "whole number"},
        {"0.1", 0.1f, "single precision"},
        {".5", 0.5f, "leading point"},
        {"  7", 7.0f, "leading blanks"},
        {"12abc", 12.0f, "the number at the start"},
        {"", 0.0f, "empty"},
        {".", 0.0f, "a lone point"},
        {"..", 0.0f, "two points"},
        {"abc", 0.0f, "no number"},
        {"nan", 0.0f, "not a number is no number"},
        {"inf", 0.0f, "infinity is no number"},
        {"1e999", 0.0f, "beyond single precision"},
        {"-3", -3.0f, "negative"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.value) << c.why;
}

} // namespace
} // namespace host
