// Merging the two seg points of a junction, and smoothing a seg point.
#include "plugin/engine/SegPointMerging.h"
#include "plugin/engine/SegPointSmoothing.h"

#include <gtest/gtest.h>

#include <cmath>

using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

// Each coordinate is half the sum: ((1 + 3) / 2, (2 - 6) / 2) gives (2, -2), and a point with
// itself gives the point back.
TEST(Midpoint, IsHalfTheSum) {
    EXPECT_EQ(midpoint({1, 2}, {3, -6}), ArtboardPoint(2, -2));
    EXPECT_EQ(midpoint({-1, 0.5}, {-1, 0.5}), ArtboardPoint(-1, 0.5));
}

// The cases show the merged in handle taken from b.in and the out handle from a.out, each left
// where it stands, even on its old anchor. A handle moves to the new anchor only when that handle
// is retracted on both a and b. a.in and b.out never show in the result.
TEST(MergeSegPoints, KeepsHandlesWhereTheyStandUnlessRetractedOnBoth) {
    // a ends at (0, 0), b begins at (2, 0): the new anchor is (1, 0).
    const ArtboardPoint aAnchor(0, 0), bAnchor(2, 0), mid(1, 0);
    // a and b are built in aggregate order (anchor, in, out, corner); in and out are the handles
    // expected after the merge.
    struct Case {
        ArtboardSegPoint a, b;
        ArtboardPoint in, out;
        const char* why;
    };
    const Case cases[] = {
        {{aAnchor, aAnchor, aAnchor, true},
         {bAnchor, bAnchor, bAnchor, true},
         mid,
         mid,
         "retracted on both: both handles on the new anchor"},
        {{aAnchor, {-1, 1}, {1, 1}, false},
         {bAnchor, {1, -1}, {3, -1}, false},
         {1, -1},
         {1, 1},
         "real handles: b's in and a's out, where they stand"},
        {{aAnchor, {-1, 1}, aAnchor, false},
         {bAnchor, bAnchor, {3, 1}, false},
         bAnchor,
         aAnchor,
         "retracted on one side only: the handle stays at its old anchor"},
        {{aAnchor, aAnchor, {1, 1}, false},
         {bAnchor, {1, -1}, bAnchor, false},
         {1, -1},
         {1, 1},
         "a.in retracted but b.in not: b.in"},
    };
    // The anchor is (1, 0) in every case, and the merge clears the corner flag whether the inputs
    // had it set or not.
    for (const auto& c : cases) {
        const auto merged = mergeSegPoints(c.a, c.b);
        EXPECT_EQ(merged.anchor, mid) << c.why;
        EXPECT_EQ(merged.in, c.in) << c.why;
        EXPECT_EQ(merged.out, c.out) << c.why;
        EXPECT_FALSE(merged.corner) << c.why;
    }
}

namespace {
// Takes the handles in path order around the anchor and reorders them for the aggregate. The
// corner flag defaults to true, so a test can see smoothing clear it.
ArtboardSegPoint segPoint(ArtboardPoint in, ArtboardPoint anchor, ArtboardPoint out, bool corner = true) {
    return {anchor, in, out, corner};
}
} // namespace

// Each case must come back exactly as it went in. For the 90-degree turn, 4 × 22.4 = 89.6 falls
// short of 90, so no smoothing. With angle 0, only a turn of 0 qualifies.
TEST(SmoothSegPoint, LeavesRetractedHandlesAndSharpTurnsAlone) {
    struct Case {
        ArtboardSegPoint s;
        double smoothAngle;
        const char* why;
    };
    const Case cases[] = {
        {segPoint({0, 0}, {0, 0}, {5, 0}), 45, "in handle retracted"},
        {segPoint({-5, 0}, {0, 0}, {0, 0}), 45, "out handle retracted"},
        {segPoint({-10, 0}, {0, 0}, {0, -10}), 22.4, "a turn of 90 is more than four times 22.4"},
        {segPoint({-10, 0}, {0, 0}, {0, -10}), 0, "angle 0 touches only handles in line"},
    };
    for (const auto& c : cases) {
        auto s = c.s;
        smoothSegPoint(s, c.smoothAngle);
        EXPECT_EQ(s, c.s) << c.why;
    }
}

// 90 is exactly 4 × 22.5, so the limit is inclusive. atan(1) is π/4, so h = 10·cos(π/4) ≈ 7.07.
// Both handles keep length 10 and lie along (1, -1), the direction of the chord from (-10, 0) to
// (0, -10).
TEST(SmoothSegPoint, ATurnOfExactlyFourTimesTheAngleIsSmoothed) {
    // The path arrives rightward and leaves upward on the page: a turn of 90 degrees.
    auto s = segPoint({-10, 0}, {0, 0}, {0, -10});
    smoothSegPoint(s, 22.5);
    const double h = 10 * std::cos(std::atan(1.0));
    EXPECT_EQ(s.anchor, ArtboardPoint(0, 0));
    EXPECT_NEAR(s.in.x, -h, 1e-12);
    EXPECT_NEAR(s.in.y, h, 1e-12);
    EXPECT_NEAR(s.out.x, h, 1e-12);
    EXPECT_NEAR(s.out.y, -h, 1e-12);
    EXPECT_FALSE(s.corner);
}

// A straight line is a turn of 0, which angle 0 still smooths. Handles of lengths 5 and 3 stay
// put, so smoothing does not even out their lengths.
TEST(SmoothSegPoint, HandlesInLineWithAngleZeroOnlyLoseTheCornerFlag) {
    auto s = segPoint({-5, 0}, {0, 0}, {3, 0});
    smoothSegPoint(s, 0);
    EXPECT_EQ(s.in, ArtboardPoint(-5, 0));
    EXPECT_EQ(s.out, ArtboardPoint(3, 0));
    EXPECT_FALSE(s.corner);
}

// Arriving along (5, 1) and leaving along (2, -10) is a 90-degree turn (dot product 0), within 4 ×
// 30. The handles keep lengths √26 and √104 while turning onto the direction of the chord (7, -9).
TEST(SmoothSegPoint, HandlesKeepTheirLengthsOnALineParallelToTheirChord) {
    const auto before = segPoint({-4, 0}, {1, 1}, {3, -9});
    auto s = before;
    smoothSegPoint(s, 30);
    EXPECT_EQ(s.anchor, before.anchor);
    EXPECT_NEAR(s.anchor.distanceTo(s.in), before.anchor.distanceTo(before.in), 1e-12);
    EXPECT_NEAR(s.anchor.distanceTo(s.out), before.anchor.distanceTo(before.out), 1e-12);
    const double chord = before.in.angleTo(before.out).radians();
    EXPECT_NEAR(s.in.angleTo(s.out).radians(), chord, 1e-12);
    EXPECT_NEAR(s.anchor.angleTo(s.out).radians(), chord, 1e-12);
    EXPECT_FALSE(s.corner);
}
