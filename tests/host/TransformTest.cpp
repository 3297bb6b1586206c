// The transform attribute's grammar and the transforms it builds.
#include "host/svg/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace host {
namespace {

// One row of the success table: the attribute text, the six coefficients it must produce, and a
// reason that is printed with any failure so the row can be found.
struct Case {
    const char* text;
    Transform expected;
    const char* reason;
};

class TransformList : public testing::TestWithParam<Case> {};

// Parses the row's text and compares each of the six coefficients separately within 1e-12, which
// absorbs the rounding in the sine and cosine of rotations such as rotate(45).
TEST_P(TransformList, BuildsTheMatrix) {
    const Case& c = GetParam();
    const TransformParse parsed = parseTransformList(c.text);
    // The message after << is evaluated only when the assertion fails, which is when error is set,
    // so the dereference never reads an empty error.
    ASSERT_FALSE(parsed.error) << c.reason << ": " << parsed.error->message;
    const Transform& t = parsed.transform;
    const Transform& e = c.expected;
    for (auto [actual, expected] :
         {std::pair{t.a, e.a}, {t.b, e.b}, {t.c, e.c}, {t.d, e.d}, {t.e, e.e}, {t.f, e.f}})
        EXPECT_NEAR(actual, expected, 1e-12) << c.reason << "\ntext: " << c.text;
}

// sqrt(0.5) is both the sine and the cosine of 45 degrees, so it gives every entry of rotate(45).
const double s45 = std::sqrt(0.5);

// Coefficients follow x' = a·x + c·y + e and y' = b·x + d·y + f. For rotate(90 10 10): e = 10 −
// (0·10 − 1·10) = 20 and f = 10 − (1·10 + 0·10) = 0, so the point (10,10) maps to itself. For
// scale(2) translate(10), the translation is scaled first, so e = 2·10 = 20. In translate(1-2),
// the minus sign starts a second number, giving 1 and -2.
INSTANTIATE_TEST_SUITE_P(
    Functions, TransformList,
    testing::Values(
        Case{"", {}, "empty is the identity"}, Case{" none ", {}, "none is the identity"},
        Case{"translate(10)", {1, 0, 0, 1, 10, 0}, "translate with x only"},
        Case{"translate(10 20)", {1, 0, 0, 1, 10, 20}, "translate x y"},
        Case{"translate(10,-20)", {1, 0, 0, 1, 10, -20}, "comma between arguments"},
        Case{"scale(2)", {2, 0, 0, 2, 0, 0}, "uniform scale"},
        Case{"scale(2 3)", {2, 0, 0, 3, 0, 0}, "scale x y"},
        Case{"rotate(90)", {0, 1, -1, 0, 0, 0}, "quarter turn, exact"},
        Case{"rotate(-90)", {0, -1, 1, 0, 0, 0}, "negative quarter turn, exact"},
        Case{"rotate(45)", {s45, s45, -s45, s45, 0, 0}, "rotation"},
        Case{"rotate(90 10 10)", {0, 1, -1, 0, 20, 0}, "rotation about a point keeps the point"},
        Case{"skewX(45)", {1, 0, 1, 1, 0, 0}, "skewX"}, Case{"skewY(45)", {1, 1, 0, 1, 0, 0}, "skewY"},
        Case{"matrix(1 2 3 4 5 6)", {1, 2, 3, 4, 5, 6}, "matrix a b c d e f"},
        Case{"translate(10) scale(2)", {2, 0, 0, 2, 10, 0}, "the right-hand function applies first"},
        Case{"translate(10),scale(2)", {2, 0, 0, 2, 10, 0}, "comma between functions"},
        Case{"translate(10)scale(2)", {2, 0, 0, 2, 10, 0}, "no separator between functions"},
        Case{"scale(2) translate(10)", {2, 0, 0, 2, 20, 0}, "order matters"},
        Case{"\n rotate ( 90 ) \t", {0, 1, -1, 0, 0, 0}, "white space around names and parentheses"},
        Case{"scale(1e1 .5)", {10, 0, 0, 0.5, 0, 0}, "number forms"},
        Case{"translate(1-2)", {1, 0, 0, 1, 1, -2}, "a sign separates numbers"}));

// One row of the error table: the text, the byte offset the error must name, and its exact
// message.
struct ErrorCase {
    const char* text;
    size_t offset;
    const char* message;
};

class TransformErrors : public testing::TestWithParam<ErrorCase> {};

// A failed parse must also leave the transform as the identity, so a caller that ignores the error
// draws nothing transformed.
TEST_P(TransformErrors, NameTheOffset) {
    const ErrorCase& c = GetParam();
    const TransformParse parsed = parseTransformList(c.text);
    ASSERT_TRUE(parsed.error) << c.text;
    EXPECT_EQ(parsed.error->offset, c.offset) << c.text;
    EXPECT_EQ(parsed.error->message, c.message) << c.text;
    EXPECT_TRUE(parsed.transform.isIdentity());
}

// Offsets are byte positions in the text. For "translate", 9 is the end of the text, where '(' was
// due. Count errors name offset 0, the start of the function. In "matrix(1 2 3 4 5 6 7)", 19 is
// the '7'. In "translate(1) ,", 14 is the end, after the comma.
INSTANTIATE_TEST_SUITE_P(
    Grammar, TransformErrors,
    testing::Values(ErrorCase{"translate", 9, "expected '(' after translate"},
                    ErrorCase{"translate(", 10, "expected a number"},
                    ErrorCase{"translate(1", 11, "expected a number or ')'"},
                    ErrorCase{"translate(1,)", 12, "expected a number"},
                    ErrorCase{"translate(1 2 3)", 0, "translate takes 1 or 2 numbers, not 3"},
                    ErrorCase{"rotate(1 2)", 0, "rotate takes 1 or 3 numbers, not 2"},
                    ErrorCase{"matrix(1 2 3)", 0, "matrix takes 6 numbers, not 3"},
                    ErrorCase{"skewX()", 6, "expected a number"},
                    ErrorCase{"matrix(1 2 3 4 5 6 7)", 19, "matrix takes at most 6 numbers"},
                    ErrorCase{"foo(1)", 0, "expected matrix, translate, scale, rotate, skewX or skewY"},
                    ErrorCase{"Translate(1)", 0, "expected matrix, translate, scale, rotate, skewX or skewY"},
                    ErrorCase{"translate(1) ,", 14, "expected a transform function after ','"},
                    ErrorCase{"translate(1)x", 12,
                              "expected matrix, translate, scale, rotate, skewX or skewY"},
                    ErrorCase{"scale(1e999)", 6, "number out of range"}));

// Each cut of the text, from empty to whole, falls in a name, an argument, a separator or an
// exponent. A prefix that fails must name an offset no further than its own length, where the
// length itself means the end of the text. Prefixes that parse are not checked for their value.
TEST(Transform, EveryTruncatedPrefixGivesATransformOrAnErrorInsideIt) {
    const std::string text = "translate(10,20) rotate(45 1 2),skewX(3) matrix(1 0 0 1 .5e1 -6)";
    for (size_t n = 0; n <= text.size(); ++n) {
        const TransformParse parsed = parseTransformList(text.substr(0, n));
        if (parsed.error) {
            EXPECT_LE(parsed.error->offset, n);
        }
    }
}

// A point with fractional coordinates goes through each transform and back through its inverse,
// and must return within 1e-12.
TEST(Transform, InverseUndoesTheTransform) {
    for (const char* text :
         {"translate(3 4)", "rotate(30 5 5) scale(2 -3)", "skewX(20) matrix(1 2 3 4 5 6)"}) {
        const Transform t = parseTransformList(text).transform;
        const auto inverse = t.inverse();
        ASSERT_TRUE(inverse) << text;
        const Vec2 p{7.25, -3.5};
        const Vec2 back = inverse->apply(t.apply(p));
        EXPECT_NEAR(back.x, p.x, 1e-12) << text;
        EXPECT_NEAR(back.y, p.y, 1e-12) << text;
    }
}

// Both matrices have a determinant a·d − b·c of zero: 0·1 − 0·0 for scale(0, 1), and 1·4 − 2·2 for
// the explicit matrix.
TEST(Transform, SingularTransformHasNoInverse) {
    EXPECT_FALSE(Transform::scale(0, 1).inverse());
    EXPECT_FALSE((Transform{1, 2, 2, 4, 0, 0}.inverse()));
}

} // namespace
} // namespace host
