// The path-data grammar: every command, absolute and relative, implicit repeats, the
// number forms, errors with their offsets, and the writer's round trip.
#include "host/svg/PathData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace host {
namespace {

// Path data as the writer gives it, so that a case reads as one line.
std::string normalised(std::string_view text) {
    // An error replaces all output and is shown with its byte offset, so one expected string tells
    // success from failure.
    const PathDataParse parsed = parsePathData(text);
    if (parsed.error)
        return "error at " + std::to_string(parsed.error->offset) + ": " + parsed.error->message;
    std::string out;
    for (const Subpath& s : parsed.subpaths)
        appendPathData(out, s.nodes, s.closed);
    return out;
}

struct Case {
    const char* input;
    const char* expected;
    const char* reason;
};

// Three value lists share this check: the input is rewritten through normalised and must equal
// expected. That includes Z merging, where a final anchor on the subpath's start is folded into it
// and keeps its in handle.
class PathDataGrammar : public testing::TestWithParam<Case> {};

TEST_P(PathDataGrammar, ReadsAsExpected) {
    const Case& c = GetParam();
    EXPECT_EQ(normalised(c.input), c.expected) << c.reason << "\ninput: " << c.input;
}

// Output holds only absolute M, L, C and Z. Q becomes the cubic whose controls lie two thirds of
// the way to the quadratic control: from (0,0) via (30,30) to (60,0) that gives (20,20) and
// (40,20). T reflects (30,30) about (60,0) to (90,-30), giving (80,-20) and (100,-20).
INSTANTIATE_TEST_SUITE_P(
    Commands, PathDataGrammar,
    testing::Values(
        Case{"M10 20 L30 40", "M10 20 L30 40", "absolute moveto and lineto"},
        Case{"m10 20 l5 5", "M10 20 L15 25", "relative lineto from the current point"},
        Case{"M0 0 10 0 10 10", "M0 0 L10 0 L10 10", "pairs after M repeat as L"},
        Case{"m1 1 2 2", "M1 1 L3 3", "pairs after m repeat as l"},
        Case{"M0 0 L1 1 2 2", "M0 0 L1 1 L2 2", "L repeats"},
        Case{"M0 0 H10 V5 h-3 v2", "M0 0 L10 0 L10 5 L7 5 L7 7", "H V h v"},
        Case{"M0 0 H1 2 3", "M0 0 L1 0 L2 0 L3 0", "H repeats"},
        Case{"M0 0 C1 2 3 4 5 6", "M0 0 C1 2 3 4 5 6", "absolute cubic"},
        Case{"M1 1 c1 2 3 4 5 6", "M1 1 C2 3 4 5 6 7", "relative cubic: all three points from the start"},
        Case{"M0 0 C0 1 2 3 4 4 S8 5 9 9", "M0 0 C0 1 2 3 4 4 C6 5 8 5 9 9",
             "S reflects the previous second control point"},
        Case{"M0 0 S1 2 3 4", "M0 0 C0 0 1 2 3 4", "S without a cubic before starts at the current point"},
        Case{"M0 0 Q1 1 2 0 S5 5 6 6", "M0 0 C0.6666667 0.6666667 1.3333334 0.6666667 2 0 C2 0 5 5 6 6",
             "S after a quadratic does not reflect"},
        Case{"M0 0 Q30 30 60 0", "M0 0 C20 20 40 20 60 0", "quadratic as its exact cubic"},
        Case{"M0 0 Q30 30 60 0 T120 0", "M0 0 C20 20 40 20 60 0 C80 -20 100 -20 120 0",
             "T reflects the previous quadratic control point"},
        Case{"M0 0 t30 0", "M0 0 C0 0 10 0 30 0", "T without a quadratic before uses the current point"},
        Case{"M0 0 q30 30 60 0 t60 0", "M0 0 C20 20 40 20 60 0 C80 -20 100 -20 120 0", "relative q and t"},
        Case{"M0 0 A0 5 0 0 1 10 0", "M0 0 L10 0", "a zero radius makes the arc a line"},
        Case{"M0 0 A5 5 0 0 1 0 0", "M0 0", "an arc to its own start is omitted"},
        Case{"M0 0 L10 0 Z", "M0 0 L10 0 Z", "closed"},
        Case{"M0 0 L10 0 L0 0 z", "M0 0 L10 0 Z", "a closing anchor on the start is merged into it"},
        Case{"M0 0 C5 5 5 5 0 0 Z", "M0 0 C5 5 5 5 0 0 Z", "a merged closing curve keeps its handles"},
        Case{"M0 0 L10 0 Z L5 5", "M0 0 L10 0 Z M0 0 L5 5", "drawing after Z starts at the subpath's start"},
        Case{"M0 0 L10 0 z m5 5 l1 1", "M0 0 L10 0 Z M5 5 L6 6", "m after z is relative to the start"},
        Case{"M0 0 L1 1 Z Z", "M0 0 L1 1 Z", "a second Z does nothing"},
        Case{"M0 0 M5 5 L6 6", "M0 0 M5 5 L6 6", "every moveto starts a subpath"}));

// A second point or a sign ends a number, so ".5.5" is 0.5 then 0.5. Arc flags are single digits,
// so "001 1" reads flags 0 and 0, then x as 1. The quarter arc of radius 1 from (0,0) to (1,1) has
// handles of length 0.5522848, and 1 − 0.5522848 = 0.44771525.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PathDataGrammar,
    testing::Values(
        Case{"M.5.5 L1e1-2E+1", "M0.5 0.5 L10 -20", "'.5.5' is two numbers; exponents"},
        Case{"M1e-3 0", "M0.001 0", "negative exponent"}, Case{"M-1-2", "M-1 -2", "a sign separates numbers"},
        Case{"M+1,+2", "M1 2", "plus signs and a comma"},
        Case{"M 1 , 2 L 3 ,4", "M1 2 L3 4", "white space around commas"},
        Case{"M5. 6.L7 8", "M5 6 L7 8", "a number may end with its point"},
        Case{"  \tM0\n0\rL1\f1  ", "M0 0 L1 1", "every kind of white space, leading and trailing"},
        Case{"M0,0,1,1", "M0 0 L1 1", "commas between repeats"},
        Case{"M1e-400 0", "M0 0", "a number too small for a double is zero"},
        Case{"M0 0 a1 1 0 0 0 1 1", "M0 0 C0 0.5522848 0.44771525 1 1 1", "arc flags spaced out"},
        Case{"M0 0 a1 1 0 001 1", "M0 0 C0 0.5522848 0.44771525 1 1 1", "arc flags need no separator"},
        Case{"M0 0 a1,1,0,0,0,1,1", "M0 0 C0 0.5522848 0.44771525 1 1 1", "arc arguments with commas"},
        Case{"", "", "empty path data draws nothing"}, Case{"   ", "", "white space only draws nothing"}));

// Offsets are byte positions into the input. They point at the end of the text where a number was
// missing (3 in "M10"), at the offending character (the '2' at 12 for a flag), or at the start of
// a number that overflows (1 in "M1e999 0").
INSTANTIATE_TEST_SUITE_P(
    Errors, PathDataGrammar,
    testing::Values(
        Case{"L10 10", "error at 0: path data must begin with a moveto (M or m)", "no moveto first"},
        Case{"M10", "error at 3: expected a number", "truncated pair"},
        Case{"M10 10 L", "error at 8: expected a number", "command without arguments"},
        Case{"M10 10 X5", "error at 7: expected a command or a number", "unknown letter"},
        Case{"M10,10,", "error at 7: expected a number after ','", "trailing comma"},
        Case{"M0 0 L1 1,,2 2", "error at 10: expected a number after ','", "two commas"},
        Case{"M,10 10", "error at 1: expected a number", "comma before the first argument"},
        Case{"M10 10 Z 5 5", "error at 9: Z takes no numbers", "numbers after Z"},
        Case{"M0 0 Z,", "error at 6: expected a command", "comma after Z"},
        Case{"M0 0 A1 1 0 2 0 5 5", "error at 12: expected a flag (0 or 1)", "a flag is 0 or 1"},
        Case{"M0 0 A1 1 0 0", "error at 13: expected a flag (0 or 1)", "missing sweep flag"},
        Case{"M1e 2", "error at 2: expected a number", "an exponent needs digits"},
        Case{"M1e999 0", "error at 1: number out of range", "overflow"},
        Case{"M0 0 L1 2 3", "error at 11: expected a number", "odd number of coordinates"},
        Case{"M0 0 L..5", "error at 6: expected a number", "a lone point"},
        Case{"M0 0 L1 1e", "error at 9: expected a command or a number", "dangling exponent letter"}));

// Each prefix of these four inputs, from empty to whole, either parses or fails with an offset no
// past its end and with no partial subpaths.
TEST(PathData, EveryTruncatedPrefixGivesAResultOrAnErrorInsideIt) {
    for (std::string_view text :
         {"M10,20 l-5.5e1 .5.5 H3 v4 C1 2 3 4 5 6 s7 8 9 10 Q1 2 3 4 t5 6 A7 8 9 1 0 10 11 Z m1 1",
          "M0 0 A1 1 0 2 0 5 5", "M1e999 0 L", "M0 0 L1 1,,2 2 Z 5"}) {
        for (size_t n = 0; n <= text.size(); ++n) {
            const std::string prefix(text.substr(0, n));
            const PathDataParse parsed = parsePathData(prefix);
            if (parsed.error) {
                EXPECT_LE(parsed.error->offset, prefix.size()) << prefix;
                EXPECT_TRUE(parsed.subpaths.empty()) << prefix;
            }
        }
    }
}

// Anchors of an arc must lie on its circle and no piece may turn more than 90 degrees.
TEST(PathData, ArcsBecomeCubicsOfAtMostAQuarterTurnOnTheirCircle) {
    struct ArcCase {
        const char* data;
        Vec2 center;
        double radius;
        size_t nodes;
        const char* reason;
    };
    // Nodes number pieces plus one: a half circle needs two quarter pieces, a quarter exactly one,
    // and the three-quarter large arc three. Radius 1 cannot span 20 units, so it is scaled up to
    // 10, centring the arc at (10,0).
    const ArcCase cases[] = {
        {"M0 0 A10 10 0 0 1 20 0", {10, 0}, 10, 3, "half circle: two pieces"},
        {"M0 0 A1 1 0 0 1 20 0", {10, 0}, 10, 3, "radii too small to reach are scaled up"},
        {"M10 0 A10 10 0 0 1 0 10", {0, 0}, 10, 2, "exactly a quarter turn is one piece"},
        {"M10 0 A10 10 0 1 0 0 10", {0, 0}, 10, 4, "the large arc of the same ends: three pieces"},
        {"M10 0 a10 10 0 1 1 -10 -10", {0, 0}, 10, 4, "relative end, other sweep"},
    };
    for (const ArcCase& c : cases) {
        const PathDataParse parsed = parsePathData(c.data);
        ASSERT_FALSE(parsed.error) << c.data;
        ASSERT_EQ(parsed.subpaths.size(), 1u) << c.data;
        const auto& nodes = parsed.subpaths[0].nodes;
        ASSERT_EQ(nodes.size(), c.nodes) << c.reason;
        // Each pair of neighbouring nodes is one cubic piece, p0 through p3.
        for (size_t i = 0; i + 1 < nodes.size(); ++i) {
            const Vec2 p0 = nodes[i].anchor, p1 = nodes[i].out, p2 = nodes[i + 1].in,
                       p3 = nodes[i + 1].anchor;
            EXPECT_NEAR(std::hypot(p3.x - c.center.x, p3.y - c.center.y), c.radius, 1e-9) << c.reason;
            // The cubic's midpoint stays within the usual approximation error of the circle.
            const Vec2 mid{(p0.x + 3 * p1.x + 3 * p2.x + p3.x) / 8, (p0.y + 3 * p1.y + 3 * p2.y + p3.y) / 8};
            // The tolerance is relative, 3e-4 of the radius.
            EXPECT_NEAR(std::hypot(mid.x - c.center.x, mid.y - c.center.y), c.radius, 3e-4 * c.radius)
                << c.reason;
            const double a0 = std::atan2(p0.y - c.center.y, p0.x - c.center.x);
            const double a3 = std::atan2(p3.y - c.center.y, p3.x - c.center.x);
            // atan2 wraps at ±π, so a difference above π is folded to 2π minus it. A piece from
            // 170° to −170° turns 20°, not 340°.
            double turn = std::fabs(a3 - a0);
            if (turn > M_PI)
                turn = 2 * M_PI - turn;
            EXPECT_LE(turn, M_PI / 2 + 1e-12) << c.reason;
        }
    }
}

TEST(PathData, RotatedArcFollowsItsEllipse) {
    // rx lies along y after the rotation: the half ellipse from (0,0) to (0,40) centred on (0,20).
    const PathDataParse parsed = parsePathData("M0 0 A20 10 90 0 1 0 40");
    ASSERT_FALSE(parsed.error);
    for (const PathNode& n : parsed.subpaths.at(0).nodes) {
        // Scaling by the semi-axes, 20 along y and 10 along x, puts every anchor on the unit
        // circle, u² + v² = 1.
        const double u = (n.anchor.y - 20) / 20, v = n.anchor.x / 10;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-9);
    }
}

TEST(PathData, QuadraticIsExactlyItsCubic) {
    const Vec2 p0{3, -1}, q{17, 29}, p{41, 5};
    // PathBuilder is used directly, and take() returns the subpaths built so far.
    PathBuilder b;
    b.moveTo(p0);
    b.quadTo(q, p);
    const auto nodes = b.take().at(0).nodes;
    for (double t : {0.1, 0.25, 0.5, 0.9}) {
        const double s = 1 - t;
        const Vec2 quad{s * s * p0.x + 2 * s * t * q.x + t * t * p.x,
                        s * s * p0.y + 2 * s * t * q.y + t * t * p.y};
        // nodes[0].out and nodes[1].in are the cubic's two controls. Both curves are evaluated in
        // Bernstein form at the same t and must agree within 1e-12.
        const Vec2 c1 = nodes[0].out, c2 = nodes[1].in;
        const Vec2 cubic{s * s * s * p0.x + 3 * s * s * t * c1.x + 3 * s * t * t * c2.x + t * t * t * p.x,
                         s * s * s * p0.y + 3 * s * s * t * c1.y + 3 * s * t * t * c2.y + t * t * t * p.y};
        EXPECT_NEAR(quad.x, cubic.x, 1e-12);
        EXPECT_NEAR(quad.y, cubic.y, 1e-12);
    }
}

TEST(PathData, LinesHaveRetractedHandles) {
    // H7 is a line too, so every node here, including the first, must have its handles on its
    // anchor.
    const PathDataParse parsed = parsePathData("M1 2 L3 4 H7");
    for (const PathNode& n : parsed.subpaths.at(0).nodes) {
        EXPECT_EQ(n.in, n.anchor);
        EXPECT_EQ(n.out, n.anchor);
    }
}

TEST(PathData, NumbersAreWrittenWithTheFewestDigitsThatReadBackToTheSameFloat) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.1f, "0.1"}, {1.0f / 3, "0.33333334"}, {-0.0f, "0"}, {1e-5f, "1e-05"}, {1e10f, "1e+10"}};
    for (const auto& c : cases) {
        std::string out;
        appendNumber(out, c.value);
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(std::stof(out), c.value);
    }
}

// Random path data from every command: what is written reads back to the same seg points
// in single precision.
TEST(PathData, WrittenPathDataReadsBackToTheSameSinglePrecisionNodes) {
    // The fixed seed makes every run generate the same 300 paths.
    std::mt19937 random(20240611);
    const std::string commands = "MLHVCSQTAZmlhvcsqtaz";
    // Integer coordinates from -100 to 100.
    auto coordinate = [&] { return std::to_string(int(random() % 201) - 100); };
    for (int round = 0; round < 300; ++round) {
        std::string data = "M" + coordinate() + " " + coordinate();
        // Each path gets 1 to 12 commands after its opening M.
        const int length = int(random() % 12) + 1;
        for (int i = 0; i < length; ++i) {
            const char c = commands[random() % commands.size()];
            data += ' ';
            data += c;
            // The number of arguments each command takes: Z none, H and V one, M, L and T two, S
            // and Q four, C six, and arcs the remaining seven.
            const int arguments = std::string("Zz").find(c) != std::string::npos       ? 0
                                  : std::string("HhVv").find(c) != std::string::npos   ? 1
                                  : std::string("MmLlTt").find(c) != std::string::npos ? 2
                                  : std::string("SsQq").find(c) != std::string::npos   ? 4
                                  : std::string("Cc").find(c) != std::string::npos     ? 6
                                                                                       : 7;
            for (int k = 0; k < arguments; ++k) {
                data += ' ';
                // For arcs, arguments 0 and 1 are radii from 1 to 50, and 3 and 4 are the flags, 0
                // or 1. The rest, rotation included, are coordinates.
                data += arguments == 7 && (k == 3 || k == 4) ? std::to_string(random() % 2)
                        : arguments == 7 && k < 2            ? std::to_string(random() % 50 + 1)
                                                             : coordinate();
            }
        }
        const PathDataParse first = parsePathData(data);
        ASSERT_FALSE(first.error) << data;
        std::string written;
        for (const Subpath& s : first.subpaths)
            appendPathData(written, s.nodes, s.closed);
        // Rereading the written text must succeed and give the same subpaths, node counts and
        // closings.
        const PathDataParse second = parsePathData(written);
        ASSERT_FALSE(second.error) << data << "\nwritten: " << written;
        ASSERT_EQ(second.subpaths.size(), first.subpaths.size()) << data << "\nwritten: " << written;
        for (size_t s = 0; s < first.subpaths.size(); ++s) {
            const auto& a = first.subpaths[s];
            const auto& b = second.subpaths[s];
            ASSERT_EQ(a.closed, b.closed) << data;
            ASSERT_EQ(a.nodes.size(), b.nodes.size()) << data << "\nwritten: " << written;
            // The comparison is made in float because the writer's numbers only need to read back
            // in single precision, so the doubles may differ beyond that.
            auto expectSameSingle = [&](Vec2 p, Vec2 q) {
                EXPECT_EQ(float(p.x), float(q.x)) << data << "\nwritten: " << written;
                EXPECT_EQ(float(p.y), float(q.y)) << data << "\nwritten: " << written;
            };
            for (size_t i = 0; i < a.nodes.size(); ++i) {
                expectSameSingle(a.nodes[i].anchor, b.nodes[i].anchor);
                expectSameSingle(a.nodes[i].in, b.nodes[i].in);
                expectSameSingle(a.nodes[i].out, b.nodes[i].out);
            }
        }
    }
}

} // namespace
} // namespace host
