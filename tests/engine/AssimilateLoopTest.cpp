// The "Assimilate" loop: which paths are joined onto which, the start-over at the first
// unselected entry, the curve-count skip, progress and cancel.
#include "EngineDrawing.h"
#include "plugin/engine/JoinLoops.h"

#include "plugin/engine/EndMatching.h"
#include "plugin/engine/PathJoining.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using enginetest::Drawing;
using enginetest::HostWithSuites;
using enginetest::ProgressLog;
using enginetest::svgOfNamedPaths;
using enginetest::teardrop;
using enginetest::UserSuiteInstalled;
using hdi::core::ArtboardPoint;

namespace {
using Parameters = enginetest::LoopParameters;

void assimilate(const Parameters& p = {}) {
    assimilatePaths(p.joinDistance, p.joinAngle, p.smoothAngle, p.straightTolerance);
}

// A straight polyline of the given number of unit-long curves from start, heading the
// given number of degrees away from the x axis.
std::string straightRun(ArtboardPoint start, int curves, double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    std::vector<ArtboardPoint> points;
    for (int k = 0; k <= curves; ++k)
        points.push_back({start.x + k * std::cos(radians), start.y + k * std::sin(radians)});
    return enginetest::polyline(points);
}

using Lines = std::vector<std::string>;
} // namespace

TEST(AssimilatePaths, JoinsUnselectedPathsOntoSelectedOnesAndDeselectsNothing) {
    Drawing drawing(R"(<svg xmlns="http://www.w3.org/2000/svg">
<path id="S" d="M0 0 L10 0"/>
<path id="P" d="M12 0 L20 -1"/>
<path id="T" d="M0 100 L10 100"/>
<path id="Q" d="M20 100 L12 100"/>
<path id="S2" d="M-12 0 L-2 0"/>
<path id="closed" d="M100 0 L110 0 L110 10 Z"/>
<text id="text">words</text>
<path id="lone" d="M300 0 L310 0"/>
<path id="R" d="M302 -2 L302 -10"/>
</svg>)",
                    0);
    drawing.select({"S", "T", "S2", "closed", "text"});
    UserSuiteInstalled suite;
    assimilate();

    struct Case {
        const char* id;
        bool live, selected;
        const char* why;
    };
    const Case cases[] = {
        {"S", true, true, "keeps its identity and absorbs P"},
        {"P", false, false, "joined onto S"},
        {"T", true, true, "each selected path gets its own partners"},
        {"Q", false, false, "turned round and joined onto T"},
        {"S2", true, true, "a selected path is never a partner, although it meets S"},
        {"closed", true, true, "no candidate, but not deselected either"},
        {"text", true, true, "not deselected"},
        {"lone", true, false, "two unselected paths are never joined with each other"},
        {"R", true, false, "two unselected paths are never joined with each other"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawing.isLive(c.id), c.live) << c.id << ": " << c.why;
        if (c.live) {
            EXPECT_EQ(drawing.isSelected(c.id), c.selected) << c.id << ": " << c.why;
        }
    }
    EXPECT_EQ(drawing.anchors("S"), (std::vector<ArtboardPoint>{{0, 0}, {11, 0}, {20, -1}}));
    EXPECT_EQ(drawing.anchors("T"), (std::vector<ArtboardPoint>{{0, 100}, {20, 100}}));
    EXPECT_TRUE(selectedOpenPaths.empty());
    EXPECT_TRUE(unselectedOpenPaths.empty());
}

TEST(AssimilatePaths, ClosesEachSelectedPathWhoseEndsMeet) {
    // One selected open path and no other open path: unlike "Brasmolinde", the loop runs.
    Drawing drawing(svgOfNamedPaths({{"S", teardrop(0)}}), 0);
    drawing.select({"S"});
    assimilate();
    EXPECT_TRUE(drawing.isClosed("S"));
    EXPECT_TRUE(drawing.isSelected("S"));
}

TEST(AssimilatePaths, StartsOverAtTheFirstUnselectedEntryAfterEveryJoin) {
    // The unselected list is [Q, P, R]. Q and R each meet only the far end of P, which
    // only one of them can take. After P has been joined on, the examination starts over
    // at Q rather than going on to R, so S takes Q.
    Drawing drawing(svgOfNamedPaths({
                        {"S", "M0 0 L10 0"},
                        {"R", "M22 1 L30 1"},
                        {"P", "M12 0 L20 0"},
                        {"Q", "M22 0 L30 0"},
                    }),
                    0);
    drawing.select({"S"});
    ASSERT_EQ(matchNearestEnds(drawing.handle("S"), drawing.handle("Q"), 3, 15), EndPairCode::none);
    ASSERT_EQ(matchNearestEnds(drawing.handle("S"), drawing.handle("R"), 3, 15), EndPairCode::none);
    UserSuiteInstalled suite;
    ProgressLog progress(drawing.host());
    assimilate();

    EXPECT_FALSE(drawing.isLive("P"));
    EXPECT_FALSE(drawing.isLive("Q"));
    EXPECT_TRUE(drawing.isLive("R"));
    EXPECT_EQ(drawing.anchors("S"), (std::vector<ArtboardPoint>{{0, 0}, {30, 0}}));
    EXPECT_EQ(progress.lines(),
              (Lines{"text Assimilating paths...", "update 1/3", "update 0/3", "update 2/3", "close"}))
        << "P (joined; Q and R are out of reach until then), Q (joined, examined before R although both are "
           "now within reach), R (refused: S now ends beside R's far end)";
}

TEST(AssimilatePaths, PartnersComeFromVisibleUnlockedLayersAndGroupsOnly) {
    struct Case {
        const char* partner;
        bool joined;
        const char* why;
    };
    const Case cases[] = {
        {R"(<g id="L2"><path id="P" d="M12 0 L20 -1"/></g>)", true, "an ordinary unselected path"},
        {R"(<g id="L2"><g><path id="P" d="M12 0 L20 -1" sodipodi:insensitive="true"/></g></g>)", true,
         "a locked path under visible, unlocked groups"},
        {R"(<g id="L2"><g><path id="P" d="M12 0 L20 -1" display="none"/></g></g>)", true,
         "a hidden path under visible, unlocked groups"},
        {R"(<g id="L2"><g display="none"><g><path id="P" d="M12 0 L20 -1"/></g></g></g>)", false,
         "under a hidden group"},
        {R"(<g id="L2"><g><g sodipodi:insensitive="true"><path id="P" d="M12 0 L20 -1"/></g></g></g>)", false,
         "under a locked group"},
        {R"(<g id="L2" display="none"><path id="P" d="M12 0 L20 -1"/></g>)", false, "in a hidden layer"},
        {R"(<g id="L2" sodipodi:insensitive="true"><path id="P" d="M12 0 L20 -1"/></g>)", false,
         "in a locked layer"},
        {R"(<g id="L2"><path id="P" d="M12 0 L20 -1 M100 100 L110 100"/></g>)", false,
         "a compound path: its members are never joined"},
    };
    const std::string head = R"(<svg xmlns="http://www.w3.org/2000/svg">
<g id="L1"><path id="S" d="M0 0 L10 0"/></g>
)";
    for (const auto& c : cases) {
        Drawing drawing(head + c.partner + "</svg>", 0);
        drawing.select({"S"});
        assimilate();
        EXPECT_EQ(drawing.isLive("P"), !c.joined) << c.why;
        EXPECT_EQ(drawing.anchors("S").size(), c.joined ? 3u : 2u) << c.why;
    }
}

TEST(AssimilatePaths, SkipsPartnersBeyondTheCurveCountWithoutAnAlert) {
    // The partner leaves S's end at 10 degrees: joined, the junction stays a seg point.
    struct Case {
        int curvesS;
        bool joined, alerted;
        const char* why;
    };
    const Case cases[] = {
        {31999, false, false, "31999 + 2 curves pass 32000: skipped, no call, no alert"},
        {31998, false, true, "31998 + 2 is 32000, which passes; the join would give 32001 seg points: alert"},
        {31997, true, false, "the joined path has 32000 seg points: within the limit"},
    };
    for (const auto& c : cases) {
        Drawing drawing(svgOfNamedPaths({
                            {"S", straightRun({0, 0}, c.curvesS, 0)},
                            {"P", straightRun({c.curvesS + 2.0, 0}, 2, 10)},
                        }),
                        0);
        drawing.select({"S"});
        assimilate();
        EXPECT_EQ(drawing.isLive("P"), !c.joined) << c.why;
        EXPECT_EQ(drawing.alerts(),
                  c.alerted ? std::vector<std::string>{kTooManyPointsMessage} : std::vector<std::string>{})
            << c.why;
        EXPECT_EQ(drawing.segPoints("S").size(), size_t(c.joined ? 32000 : c.curvesS + 1)) << c.why;
    }
}

TEST(AssimilatePaths, TheCurveCountOfTheSelectedPathIsReadBeforeItGrows) {
    // S has 31980 curves; P1 (10 curves) joins onto its last end. P2 (15 curves, at S's
    // first end) is then tried with S counted as before the pass, 31995 curves in all,
    // and refused by the join with its alert; counted as grown it would have been skipped.
    Drawing drawing(svgOfNamedPaths({
                        {"S", straightRun({0, 0}, 31980, 0)},
                        {"P2", straightRun({-2, 0}, 15, 190)},
                        {"P1", straightRun({31982, 0}, 10, 10)},
                    }),
                    0);
    drawing.select({"S"});
    assimilate();
    EXPECT_FALSE(drawing.isLive("P1"));
    EXPECT_TRUE(drawing.isLive("P2"));
    EXPECT_EQ(drawing.segPoints("S").size(), 31991u) << "31981 + 11 - 1: P1 joined, P2 not";
    EXPECT_EQ(drawing.alerts(), std::vector<std::string>{kTooManyPointsMessage});
}

TEST(AssimilatePaths, ShowsAndClosesTheProgressDisplayAlsoWithNothingToDo) {
    struct Case {
        const char* svg; // null: no document open
        std::vector<std::string> selected;
        Lines lines;
        const char* why;
    };
    const Case cases[] = {
        {nullptr, {}, {"text Assimilating paths...", "close"}, "no document open"},
        {R"(<svg xmlns="http://www.w3.org/2000/svg"><path id="a" d="M0 0 L10 0"/><path id="b" d="M12 0 L20 0"/></svg>)",
         {},
         {"text Assimilating paths...", "close"},
         "no selected path: the unselected ones are left alone"},
        {R"(<svg xmlns="http://www.w3.org/2000/svg"><path id="a" d="M0 0 L10 0"/><path id="b" d="M100 0 L120 0"/><path id="c" d="M12 0 L12 10"/></svg>)",
         {"a"},
         {"text Assimilating paths...", "update 0/2", "close"},
         "one update per partner within reach: c (refused at its corner); b is out of reach"},
    };
    for (const auto& c : cases) {
        HostWithSuites host;
        if (c.svg)
            host.host().documents().openText(c.svg, "drawing.svg").selectByIds(c.selected);
        UserSuiteInstalled suite;
        ProgressLog progress(host.host());
        assimilate();
        EXPECT_EQ(progress.lines(), c.lines) << c.why;
        EXPECT_FALSE(progress.progress().visible()) << c.why;
        if (c.svg) {
            const auto& document = *host.host().documents().current();
            EXPECT_TRUE(document.isLive(document.find("b"))) << c.why;
        }
        EXPECT_TRUE(host.host().misbehaviours().empty()) << c.why;
    }
}

TEST(AssimilatePaths, RunsWithoutTheUserSuite) {
    Drawing drawing(svgOfNamedPaths({{"S", "M0 0 L10 0"}, {"P", "M12 0 L20 0"}}), 0);
    drawing.select({"S"});
    ASSERT_EQ(userSuite, nullptr);
    ProgressLog progress(drawing.host());
    assimilate();
    EXPECT_EQ(progress.lines(), Lines{});
    EXPECT_FALSE(drawing.isLive("P"));
}

TEST(AssimilatePaths, CancelLeavesThePassAndStopsTheLoop) {
    // Selected list [S0, S1], unselected list [P0, D0, D1]. S0 absorbs P0 and then closes;
    // S1 closes on its own. D0 and D1 lie within reach of S0's and S1's first ends but
    // turn back on them, so each is examined in its pass and refused. Progress without a
    // cancel: "update 0/3" (P0, joined), "update 1/3" (D0, in S0's pass), "update 2/3" (D1,
    // in S1's pass).
    struct Case {
        const char* cancelAt;
        bool joined, s0Closed, s1Closed;
        Lines lines;
        const char* why;
    };
    const Case cases[] = {
        {"",
         true,
         true,
         true,
         {"text Assimilating paths...", "update 0/3", "update 1/3", "update 2/3", "close"},
         "no cancel"},
        {"text Assimilating paths...",
         false,
         false,
         false,
         {"text Assimilating paths...", "close"},
         "cancelled before the first partner is tried"},
        {"update 0/3",
         true,
         false,
         false,
         {"text Assimilating paths...", "update 0/3", "close"},
         "the join of P0 goes ahead; the pass is left at D0, repeated after the join, and left "
         "again at its first cancel test; S0 is not closed"},
        {"update 1/3",
         true,
         false,
         false,
         {"text Assimilating paths...", "update 0/3", "update 1/3", "close"},
         "the test after S0's pass stops the loop before S0 is closed"},
        {"update 2/3",
         true,
         true,
         false,
         {"text Assimilating paths...", "update 0/3", "update 1/3", "update 2/3", "close"},
         "cancelled in S1's pass: S0 is done, S1 is not closed"},
    };
    for (const auto& c : cases) {
        Drawing drawing(svgOfNamedPaths({
                            {"S1", "M100 0 L110 0 L110 10 L100 10 L100 1"},
                            {"S0", "M0 0 L10 0 L10 10"},
                            {"D1", "M102 -2 L108 -2"},
                            {"D0", "M2 -2 L8 -2"},
                            {"P0", "M10 12 L0 12 L0 2"},
                        }),
                        0);
        drawing.select({"S0", "S1"});
        UserSuiteInstalled suite;
        ProgressLog progress(drawing.host());
        progress.cancelAt(c.cancelAt);
        // Every junction and closing here turns by 90 degrees; D0 and D1 by 180.
        assimilate({3, 90, 30, 0.0001});

        EXPECT_EQ(drawing.isLive("P0"), !c.joined) << c.why;
        EXPECT_EQ(drawing.isClosed("S0"), c.s0Closed) << c.why;
        EXPECT_EQ(drawing.isClosed("S1"), c.s1Closed) << c.why;
        EXPECT_EQ(drawing.anchors("D0"), (std::vector<ArtboardPoint>{{2, -2}, {8, -2}})) << c.why;
        EXPECT_EQ(drawing.anchors("D1"), (std::vector<ArtboardPoint>{{102, -2}, {108, -2}})) << c.why;
        EXPECT_EQ(progress.lines(), c.lines) << c.why;
        EXPECT_FALSE(progress.progress().cancelRequested()) << "closing clears the cancel: " << c.why;
        EXPECT_TRUE(selectedOpenPaths.empty()) << c.why;
        EXPECT_TRUE(unselectedOpenPaths.empty()) << c.why;
    }
}
