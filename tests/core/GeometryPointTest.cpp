// Artboard points and seg points: distances, the square closeTo, directions with y
// growing downward, and pointAt's rounding of near-zero cosines and sines.
#include "platform/core/ArtboardPoint.h"
#include "platform/core/ArtboardSegPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using hdi::core::Angle;
using hdi::core::ArtboardPoint;

namespace {
constexpr double pi = std::numbers::pi;
}

// (1, 2) to (4, 6) differs by (3, 4), so the distance is exactly 5 either way round, and a point
// is 0 from itself.
TEST(ArtboardPoint, DistanceIsEuclidean) {
    EXPECT_EQ(ArtboardPoint(1, 2).distanceTo({4, 6}), 5.0);
    EXPECT_EQ(ArtboardPoint(4, 6).distanceTo({1, 2}), 5.0);
    EXPECT_EQ(ArtboardPoint(3, 3).distanceTo({3, 3}), 0.0);
}

// closeTo tests each axis on its own, |dx| and |dy| each strictly below the tolerance's magnitude,
// so (0.9, -0.9), about 1.27 from the origin, still counts as close. A tolerance of 0 accepts
// exactly equal points, though no difference is below 0.
TEST(ArtboardPoint, CloseToIsAStrictSquare) {
    struct Case {
        ArtboardPoint q;
        double tolerance;
        bool close;
        const char* why;
    };
    const Case cases[] = {
        {{0.5, 0.5}, 1.0, true, "inside on both axes"},
        {{0.9, -0.9}, 1.0, true, "a corner of the square lies outside the circle of radius 1"},
        {{1.0, 0.0}, 1.0, false, "x exactly the tolerance away: strict"},
        {{0.0, -1.0}, 1.0, false, "y exactly the tolerance away: strict"},
        {{0.5, 1.5}, 1.0, false, "one axis outside is enough"},
        {{0.5, 0.5}, -1.0, true, "the tolerance's magnitude counts"},
        {{0.0, 0.0}, 0.0, true, "tolerance 0: coinciding points"},
        {{1e-300, 0.0}, 0.0, false, "tolerance 0: any difference fails"},
        {{0.0, 0.0}, -0.0, true, "negative zero is zero"},
        {{1e-300, 0.0}, 1e-300, false, "a tiny tolerance is still strict, not exact"},
        {{5e-301, 0.0}, 1e-300, true, "a tiny tolerance is a square, not exact equality"},
    };
    const ArtboardPoint p(0, 0);
    for (const auto& c : cases)
        EXPECT_EQ(p.closeTo(c.q, c.tolerance), c.close) << c.why;
}

TEST(ArtboardPoint, EqualityIsExact) {
    EXPECT_TRUE(ArtboardPoint(1, 2).equals({1, 2}));
    EXPECT_FALSE(ArtboardPoint(1, 2).equals({1, std::nextafter(2.0, 3.0)}));
    EXPECT_TRUE(ArtboardPoint(1, 2).notEquals({1.5, 2}));
    EXPECT_FALSE(ArtboardPoint(1, 2).notEquals({1, 2}));
}

// The angle is atan2 with the y difference negated, so upward on the page is positive; leftward
// comes out as -pi, not pi, and coinciding points give atan2 of two zeros, 0.
TEST(ArtboardPoint, AngleToCountsCounterClockwiseOnThePage) {
    struct Case {
        ArtboardPoint q;
        double radians;
        const char* why;
    };
    const Case cases[] = {
        {{1, 0}, 0.0, "rightward"},
        {{0, -1}, pi / 2, "upward on the page is y decreasing: a positive quarter turn"},
        {{0, 1}, -pi / 2, "downward on the page"},
        {{-1, 0}, -pi, "leftward: -atan2(+0, -1), not normalised to +pi"},
        {{0, 0}, 0.0, "coinciding points"},
        {{1, -1}, pi / 4, "up and right"},
    };
    const ArtboardPoint p(0, 0);
    for (const auto& c : cases)
        EXPECT_EQ(p.angleTo(c.q).radians(), c.radians) << c.why;
}

// pointAt moves d times cos along x and d times sin against y, after zeroing any cosine or sine
// whose magnitude is below 1e-10. From (1, 2) at distance 2 and pi/2, cos is about 6e-17 and is
// dropped, so x stays exactly 1 and y becomes 0.
TEST(ArtboardPoint, PointAtDropsCosinesAndSinesBelowOneTenBillionth) {
    struct Case {
        ArtboardPoint p;
        double d;
        double radians;
        ArtboardPoint expected;
        const char* why;
    };
    const Case cases[] = {
        {{1, 2}, 2, pi / 2, {1, 0}, "cos(pi/2) is 6e-17: exactly straight up"},
        {{1, 2}, 2, pi, {-1, 2}, "sin(pi) is 1.2e-16: exactly leftward"},
        {{0, 0}, -1, 0.0, {-1, 0}, "a negative distance goes backward"},
        {{0, 0}, 1e10, 5e-11, {1e10, 0}, "sin 5e-11 lies below 1e-10 and becomes 0"},
        {{0, 0}, 1e10, 1e-10, {1e10, -1}, "sin 1e-10 equals the bound: kept (strict)"},
        {{0, 0}, 1e10, 2e-10, {1e10, -2}, "sin 2e-10 is kept"},
    };
    // Near 1e-10, sin x differs from x by about x cubed over 6, some 1.7e-31, far below half a
    // unit in the last place of 1e-10, so this holds; without it the boundary row would test
    // nothing.
    ASSERT_EQ(std::sin(1e-10), 1e-10); // the boundary row relies on it
    for (const auto& c : cases) {
        const auto q = c.p.pointAt(c.d, Angle(c.radians));
        EXPECT_EQ(q.x, c.expected.x) << c.why;
        EXPECT_EQ(q.y, c.expected.y) << c.why;
    }
}

// cos and sin round, so the round trip recovers q only to within 1e-12.
TEST(ArtboardPoint, PointAtFollowsAngleTo) {
    const ArtboardPoint p(3, 4);
    const ArtboardPoint q(-2, 9);
    const auto back = p.pointAt(p.distanceTo(q), p.angleTo(q));
    EXPECT_NEAR(back.x, q.x, 1e-12);
    EXPECT_NEAR(back.y, q.y, 1e-12);
}

// (1 + 4, -2 + 8) is (5, 6), and halving each coordinate gives (2.5, 3).
TEST(ArtboardPoint, PlusAndDividedByAreComponentwise) {
    const auto sum = ArtboardPoint(1, -2).plus({4, 8});
    EXPECT_EQ(sum, ArtboardPoint(5, 6));
    EXPECT_EQ(sum.dividedBy(2), ArtboardPoint(2.5, 3));
}

TEST(ArtboardSegPoint, NewOneLiesAtTheOriginAndIsNoCorner) {
    const hdi::core::ArtboardSegPoint s;
    EXPECT_EQ(s.anchor, ArtboardPoint(0, 0));
    EXPECT_EQ(s.in, ArtboardPoint(0, 0));
    EXPECT_EQ(s.out, ArtboardPoint(0, 0));
    EXPECT_FALSE(s.corner);
}
