// Curves: the end tangents with retracted handles, and the straightness test.
#include "platform/core/Bezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using hdi::core::ArtboardPoint;
using hdi::core::Bezier;

namespace {
constexpr double pi = std::numbers::pi;

// A straight segment with both handles retracted, as the host stores lines.
Bezier line(ArtboardPoint a, ArtboardPoint b) {
    // The points run start anchor, out handle, in handle, end anchor, as the next test's
    // startPoint and endPoint show; here each handle sits on its anchor, which tangentAt treats as
    // retracted.
    return {a, a, b, b};
}
} // namespace

TEST(Bezier, StartAndEndPointAreTheAnchors) {
    const Bezier c({1, 2}, {3, 4}, {5, 6}, {7, 8});
    EXPECT_EQ(c.startPoint(), ArtboardPoint(1, 2));
    EXPECT_EQ(c.endPoint(), ArtboardPoint(7, 8));
}

// At t = 0 the direction is p1 - p0, or p2 - p0 when p1 is within the tolerance of p0 on both
// axes; at t = 1 it is p3 - p2, or p3 - p1. With y growing downward, (0, -10) is +pi/2 and (10, 5)
// is -atan2(5, 10).
TEST(Bezier, TangentAtTheEnds) {
    struct Case {
        Bezier curve;
        double t;
        double radians;
        const char* why;
    };
    const double tol = Bezier::kRetractedHandleTolerance;
    const Case cases[] = {
        {line({0, 0}, {10, 0}), 0, 0.0, "retracted out handle: follows p2, along the line"},
        {line({0, 0}, {10, 0}), 1, 0.0, "retracted in handle: follows p1, along the line"},
        {line({0, 0}, {0, -10}), 0, pi / 2, "upward on the page"},
        {{{0, 0}, {0, -5}, {10, 0}, {10, 0}}, 0, pi / 2, "a real handle sets the start direction"},
        {{{0, 0}, {0, -5}, {10, 0}, {10, 0}}, 1, -(std::atan2(5.0, 10.0)), "retracted in: from p1 to p3"},
        {{{0, 0}, {9e-05, 9e-05}, {0, -10}, {10, -10}}, 0, pi / 2, "p1 within the tolerance on both axes"},
        {{{0, 0}, {tol, 0}, {0, -10}, {10, -10}}, 0, 0.0, "p1 exactly the tolerance away: strict, a handle"},
        {{{0, 0}, {1e-4, 0}, {0, -10}, {10, -10}}, 0, 0.0, "1e-4 lies just outside the tolerance"},
        {{{0, 0}, {0, -10}, {10, 0}, {10, 0}}, 1, -(std::atan2(10.0, 10.0)), "retracted in, p1 above p0"},
        {{{0, 0}, {5, 0}, {10, -5}, {10, 0}}, 1, -pi / 2, "a real in handle sets the end direction"},
        {{{0, 0}, {5, 0}, {10, -5}, {10, 0}}, -3, 0.0, "t below 0 is clamped to 0"},
        {{{0, 0}, {5, 0}, {10, -5}, {10, 0}}, 7, -pi / 2, "t above 1 is clamped to 1"},
        {line({4, 4}, {4, 4}), 0, 0.0, "a curve of one point has a zero tangent"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.curve.tangentAt(c.t).radians(), c.radians) << c.why;
}

// The derivative at t = 0.5 is 0.75 times ((p1 - p0) + 2(p2 - p1) + (p3 - p2)), here 0.75 times
// (20, 0), which is horizontal, so the angle is 0.
TEST(Bezier, TangentInsideFollowsTheDerivative) {
    const Bezier c({0, 0}, {0, -10}, {10, -10}, {10, 0});
    EXPECT_DOUBLE_EQ(c.tangentAt(0.5).radians(), 0.0); // at the top of the arch
}

// A curve is straight when each handle either lies within 0.01 of its anchor or lies along the
// chord and points forward; a handle 0.002 off the chord still counts as along it, 0.02 off does
// not, and exactly 0.01 from its anchor already counts as a handle.
TEST(Bezier, IsCurved) {
    struct Case {
        Bezier curve;
        bool curved;
        const char* why;
    };
    const Case cases[] = {
        {line({0, 0}, {30, 0}), false, "both handles retracted"},
        {{{0, 0}, {10, 0}, {20, 0}, {30, 0}}, false, "handles along the chord"},
        {{{0, 0}, {10, 10}, {20, 20}, {30, 30}}, false, "a diagonal with handles along it"},
        {{{0, 0}, {10, 0.002}, {20, 0}, {30, 0}}, false, "a handle bent by 0.002: in line to within 0.01"},
        {{{0, 0}, {10, 0.02}, {20, 0}, {30, 0}}, true, "a handle bent by 0.02"},
        {{{0, 0}, {10, 0}, {20, -0.02}, {30, 0}}, true, "the in handle bent by 0.02"},
        {{{0, 0}, {0.009, -0.009}, {30, 0}, {30, 0}}, false, "out handle retracted to within 0.01"},
        {{{0, 0}, {0.0099, 0}, {-30, 0}, {-30, 0}},
         false,
         "retracted to within 0.01, though it points backward"},
        {{{0, 0}, {0.01, 0}, {-30, 0}, {-30, 0}},
         true,
         "0.01 away is a handle (strict), and it points backward"},
        {{{0, 0}, {-5, 0}, {30, 0}, {30, 0}}, true, "a handle pointing backward"},
        {{{0, 0}, {0, -10}, {10, -10}, {10, 0}}, true, "an arch"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.curve.isCurved(), c.curved) << c.why;
}
