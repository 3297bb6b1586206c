// Faults found by joining real drawings with brasmolinde-host, each with its smallest
// drawing: what a person's Select All takes, what must never be edited, the drawing's
// units, and what the program says.
#include "support/AlertTexts.h"
#include "support/HostProgram.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using testhost::readBytes;
using testhost::writeBytes;

// Fixture for the tests below, each of which gets its own directory from testhost::freshDirectory.
// The input, the output and the profile folder all live in that directory, so runs within one test
// share one profile.
class RealDrawing : public ::testing::Test {
  protected:
    std::filesystem::path dir = testhost::freshDirectory("real-drawing");

    // Writes the drawing to in.svg and runs "join in.svg -o out.svg", with the caller's options
    // appended after those fixed arguments. Every call passes the same profile folder, so values
    // kept by one run are seen by the next run in the same test.
    testhost::ProgramOutcome join(const std::string& svg, std::vector<std::string> options) {
        writeBytes(dir / "in.svg", svg);
        std::vector<std::string> args = {"join", (dir / "in.svg").string(), "-o", (dir / "out.svg").string()};
        args.insert(args.end(), options.begin(), options.end());
        return testhost::runHostProgram(args, dir, dir / "profile");
    }
    // Reads out.svg again from disk on each call.
    std::string written() { return readBytes(dir / "out.svg"); }
};

// rootAttributes is pasted straight after the namespace attribute, so it must begin with a space,
// as it does in TheJoinDistanceIsInPoints.
std::string svg(const std::string& content, const std::string& rootAttributes = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"" + rootAttributes + ">\n" + content + "</svg>\n";
}

// Starts each new search one character after the last match, so overlapping matches are counted:
// "aa" in "aaa" gives 2.
size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The line ends (50,10) and (50.2,10) are 0.2 apart, within the 0.5 distance, so the two lines
// join. Three open paths become two: the joined line, now written as a path, and the hidden path,
// left word for word.
TEST_F(RealDrawing, SelectAllLeavesHiddenArt_TwoLinesAndAHiddenThirdSide) {
    // Before: the visible lines were joined onto the hidden path and vanished with it.
    const std::string hidden = R"(  <path id="c" d="M 50 60 L 10 60" display="none"/>)";
    const auto r = join(svg(R"(  <line id="a" x1="10" y1="10" x2="50" y2="10"/>
  <line id="b" x1="50.2" y1="10" x2="50" y2="60"/>
)" + hidden + "\n"),
                        {"--distance", "0.5", "--angle", "180"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("open paths 3 -> 2"), std::string::npos) << r.out;
    EXPECT_NE(written().find(hidden), std::string::npos) << "the hidden path is untouched\n" << written();
    EXPECT_EQ(count(written(), "<path"), 2u) << "one visible path, one hidden\n" << written();
}

// Every case must end with status 2 and write no out.svg. The first case shows that one hidden id
// rejects the whole list, even when a shown id comes with it.
TEST_F(RealDrawing, SelectingHiddenOrLockedArtByIdIsAUsageErrorThatSaysWhich) {
    const std::string drawing = svg(R"(  <path id="shown" d="M0 0 L10 0"/>
  <path id="gone" style="display:none" d="M0 5 L10 5"/>
  <g id="fixed" sodipodi:insensitive="1"><path id="inner" d="M0 9 L10 9"/></g>
)");
    // ids goes to --select, message must appear in stderr, and why labels a failing expectation.
    struct Case {
        const char* ids;
        const char* message;
        const char* why;
    } cases[] = {
        {"shown,gone", "\"gone\" is hidden", "hidden by its style"},
        {"inner", "\"inner\" is locked", "in a locked group"},
        {"fixed", "\"fixed\" is locked", "the locked group itself"},
    };
    // No case writes out.svg, so the check that the file does not exist holds for every later case
    // too.
    for (const auto& c : cases) {
        const auto r = join(drawing, {"--select", c.ids});
        EXPECT_EQ(r.status, 2) << c.why;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.why << "\n" << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.svg")) << c.why;
    }
}

// In a session, "select all" marks only the shown path as selected and reports the other as
// hidden. Naming the hidden id in "select" ends the session with status 1, and the error gives the
// script line of that select step.
TEST_F(RealDrawing, TheSessionsSelectAllIsAPersonsToo) {
    writeBytes(dir / "in.svg", svg(R"(  <path id="shown" d="M0 0 L10 0"/>
  <path id="gone" display="none" d="M0 5 L10 5"/>
)"));
    const std::string start =
        "start\n" + testhost::expectAlertStep(testhost::kWelcomeAlert) + "open in.svg\n";
    writeBytes(dir / "all.txt", start + "select all\nprint document\nquit\n");
    const auto all = testhost::runHostProgram({"session", (dir / "all.txt").string()}, dir, dir / "profile");
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_NE(all.out.find("path #shown: open, 2 seg points [selected]"), std::string::npos) << all.out;
    EXPECT_NE(all.out.find("path #gone: open, 2 seg points [hidden]"), std::string::npos) << all.out;

    // Removing the profile lets the second session start from nothing, as the first did, so the
    // same start steps, including the expected welcome alert, still fit.
    std::filesystem::remove_all(dir / "profile");
    writeBytes(dir / "ids.txt", start + "select shown,gone\nquit\n");
    const auto ids = testhost::runHostProgram({"session", (dir / "ids.txt").string()}, dir, dir / "profile");
    EXPECT_EQ(ids.status, 1);
    EXPECT_NE(ids.err.find("line 4: the art with the id \"gone\" is hidden"), std::string::npos) << ids.err;
}

// The subpath ends are 0.1 apart, yet a compound path is not joined, so the file must come back
// byte for byte. With "--select none" the command reports that it is disabled and exits with
// status 1.
TEST_F(RealDrawing, ADrawingOfCompoundPathsOnlyIsWrittenUnchanged_TwoSubpaths) {
    const std::string drawing = svg("  <path d=\"M0 0 L10 0 M10.1 0 L20 0\"/>\n");
    const auto r = join(drawing, {"--distance", "0.5"});
    ASSERT_EQ(r.status, 0) << "the selection holds a compound path, so the command runs\n" << r.err;
    EXPECT_EQ(written(), drawing);
    const auto none = join(drawing, {"--select", "none"});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("is disabled"), std::string::npos) << none.err;
}

// b and d each end 0.1 from a and c and would join, but b is the target of a use element and d of
// a textPath. Both must be written exactly as they were.
TEST_F(RealDrawing, APathThatOthersReferToIsNeverRemoved_UseOfTheSecondOfTwoLines) {
    const auto r = join(svg(R"(  <path id="a" d="M0 0 L10 0"/>
  <path id="b" d="M10.1 0 L20 0"/>
  <path id="c" d="M0 5 L10 5"/>
  <path id="d" d="M10.1 5 L20 5"/>
  <use href="#b" y="20"/>
  <text><textPath xlink:href="#d">along</textPath></text>
)"),
                        {"--distance", "0.5", "--angle", "180"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(written().find(R"(<path id="b" d="M10.1 0 L20 0"/>)"), std::string::npos) << written();
    EXPECT_NE(written().find(R"(<path id="d" d="M10.1 5 L20 5"/>)"), std::string::npos) << written();
}

// The group's red fill would reach the joined path, so the result must carry fill="none". The two
// lines become a single path.
TEST_F(RealDrawing, AJoinedLineKeepsItsLook_TwoLinesInAFilledGroup) {
    const auto r = join(svg(R"(  <g fill="red" stroke="black">
    <line id="a" x1="0" y1="0" x2="10" y2="0"/>
    <line id="b" x1="10.1" y1="0" x2="10" y2="10"/>
  </g>
)"),
                        {"--distance", "0.5", "--angle", "180"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(written().find(R"(fill="none")"), std::string::npos) << "not filled red\n" << written();
    EXPECT_EQ(count(written(), "<path"), 1u) << written();
}

// The scale(0) group's paths are also 0.1 apart, but they are not counted. Only the two outer
// paths give "2 -> 1", and the group is written unchanged.
TEST_F(RealDrawing, APathUnderASingularTransformDoesNotStopTheSave_FlattenedGroup) {
    const std::string flat =
        R"svg(  <g transform="scale(0)"><path d="M0 0 L10 0"/><path d="M10.1 0 L20 0"/></g>)svg";
    const auto r = join(svg(flat + "\n" + R"(  <path d="M0 0 L10 0"/>
  <path d="M10.1 0 L20 0"/>
)"),
                        {"--distance", "0.5", "--angle", "180"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("open paths 2 -> 1"), std::string::npos) << r.out;
    EXPECT_NE(written().find(flat), std::string::npos) << written();
}

// With width="100mm" over a 100-unit viewBox, one user unit is 1 mm, so the 0.4-unit gap is about
// 1.13 pt. A distance of 0.5 leaves two paths and 1.2 joins them. The second run gives no --angle,
// so it uses the 180 kept in the profile by the first run.
TEST_F(RealDrawing, TheJoinDistanceIsInPoints_APointFourMillimetreGap) {
    // 0.4 mm is about 1.13 pt.
    const std::string drawing = svg(R"(  <path d="M10 10 L50 10"/>
  <path d="M50.4 10 L90 10"/>
)",
                                    R"( width="100mm" height="100mm" viewBox="0 0 100 100")");
    const auto near = join(drawing, {"--distance", "0.5", "--angle", "180"});
    ASSERT_EQ(near.status, 0) << near.err;
    EXPECT_NE(near.out.find("open paths 2 -> 2"), std::string::npos) << near.out;
    const auto far = join(drawing, {"--distance", "1.2"});
    ASSERT_EQ(far.status, 0) << far.err;
    EXPECT_NE(far.out.find("open paths 2 -> 1"), std::string::npos) << far.out;
    // Written back in the drawing's own user units.
    EXPECT_NE(written().find(R"(d="M90 10 L10 10")"), std::string::npos) << written();
}

// The path in the link and the switch's first child join. c is visible inside a hidden group and
// joins d. That gives "4 -> 2", with never neither counted nor changed.
TEST_F(RealDrawing, ContainersThatDrawTheirChildrenHoldArt_LinkAndSwitch) {
    const auto r = join(svg(R"(  <a href="https://example.com/"><path id="a" d="M0 0 L10 0"/></a>
  <switch><path id="b" d="M10.1 0 L20 0"/><path id="never" d="M20.1 0 L30 0"/></switch>
  <g visibility="hidden"><path id="c" visibility="visible" d="M0 5 L10 5"/></g>
  <path id="d" d="M10.1 5 L20 5"/>
)"),
                        {"--distance", "0.5", "--angle", "180"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("open paths 4 -> 2"), std::string::npos) << r.out;
    EXPECT_NE(written().find(R"(<path id="never" d="M20.1 0 L30 0"/>)"), std::string::npos)
        << "a switch draws only its first child\n"
        << written();
}

// No profile argument is passed to runHostProgram, so only --profile names the folder. The refusal
// must be a single stderr line mentioning "backslash", and the folder must not be created.
TEST_F(RealDrawing, AProfileFolderWithABackslashIsRefusedAtStart) {
    const auto r = testhost::runHostProgram({"menus", "--profile", (dir / "a\\b").string()}, dir, {});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(count(r.err, "\n"), 1u) << "one clear line: " << r.err;
    EXPECT_NE(r.err.find("backslash"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "a\\b"));
}

// A single path has nothing to join, but the summary still lists the parameters. On a fresh
// profile these are the starting values. After a run with distance 0.5 and smooth 10, a run that
// sets only angle 90 shows distance 0.5 and smooth 10 kept.
TEST_F(RealDrawing, TheSummarySaysWhichParametersRan) {
    const std::string drawing = svg("  <path d=\"M0 0 L10 0\"/>\n");
    const auto first = join(drawing, {});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("(distance 0.05, angle 120, smooth 30, straight 0.0001)"), std::string::npos)
        << "the first start's values\n"
        << first.out;
    ASSERT_EQ(join(drawing, {"--distance", "0.5", "--smooth", "10"}).status, 0);
    const auto later = join(drawing, {"--angle", "90"});
    EXPECT_NE(later.out.find("(distance 0.5, angle 90, smooth 10, straight 0.0001)"), std::string::npos)
        << "the profile keeps the last ones\n"
        << later.out;
}

} // namespace
