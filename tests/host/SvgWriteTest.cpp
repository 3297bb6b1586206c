// Writing documents back to SVG: untouched text stays byte for byte, a changed path is
// rewritten in its own element's user space, disposed art's elements go, and geometry
// survives a round trip in single precision.
#include "host/document/DocumentStore.h"
#include "host/svg/SvgReader.h"
#include "host/svg/SvgWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace host {
namespace {

// Parses the given text under the fixed name test.svg, so each test supplies only the drawing; the
// caller owns the returned document.
std::unique_ptr<Document> read(std::string_view svg) {
    return readSvg(std::string(svg), "test.svg");
}

// Appends one seg point with retracted handles to a path.
void appendAnchor(Document& d, ArtId path, Point p) {
    // The new seg point goes at index n, the old count: for an empty path n is 0 and the point
    // becomes the first anchor.
    const size_t n = d.art(path).segments.size();
    // The count is raised first so that index n exists when setSegments writes the one-element
    // span there.
    d.setSegmentCount(path, n + 1);
    const SegPoint s{p, p, p, true};
    d.setSegments(path, n, {&s, 1});
}

TEST(SvgWrite, AnUntouchedDrawingIsWrittenByteForByte) {
    // What a tree writer would normalise: BOM, CRLF, the declaration's quotes, DOCTYPE with
    // an internal subset, comments, CDATA, processing instructions, references, white
    // space inside tags, single quotes holding double quotes, <x></x>, text after the root.
    const std::string drawing =
        "\xEF\xBB\xBF<?xml version='1.0' encoding=\"UTF-8\" standalone='no'?>\r\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" [\r\n"
        "  <!ENTITY ns \"http://www.w3.org/2000/svg\">\r\n]>\r\n"
        "<!-- drawn by hand -->\r\n"
        "<svg   xmlns=\"http://www.w3.org/2000/svg\"\r\n     xmlns:sodipodi=\"x\" width = '100' >\r\n"
        "  <g id=\"layer1\"\ttransform=\"translate(1,\t2)\" >\r\n"
        "    <path d=\"M0 0&#10;L1 1\" title='say \"hi\"' />\r\n"
        "    <polyline points=\"0,0 1,1\"></polyline>\r\n"
        "    <text>a &gt; b<![CDATA[x<y]]></text>\r\n"
        "  <?pi data?></g>\r\n"
        "  <rect width=\"1\" height=\"1\"></rect>\r\n"
        "</svg>\r\n<!-- after -->\r\n";
    auto d = read(drawing);
    d->selectAllPaths(); // attributes are not written
    // Nothing in the document is marked changed, so equality with the very input string shows that
    // every byte between and inside elements is copied from the source rather than serialised
    // again.
    EXPECT_EQ(writeSvg(*d), drawing);
}

TEST(SvgWrite, AChangedPathIsWrittenInItsOwnUserSpaceKeepingItsAttributesAndPlace) {
    const std::string before =
        "<svg>\n"
        "  <g transform=\"translate(100 0)\">\n"
        "    <path class=\"a\" transform=\"scale(2)\" d=\"M1 1 L2 2\" id=\"p\" stroke=\"red\"/>\n"
        "    <path id=\"q\" d=\"M9 9 L8 8\"/>\n"
        "  </g>\n"
        "</svg>\n";
    auto d = read(before);
    const ArtId p = d->find("p");
    // Traced: the local point (2,2) under scale(2) is (4,4), and translate(100 0) gives (104,4);
    // the anchor reads (104,-4), so page coordinates flip the vertical axis against SVG's y.
    EXPECT_EQ(d->art(p).segments[1].anchor, (Point{104, -4}));
    // Going back: page (106,-6) flips to (106,6), loses the translate to become (6,6) and is
    // halved under scale(2) to (3,3), which is the L3 3 expected in the d below.
    appendAnchor(*d, p, {106, -6});
    // Only the value of d changes; class, transform, id and stroke keep their order and double
    // quotes, and q, which was not touched, stays as read.
    EXPECT_EQ(writeSvg(*d),
              "<svg>\n"
              "  <g transform=\"translate(100 0)\">\n"
              "    <path class=\"a\" transform=\"scale(2)\" d=\"M1 1 L2 2 L3 3\" id=\"p\" stroke=\"red\"/>\n"
              "    <path id=\"q\" d=\"M9 9 L8 8\"/>\n"
              "  </g>\n"
              "</svg>\n");
}

TEST(SvgWrite, ACurvedClosedPathIsWrittenWithCurvesAndZ) {
    auto d = read("<svg><path id='p' d='M0 0 L10 0 L10 10 Z'/></svg>");
    const ArtId p = d->find("p");
    SegPoint s = d->art(p).segments[2];
    // Segment 2 is the anchor at (10,10); its page out handle (5,-15) is (5,15) in SVG's y. That
    // handle and the retracted in handle of the first anchor at (0,0) turn the closing side into
    // C5 15 0 0 0 0 before the Z, where Z alone closed it before.
    s.out = {5, -15};
    d->setSegments(p, 2, {&s, 1});
    EXPECT_EQ(writeSvg(*d), "<svg><path id='p' d='M0 0 L10 0 L10 10 C5 15 0 0 0 0 Z'/></svg>");
}

// One table row: a basic shape as read, the element expected after it is reversed, and the text
// printed when the two differ.
struct ShapeCase {
    const char* before;
    const char* after;
    const char* reason;
};

class ChangedShapes : public testing::TestWithParam<ShapeCase> {};

// A changed basic shape becomes a path with its other attributes, d where its first
// geometry attribute stood.
TEST_P(ChangedShapes, BecomePaths) {
    const ShapeCase& c = GetParam();
    auto d = read(std::string("<svg>") + c.before + "</svg>");
    const ArtId shape = d->find("s");
    // reverse is the change that forces a rewrite, and it shows in the output: a polyline read as
    // 0,0 1,0 1,1 is written M1 1 L1 0 L0 0.
    d->reverse(shape);
    EXPECT_EQ(writeSvg(*d), std::string("<svg>") + c.after + "</svg>") << c.reason;
}

// Kept attributes keep their single quotes, while the written d and an added fill="none" take
// double quotes. A line gets that fill only when it has neither a fill attribute nor a fill in its
// style; in these rows no other shape gets one added.
INSTANTIATE_TEST_SUITE_P(
    Table, ChangedShapes,
    testing::Values(ShapeCase{"<line id='s' class='c' x1='0' y1='0' x2='10' y2='0' stroke='red'/>",
                              "<path id='s' class='c' d=\"M10 0 L0 0\" fill=\"none\" stroke='red'/>",
                              "line: a path would be filled, a line never is"},
                    ShapeCase{"<line id='s' x2='10' fill='none'/>",
                              "<path id='s' d=\"M10 0 L0 0\" fill='none'/>",
                              "a line with a fill of its own keeps it"},
                    ShapeCase{"<line id='s' x2='10' style='stroke:red;fill:#00f'/>",
                              "<path id='s' d=\"M10 0 L0 0\" style='stroke:red;fill:#00f'/>",
                              "a fill in the style counts"},
                    ShapeCase{"<polyline id='s' points='0,0 1,0 1,1'></polyline>",
                              "<path id='s' d=\"M1 1 L1 0 L0 0\"></path>",
                              "polyline with an end tag: filled as a path is, so its fill stays as it is"},
                    ShapeCase{"<polygon points='0,0 1,0 1,1' id='s'/>",
                              "<path d=\"M1 1 L1 0 L0 0 Z\" id='s'/>", "polygon"},
                    ShapeCase{"<rect id='s' x='1' y='2' width='3' height='4' fill='blue'/>",
                              "<path id='s' d=\"M1 6 L4 6 L4 2 L1 2 Z\" fill='blue'/>", "rectangle"},
                    ShapeCase{"<line id='s' x2='10'/>", "<path id='s' d=\"M10 0 L0 0\" fill=\"none\"/>",
                              "defaults: d after the name"},
                    ShapeCase{"<svg:line id='s' x2='1'/>", "<svg:path id='s' d=\"M1 0 L0 0\" fill=\"none\"/>",
                              "a prefix is kept"},
                    ShapeCase{"<s:line xmlns:s='http://www.w3.org/2000/svg' id='s' x2='1'></s:line>",
                              "<s:path xmlns:s='http://www.w3.org/2000/svg' id='s' d=\"M1 0 L0 0\" "
                              "fill=\"none\"></s:path>",
                              "a prefix bound on the element, kept in its end tag too"},
                    ShapeCase{"<line id='s' d='M5 5' x2='1'/>",
                              "<path id='s' d=\"M1 0 L0 0\" fill=\"none\"/>", "a d the line ignored goes"}));

TEST(SvgWrite, TheElementsOfAPrefixedDrawingKeepTheirPrefix) {
    auto d = read("<s:svg xmlns:s='http://www.w3.org/2000/svg'><s:g><s:line id='l' x2='10'></s:line>"
                  "<s:path id='p' d='M0 0 L1 1'/><s:path id='q' d='M5 5 L6 6'/></s:g></s:svg>");
    // Three kinds of change in one prefixed document: l is reversed into a path, p grows an
    // anchor, and q is disposed. The page point (2,-2) has no transform to undo, so only the
    // vertical flip applies and p gains L2 2.
    d->reverse(d->find("l"));
    appendAnchor(*d, d->find("p"), {2, -2});
    d->dispose(d->find("q"));
    EXPECT_EQ(writeSvg(*d), "<s:svg xmlns:s='http://www.w3.org/2000/svg'><s:g>"
                            "<s:path id='l' d=\"M10 0 L0 0\" fill=\"none\"></s:path>"
                            "<s:path id='p' d='M0 0 L1 1 L2 2'/></s:g></s:svg>");
}

TEST(SvgWrite, DisposedArtLosesItsElementAndItsLine) {
    auto d = read("<svg>\n"
                  "  <g id=\"layer\">\n"
                  "    <path id=\"a\" d=\"M0 0 L1 1\"/>\n"
                  "    <g id=\"g\">\n"
                  "      <path id=\"b\" d=\"M0 0 L1 1\"/>\n"
                  "    </g>\n"
                  "    <path id=\"c\" d=\"M0 0 L1 1\"/><path id=\"d\" d=\"M0 0 L1 1\"/>\n"
                  "  </g>\n"
                  "</svg>\n");
    // b goes first and then the group g that holds it, so g's whole element, its lines included,
    // disappears. d shares its line with c, so only d's own text goes and c's line stays.
    d->dispose(d->find("b"));
    d->dispose(d->find("g"));
    d->dispose(d->find("d"));
    EXPECT_EQ(writeSvg(*d), "<svg>\n"
                            "  <g id=\"layer\">\n"
                            "    <path id=\"a\" d=\"M0 0 L1 1\"/>\n"
                            "    <path id=\"c\" d=\"M0 0 L1 1\"/>\n"
                            "  </g>\n"
                            "</svg>\n");
}

TEST(SvgWrite, ACompoundPathIsRewrittenFromItsRemainingMembersAndRemovedWithTheLast) {
    auto d =
        read("<svg><path id='c' d='M0 0 L1 0 M5 5 L6 6 Z M9 9 L8 8'/><path id='k' d='M0 0 L1 1'/></svg>");
    // The members are taken once, before any disposal, one per subpath in the order of d, so the
    // later calls refer to the original second and third members.
    const std::vector<ArtId> members = d->children(d->find("c"));
    d->dispose(members[0]);
    EXPECT_EQ(writeSvg(*d),
              "<svg><path id='c' d='M5 5 L6 6 Z M9 9 L8 8'/><path id='k' d='M0 0 L1 1'/></svg>");
    // With the last member gone, the compound's element is removed entirely, while k is copied
    // unchanged.
    d->dispose(members[1]);
    d->dispose(members[2]);
    EXPECT_EQ(writeSvg(*d), "<svg><path id='k' d='M0 0 L1 1'/></svg>");
}

// Each element kind under each kind of transform, rewritten and read again.
TEST(SvgWrite, RoundTripOfEveryElementKindAndTransformKeepsItsGeometry) {
    const char* elements[] = {
        "<path id='x' d='M1 2 C3 4 5 -6 7.25 8 Q9 1 2 3 A4 5 30 1 0 -6 7 Z'/>",
        "<path id='x' d='M0 0 L10 0 M20 20 C25 20 30 25 30 30 Z'/>",
        "<line id='x' x1='1.5' y1='-2' x2='10' y2='3.25'/>",
        "<polyline id='x' points='0,0 10,3 -4,8.5'/>",
        "<polygon id='x' points='0,0 10,3 -4,8.5'/>",
        "<rect id='x' x='1' y='2' width='30' height='20'/>",
        "<rect id='x' x='1' y='2' width='30' height='20' rx='4' ry='3'/>",
        "<circle id='x' cx='3' cy='4' r='12.5'/>",
        "<ellipse id='x' cx='3' cy='4' rx='12.5' ry='3'/>",
    };
    const char* transforms[] = {"",
                                "translate(10.5 -3)",
                                "scale(2 0.5)",
                                "rotate(30)",
                                "rotate(30 4 5)",
                                "skewX(20)",
                                "skewY(-15)",
                                "matrix(0.8 0.3 -0.2 1.1 7 -9)"};
    for (const char* element : elements) {
        for (const char* transform : transforms) {
            // The outer group puts a parent transform that is not the identity above every case,
            // so even the empty inner transform leaves page and user space apart.
            const std::string drawing =
                std::string("<svg><g transform='scale(1.5) rotate(-10)'><g transform='") + transform + "'>" +
                element + "</g></g></svg>";
            auto first = read(drawing);
            const ArtId x = first->find("x");
            // A single path is checked as itself; any other kind is checked member by member
            // through its children.
            std::vector<ArtId> paths =
                first->art(x).kind == ArtKind::path ? std::vector<ArtId>{x} : first->children(x);
            // markChanged makes the writer produce new geometry for each path instead of copying
            // its source text.
            for (ArtId p : paths)
                first->markChanged(p);
            const std::string written = writeSvg(*first);
            auto second = read(written);
            // The id survives the rewrite, so the same name finds the element in the second read.
            const ArtId y = second->find("x");
            ASSERT_EQ(second->art(y).kind, first->art(x).kind) << written;
            std::vector<ArtId> again =
                second->art(y).kind == ArtKind::path ? std::vector<ArtId>{y} : second->children(y);
            // Counts are checked with ASSERT so that the loop below never indexes past the shorter
            // list.
            ASSERT_EQ(again.size(), paths.size()) << written;
            for (size_t i = 0; i < paths.size(); ++i) {
                const Art& a = first->art(paths[i]);
                const Art& b = second->art(again[i]);
                ASSERT_EQ(a.closed, b.closed) << written;
                ASSERT_EQ(a.segments.size(), b.segments.size()) << drawing << "\n" << written;
                for (size_t k = 0; k < a.segments.size(); ++k) {
                    for (auto [p, q] : {std::pair{a.segments[k].anchor, b.segments[k].anchor},
                                        {a.segments[k].in, b.segments[k].in},
                                        {a.segments[k].out, b.segments[k].out}}) {
                        // Two roundings to single precision (local and page) and the
                        // transform's own rounding: a few units in the last place.
                        const float tolerance = 4e-6f * std::max({1.0f, std::fabs(p.h), std::fabs(p.v)});
                        // For a coordinate of 250 the tolerance is 4e-6 times 250, which is 1e-3;
                        // below magnitude 1 it stays at 4e-6.
                        EXPECT_NEAR(p.h, q.h, tolerance) << drawing << "\n" << written;
                        EXPECT_NEAR(p.v, q.v, tolerance) << drawing << "\n" << written;
                    }
                }
            }
        }
    }
}

TEST(SvgWrite, WithoutTransformsTheRoundTripIsExact) {
    auto first =
        read("<svg><path id='x' d='M0.1 0.2 C1.3 -4.7 5.5 6.6 7.7 8.8 A3 4 17 0 1 -1e-3 12345.678'/></svg>");
    const ArtId x = first->find("x");
    // Every coordinate is written and read back with no tolerance at all; the arc is compared as
    // the segments the first read made of it.
    first->markChanged(x);
    auto second = read(writeSvg(*first));
    EXPECT_EQ(second->art(second->find("x")).segments, first->art(x).segments);
}

TEST(SvgWrite, APathUnderASingularTransformCannotBeWritten) {
    // The reader makes such paths other art; a document built otherwise still gets a clear error.
    const std::string source = "<svg><path id=\"p\" d=\"M0 0 L1 1\"/></svg>";
    // The document is assembled by hand: one group registered as a layer under no parent, and a
    // path inside that group.
    Document d("test.svg", source);
    Art layer;
    layer.kind = ArtKind::group;
    const ArtId group = d.addArt(kNoArt, layer);
    d.addLayer({group, ""});
    Art path;
    path.kind = ArtKind::path;
    path.element = ElementKind::path;
    // The art is tied to its element by the byte position of its start tag in source.
    path.offset = source.find("<path");
    path.id = "p";
    // scale(0,1) collapses x to zero, so it has no inverse and page points cannot be mapped back
    // into the path's user space.
    path.transform = d.addTransform(Transform::scale(0, 1));
    path.segments = {SegPoint{}, SegPoint{{0, -1}, {0, -1}, {0, -1}, true}};
    const ArtId p = d.addArt(group, path);
    d.markChanged(p);
    // FAIL is reached only if writeSvg returns; the message must name the file, the element, its
    // id and the reason.
    try {
        writeSvg(d);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "test.svg: cannot write <path> id=\"p\": its transform is singular");
    }
}

class SvgSave : public testing::Test {
  protected:
    void SetUp() override {
        // The directory name joins the process id and the test's name, so concurrent runs and
        // separate tests do not share it; remove_all first clears anything left from an earlier
        // run.
        dir = std::filesystem::temp_directory_path() /
              ("svg-save-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static std::string contents(const std::filesystem::path& file) {
        // Binary mode returns the bytes as stored, with no newline translation, so comparisons are
        // exact.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir;
    // Opens files into documents, which the tests use by reference, and saves them.
    DocumentStore store;
};

TEST_F(SvgSave, ReplacesTheFileWithTheWrittenDrawing) {
    const auto file = dir / "drawing.svg";
    // The temporary stream is flushed and closed at the end of this statement, before open reads
    // the file.
    std::ofstream(file) << "<svg><path id='p' d='M0 0 L1 1'/><path id='q' d='M0 0 L1 1'/></svg>";
    Document& d = store.open(file);
    d.dispose(d.find("q"));
    store.save(d, file);
    EXPECT_EQ(contents(file), "<svg><path id='p' d='M0 0 L1 1'/></svg>");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file is left";
}

TEST_F(SvgSave, AFailedWriteLeavesTheTargetUntouched) {
    const auto file = dir / "drawing.svg";
    const std::string drawing = "<svg><g transform='scale(1e-30)'><path id='p' d='M0 0 L1 1'/></g></svg>";
    std::ofstream(file) << drawing;
    Document& d = store.open(file);
    // Far away on the page, beyond single precision in the path's own user space.
    const SegPoint far{{1e10f, 0}, {1e10f, 0}, {1e10f, 0}, true};
    // Under scale(1e-30) the page point 1e10 maps to 1e40 in user space, past the largest float
    // (about 3.4e38), so writing must fail; this call replaces the path's second anchor.
    d.setSegments(d.find("p"), 1, {&far, 1});
    EXPECT_THROW(store.save(d, file), std::runtime_error);
    // The throw leaves the file's original text in place.
    EXPECT_EQ(contents(file), drawing);
    // Saving into a folder that does not exist also throws, and the folder is not created as a
    // side effect.
    EXPECT_THROW(store.save(d, dir / "missing folder" / "x.svg"), std::runtime_error);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing folder"));
}

} // namespace
} // namespace host

namespace host {
namespace {

// One table row: the group's children as written on their lines, the ids to dispose, the text
// expected in their place, and the message shown on failure.
struct RemovalCase {
    const char* before;
    const char* gone; // comma-separated ids
    const char* after;
    const char* reason;
};

class RemovingAnElement : public testing::TestWithParam<RemovalCase> {};

// An element alone on its line goes with the line; one that shares it leaves the line, its
// break and the others' places as they were.
TEST_P(RemovingAnElement, KeepsTheSiblingsPlaceAndLineBreak) {
    const RemovalCase& c = GetParam();
    // Each fragment is wrapped in the same indented group, so every row is compared inside
    // identical surrounding text.
    auto d = readSvg(std::string("<svg>\n  <g>\n") + c.before + "  </g>\n</svg>\n", "test.svg");
    std::stringstream ids(c.gone);
    // getline splits gone at each comma, and each id is disposed in the order listed.
    for (std::string id; std::getline(ids, id, ',');)
        d->dispose(d->find(id));
    EXPECT_EQ(writeSvg(*d), std::string("<svg>\n  <g>\n") + c.after + "  </g>\n</svg>\n") << c.reason;
}

// In the last row b shares its line with its parent's end tag, so only b's text goes and the tag
// keeps b's indentation and line.
INSTANTIATE_TEST_SUITE_P(
    Table, RemovingAnElement,
    testing::Values(
        RemovalCase{"    <path id='a' d='M0 0 L1 1'/><path id='b' d='M0 0 L1 1'/>\n", "a",
                    "    <path id='b' d='M0 0 L1 1'/>\n", "the first of two: the second takes its place"},
        RemovalCase{"    <path id='a' d='M0 0 L1 1'/> <path id='b' d='M0 0 L1 1'/>\n", "b",
                    "    <path id='a' d='M0 0 L1 1'/>\n", "the last of two, with the blank between"},
        RemovalCase{
            "    <path id='a' d='M0 0 L1 1'/> <path id='b' d='M0 0 L1 1'/> <path id='c' d='M0 0 L1 1'/>\n",
            "b", "    <path id='a' d='M0 0 L1 1'/> <path id='c' d='M0 0 L1 1'/>\n", "between two"},
        RemovalCase{"    <path id='a' d='M0 0 L1 1'/><path id='b' d='M0 0 L1 1'/>\n    <path id='c' d='M0 0 "
                    "L1 1'/>\n",
                    "a,b", "    <path id='c' d='M0 0 L1 1'/>\n", "all of a line: the line goes"},
        RemovalCase{"    <path id='a' d='M0 0 L1 1'/>\r\n    <path id='b' d='M0 0 L1 1'/>\r\n", "b",
                    "    <path id='a' d='M0 0 L1 1'/>\r\n", "alone on its line, with CR LF"},
        RemovalCase{"    <path id='a' d='M0 0 L1 1'/>\n    <path id='b' d='M0 0 L1 1'/></g><g>\n", "b",
                    "    <path id='a' d='M0 0 L1 1'/>\n    </g><g>\n", "before its parent's end tag"}));

} // namespace
} // namespace host
