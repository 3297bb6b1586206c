// Angles: units, the two normalisations with their snapping to the upper bound, the
// smaller difference, and equalsWithin with its strict and exact modes.
#include "platform/core/Angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using hdi::core::Angle;
using hdi::core::AngleUnit;

namespace {
constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2 * pi;
} // namespace

// Each unit goes through both setters, setValue on a default Angle and the two-argument
// constructor, and both must give the very same double, so the two paths have to convert alike.
TEST(Angle, SetValueUnderstandsTheFourUnitCodes) {
    struct Case {
        double value;
        AngleUnit unit;
        double radians;
        const char* why;
    };
    // The degrees row needs 180 times the factor to round to the double nearest pi, and the turns
    // row is half of 2pi, which is pi again.
    const Case cases[] = {
        {1.5, AngleUnit::radians, 1.5, "code 1 is radians"},
        {180, AngleUnit::degrees, 3.141592653589793, "code 2: 180 x 0.017453292519943295"},
        {200, AngleUnit::gradians, 200 * 0.015707963267948967, "code 3: gradians"},
        {0.5, AngleUnit::turns, 0.5 * 2 * 3.141592653589793, "code 4: full turns"},
    };
    for (const auto& c : cases) {
        Angle a;
        a.setValue(c.value, c.unit);
        EXPECT_EQ(a.radians(), c.radians) << c.why;
        EXPECT_EQ(Angle(c.value, c.unit).radians(), c.radians) << c.why;
    }
    // The codes are pinned on their own because the case texts name the units by these numbers, so
    // renumbering the enum fails here.
    EXPECT_EQ(static_cast<int>(AngleUnit::radians), 1);
    EXPECT_EQ(static_cast<int>(AngleUnit::degrees), 2);
    EXPECT_EQ(static_cast<int>(AngleUnit::gradians), 3);
    EXPECT_EQ(static_cast<int>(AngleUnit::turns), 4);
}

TEST(Angle, DegreesAndHalfTurn) {
    EXPECT_EQ(Angle::halfTurn().radians(), 3.141592653589793);
    EXPECT_EQ(Angle::halfTurn().degrees(), 180.0);
    EXPECT_EQ(Angle(1.0).degrees(), 57.29577951308232);
}

// None of these results is wrapped into a turn: 1 - 5 stays -4, 6 + 4 reaches 10, past 2pi, and 10
// / 4 is 2.5.
TEST(Angle, ArithmeticDoesNotNormalise) {
    EXPECT_EQ(Angle(1.0).minus(Angle(5.0)).radians(), -4.0);
    Angle a(6.0);
    a.addAssign(Angle(4.0));
    EXPECT_EQ(a.radians(), 10.0);
    EXPECT_EQ(Angle(10.0).dividedBy(4).radians(), 2.5);
}

// normalizedPositive keeps the closed range [0, 2pi]: 2pi itself is kept rather than turned into
// 0, and a result within a tiny window of 2pi on either side snaps to 2pi.
TEST(Angle, NormalizedPositive) {
    struct Case {
        double in;
        double out;
        const char* why;
    };
    // The rows bound the snap window: 2pi + 1e-15 comes back as 2pi, but 2pi + 1e-13 lies outside
    // it and loses a whole turn, leaving about 1e-13; 7 likewise becomes 7 - 2pi, about 0.717.
    const Case cases[] = {
        {0.0, 0.0, "0 stays 0"},
        {-0.0, 0.0, "negative zero is zero"},
        {twoPi, twoPi, "2pi is inside the range and stays"},
        {twoPi + 1e-15, twoPi, "just above 2pi snaps to 2pi"},
        {std::nextafter(twoPi, 0.0), twoPi, "just below 2pi snaps to 2pi"},
        {twoPi + 1e-13, twoPi + 1e-13 - twoPi, "beyond the snap: one turn off"},
        {-1e-20, twoPi, "a tiny negative gains a turn, lands on 2pi"},
        {-twoPi, 0.0, "-2pi gains a turn to exactly 0"},
        {2 * twoPi, twoPi, "4pi loses one turn to land on 2pi, which stays"},
        {-pi / 2, -pi / 2 + twoPi, "a negative gains a turn"},
        {7.0, 7.0 - twoPi, "above 2pi loses a turn"},
        {pi, pi, "inside the range"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Angle(c.in).normalizedPositive().radians(), c.out) << c.why << " (in " << c.in << ")";
}

// normalizedSigned keeps [-pi, pi] with both ends, but only -pi itself stays at the bottom: -pi -
// 1e-15 gains a turn, lands just below pi and snaps up to pi.
TEST(Angle, NormalizedSigned) {
    struct Case {
        double in;
        double out;
        const char* why;
    };
    const Case cases[] = {
        {0.0, 0.0, "0 stays 0"},
        {pi, pi, "pi is the top of the range"},
        {-pi, -pi, "-pi is the bottom of the range and stays"},
        {pi + 1e-15, pi, "just above pi snaps to pi"},
        {-pi - 1e-15, pi, "just below -pi gains a turn and snaps to pi"},
        {3 * pi / 2, 3 * pi / 2 - twoPi, "above pi loses a turn"},
        {-3 * pi / 2, -3 * pi / 2 + twoPi, "below -pi gains a turn"},
        {pi + 1e-13, pi + 1e-13 - twoPi, "beyond the snap: one turn off, near -pi"},
        {1.0, 1.0, "inside the range"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Angle(c.in).normalizedSigned().radians(), c.out) << c.why << " (in " << c.in << ")";
}

// Infinities and NaN must come out as NaN; at 1e300 a double holds no fraction of a turn, so only
// the range is checked.
TEST(Angle, NormalisingNonFiniteOrHugeValuesEnds) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(std::isnan(Angle(-inf).normalizedPositive().radians()));
    EXPECT_TRUE(std::isnan(Angle(inf).normalizedSigned().radians()));
    EXPECT_TRUE(std::isnan(Angle(std::nan("")).normalizedPositive().radians()));
    const double positive = Angle(1e300).normalizedPositive().radians();
    EXPECT_GE(positive, 0.0);
    EXPECT_LE(positive, twoPi);
    const double sign = Angle(-1e300).normalizedSigned().radians();
    EXPECT_GE(sign, -pi);
    EXPECT_LE(sign, pi);
}

// The difference is taken between directions and never exceeds pi: 0.1 and 2pi - 0.1 are 0.2 apart
// across zero, not 2pi - 0.2. The 1e-12 tolerance allows for rounding in the subtraction.
TEST(Angle, AbsoluteDifferenceTakesTheShorterWay) {
    struct Case {
        double a, b, difference;
        const char* why;
    };
    const Case cases[] = {
        {0.1, 0.4, 0.3, "plain difference"},
        {0.4, 0.1, 0.3, "order does not matter"},
        {0.1, twoPi - 0.1, 0.2, "across 0 the short way"},
        {0.0, pi, pi, "opposite directions"},
        {pi / 2, -pi / 2, pi, "normalised first, then opposite"},
        {-pi / 4, pi / 4, pi / 2, "negative input"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Angle(c.a).absoluteDifference(Angle(c.b)).radians(), c.difference, 1e-12) << c.why;
}

// equalsWithin needs the shorter difference strictly below the tolerance's magnitude, and with
// tolerance 0 it means exact equality modulo a turn. For 0.05 and 6.2 the short way is 0.05 + (2pi
// - 6.2), about 0.133, below 0.2.
TEST(Angle, EqualsWithin) {
    struct Case {
        double a, b, tolerance;
        bool equal;
        const char* why;
    };
    const Case cases[] = {
        {0.5, 0.5, 0.0, true, "t = 0: exact equality"},
        {0.5, std::nextafter(0.5, 1.0), 0.0, false, "t = 0: one ulp apart fails"},
        {twoPi, 0.0, 0.0, true, "t = 0 still compares a turn apart: 2pi and 0"},
        {-twoPi, twoPi, 0.0, true, "-2pi normalises to 0, which is 2pi a turn apart"},
        {0.0, 0.25, 0.25, false, "a difference equal to t fails: strict"},
        {0.0, 0.2, 0.25, true, "inside t"},
        {0.0, 0.2, -0.25, true, "the tolerance's magnitude counts"},
        {0.05, 6.2, 0.2, true, "near 0 and near 2pi are close across the wrap"},
        {6.2, 0.05, 0.2, true, "and the other way round"},
        {0.0, pi, 0.1, false, "opposite chords differ by pi"},
        {1.0, 1.0 + twoPi, 0.01, true, "a full turn apart is the same direction"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Angle(c.a).equalsWithin(Angle(c.b), Angle(c.tolerance)), c.equal) << c.why;
}

// Reduced by a turn, 7 would become about 0.717 and reject 0 against pi, whose difference is pi;
// taken as it is, 7 exceeds every possible difference.
TEST(Angle, EqualsWithinTakesATolerancePastAFullTurnAsIs) {
    // The tolerance is not normalised: 7 radians accepts any pair of directions.
    EXPECT_TRUE(Angle(0.0).equalsWithin(Angle(pi), Angle(7.0)));
}
