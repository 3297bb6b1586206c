// The host's numbers as the user reads and writes them.
#include "host/suites/NumberFormat.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace host {
namespace {

// Precision counts digits after the point and is capped at 4, so 1.23456 at 9 gives 1.2346.
// Trailing zeros and a bare point are dropped, and 1.5 at 0 rounds to 2. -0.00001 at 4 rounds to
// zero and is written without its sign.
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

// Only a leading number counts, after blanks. Text with none gives 0 rather than an error. nan and
// inf give 0 too, even though the C library's strtof accepts them.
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
        {"-3", -3.0f, "negative"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.value) << c.why;
}

TEST(NumberFormat, ANumberBeyondSinglePrecisionReadsAsTheLargestOfItsSign) {
    const float largest = std::numeric_limits<float>::max();
    // 42 nines is about 1e42: above the float limit of about 3.4e38 but well inside double's. 400
    // nines and 1e999 pass double's limit as well. All of them clamp to the largest float of their
    // sign instead of infinity.
    const std::string nines(42, '9');
    struct Case {
        std::string text;
        float value;
        const char* why;
    } cases[] = {
        {nines, largest, "42 nines: beyond single precision, within double"},
        {"-" + nines, -largest, "its negative counterpart"},
        {"+" + nines, largest, "a plus sign"},
        {std::string(400, '9'), largest, "beyond double precision too"},
        {"-" + std::string(400, '9') + ".5", -largest, "beyond double, negative, with a fraction"},
        {"1e50", largest, "an exponent"},
        {"1e999", largest, "an exponent beyond double"},
        {"0.00001e99999999999999999999", largest, "an exponent too long for any integer"},
        {"340282356779733661637539395458142568448", largest, "half a step above the largest: rounds past it"},
        {"340282346638528859811704183484516925440", largest, "the largest itself"},
        {"3.4e38", 3.4e38f, "within single precision: as before"},
        {"1e-999", 0.0f, "below double precision: 0, as before"},
        {"0." + std::string(400, '0') + "1", 0.0f, "below double precision, written out: 0"},
        {"-1e-999", 0.0f, "below double precision, negative: 0"},
        {"1e-50", 0.0f, "below single precision: 0"},
        {"1000e-330", 0.0f, "below double precision, the digits before the point counted"},
        {"0.000001e320", largest, "beyond double precision, the zeros after the point counted"},
    };
    // The 39-digit case is the largest float plus 2^103, half the gap 2^104 up to 2^128. Ties to
    // even would round it up to 2^128, and it still reads as the largest. Below the smallest
    // double, as with 1000e-330 = 1e-327, the result is 0.
    for (const auto& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.value) << c.why;
}

TEST(NumberFormat, TheLargestValueIsWrittenInFull) {
    const float largest = std::numeric_limits<float>::max();
    // Precision -1 and 0 both write the whole 39-digit integer with no exponent, and parseNumber
    // reads it back exactly.
    EXPECT_EQ(formatNumber(largest, -1), "340282346638528859811704183484516925440");
    EXPECT_EQ(formatNumber(-largest, 0), "-340282346638528859811704183484516925440");
    EXPECT_EQ(parseNumber(formatNumber(largest, -1)), largest) << "reads back as itself";
}

} // namespace
} // namespace host
