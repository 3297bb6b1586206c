// Closing a path whose own two ends meet.
#include "plugin/engine/PathClosing.h"
#include "EngineDrawing.h"

#include <gtest/gtest.h>

#include <vector>

using enginetest::Drawing;
using hdi::core::ArtboardPoint;

// Each case closes a one-path drawing with a smoothing angle of 30. A closed result must match the
// listed anchors, and a path left open must keep every seg point it had.
TEST(CloseIfEndsMeet, Table) {
    struct Case {
        const char* path;
        double joinDistance, joinAngle;
        bool closes;
        // Compared only when closes is true. Closing drops the last seg point, so a triangle drawn
        // back to (0, 0) keeps three anchors.
        std::vector<ArtboardPoint> anchors; // after closing
        const char* why;
    };
    const Case cases[] = {
        {"M0 0 L10 0 L10 -10 L0 0",
         0,
         180,
         true,
         {{0, 0}, {10, 0}, {10, -10}},
         "joinDistance 0: coinciding ends close, the last seg point goes"},
        {"M0 0 L10 0 L10 -10 L0 0.001", 0, 180, false, {}, "joinDistance 0: any gap keeps the path open"},
        {"M0 0 L10 0 L10 -10 L0 0", 0, 134, false, {}, "the ends turn by 135: beyond joinAngle 134"},
        {"M0 0 L10 0 L10 -10 L0 0",
         0,
         135,
         true,
         {{0, 0}, {10, 0}, {10, -10}},
         "a turn equal to joinAngle closes"},
        {"M0 0 L10 0 L10 -10 L-1 -10 L-1 0",
         1,
         90,
         false,
         {},
         "ends exactly joinDistance apart on one axis: the square test is strict"},
        {"M0 0 L10 0 L10 -10 L-1 -10 L-1 0.5",
         1.01,
         90,
         true,
         {{-0.5, 0.25}, {10, 0}, {10, -10}, {-1, -10}},
         "within the square: the merged anchor is the midpoint of the ends"},
    };
    for (const auto& c : cases) {
        Drawing drawing({c.path});
        // Taken before the call, so a refused close is shown to leave the seg points as they were,
        // not just the closed flag.
        const auto before = drawing.segPoints(0);
        closeIfEndsMeet(drawing.handle(0), c.joinDistance, c.joinAngle, 30);
        EXPECT_EQ(drawing.isClosed(0), c.closes) << c.why;
        if (c.closes)
            EXPECT_EQ(drawing.anchors(0), c.anchors) << c.why;
        else
            EXPECT_EQ(drawing.segPoints(0), before) << c.why;
    }
}

// Ends (0, 0) and (0.5, 0.25) lie within 1, so they merge at their midpoint (0.25, 0.125). The in
// handle keeps the former last anchor, and the out handle keeps the former first.
TEST(CloseIfEndsMeet, TwoPointPathBecomesOneAnchorWithHandlesAtTheFormerEnds) {
    Drawing drawing({"M0 0 L0.5 0.25"});
    closeIfEndsMeet(drawing.handle(0), 1, 15, 30);
    ASSERT_TRUE(drawing.isClosed(0));
    const auto segs = drawing.segPoints(0);
    ASSERT_EQ(segs.size(), 1u);
    EXPECT_EQ(segs[0].anchor, ArtboardPoint(0.25, 0.125));
    EXPECT_NEAR(segs[0].in.x, 0.5, 1e-6);
    EXPECT_NEAR(segs[0].in.y, 0.25, 1e-6);
    EXPECT_NEAR(segs[0].out.x, 0, 1e-6);
    EXPECT_NEAR(segs[0].out.y, 0, 1e-6);
    EXPECT_FALSE(segs[0].corner);
}

// Ends (0, 0) and (1, 0) lie within 2 and merge at (0.5, 0). The anchor (10, 0) remains as the
// second seg point.
TEST(CloseIfEndsMeet, ClosingCurveRunsFromTheFormerSecondToLastSegPoint) {
    Drawing drawing({"M0 0 C0 -5 10 -5 10 0 C10 5 3 5 1 0"});
    closeIfEndsMeet(drawing.handle(0), 2, 180, 0); // handles not in line: no smoothing
    ASSERT_TRUE(drawing.isClosed(0));
    const auto segs = drawing.segPoints(0);
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0].anchor, ArtboardPoint(0.5, 0));
    EXPECT_EQ(segs[0].in, ArtboardPoint(3, 5)) << "the former last in handle";
    EXPECT_EQ(segs[0].out, ArtboardPoint(0, -5)) << "the former first out handle";
    EXPECT_EQ(segs[1].anchor, ArtboardPoint(10, 0));
}

// Null, a group and a handle whose art was disposed each reach closeIfEndsMeet, and the host must
// record no misbehaviour for any of them.
TEST(CloseIfEndsMeet, IgnoresWhatIsNoPath) {
    Drawing drawing("<svg xmlns=\"http://www.w3.org/2000/svg\"><path id=\"p0\" d=\"M0 0 L10 0\"/>"
                    "<g id=\"g\"/></svg>",
                    0);
    closeIfEndsMeet(nullptr, 100, 180, 30);
    closeIfEndsMeet(drawing.handle("g"), 100, 180, 30);
    // Kept before disposal, so the third call gets a handle to art that no longer exists.
    const AIArtHandle gone = drawing.handle(0);
    drawing.document().dispose(drawing.id("p0"));
    closeIfEndsMeet(gone, 100, 180, 30);
    EXPECT_TRUE(drawing.host().misbehaviours().empty());
}
