// Joining two paths: the merged junction, merged straights, the point limit, the same
// path on both sides, closed partners, and the candidate lists.
#include "plugin/engine/PathJoining.h"
#include "EngineDrawing.h"
#include "plugin/engine/CandidateLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using enginetest::Drawing;
using enginetest::polyline;
using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;

namespace {
// Defaults shared by the tests below; a case may give all four values to override them.
struct Parameters {
    double joinDistance = 3;
    double joinAngle = 15;
    double smoothAngle = 30;
    double straightTolerance = 0.0001;
};

// Wraps tryJoinPair. b is taken by reference because a successful join disposes B and sets b to
// null, while a refusal leaves it as it was.
bool tryJoin(AIArtHandle a, AIArtHandle& b, const Parameters& p = {}) {
    return tryJoinPair(a, b, p.joinDistance, p.joinAngle, p.smoothAngle, p.straightTolerance);
}

// A seg point with both handles retracted onto its anchor and no corner flag. This is the form the
// tests expect where two coinciding anchors merged.
ArtboardSegPoint line(ArtboardPoint anchor) {
    return {anchor, anchor, anchor, false};
}
} // namespace

// B's first anchor (12, 0) lies 2 from A's last anchor (10, 0), within the default distance of 3,
// so B's seg points end up in A.
TEST(TryJoinPair, JoinsBOntoAAndDisposesB) {
    Drawing drawing({"M0 0 L10 0", "M12 0 L20 -1"});
    const AIArtHandle a = drawing.handle(0);
    AIArtHandle b = drawing.handle(1);
    ASSERT_TRUE(tryJoin(a, b));
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(a, drawing.handle(0)) << "A keeps its handle";
    EXPECT_FALSE(drawing.isLive(1));
    EXPECT_FALSE(drawing.isClosed(0));
}

TEST(TryJoinPair, ResultingSegPoints) {
    struct Case {
        const char* a;
        const char* b;
        Parameters parameters;
        std::vector<ArtboardPoint> anchors;
        const char* why;
    };
    // In the first case A ends at (10, 0) and B starts at (12, 0), so 2 + 2 - 1 = 3 seg points
    // remain, with the merged anchor at (11, 0). When both sides are straight and in line, the
    // merged point is dropped as well.
    const Case cases[] = {
        {"M0 0 L10 0",
         "M12 0 L20 -1",
         {},
         {{0, 0}, {11, 0}, {20, -1}},
         "2 apart: nA + nB - 1 seg points, the merged anchor exactly halfway"},
        {"M0 0 L10 0", "M10 0 L20 -1", {}, {{0, 0}, {10, 0}, {20, -1}}, "coinciding anchors"},
        {"M0 0 L10 0", "M12 0 L20 0", {}, {{0, 0}, {20, 0}}, "straights in line: nA + nB - 2"},
        {"M0 0 L5 0 L10 0",
         "M12 0 L16 0 L20 0",
         {},
         {{0, 0}, {5, 0}, {16, 0}, {20, 0}},
         "straights in line, longer paths: nA + nB - 2"},
        {"M0 0 L10 0", "M-2 0 L-10 0", {}, {{10, 0}, {-10, 0}}, "code 1: A reversed, then straights merged"},
        {"M0 0 L10 0", "M20 0 L12 0", {}, {{0, 0}, {20, 0}}, "code 4: B reversed"},
        {"M0 0 L10 0", "M-10 0 L-2 0", {}, {{10, 0}, {-10, 0}}, "code 3: A and B reversed"},
        {"M0 0 L10 0",
         "M12 0 L20 -0.0625",
         {},
         {{0, 0}, {11, 0}, {20, -0.0625}},
         "a turn of 0.45 degrees, beyond straightTolerance: the junction point stays"},
        {"M0 0 L10 0",
         "M12 0 L20 -0.0625",
         {3, 15, 30, 1},
         {{0, 0}, {20, -0.0625}},
         "the same turn within a straightTolerance of 1 degree merges"},
        {"M0 0 L10 0",
         "M12 0 C12 0 17 0.05 20 0",
         {},
         {{0, 0}, {11, 0}, {20, 0}},
         "B's first curve has its in handle bent off the chord: not straight, the junction point stays"},
        {"M0 0 C3.333 0 6.667 0.02 10 0",
         "M12 0 L20 0",
         {},
         {{0, 0}, {11, 0}, {20, 0}},
         "A's last handle bent by 0.02: the junction point stays"},
        {"M0 0 L10 0",
         "M13 0 L20 0",
         {},
         {{0, 0}, {11.5, 0}, {20, 0}},
         "exactly joinDistance apart on one axis: the square test fails, the junction still merges"},
        {"M0 0 L10 0",
         "M12 2 L20 2",
         {},
         {{0, 0}, {20, 2}},
         "parallel chords offset within the distance merge too: only their directions are compared"},
    };
    // Each case builds a fresh two-path drawing, since a join disposes B.
    for (const auto& c : cases) {
        Drawing drawing({c.a, c.b});
        AIArtHandle b = drawing.handle(1);
        ASSERT_TRUE(tryJoin(drawing.handle(0), b, c.parameters)) << c.why;
        EXPECT_EQ(drawing.anchors(0), c.anchors) << c.why;
    }
}

// With a gap of 2, the two handles end 1 either side of the merged anchor (11, 0), all three on
// one line, so the point is no corner. The outer seg points are copied unchanged.
TEST(TryJoinPair, RetractedHandlesEndHalfTheGapAwayAndAreSmoothedInLine) {
    Drawing drawing({"M0 0 L10 0", "M12 0 L20 -1"});
    const auto firstA = drawing.segPoints(0).front();
    const auto lastB = drawing.segPoints(1).back();
    AIArtHandle b = drawing.handle(1);
    ASSERT_TRUE(tryJoin(drawing.handle(0), b));
    const auto segs = drawing.segPoints(0);
    ASSERT_EQ(segs.size(), 3u);
    // A's last in handle and B's first out handle were retracted on their own anchors.
    EXPECT_EQ(segs[1].anchor, ArtboardPoint(11, 0));
    EXPECT_EQ(segs[1].in, ArtboardPoint(10, 0));
    EXPECT_EQ(segs[1].out, ArtboardPoint(12, 0));
    EXPECT_FALSE(segs[1].corner);
    EXPECT_EQ(segs[0], firstA);
    EXPECT_EQ(segs[2], lastB);
}

// With no gap the merged anchor is (10, 0) itself, so both retracted handles sit on it.
TEST(TryJoinPair, CoincidingAnchorsKeepRetractedHandlesOnTheAnchor) {
    Drawing drawing({"M0 0 L10 0", "M10 0 L20 -1"});
    AIArtHandle b = drawing.handle(1);
    ASSERT_TRUE(tryJoin(drawing.handle(0), b));
    EXPECT_EQ(drawing.segPoints(0)[1], line({10, 0}));
}

TEST(TryJoinPair, MergedJunctionIsSmoothedAtExactlyFourTimesTheSmoothingAngle) {
    // A arrives along its in handle pointing right; B leaves along its out handle pointing
    // up the page: the handles turn by 90 degrees while the chords turn by less.
    struct Case {
        double smoothAngle;
        bool smoothed;
        const char* why;
    };
    const Case cases[] = {
        {22.5, true, "90 is exactly four times 22.5: smoothed"},
        {22.4, false, "90 is more than four times 22.4: left as it is"},
    };
    // A's in handle (6, 0) and B's out handle (10, -4) each lie 4 from the merged anchor (10, 0)
    // and turn by 90. Four times 22.5 gives exactly 90, which smooths; four times 22.4 gives 89.6,
    // which does not.
    for (const auto& c : cases) {
        Drawing drawing({"M0 0 C4 0 6 0 10 0", "M10 0 C10 -4 15 -5 20 -5"});
        AIArtHandle b = drawing.handle(1);
        ASSERT_TRUE(tryJoin(drawing.handle(0), b, {1, 90, c.smoothAngle, 0.0001})) << c.why;
        const auto merged = drawing.segPoints(0)[1];
        EXPECT_EQ(merged.anchor, ArtboardPoint(10, 0)) << c.why;
        if (c.smoothed) {
            // Both handles keep their length 4 on the line parallel to the old in-to-out chord.
            const double h = 4 * std::sqrt(0.5);
            // The old chord runs from (6, 0) to (10, -4), direction (1, -1)/√2. Each handle of
            // length 4 therefore moves h ≈ 2.83 along both axes: in to (10 - h, h), out to (10 +
            // h, -h).
            EXPECT_NEAR(merged.in.x, 10 - h, 1e-5) << c.why;
            EXPECT_NEAR(merged.in.y, h, 1e-5) << c.why;
            EXPECT_NEAR(merged.out.x, 10 + h, 1e-5) << c.why;
            EXPECT_NEAR(merged.out.y, -h, 1e-5) << c.why;
        } else {
            // Left as it is, the merged point keeps A's in handle and B's out handle where they
            // were.
            EXPECT_EQ(merged.in, ArtboardPoint(6, 0)) << c.why;
            EXPECT_EQ(merged.out, ArtboardPoint(10, -4)) << c.why;
        }
    }
}

// A ends at (10, 0) and B leaves that point at a right angle, beyond the default join angle of 15,
// so neither path nor b changes.
TEST(TryJoinPair, NoMatchChangesNothing) {
    Drawing drawing({"M0 0 L10 0", "M10 0 L10 -10"});
    const auto a = drawing.segPoints(0);
    const auto bSegs = drawing.segPoints(1);
    AIArtHandle b = drawing.handle(1);
    EXPECT_FALSE(tryJoin(drawing.handle(0), b));
    EXPECT_EQ(b, drawing.handle(1));
    EXPECT_EQ(drawing.segPoints(0), a);
    EXPECT_EQ(drawing.segPoints(1), bSegs);
}

// The same handle passed as both A and B is refused in both cases and never disposed. Only a join
// angle of 180 lets end matching pair the first anchor with itself and reverse the path first.
TEST(TryJoinPair, SamePathOnBothSides) {
    struct Case {
        double joinAngle;
        bool reversed;
        const char* why;
    };
    const Case cases[] = {
        {179, false, "first anchor with itself turns 180: beyond 179, nothing changes"},
        {180, true, "joinAngle 180 takes the pair and reverses A before the join is refused"},
    };
    for (const auto& c : cases) {
        Drawing drawing({"M0 0 L10 0 L10 -5"});
        const auto before = drawing.anchors(0);
        const AIArtHandle a = drawing.handle(0);
        AIArtHandle b = a;
        EXPECT_FALSE(tryJoin(a, b, {3, c.joinAngle, 30, 0.0001})) << c.why;
        EXPECT_EQ(b, a) << c.why;
        EXPECT_TRUE(drawing.isLive(0)) << c.why;
        auto expected = before;
        if (c.reversed)
            std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(drawing.anchors(0), expected) << c.why;
    }
}

// joinPathPair itself also refuses a pair whose two handles are equal, and the anchors stay
// unchanged.
TEST(JoinPathPair, SamePathIsRefused) {
    Drawing drawing({"M0 0 L10 0"});
    AIArtHandle b = drawing.handle(0);
    EXPECT_FALSE(joinPathPair(drawing.handle(0), b, 30, 3, 0.0001));
    EXPECT_EQ(drawing.anchors(0), (std::vector<ArtboardPoint>{{0, 0}, {10, 0}}));
}

// The gap from (10, 0) to (15, 0) is 5, wider than the 3 passed, so both end anchors stay and the
// joined path has 2 + 2 = 4.
TEST(JoinPathPair, EndsFartherThanTheDistanceAreConnectedWithoutMerging) {
    Drawing drawing({"M0 0 L10 0", "M15 0 L20 0"});
    AIArtHandle b = drawing.handle(1);
    ASSERT_TRUE(joinPathPair(drawing.handle(0), b, 30, 3, 0.0001));
    EXPECT_EQ(drawing.anchors(0), (std::vector<ArtboardPoint>{{0, 0}, {10, 0}, {15, 0}, {20, 0}}));
}

// B's first anchor (10.5, 0) merges with A's end at (10.25, 0). B's other anchors follow in order,
// and the curve that closed B back to its start is not carried over.
TEST(JoinPathPair, ClosedBIsAppendedWithoutItsClosingCurve) {
    Drawing drawing({"M0 0 L10 0", "M10.5 0 L20 -1 L20 -10 Z"});
    AIArtHandle b = drawing.handle(1);
    ASSERT_TRUE(tryJoin(drawing.handle(0), b));
    EXPECT_EQ(drawing.anchors(0), (std::vector<ArtboardPoint>{{0, 0}, {10.25, 0}, {20, -1}, {20, -10}}));
    EXPECT_FALSE(drawing.isClosed(0)) << "A stays open";
}

// B is listed twice in the selected list, and only its first entry there becomes null. Its entry
// in the unselected list becomes null too, while a and other stay.
TEST(JoinPathPair, NullsTheFirstEntryOfBInBothCandidateLists) {
    Drawing drawing({"M0 0 L10 0", "M12 0 L20 -1", "M50 50 L60 60"});
    const AIArtHandle a = drawing.handle(0), bHandle = drawing.handle(1), other = drawing.handle(2);
    selectedOpenPaths = {a, bHandle, bHandle};
    unselectedOpenPaths = {other, bHandle};
    AIArtHandle b = bHandle;
    ASSERT_TRUE(tryJoin(a, b));
    EXPECT_EQ(selectedOpenPaths, (std::vector<AIArtHandle>{a, nullptr, bHandle})) << "only the first entry";
    EXPECT_EQ(unselectedOpenPaths, (std::vector<AIArtHandle>{other, nullptr}));
}

TEST(JoinPathPair, ForgetsTheFirstEntryAfterTheListsWereRefilledInPlace) {
    // Lists refilled by whoever, without telling anyone, in the same storage and at the
    // same size: the entry forgotten is still the first one of the disposed path.
    Drawing drawing({"M0 0 L10 0", "M12 0 L20 -1", "M100 0 L110 0", "M112 0 L120 -1"});
    const AIArtHandle p0 = drawing.handle(0), p1 = drawing.handle(1), p2 = drawing.handle(2),
                      p3 = drawing.handle(3);
    selectedOpenPaths = {p0, p1, p2, p3};
    unselectedOpenPaths.clear();
    AIArtHandle b = p1;
    ASSERT_TRUE(joinPathPair(p0, b, 30, 3, 0.0001));
    EXPECT_EQ(selectedOpenPaths, (std::vector<AIArtHandle>{p0, nullptr, p2, p3}));

    // Capturing the buffer lets the next assertion prove that assign reused it, so the second join
    // sees lists changed in place at the same size.
    const AIArtHandle* storage = selectedOpenPaths.data();
    selectedOpenPaths.assign({p3, p2, p0, p3}); // p3 now stands first, and again where it stood
    unselectedOpenPaths = {p3};
    ASSERT_EQ(selectedOpenPaths.data(), storage) << "the case of a refill in place";
    b = p3;
    // p3 now stands at index 0 and at index 3. Only index 0 becomes null, and the single
    // unselected entry is nulled as well.
    ASSERT_TRUE(joinPathPair(p2, b, 30, 3, 0.0001));
    EXPECT_EQ(selectedOpenPaths, (std::vector<AIArtHandle>{nullptr, p2, p0, p3})) << "the first entry of p3";
    EXPECT_EQ(unselectedOpenPaths, (std::vector<AIArtHandle>{nullptr}));
}

// eachPathListedOnce holds when no handle other than null appears twice across both lists
// together. The handles are made-up values built from integers.
TEST(CandidateLists, EachPathListedOnce) {
    const auto h = [](uintptr_t v) { return reinterpret_cast<AIArtHandle>(v); };
    struct Case {
        std::vector<AIArtHandle> selected, unselected;
        bool once;
        const char* why;
    };
    const Case cases[] = {
        {{}, {}, true, "empty lists"},
        {{h(0x30), h(0x20), nullptr, nullptr, h(0x10)},
         {h(0x28), nullptr},
         true,
         "in the walk's order; nulls repeat"},
        {{h(0x10), h(0x30), h(0x20)}, {h(0x40), h(0x08)}, true, "in no order"},
        {{h(0x30), h(0x20), h(0x30)}, {}, false, "twice in the selected list, apart"},
        {{h(0x10)}, {h(0x20), h(0x20)}, false, "twice in the unselected list, side by side"},
        {{h(0x10), h(0x20)}, {h(0x30), h(0x20)}, false, "once in each list"},
    };
    for (const auto& c : cases) {
        selectedOpenPaths = c.selected;
        unselectedOpenPaths = c.unselected;
        EXPECT_EQ(eachPathListedOnce(), c.once) << c.why;
    }
    // The lists are shared state, so they are emptied to keep these values out of later tests.
    selectedOpenPaths.clear();
    unselectedOpenPaths.clear();
}

// A group has no seg points, so the pair is refused: the group handle is not nulled, and A keeps
// its two anchors.
TEST(JoinPathPair, RefusesArtWithoutSegPoints) {
    Drawing drawing("<svg xmlns=\"http://www.w3.org/2000/svg\"><path id=\"p0\" d=\"M0 0 L10 0\"/>"
                    "<g id=\"g\"/></svg>",
                    0);
    AIArtHandle group = drawing.handle("g");
    EXPECT_FALSE(joinPathPair(drawing.handle(0), group, 30, 3, 0.0001));
    EXPECT_EQ(group, drawing.handle("g"));
    EXPECT_EQ(drawing.anchors(0), (std::vector<ArtboardPoint>{{0, 0}, {10, 0}}));
}

TEST(JoinPathPair, PointLimit) {
    // A runs rightward along y = 0 through nA anchors; B comes back toward A's end so that
    // end matching reverses B, and the two straights merge: nA + nB - 2 seg points.
    struct Case {
        int countB;
        bool joined;
        const char* why;
    };
    const Case cases[] = {
        {16002, true, "16000 + 16002 - 2 = 32000 seg points: allowed"},
        {16003, false, "32001 seg points: refused with the alert"},
    };
    // A's anchors run from x = 0 to 15999. B's are listed from x = 16000 + countB - 1 down to
    // 16000, so B's last anchor lies 1 from A's last, within 1.5.
    const int countA = 16000;
    std::vector<ArtboardPoint> pointsA;
    for (int i = 0; i < countA; ++i)
        pointsA.push_back({double(i), 0});
    for (const auto& c : cases) {
        std::vector<ArtboardPoint> pointsB;
        for (int i = c.countB - 1; i >= 0; --i)
            pointsB.push_back({double(countA + i), 0});
        Drawing drawing({polyline(pointsA), polyline(pointsB)});
        AIArtHandle b = drawing.handle(1);
        const bool joined = tryJoin(drawing.handle(0), b, {1.5, 15, 30, 0.0001});
        EXPECT_EQ(joined, c.joined) << c.why;
        if (c.joined) {
            EXPECT_EQ(drawing.segPoints(0).size(), 32000u) << c.why;
            EXPECT_FALSE(drawing.isLive(1)) << c.why;
            EXPECT_TRUE(drawing.alerts().empty()) << c.why;
        } else {
            EXPECT_EQ(
                drawing.alerts(),
                (std::vector<std::string>{"Joining paths would create too many points for one path object."}))
                << c.why;
            // On refusal b keeps B's handle and A is unchanged. End matching had already reversed
            // B when the join was refused, so B's anchors read in reverse.
            EXPECT_EQ(b, drawing.handle(1)) << c.why;
            EXPECT_EQ(drawing.anchors(0), pointsA) << "A unchanged: " << c.why;
            auto reversedB = pointsB;
            std::reverse(reversedB.begin(), reversedB.end());
            EXPECT_EQ(drawing.anchors(1), reversedB) << "B's reversal stays: " << c.why;
        }
    }
}
