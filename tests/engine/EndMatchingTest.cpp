// End matching and the junction angle, on small drawings of two paths.
#include "plugin/engine/EndMatching.h"
#include "EngineDrawing.h"

#include <gtest/gtest.h>

#include <numbers>

using enginetest::Drawing;

namespace {
const char* const kRightward = "M0 0 L10 0"; // A in most rows: from (0, 0) rightward to (10, 0)
} // namespace

// Only the nearest pair of ends is tested against joinAngle. Both the distance and the turn limits
// are inclusive. The last two rows trace this: with B's start 0.5 from A's end the pair turns 90
// and fails, even though A's start is 1 from B's end and runs straight. Moving B's start to 2.5,
// beyond the distance of 2, leaves the straight pair as the nearest.
TEST(MatchNearestEnds, Table) {
    struct Case {
        const char* a;
        const char* b;
        double joinDistance, joinAngle;
        EndPairCode code;
        const char* why;
    };
    const Case cases[] = {
        {kRightward, "M10 0 L20 0", 0.5, 15, EndPairCode::lastFirst, "collinear, end to start: turn 0"},
        {kRightward, "M0 0 L-10 0", 0.5, 15, EndPairCode::firstFirst, "start to start, B runs away from A"},
        {kRightward, "M-10 0 L0 0", 0.5, 15, EndPairCode::firstLast, "B ends where A starts"},
        {kRightward, "M20 0 L10 0", 0.5, 15, EndPairCode::lastLast, "B ends where A ends, coming back"},
        {kRightward, "M0 2 L5 30 L10 2", 2, 180, EndPairCode::firstFirst,
         "first-first and last-last both 2 apart: the tie goes to the lower code"},
        {kRightward, "M13 0 L20 0", 3, 15, EndPairCode::lastFirst, "distance equal to joinDistance matches"},
        {kRightward, "M13 0 L20 0", 2.999, 15, EndPairCode::none, "just beyond joinDistance"},
        {kRightward, "M10 0 L20 0", 0, 15, EndPairCode::lastFirst,
         "joinDistance 0: coinciding anchors match"},
        {kRightward, "M10.001 0 L20 0", 0, 15, EndPairCode::none, "joinDistance 0: any gap fails"},
        {kRightward, "M10 0 L10 -10", 1, 90, EndPairCode::lastFirst,
         "a turn of 90 equal to joinAngle matches"},
        {kRightward, "M10 0 L10 -10", 1, 89, EndPairCode::none, "a turn of 90 beyond joinAngle 89"},
        {kRightward, "M10 0 L106.174131 -27.395922", 1, 15, EndPairCode::lastFirst,
         "15.9 degrees counts as 15"},
        {kRightward, "M10 0 L106.174131 27.395922", 1, 15, EndPairCode::lastFirst, "so does -15.9"},
        {kRightward, "M10 0 L106.174131 -27.395922", 1, 14.99, EndPairCode::none, "15 is beyond 14.99"},
        {kRightward, "M10 0 L0 0", 1, 180, EndPairCode::lastFirst,
         "B doubles back along A (the tie with first-last goes to 2): turn 180, joinAngle 180 takes it"},
        {kRightward, "M10 0 L0 0", 1, 179, EndPairCode::none, "turn 180 beyond 179"},
        {kRightward, "M10.5 0 L10.5 -10 L-5 -10 L-5 0 L-1 0", 2, 15, EndPairCode::none,
         "nearest ends (0.5 apart) turn 90; the other pair (1 apart, turn 0) is not tried"},
        {kRightward, "M12.5 0 L12.5 -10 L-5 -10 L-5 0 L-1 0", 2, 15, EndPairCode::firstLast,
         "the same with B's start moved away: now the straight pair is the nearest"},
    };
    for (const auto& c : cases) {
        Drawing drawing({c.a, c.b});
        // Snapshots both paths' anchors so the checks below can show that matching only reads the
        // art.
        const auto a = drawing.segPoints(0);
        const auto b = drawing.segPoints(1);
        EXPECT_EQ(matchNearestEnds(drawing.handle(0), drawing.handle(1), c.joinDistance, c.joinAngle), c.code)
            << c.why;
        EXPECT_EQ(drawing.segPoints(0), a) << "matching changes nothing: " << c.why;
        EXPECT_EQ(drawing.segPoints(1), b) << "matching changes nothing: " << c.why;
    }
}

// A group, a compound path and a null handle all give none against the same open path p0. The last
// call shows p0 does match a path starting at its end, so each none comes from the kind of art,
// not from p0.
TEST(MatchNearestEnds, ArtThatIsNoPathNeverMatches) {
    Drawing drawing("<svg xmlns=\"http://www.w3.org/2000/svg\"><path id=\"p0\" d=\"M0 0 L10 0\"/>"
                    "<g id=\"g\"><path id=\"p1\" d=\"M10 0 L20 0\"/></g>"
                    "<path id=\"c\" d=\"M10 0 L20 0 M30 0 L40 0\"/></svg>",
                    0);
    EXPECT_EQ(matchNearestEnds(drawing.handle(0), drawing.handle("g"), 1, 180), EndPairCode::none);
    EXPECT_EQ(matchNearestEnds(drawing.handle(0), drawing.handle("c"), 1, 180), EndPairCode::none);
    EXPECT_EQ(matchNearestEnds(drawing.handle(0), nullptr, 1, 180), EndPairCode::none);
    EXPECT_EQ(matchNearestEnds(drawing.handle(0), drawing.handle(1), 1, 180), EndPairCode::lastFirst);
}

// Compares A's direction as it arrives at its joined end with B's direction as it leaves its
// joined end, reversing a path when its first end is the one joined. For example, in the first
// curve row A's in handle sits on (10, 0), so the arrival runs from p1 (5, -5) to (10, 0). That is
// a step of (5, 5), 45 degrees off B's rightward start. The results are compared exactly.
TEST(JunctionAngle, Table) {
    struct Case {
        const char* a;
        const char* b;
        EndPairCode code;
        double degrees;
        const char* why;
    };
    const Case cases[] = {
        {kRightward, "M0 0 L-10 0", EndPairCode::firstFirst, 0, "A reversed runs left, B leaves left"},
        {kRightward, "M10 0 L20 0", EndPairCode::lastFirst, 0, "straight on"},
        {kRightward, "M-10 0 L0 0", EndPairCode::firstLast, 0, "both reversed, straight on"},
        {kRightward, "M20 0 L10 0", EndPairCode::lastLast, 0, "B reversed leaves rightward"},
        {kRightward, "M10 0 L10 -10", EndPairCode::lastFirst, 90, "a left turn on the page"},
        {kRightward, "M10 0 L10 10", EndPairCode::lastFirst, 90, "a right turn is as sharp"},
        {kRightward, "M10 0 L0 0", EndPairCode::lastFirst, 180, "doubling back"},
        {kRightward, "M0 0 L10 0", EndPairCode::firstFirst, 180, "the same run: A reversed meets B going on"},
        {"M0 0 C5 -5 10 0 10 0", "M10 0 L20 0", EndPairCode::lastFirst, 45,
         "A's in handle retracted: A arrives along p1 to p3, down-right"},
        {"M0 0 C5 -5 9.99995 0.00005 10 0", "M10 0 L20 0", EndPairCode::lastFirst, 45,
         "in handle within 9.999999999999999e-05 on both axes counts as retracted"},
        {"M0 0 C5 -5 9.9998 0 10 0", "M10 0 L20 0", EndPairCode::lastFirst, 0,
         "in handle 2e-4 away is a real handle: A arrives rightward"},
        {kRightward, "M10 0 C10 0 15 -5 20 -5", EndPairCode::lastFirst, 45,
         "B's out handle retracted: B leaves toward its p2"},
        {kRightward, "M10 0 L20 0", EndPairCode::none, 0, "no pair, no turn"},
    };
    for (const auto& c : cases) {
        Drawing drawing({c.a, c.b});
        EXPECT_EQ(junctionAngle(drawing.handle(0), drawing.handle(1), c.code), c.degrees) << c.why;
    }
}

TEST(PathEndTangents, DirectionsOfTravelFromFirstToLastAnchor) {
    // Three paths: an open path with two curves, the same path closed, and a single anchor with no
    // curve.
    Drawing drawing({"M0 0 L10 0 L10 -10", "M0 0 L10 0 L10 -10 Z", "M5 5"});
    hdi::core::Angle start(7.0), end(7.0);
    pathEndTangents(drawing.handle(0), start, end);
    EXPECT_EQ(start.radians(), 0.0);
    // The second curve moves by (0, -10) and gives pi/2, so in these angles the positive direction
    // points toward negative y.
    EXPECT_EQ(end.radians(), std::numbers::pi / 2);

    // On a closed path the last curve is the closing one, back to the first anchor.
    pathEndTangents(drawing.handle(1), start, end);
    EXPECT_EQ(start.radians(), 0.0);
    // The closing curve runs from (10, -10) back to (0, 0), a step of (-10, 10). With y counted as
    // in the open case, that is -3π/4, and it is compared within a tolerance rather than exactly.
    EXPECT_NEAR(end.radians(), -3 * std::numbers::pi / 4, 1e-15);

    // A null handle, or a path without curves, sets nothing.
    hdi::core::Angle untouchedStart(7.0), untouchedEnd(7.0);
    // Both calls must leave the 7-radian starting values, which lie outside the range of any angle
    // the calls above produced, so any write would show.
    pathEndTangents(nullptr, untouchedStart, untouchedEnd);
    pathEndTangents(drawing.handle(2), untouchedStart, untouchedEnd);
    EXPECT_EQ(untouchedStart.radians(), 7.0);
    EXPECT_EQ(untouchedEnd.radians(), 7.0);
}
