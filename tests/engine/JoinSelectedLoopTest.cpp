// The "Brasmolinde" loop: selection, the order of the walk, where a pass starts over,
// progress and cancel.
#include "EngineDrawing.h"
#include "plugin/engine/JoinLoops.h"

#include "host/svg/SvgWriter.h"
#include "plugin/engine/EndMatching.h"
#include "plugin/engine/PathJoining.h"

#include <gtest/gtest.h>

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

void brasmolinde(const Parameters& p = {}) {
    joinSelectedPaths(p.joinDistance, p.joinAngle, p.smoothAngle, p.straightTolerance);
}

using Lines = std::vector<std::string>;
} // namespace

TEST(JoinSelectedPaths, SelectsTheJoinedPathsAndDeselectsEverythingElse) {
    Drawing drawing(R"(<svg xmlns="http://www.w3.org/2000/svg">
<path id="a" d="M0 0 L10 0"/>
<path id="b" d="M12 0 L20 -1"/>
<path id="closed" d="M100 0 L110 0 L110 10 Z"/>
<path id="compound" d="M200 0 L210 0 M200 10 L210 10"/>
<text id="text">words</text>
<g id="lockedGroup" sodipodi:insensitive="true"><path id="locked" d="M22 -1 L30 -2"/></g>
<path id="unselected" d="M300 0 L310 0"/>
</svg>)",
                    0);
    drawing.select({"a", "b", "closed", "compound", "text", "lockedGroup"});
    UserSuiteInstalled suite;
    brasmolinde();

    EXPECT_FALSE(drawing.isLive("a")) << "joined onto b, the path the walk met last";
    EXPECT_TRUE(drawing.isSelected("b")) << "each candidate the loop finishes is selected";
    struct Case {
        const char* id;
        const char* why;
    };
    const Case deselected[] = {
        {"closed", "selected, but no candidate"},
        {"compound", "selected, but no candidate"},
        {"text", "selected, but no candidate"},
        {"lockedGroup", "selected, but no candidate"},
        {"locked", "selected under a locked group: no candidate, although b could reach it"},
        {"unselected", "not selected before, and the loop only selects what it joined"},
    };
    for (const auto& c : deselected)
        EXPECT_FALSE(drawing.isSelected(c.id)) << c.id << ": " << c.why;
    EXPECT_TRUE(drawing.isLive("locked"));
    EXPECT_TRUE(drawing.isLive("unselected"));
    EXPECT_TRUE(selectedOpenPaths.empty());
    EXPECT_TRUE(unselectedOpenPaths.empty());
}

TEST(JoinSelectedPaths, TwoUnjoinablePathsAreEachSelectedAndClosedWhenTheirEndsMeet) {
    Drawing drawing(svgOfNamedPaths({
                        {"open", "M0 100 L10 100"},
                        {"meeting", teardrop(0)},
                        {"closed", "M100 0 L110 0 L110 10 Z"},
                    }),
                    0);
    drawing.select({"open", "meeting", "closed"});
    brasmolinde();
    EXPECT_TRUE(drawing.isSelected("open"));
    EXPECT_FALSE(drawing.isClosed("open"));
    EXPECT_TRUE(drawing.isSelected("meeting"));
    EXPECT_TRUE(drawing.isClosed("meeting"));
    EXPECT_FALSE(drawing.isSelected("closed"));
}

TEST(JoinSelectedPaths, FewerThanTwoSelectedOpenPathsChangeNothing) {
    struct Case {
        std::vector<std::string> selected;
        size_t unselectedLeft;
        const char* why;
    };
    const Case cases[] = {
        {{"meeting"}, 1, "one selected path stays open although its ends meet"},
        {{"meeting", "closed"}, 1, "a selected closed path is no candidate: still one, nothing deselected"},
        {{"closed"}, 2, "no selected candidate"},
        {{}, 2, "nothing selected"},
    };
    for (const auto& c : cases) {
        Drawing drawing(svgOfNamedPaths({
                            {"meeting", teardrop(0)},
                            {"other", "M300 0 L310 0"},
                            {"closed", "M100 0 L110 0 L110 10 Z"},
                        }),
                        0);
        drawing.select(c.selected);
        const auto before = drawing.segPoints("meeting");
        UserSuiteInstalled suite;
        ProgressLog progress(drawing.host());
        brasmolinde();

        EXPECT_EQ(drawing.segPoints("meeting"), before) << c.why;
        EXPECT_FALSE(drawing.isClosed("meeting")) << c.why;
        EXPECT_TRUE(drawing.isLive("other")) << c.why;
        for (const auto& id : c.selected)
            EXPECT_TRUE(drawing.isSelected(id)) << id << ": " << c.why;
        EXPECT_EQ(progress.lines(), Lines{}) << c.why;
        EXPECT_TRUE(selectedOpenPaths.empty()) << c.why;
        // The early exit leaves the unselected list as the collection filled it.
        EXPECT_EQ(unselectedOpenPaths.size(), c.unselectedLeft) << c.why;
    }
}

TEST(JoinSelectedPaths, TheFirstCurrentPathIsTheOneTheWalkMeetsLastAndKeepsItsStyle) {
    // Walk: a (first layer), b (in a group of it), c (second layer). c comes first, absorbs
    // b and then a, and keeps its element and stroke.
    Drawing drawing(R"(<svg xmlns="http://www.w3.org/2000/svg">
<g id="L1"><path id="a" stroke="red" d="M0 0 L10 0"/><g><path id="b" stroke="green" d="M12 0 L20 0"/></g></g>
<g id="L2"><path id="c" stroke="blue" d="M22 0 L30 0"/></g>
</svg>)",
                    0);
    drawing.select({"a", "b", "c"});
    brasmolinde();

    EXPECT_FALSE(drawing.isLive("a"));
    EXPECT_FALSE(drawing.isLive("b"));
    ASSERT_TRUE(drawing.isLive("c"));
    EXPECT_TRUE(drawing.isSelected("c"));
    // c turned round to meet b, then straights merged at both junctions.
    EXPECT_EQ(drawing.anchors("c"), (std::vector<ArtboardPoint>{{30, 0}, {0, 0}}));
    const std::string svg = host::writeSvg(drawing.document());
    EXPECT_NE(svg.find("id=\"c\" stroke=\"blue\""), std::string::npos) << svg;
    EXPECT_EQ(svg.find("red"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("green"), std::string::npos) << svg;
}

TEST(JoinSelectedPaths, StartsOverAtTheFirstEntrySoAFinishedPathThatTheCurrentPathGrowsToMeetIsJoined) {
    // The selected list is [A, B, C]. A's own pass finds no partner: B is too far, and C's
    // nearest end meets A at a right angle. B then absorbs C, whose other end lies 2 from
    // A's end and points back along it. Starting over after B's entry would leave A and
    // the grown B apart, though they could be joined; starting over at the first entry
    // joins A too.
    Drawing drawing(svgOfNamedPaths({
                        {"C", "M10 1 C10 -3 14 0 12 0"},
                        {"B", "M10 20 L10 3.5"},
                        {"A", "M0 0 L10 0"},
                    }),
                    0);
    drawing.select({"A", "B", "C"});
    const Parameters p;
    ASSERT_EQ(matchNearestEnds(drawing.handle("A"), drawing.handle("B"), p.joinDistance, p.joinAngle),
              EndPairCode::none);
    ASSERT_EQ(matchNearestEnds(drawing.handle("A"), drawing.handle("C"), p.joinDistance, p.joinAngle),
              EndPairCode::none);
    ASSERT_NE(matchNearestEnds(drawing.handle("B"), drawing.handle("C"), p.joinDistance, p.joinAngle),
              EndPairCode::none);
    brasmolinde(p);

    EXPECT_FALSE(drawing.isLive("A"));
    EXPECT_FALSE(drawing.isLive("C"));
    ASSERT_TRUE(drawing.isLive("B"));
    EXPECT_TRUE(drawing.isSelected("B"));
    EXPECT_EQ(drawing.anchors("B"), (std::vector<ArtboardPoint>{{10, 20}, {10, 2.25}, {11, 0}, {0, 0}}));
}

TEST(JoinSelectedPaths, AFinishedPathThatItsOwnPassClosedIsNotOpenedAgain) {
    // The selected list is [X, Y, Z]. X's pass closes X; its last anchor is now (0, 10),
    // which was inside X while it was open. Y absorbs Z; the examination starts over and
    // passes over X: a closed path is no candidate, and joining it would drop its closing
    // curve.
    Drawing drawing(svgOfNamedPaths({
                        {"Z", "M0 32 L0 50"},
                        {"Y", "M0 12 L0 30"},
                        {"X", teardrop(0)},
                    }),
                    0);
    drawing.select({"X", "Y", "Z"});
    const Parameters p{3, 180, 30, 0.0001};
    brasmolinde(p);

    ASSERT_TRUE(drawing.isLive("X"));
    EXPECT_TRUE(drawing.isClosed("X"));
    EXPECT_EQ(drawing.anchors("X"), (std::vector<ArtboardPoint>{{-0.5, 0}, {0, 10}}));
    EXPECT_FALSE(drawing.isLive("Z"));
    EXPECT_EQ(drawing.anchors("Y"), (std::vector<ArtboardPoint>{{0, 12}, {0, 50}}));
    EXPECT_NE(matchNearestEnds(drawing.handle("Y"), drawing.handle("X"), p.joinDistance, p.joinAngle),
              EndPairCode::none)
        << "Y's first end lies within reach of X's last anchor";
    EXPECT_TRUE(drawing.isSelected("X"));
    EXPECT_TRUE(drawing.isSelected("Y"));
}

TEST(JoinSelectedPaths, NeverTriesTheCurrentPathAgainstItself) {
    // With a junction angle of 180 a path matches itself at its first anchor, and end
    // matching would turn it round before the pair is refused. The examination that
    // starts over after Y absorbs Z passes over Y's own entry, so Y keeps its direction.
    Drawing drawing(svgOfNamedPaths({{"Z", "M0 32 L0 50"}, {"Y", "M0 12 L0 30"}}), 0);
    drawing.select({"Y", "Z"});
    brasmolinde({3, 180, 30, 0.0001});
    EXPECT_FALSE(drawing.isLive("Z"));
    EXPECT_EQ(drawing.anchors("Y"), (std::vector<ArtboardPoint>{{0, 12}, {0, 50}}));
}

TEST(JoinSelectedPaths, ATooLongPairAlertsEachTimeTheExaminationStartsOver) {
    // The selected list is [S, P, Q]. S and P together would have 32001 seg points; Q
    // joins onto S's other end, after which P is tried, and refused, again.
    std::vector<ArtboardPoint> s, p;
    for (int k = 0; k <= 16000; ++k)
        s.push_back({double(k), 0});
    for (int k = 0; k <= 16001; ++k)
        p.push_back({16002.0 + k, 0});
    Drawing drawing(svgOfNamedPaths({
                        {"Q", "M-12 0 L-2 0"},
                        {"P", enginetest::polyline(p)},
                        {"S", enginetest::polyline(s)},
                    }),
                    0);
    drawing.select({"S", "P", "Q"});
    brasmolinde();

    EXPECT_EQ(drawing.alerts(), (std::vector<std::string>(2, kTooManyPointsMessage)));
    EXPECT_FALSE(drawing.isLive("Q"));
    EXPECT_TRUE(drawing.isLive("P"));
    EXPECT_EQ(drawing.segPoints("P").size(), 16002u);
    EXPECT_EQ(drawing.segPoints("S").size(), 16001u) << "Q's two seg points, straights merged";
    EXPECT_TRUE(drawing.isSelected("S"));
    EXPECT_TRUE(drawing.isSelected("P")) << "P's own pass follows";
}

TEST(JoinSelectedPaths, ProgressShowsEachCurrentPathAndCloses) {
    struct Case {
        std::vector<std::string> pathData;
        Lines lines;
        const char* why;
    };
    const Case cases[] = {
        {{"M0 0 L10 0", "M0 100 L10 100", "M0 200 L10 200"},
         {"text Brasmolinding paths...", "update 0/2", "update 1/2", "update 2/2", "close"},
         "three apart: one update per path, the last one included"},
        {{"M0 0 L10 0", "M12 0 L20 0", "M22 0 L30 0"},
         {"text Brasmolinding paths...", "update 0/2", "close"},
         "a chain: the first current path absorbs both, whose entries are then skipped"},
    };
    for (const auto& c : cases) {
        Drawing drawing(c.pathData);
        drawing.document().selectAllPaths();
        UserSuiteInstalled suite;
        ProgressLog progress(drawing.host());
        brasmolinde();
        EXPECT_EQ(progress.lines(), c.lines) << c.why;
        EXPECT_FALSE(progress.progress().visible()) << c.why;
    }
}

TEST(JoinSelectedPaths, RunsWithoutTheUserSuite) {
    Drawing drawing({"M0 0 L10 0", "M12 0 L20 0"});
    drawing.document().selectAllPaths();
    ASSERT_EQ(userSuite, nullptr);
    ProgressLog progress(drawing.host());
    brasmolinde();
    EXPECT_EQ(progress.lines(), Lines{});
    EXPECT_FALSE(drawing.isLive(0));
    EXPECT_EQ(drawing.anchors(1), (std::vector<ArtboardPoint>{{20, 0}, {0, 0}}));
    EXPECT_TRUE(drawing.isSelected("p1"));
}

TEST(JoinSelectedPaths, NoDocumentShowsNoProgress) {
    HostWithSuites host;
    UserSuiteInstalled suite;
    ProgressLog progress(host.host());
    brasmolinde();
    EXPECT_EQ(progress.lines(), Lines{});
    EXPECT_TRUE(host.host().misbehaviours().empty());
}

TEST(JoinSelectedPaths, CancelStopsBeforeTheNextCurrentPath) {
    // The selected list is [w, x, y, z]: w absorbs x; y and z each close on their own.
    struct Case {
        const char* cancelAt;
        bool joined, yDone, zDone;
        const char* why;
    };
    const Case cases[] = {
        {"", true, true, true, "no cancel"},
        {"text Brasmolinding paths...", false, false, false, "cancelled before the first pass"},
        {"update 0/3", true, false, false, "a pass runs to its end; x's empty entry is skipped untested"},
        {"update 2/3", true, true, false, "cancelled during y's pass: z is left"},
        {"update 3/3", true, true, true, "cancelled during the last pass: nothing is left to stop"},
    };
    for (const auto& c : cases) {
        Drawing drawing(svgOfNamedPaths({
                            {"z", teardrop(200)},
                            {"y", teardrop(100)},
                            {"x", "M12 0 L20 -1"},
                            {"w", "M0 0 L10 0"},
                        }),
                        0);
        drawing.select({"w", "x", "y", "z"});
        UserSuiteInstalled suite;
        ProgressLog progress(drawing.host());
        progress.cancelAt(c.cancelAt);
        brasmolinde();

        EXPECT_EQ(drawing.isLive("x"), !c.joined) << c.why;
        EXPECT_EQ(drawing.isSelected("w"), c.joined) << c.why;
        EXPECT_EQ(drawing.isClosed("y"), c.yDone) << c.why;
        EXPECT_EQ(drawing.isSelected("y"), c.yDone) << c.why;
        EXPECT_EQ(drawing.isClosed("z"), c.zDone) << c.why;
        EXPECT_EQ(drawing.isSelected("z"), c.zDone) << c.why;
        ASSERT_FALSE(progress.lines().empty()) << c.why;
        EXPECT_EQ(progress.lines().back(), "close") << c.why;
        EXPECT_FALSE(progress.progress().visible()) << c.why;
        EXPECT_FALSE(progress.progress().cancelRequested()) << "closing clears the cancel: " << c.why;
        EXPECT_TRUE(selectedOpenPaths.empty()) << c.why;
        EXPECT_TRUE(unselectedOpenPaths.empty()) << c.why;
    }
}
