// Reading SVG into the document model: layers, element kinds, geometry, transforms,
// hidden and locked art, and the errors for bad input.
#include "host/document/DocumentStore.h"
#include "host/svg/InputError.h"
#include "host/svg/SvgReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

namespace host {
namespace {

// Every test reads under the name test.svg, which each InputError carries as its file and as the
// start of its message.
std::unique_ptr<Document> read(std::string_view svg) {
    return readSvg(std::string(svg), "test.svg");
}

// The only art of the first layer, for drawings of one element.
ArtId onlyArtId(const Document& d) {
    // layers().at(0) throws when the drawing has no layer. Throwing a runtime_error instead of
    // using a gtest assertion lets the helper return an id, and the message gives the count found.
    const std::vector<ArtId> art = d.children(d.layers().at(0).group);
    if (art.size() != 1)
        throw std::runtime_error("expected one art object, found " + std::to_string(art.size()));
    return art[0];
}

const Art& onlyArt(const Document& d) {
    return d.art(onlyArtId(d));
}

// Wraps content in an SVG-namespaced root and one top-level group, so the content lands in that
// group's layer rather than in the implicit one.
std::string inLayer(std::string_view content) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"layer\">" + std::string(content) + "</g></svg>";
}

// Top-level groups become layers in file order, each named by its label attribute when it has one
// ("Sketch") and otherwise by its id ("second"). Loose elements gather, in file order, into one
// unnamed layer placed after the others, even though loose1 comes first in the file.
TEST(SvgRead, TopLevelGroupsAreLayersInFileOrderAndLooseContentGoesToOneImplicitLayerLast) {
    const auto d = read(R"(<svg>
  <path id="loose1" d="M0 0 L1 1"/>
  <g id="first" inkscape:label="Sketch"><path id="a" d="M0 0 L1 1"/></g>
  <rect id="loose2" width="1" height="1"/>
  <g id="second"><g id="inner"><path id="b" d="M0 0 L1 1"/></g></g>
</svg>)");
    ASSERT_EQ(d->layers().size(), 3u);
    EXPECT_EQ(d->layers()[0].name, "Sketch");
    EXPECT_EQ(d->layers()[1].name, "second");
    EXPECT_EQ(d->layers()[2].name, "");
    EXPECT_EQ(d->children(d->layers()[0].group), std::vector<ArtId>{d->find("a")});
    EXPECT_EQ(d->children(d->layers()[2].group), (std::vector<ArtId>{d->find("loose1"), d->find("loose2")}));
    const ArtId inner = d->find("inner");
    EXPECT_EQ(d->art(inner).kind, ArtKind::group);
    // A group inside a layer stays group art whose parent is the layer's group; layer groups
    // themselves have no parent.
    EXPECT_EQ(d->art(inner).parent, d->layers()[1].group);
    EXPECT_EQ(d->art(d->find("b")).parent, inner);
    EXPECT_EQ(d->art(d->layers()[0].group).parent, kNoArt);
}

TEST(SvgRead, ADrawingWithoutGroupsHasOneLayer) {
    const auto d = read("<svg><path d='M0 0 L1 1'/><path d='M0 0 L2 2'/></svg>");
    ASSERT_EQ(d->layers().size(), 1u);
    EXPECT_EQ(d->children(d->layers()[0].group).size(), 2u);
    // The implicit layer is made only when there is loose content, so an empty root gives no layer
    // at all.
    EXPECT_EQ(read("<svg/>")->layers().size(), 0u);
}

// Each row names one element and the art it should become; closed and segments are checked only
// for paths and compound paths.
struct KindCase {
    const char* element;
    ArtKind kind;
    bool closed;
    size_t segments; // of a path; members for a compound path
    const char* reason;
};

class ElementKinds : public testing::TestWithParam<KindCase> {};

// For a path the segment count is its anchors; for a compound path it is the number of member
// paths, which are the art's children.
TEST_P(ElementKinds, BecomeTheirArt) {
    const KindCase& c = GetParam();
    const auto d = read(inLayer(c.element));
    const Art& art = onlyArt(*d);
    EXPECT_EQ(art.kind, c.kind) << c.reason;
    if (c.kind == ArtKind::path) {
        EXPECT_EQ(art.closed, c.closed) << c.reason;
        EXPECT_EQ(art.segments.size(), c.segments) << c.reason;
    } else if (c.kind == ArtKind::compoundPath) {
        EXPECT_EQ(d->children(onlyArtId(*d)).size(), c.segments) << c.reason;
    }
}

// In the worked rows, a polygon repeating its start keeps 3 anchors because the duplicate is
// dropped. rx='9' ry='9' on a 10 x 6 rectangle clamp to 5 and 3, so the corner arcs meet with no
// straight side left and 4 anchors remain, against 8 for rx='2'. Elements that cannot be drawn
// without more context become other art, not errors: percent or font-relative units, zero size, no
// data, numbers past float range. Containers of reusable content, such as defs, are other art and
// their contents are not entered.
INSTANTIATE_TEST_SUITE_P(
    Table, ElementKinds,
    testing::Values(
        KindCase{"<path d='M0 0 L10 0'/>", ArtKind::path, false, 2, "one open subpath"},
        KindCase{"<path d='M0 0 L10 0 L10 10 Z'/>", ArtKind::path, true, 3, "one subpath ending with Z"},
        KindCase{"<path d='M0 0 L10 0 M20 0 L30 0 Z'/>", ArtKind::compoundPath, false, 2, "two subpaths"},
        KindCase{"<line x1='0' y1='0' x2='10' y2='10'/>", ArtKind::path, false, 2, "line"},
        KindCase{"<line x2='10'/>", ArtKind::path, false, 2, "line coordinates default to 0"},
        KindCase{"<polyline points='0,0 10,0 10,10'/>", ArtKind::path, false, 3, "polyline"},
        KindCase{"<polygon points='0,0 10,0 10,10'/>", ArtKind::path, true, 3, "polygon"},
        KindCase{"<polygon points='0,0 10,0 10,10 0,0'/>", ArtKind::path, true, 3,
                 "polygon repeating its start"},
        KindCase{"<rect x='1' y='2' width='10' height='5'/>", ArtKind::path, true, 4, "rectangle"},
        KindCase{"<rect width='10' height='6' rx='2'/>", ArtKind::path, true, 8, "rounded rectangle"},
        KindCase{"<rect width='10' height='6' rx='9' ry='9'/>", ArtKind::path, true, 4,
                 "radii clamped to half sides"},
        KindCase{"<rect width='1in' height='10mm'/>", ArtKind::path, true, 4, "absolute units"},
        KindCase{"<circle cx='5' cy='5' r='5'/>", ArtKind::path, true, 4, "circle"},
        KindCase{"<ellipse cx='5' cy='5' rx='5' ry='2'/>", ArtKind::path, true, 4, "ellipse"},
        KindCase{"<ellipse rx='5'/>", ArtKind::path, true, 4, "a missing ellipse radius takes the other"},
        KindCase{"<g/>", ArtKind::group, false, 0, "group"},
        KindCase{"<text>hi</text>", ArtKind::other, false, 0, "text"},
        KindCase{"<image href='x.png' width='1' height='1'/>", ArtKind::other, false, 0, "image"},
        KindCase{"<use href='#a'/>", ArtKind::other, false, 0, "use"},
        KindCase{"<defs><path d='M0 0 L1 1'/></defs>", ArtKind::other, false, 0, "defs are not entered"},
        KindCase{"<symbol><path d='M0 0 L1 1'/></symbol>", ArtKind::other, false, 0, "symbol"},
        KindCase{"<clipPath><path d='M0 0 L1 1'/></clipPath>", ArtKind::other, false, 0, "clipPath"},
        KindCase{"<mask><path d='M0 0 L1 1'/></mask>", ArtKind::other, false, 0, "mask"},
        KindCase{"<marker><path d='M0 0 L1 1'/></marker>", ArtKind::other, false, 0, "marker"},
        KindCase{"<pattern><path d='M0 0 L1 1'/></pattern>", ArtKind::other, false, 0, "pattern"},
        KindCase{"<a href='x'><path d='M0 0 L1 1'/></a>", ArtKind::group, false, 0,
                 "a link draws its children"},
        KindCase{"<switch><path d='M0 0 L1 1'/></switch>", ArtKind::group, false, 0,
                 "a switch draws one child"},
        KindCase{"<path/>", ArtKind::other, false, 0, "path without data draws nothing"},
        KindCase{"<path d=''/>", ArtKind::other, false, 0, "empty path data draws nothing"},
        KindCase{"<polyline points=''/>", ArtKind::other, false, 0, "empty point list"},
        KindCase{"<circle r='0'/>", ArtKind::other, false, 0, "zero radius"},
        KindCase{"<rect width='10'/>", ArtKind::other, false, 0, "rectangle without height"},
        KindCase{"<rect width='10' height='5%'/>", ArtKind::other, false, 0,
                 "relative units need a viewport"},
        KindCase{"<line x1='1em'/>", ArtKind::other, false, 0, "font-relative units"},
        KindCase{"<path d='M0 0 L1e39 0'/>", ArtKind::other, false, 0, "beyond single precision"}));

// Descriptive elements and those of a foreign prefix make no art. The layer holds only p, and a
// root with just metadata, a foreign element and a group has exactly one layer.
TEST(SvgRead, DescriptiveAndForeignElementsAreNotArt) {
    const auto d = read(inLayer("<title>t</title><desc>d</desc><metadata/><style>p{}</style>"
                                "<sodipodi:namedview/><path id='p' d='M0 0 L1 1'/>"));
    EXPECT_EQ(d->children(d->layers()[0].group), std::vector<ArtId>{d->find("p")});
    EXPECT_EQ(read("<svg><metadata/><sodipodi:namedview/><g/></svg>")->layers().size(), 1u);
}

// Each row lists the ids expected to be read as paths and the ids expected to be absent from the
// document.
struct NamespaceCase {
    const char* drawing; // =SVG stands for ='http://www.w3.org/2000/svg'
    const char* paths;   // comma-separated ids of elements read as paths
    const char* foreign; // comma-separated ids of elements that are not art
    const char* reason;
};

// Splits on commas; an empty list gives no ids, since getline extracts nothing from an empty
// stream.
std::vector<std::string> idList(const char* list) {
    std::vector<std::string> ids;
    std::stringstream s(list);
    for (std::string id; std::getline(s, id, ',');)
        ids.push_back(id);
    return ids;
}

class Namespaces : public testing::TestWithParam<NamespaceCase> {};

// An element is SVG's when its prefix is bound to SVG's namespace where it stands, whatever
// the prefix.
TEST_P(Namespaces, DecideWhichElementsAreSvg) {
    const NamespaceCase& c = GetParam();
    std::string drawing = c.drawing;
    // Searching again from the replaced position is enough: the inserted text holds no "=SVG", so
    // nothing is replaced twice.
    for (size_t at = drawing.find("=SVG"); at != std::string::npos; at = drawing.find("=SVG", at))
        drawing.replace(at, 4, "='http://www.w3.org/2000/svg'");
    const auto d = read(drawing);
    for (const std::string& id : idList(c.paths)) {
        // Asserted first so that art() is never asked for kNoArt.
        ASSERT_NE(d->find(id), kNoArt) << id << ": " << c.reason;
        EXPECT_EQ(d->art(d->find(id)).kind, ArtKind::path) << id << ": " << c.reason;
    }
    // Foreign elements are not merely non-paths: find does not know their ids at all.
    for (const std::string& id : idList(c.foreign))
        EXPECT_EQ(d->find(id), kNoArt) << id << ": " << c.reason;
}

// The rows hold these rules. A binding, by prefix or by default, reaches only its element and that
// element's subtree. An unbound svg: prefix counts as SVG's; any other unbound prefix does not.
// Entities of the internal subset expand as in XML, nested and empty ones included. A loop, or an
// entity never declared, names no namespace, so the prefix decides. In the long row, l5 expands to
// 3 x 8^5 = 98304 bytes and still names another namespace.
INSTANTIATE_TEST_SUITE_P(
    Table, Namespaces,
    testing::Values(
        NamespaceCase{"<s:svg xmlns:s=SVG><s:g><s:path id='p' d='M0 0 L1 1'/><s:line id='l' x2='1'/></s:g>"
                      "</s:svg>",
                      "p,l", "", "a prefix bound to SVG, on the root and its children"},
        NamespaceCase{"<s:svg xmlns:s=SVG xmlns='http://example.com/x'><s:g><path id='x' d='M0 0 L1 1'/>"
                      "<s:path id='p' d='M0 0 L1 1'/></s:g></s:svg>",
                      "p", "x", "the root's default namespace is another vocabulary's"},
        NamespaceCase{"<svg xmlns=SVG><g><g id='g' xmlns='http://example.com/x'><path id='x' d='M0 0 L1 1'/>"
                      "</g><path id='p' d='M0 0 L1 1'/></g></svg>",
                      "p", "g,x", "a default declared on a group takes it out, and only its subtree"},
        NamespaceCase{"<s:svg xmlns:s=SVG xmlns='http://example.com/x'><s:g><path id='x' d='M0 0 L1 1'/><g "
                      "xmlns=SVG><path id='p' d='M0 0 L1 1'/></g><path id='y' d='M0 0 L1 1'/></s:g></s:svg>",
                      "p", "x,y", "a default declared on a group brings its subtree into SVG"},
        NamespaceCase{"<svg:svg xmlns:svg=SVG><g><path id='p' d='M0 0 L1 1'/><svg:path id='q' d='M0 0 L1 1'/>"
                      "</g></svg:svg>",
                      "p,q", "", "elements in no namespace within SVG are SVG's, under a prefixed root too"},
        NamespaceCase{"<svg xmlns=SVG xmlns:x='http://example.com/x'><g><x:group><path id='x' d='M0 0 L1 1'/>"
                      "</x:group><path id='p' d='M0 0 L1 1'/></g></svg>",
                      "p", "x", "what an element of another vocabulary holds is not read"},
        NamespaceCase{"<svg xmlns=SVG><g><g xmlns=''><path id='q' d='M0 0 L1 1'/></g><path id='p' d='M0 0 "
                      "L1 1'/></g></svg>",
                      "p,q", "", "xmlns='' undeclares the default: elements in no namespace are SVG's"},
        NamespaceCase{"<svg xmlns=SVG xmlns:x='http://example.com/x'><g><x:group><g xmlns=''><path id='x' "
                      "d='M0 0 L1 1'/></g></x:group></g></svg>",
                      "", "x", "but not within an element of another vocabulary, which is not read"},
        NamespaceCase{"<svg><g><path id='p' d='M0 0 L1 1'/><g xmlns=''><path id='q' d='M0 0 L1 1'/></g></g>"
                      "</svg>",
                      "p,q", "", "a drawing without namespaces is SVG, so are its elements in no namespace"},
        NamespaceCase{"<svg:svg><svg:g><svg:path id='p' d='M0 0 L1 1'/><path id='q' d='M0 0 L1 1'/></svg:g>"
                      "</svg:svg>",
                      "p,q", "", "svg: bound nowhere is SVG's, as the conventional prefix"},
        NamespaceCase{"<svg xmlns=SVG><g><x:path id='x' d='M0 0 L1 1'/></g></svg>", "", "x",
                      "any other prefix bound nowhere is not"},
        NamespaceCase{"<svg xmlns=SVG xmlns:svg='http://example.com/x'><g><svg:path id='x' d='M0 0 L1 1'/>"
                      "</g></svg>",
                      "", "x", "svg: bound to another namespace is not SVG's"},
        NamespaceCase{"<svg xmlns=SVG><g><s:path xmlns:s=SVG id='p' d='M0 0 L1 1'/><s:path id='x' d='M0 0 "
                      "L1 1'/></g></svg>",
                      "p", "x", "a prefix bound on a leaf is bound for that leaf only"},
        NamespaceCase{"<svg xmlns=SVG><g><path id='x' xmlns='http://example.com/x' d='M0 0 L1 1'/><path "
                      "id='p' d='M0 0 L1 1'/></g></svg>",
                      "p", "x", "so is a default declared on a leaf"},
        NamespaceCase{"<s:svg xmlns:s=SVG><s:g><s:g xmlns:s='http://example.com/x'><s:path id='x' d='M0 0 "
                      "L1 1'/></s:g><s:path id='p' d='M0 0 L1 1'/></s:g></s:svg>",
                      "p", "x", "a prefix rebound on a group, for its subtree only"},
        NamespaceCase{
            "<svg xmlns='http://www.w3.org/2000/&#115;vg'><g><path id='p' d='M0 0 L1 1'/></g></svg>", "p", "",
            "a namespace written with a character reference"},
        NamespaceCase{"<!DOCTYPE svg [<!ENTITY ns_svg 'http://www.w3.org/2000/svg'><!-- > --><!ENTITY ns_x "
                      "'http://example.com/x'>]><svg xmlns='&ns_svg;' xmlns:x='&ns_x;'><g><path id='p' "
                      "d='M0 0 L1 1'/><x:path id='x' d='M0 0 L1 1'/></g></svg>",
                      "p", "x",
                      "namespaces named by entities of the document's own subset, as editors export"},
        NamespaceCase{"<svg xmlns='&ns_svg;' xmlns:x='&ns_x;'><g><path id='p' d='M0 0 L1 1'/><x:path id='x' "
                      "d='M0 0 L1 1'/></g></svg>",
                      "p", "x", "entities declared outside the file: known by the prefix, as before"},
        NamespaceCase{"<!DOCTYPE svg [<!ENTITY w 'www.w3.org'><!ENTITY ns 'http://&w;/2000/svg'>]><svg "
                      "xmlns='&ns;'><g><path id='p' d='M0 0 L1 1'/></g></svg>",
                      "p", "", "an entity that names another, on the root"},
        NamespaceCase{"<!DOCTYPE svg [<!ENTITY w 'www.w3.org'><!ENTITY ns 'http://&w;/2000/svg'>]><s:svg "
                      "xmlns:s='&ns;' xmlns='http://example.com/x'><s:g><s:path id='p' d='M0 0 L1 1'/><path "
                      "id='x' d='M0 0 L1 1'/><g xmlns='&ns;'><path id='q' d='M0 0 L1 1'/></g></s:g></s:svg>",
                      "p,q", "x", "... and binding a prefix, and a group's default"},
        NamespaceCase{
            "<!DOCTYPE svg [<!ENTITY e ''><!ENTITY ns '&e;http://www.w3.org/&e;2000/&#38;#115;vg&e;'>]>"
            "<svg xmlns=SVG xmlns:s='&ns;'><g><s:path id='p' d='M0 0 L1 1'/></g></svg>",
            "p", "",
            "empty entities, and a character reference that an entity's own one writes, as XML "
            "expands them"},
        NamespaceCase{
            "<!DOCTYPE svg [<!ENTITY s 'http://www.w3.org/2000/svg'><!ENTITY twice '&s;&s;'><!ENTITY "
            "longer '&s;/'><!ENTITY l0 'lol'><!ENTITY l1 '&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;'><!ENTITY l2 "
            "'&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;'><!ENTITY l3 '&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;'><!ENTITY "
            "l4 '&l3;&l3;&l3;&l3;&l3;&l3;&l3;&l3;'><!ENTITY l5 '&l4;&l4;&l4;&l4;&l4;&l4;&l4;&l4;'>]>"
            "<svg xmlns=SVG xmlns:t='&twice;' xmlns:u='&longer;' xmlns:l='&l5;'><g><path id='p' d='M0 0 "
            "L1 1'/><t:path id='x' d='M0 0 L1 1'/><u:path id='y' d='M0 0 L1 1'/><l:path id='z' d='M0 0 "
            "L1 1'/></g></svg>",
            "p", "x,y,z", "names that grow past SVG's are another namespace, however long"},
        NamespaceCase{
            "<!DOCTYPE svg [<!ENTITY a '&b;'><!ENTITY b '&a;'><!ENTITY self 'http://&self;'><!ENTITY "
            "far 'http://&nowhere;/2000/svg'>]><svg xmlns=SVG xmlns:s='&a;' xmlns:svg='&self;' "
            "xmlns:f='&far;'><g><g xmlns='&a;'><path id='p' d='M0 0 L1 1'/></g><g xmlns='&far;'><path "
            "id='q' d='M0 0 L1 1'/></g><svg:path id='r' d='M0 0 L1 1'/><s:path id='x' d='M0 0 L1 1'/>"
            "<f:path id='y' d='M0 0 L1 1'/></g></svg>",
            "p,q,r", "x,y",
            "entities in a loop, or naming one the file does not declare, name no namespace: as for "
            "an entity declared outside"}));

// The sheet points at #p through url(), and art that something points at is not editable. So p
// stays a path exactly when the style element is judged to belong to another vocabulary and is not
// read as a sheet; xmlns='' still counts as SVG's.
TEST(SvgRead, OnlyAnSvgStyleElementIsAStyleSheet) {
    const char* sheet = ">.x { clip-path: url(#p) }</";
    struct Case {
        std::string style;
        ArtKind p;
        const char* reason;
    } cases[] = {
        {std::string("<style") + sheet + "style>", ArtKind::other, "in the drawing's namespace"},
        {std::string("<s:style xmlns:s='http://www.w3.org/2000/svg'") + sheet + "s:style>", ArtKind::other,
         "prefixed"},
        {std::string("<x:style xmlns:x='http://example.com/x'") + sheet + "x:style>", ArtKind::path,
         "another vocabulary's"},
        {std::string("<style xmlns=''") + sheet + "style>", ArtKind::other, "in no namespace"},
        {std::string("<g xmlns='http://example.com/x'><style") + sheet + "style></g>", ArtKind::path,
         "in another vocabulary's default namespace"},
    };
    for (const Case& c : cases) {
        const auto d = read(inLayer("<path id='p' d='M0 0 L1 1'/>" + c.style));
        EXPECT_EQ(d->art(d->find("p")).kind, c.p) << c.reason;
    }
}

// Each subpath becomes a member path, in order, with its own closed flag. The Z closes only the
// first member, which keeps 3 anchors; the trailing M2 2 L3 3 is open with 2.
TEST(SvgRead, CompoundPathHoldsOnePathPerSubpath) {
    const auto d = read(inLayer("<path id='c' d='M0 0 L10 0 L10 10 Z M2 2 L3 3'/>"));
    const ArtId compound = d->find("c");
    const std::vector<ArtId> members = d->children(compound);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(d->art(members[0]).kind, ArtKind::path);
    EXPECT_TRUE(d->art(members[0]).closed);
    EXPECT_EQ(d->art(members[0]).segments.size(), 3u);
    EXPECT_FALSE(d->art(members[1]).closed);
    EXPECT_EQ(d->art(members[1]).segments.size(), 2u);
}

// Page coordinates run y down and the document's run y up, so (10, 20) becomes (10, -20). A
// straight segment has both handles on its anchor, and every anchor is a corner.
TEST(SvgRead, YIsNegatedAndLinesHaveRetractedHandlesAtCorners) {
    const auto d = read(inLayer("<path d='M10 20 L30 40'/>"));
    const Art& path = onlyArt(*d);
    ASSERT_EQ(path.segments.size(), 2u);
    EXPECT_EQ(path.segments[0].anchor, (Point{10, -20}));
    EXPECT_EQ(path.segments[1].anchor, (Point{30, -40}));
    for (const SegPoint& s : path.segments) {
        EXPECT_EQ(s.in, s.anchor);
        EXPECT_EQ(s.out, s.anchor);
        EXPECT_TRUE(s.corner);
    }
}

// From (1, 2) the outline goes right to (11, 2), down the page to (11, 7), then back to (1, 7),
// with each y negated.
TEST(SvgRead, RectangleRunsClockwiseOnThePageFromItsCorner) {
    const auto d = read(inLayer("<rect x='1' y='2' width='10' height='5'/>"));
    const Art& path = onlyArt(*d);
    const Point expected[] = {{1, -2}, {11, -2}, {11, -7}, {1, -7}};
    ASSERT_EQ(path.segments.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(path.segments[i].anchor, expected[i]);
}

// A radius-10 circle about (5, 5) starts at its rightmost point (15, -5) and goes on through the
// page's bottom, left and top. Each handle lies k = 10 x 0.5522847498 from its anchor, so the
// first anchor's out handle sits at v = -5 - k, heading toward (5, -15), and its in handle at -5 +
// k. No anchor is a corner.
TEST(SvgRead, CircleIsFourSmoothQuarterCurves) {
    const auto d = read(inLayer("<circle cx='5' cy='5' r='10'/>"));
    const Art& path = onlyArt(*d);
    ASSERT_EQ(path.segments.size(), 4u);
    const float k = 10 * 0.5522847498f;
    EXPECT_EQ(path.segments[0].anchor, (Point{15, -5}));
    EXPECT_EQ(path.segments[1].anchor, (Point{5, -15}));
    EXPECT_EQ(path.segments[2].anchor, (Point{-5, -5}));
    EXPECT_EQ(path.segments[3].anchor, (Point{5, 5}));
    EXPECT_NEAR(path.segments[0].out.v, -5 - k, 1e-5);
    EXPECT_EQ(path.segments[0].out.h, 15);
    EXPECT_NEAR(path.segments[0].in.v, -5 + k, 1e-5);
    for (const SegPoint& s : path.segments)
        EXPECT_FALSE(s.corner);
}

struct TransformCase {
    const char* drawing; // holds <path id='p' d='M1 2 L3 4'/>
    Point first;
    Point second;
    const char* reason;
};

class Transforms : public testing::TestWithParam<TransformCase> {};

// Compared within 1e-5, since the transforms are applied in floating point.
TEST_P(Transforms, AreAppliedToTheCoordinates) {
    const TransformCase& c = GetParam();
    const auto d = read(c.drawing);
    const Art& path = d->art(d->find("p"));
    ASSERT_EQ(path.segments.size(), 2u);
    EXPECT_NEAR(path.segments[0].anchor.h, c.first.h, 1e-5) << c.reason;
    EXPECT_NEAR(path.segments[0].anchor.v, c.first.v, 1e-5) << c.reason;
    EXPECT_NEAR(path.segments[1].anchor.h, c.second.h, 1e-5) << c.reason;
    EXPECT_NEAR(path.segments[1].anchor.v, c.second.v, 1e-5) << c.reason;
}

// A transform list applies right to left, ancestors' transforms apply outside the element's own,
// and then y is negated. In the last row, (1, 2) goes through translate(1 1) to (2, 3), through
// scale(2) to (4, 6), through the group's translate to (5, 7), and ends at (5, -7). rotate(90)
// sends (x, y) to (-y, x), so (1, 2) gives (-2, 1) and then (-2, -1).
INSTANTIATE_TEST_SUITE_P(
    Table, Transforms,
    testing::Values(
        TransformCase{"<svg><g><path id='p' d='M1 2 L3 4'/></g></svg>", {1, -2}, {3, -4}, "none"},
        TransformCase{"<svg><g><path id='p' transform='translate(10,20)' d='M1 2 L3 4'/></g></svg>",
                      {11, -22},
                      {13, -24},
                      "on the path"},
        TransformCase{
            "<svg><g transform='translate(10 0)'><g transform='scale(2)'><path id='p' d='M1 2 L3 4'/>"
            "</g></g></svg>",
            {12, -4},
            {16, -8},
            "nested groups, the layer's included"},
        TransformCase{"<svg><g><path id='p' transform='rotate(90)' d='M1 2 L3 4'/></g></svg>",
                      {-2, -1},
                      {-4, -3},
                      "rotation"},
        TransformCase{"<svg><g><path id='p' transform='skewX(45)' d='M1 2 L3 4'/></g></svg>",
                      {3, -2},
                      {7, -4},
                      "skewX"},
        TransformCase{"<svg><g><path id='p' transform='skewY(45)' d='M1 2 L3 4'/></g></svg>",
                      {1, -3},
                      {3, -7},
                      "skewY"},
        TransformCase{"<svg><g><path id='p' transform='matrix(1 0 0 1 5 5)' d='M1 2 L3 4'/></g></svg>",
                      {6, -7},
                      {8, -9},
                      "matrix"},
        TransformCase{"<svg transform='scale(3)'><path id='p' d='M1 2 L3 4'/></svg>",
                      {3, -6},
                      {9, -12},
                      "the root's transform"},
        TransformCase{"<svg><g transform='translate(1 1)'><path id='p' transform='scale(2) translate(1 1)' "
                      "d='M1 2 L3 4'/></g></svg>",
                      {5, -7},
                      {9, -11},
                      "a group's and the path's own list"}));

struct AttributeCase {
    const char* attributes;
    AIArtUserAttr expected;
    const char* reason;
};

class UserAttributes : public testing::TestWithParam<AttributeCase> {};

// attributes holds the hidden and locked flag bits, combined with |.
TEST_P(UserAttributes, ComeFromDisplayVisibilityStyleAndInsensitive) {
    const AttributeCase& c = GetParam();
    const auto d = read(inLayer(std::string("<path d='M0 0 L1 1' ") + c.attributes + "/>"));
    EXPECT_EQ(onlyArt(*d).attributes, c.expected) << c.reason;
}

// display and visibility may come from the attribute or from style. style wins over the attribute,
// and within style the last declaration wins. Property names match without regard to case, and
// spaces around the colon and !important are allowed. collapse hides like hidden, and only true
// locks.
INSTANTIATE_TEST_SUITE_P(
    Table, UserAttributes,
    testing::Values(
        AttributeCase{"", 0, "plain"}, AttributeCase{"display='none'", kArtHidden, "display"},
        AttributeCase{"visibility='hidden'", kArtHidden, "visibility"},
        AttributeCase{"visibility='collapse'", kArtHidden, "collapse hides too"},
        AttributeCase{"display='inline'", 0, "displayed"},
        AttributeCase{"style='display:none'", kArtHidden, "display in style"},
        AttributeCase{"style='fill:red; visibility : hidden ;'", kArtHidden, "visibility in style"},
        AttributeCase{"style='DISPLAY: none !important'", kArtHidden, "property names ignore case"},
        AttributeCase{"display='none' style='display:inline'", 0, "style overrides the attribute"},
        AttributeCase{"style='display:none;display:block'", 0, "the last declaration wins"},
        AttributeCase{"sodipodi:insensitive='true'", kArtLocked, "locked"},
        AttributeCase{"sodipodi:insensitive='false'", 0, "only true locks"},
        AttributeCase{"sodipodi:insensitive='true' display='none'", kArtLocked | kArtHidden, "both"}));

// A layer takes its visibility and editability from its own group. display:none hides the first
// layer without locking it, and the insensitive flag locks the second while it stays visible.
TEST(SvgRead, LayerVisibilityAndLockComeFromItsGroup) {
    const auto d = read("<svg><g style='display:none'/><g sodipodi:insensitive='true'/><g/></svg>");
    EXPECT_FALSE(d->layerVisible(0));
    EXPECT_TRUE(d->layerEditable(0));
    EXPECT_TRUE(d->layerVisible(1));
    EXPECT_FALSE(d->layerEditable(1));
    EXPECT_TRUE(d->layerVisible(2));
    EXPECT_TRUE(d->layerEditable(2));
}

// &amp; and both kinds of numeric character reference are decoded before the id and the path data
// are used, so d reads as M0 0 L1 1.
TEST(SvgRead, AttributeValuesAreDecoded) {
    const auto d = read(inLayer("<path id='a&amp;b' d='M0&#32;0&#x20;L1 1'/>"));
    const ArtId path = d->find("a&b");
    ASSERT_NE(path, kNoArt);
    EXPECT_EQ(d->art(path).segments.size(), 2u);
    // A reference is at most 13 bytes long; a longer one, or a '&' of none, stays as written.
    EXPECT_NE(read(inLayer("<path id='&#x000000041;&&&#x0000000041;&' d='M0 0 L1 1'/>"))
                  ->find("A&&&#x0000000041;&"),
              kNoArt);
}

struct ErrorCase {
    const char* text;
    size_t line;
    size_t column;
    const char* message;
};

class BadInput : public testing::TestWithParam<ErrorCase> {};

// Bad input must throw exactly one InputError naming test.svg, whose message reads
// file:line:column: message.
TEST_P(BadInput, IsOneErrorNamingFileLineAndColumn) {
    const ErrorCase& c = GetParam();
    try {
        read(c.text);
        FAIL() << "read: " << c.text;
    } catch (const InputError& e) {
        EXPECT_EQ(e.file(), "test.svg");
        EXPECT_EQ(e.line(), c.line) << e.what();
        EXPECT_EQ(e.column(), c.column) << e.what();
        EXPECT_EQ(std::string(e.what()),
                  "test.svg:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": " + c.message);
    }
}

// Columns count characters of the raw text, while offsets count the decoded value. In "<svg><path
// d='M0&#32;0 L1 2 X'/></svg>" the X is column 29 but offset 10 of "M0 0 L1 2 X". In the last row
// é is one column, which puts L at 16. An error at the end of a value points at its closing quote.
// A path with an id is named by that id; one without is named by the line where it starts. The
// root must be svg in SVG's namespace, so s:g is refused even though it is bound there.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInput,
    testing::Values(
        ErrorCase{"", 1, 1, "not well-formed XML: no document element found"},
        ErrorCase{"<svg>\n  <g>\n</svg>", 3, 3, "not well-formed XML: start-end tags mismatch"},
        ErrorCase{"<svg a='1' a2>", 1, 15, "not well-formed XML: error parsing element attribute"},
        // Text outside the root: the parser passed over it, and the drawing was read.
        ErrorCase{"BZh<svg xmlns='http://www.w3.org/2000/svg'/>", 1, 1,
                  "not well-formed XML: text outside the root element"},
        ErrorCase{"<?xml version='1.0'?>\n  x <svg/>", 2, 3,
                  "not well-formed XML: text outside the root element"},
        ErrorCase{"<svg/>\n<!-- c -->\n  end", 3, 3, "not well-formed XML: text outside the root element"},
        ErrorCase{"<![CDATA[x]]><svg/>", 1, 1, "not well-formed XML: text outside the root element"},
        ErrorCase{"<!-- only a comment -->\n", 1, 24, "not well-formed XML: no document element found"},
        ErrorCase{"<svg><path d='M0 0' id='a' d='M1 1'/></svg>", 1, 28,
                  "not well-formed XML: attribute d appears twice"},
        ErrorCase{"<?xml version='1.0'?>\n<html/>", 2, 1, "not an SVG drawing: the root element is <html>"},
        ErrorCase{
            "<svg xmlns='http://example.com/not-svg'/>", 1, 1,
            "not an SVG drawing: the root element <svg> is in the namespace \"http://example.com/not-svg\""},
        ErrorCase{"<s:svg xmlns:s='http://example.com/not-svg'/>", 1, 1,
                  "not an SVG drawing: the root element <s:svg> is in the namespace "
                  "\"http://example.com/not-svg\""},
        ErrorCase{"<x:svg/>", 1, 1, "not an SVG drawing: the root element is <x:svg>"},
        ErrorCase{"<!DOCTYPE svg [<!ENTITY a '&b;'><!ENTITY b '&a;'>]>\n<s:svg xmlns:s='&a;'/>", 2, 1,
                  "not an SVG drawing: the root element is <s:svg>"},
        ErrorCase{"<s:g xmlns:s='http://www.w3.org/2000/svg'/>", 1, 1,
                  "not an SVG drawing: the root element is <s:g>"},
        ErrorCase{"<svg>\n<path id=\"p7\" d=\"M0 0 L10\"/>\n</svg>", 2, 26,
                  "path data of <path id=\"p7\">, offset 8 of d: expected a number"},
        ErrorCase{"<svg>\n<g>\n  <path d=\"M0 0\n     L10 5 X\"/></g></svg>", 4, 12,
                  "path data of the <path> on line 3, offset 16 of d: expected a command or a number"},
        ErrorCase{"<svg><path d='M0&#32;0 L1 2 X'/></svg>", 1, 29,
                  "path data of the <path> on line 1, offset 10 of d: expected a command or a number"},
        ErrorCase{"<svg><g id='g' transform='translate(1,'/></svg>", 1, 39,
                  "transform of <g id=\"g\">, offset 12 of transform: expected a number"},
        ErrorCase{"<svg><polyline id='l' points='0 0 1'/></svg>", 1, 36,
                  "point list of <polyline id=\"l\">, offset 5 of points: the last point has no y"},
        ErrorCase{"<svg>\xc3\xa9<path d='L'/></svg>", 1, 16,
                  "path data of the <path> on line 1, offset 0 of d: path data must begin with a moveto (M "
                  "or m)"}));

// A namespace name comes from the drawing: the refusal shows it escaped and cut, and says so.
TEST(SvgRead, TheRefusalShowsTheNamespacePrintablyAndBriefly) {
    // l3 expands to 10 x 10 x 10 copies of "lol", which is 3000 bytes.
    const std::string laughs =
        "<!DOCTYPE svg [<!ENTITY l0 'lol'><!ENTITY l1 '&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;"
        "&l0;'><!ENTITY l2 '&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;'><!ENTITY l3 "
        "'&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;'>]>\n";
    // Twenty levels, each naming the one below ten times, expand to 3 x 10^20 bytes. That is more
    // than a 64-bit count holds, so the message gives the maximum, 18446744073709551615, and says
    // "or more".
    std::string deepLaughs = "<!DOCTYPE svg [<!ENTITY l0 'lol'>";
    for (int level = 1; level <= 20; ++level) {
        const std::string named = "&l" + std::to_string(level - 1) + ";";
        deepLaughs += "<!ENTITY l" + std::to_string(level) + " '";
        for (int i = 0; i < 10; ++i)
            deepLaughs += named;
        deepLaughs += "'>";
    }
    deepLaughs += "]>\n";
    // 33 copies make 99 bytes; with the next "l" they are the first 100 bytes of either expansion.
    std::string lol;
    for (int i = 0; i < 33; ++i)
        lol += "lol";
    const struct {
        std::string drawing;
        std::string message; // after "not an SVG drawing: the root element "
        const char* reason;
    } cases[] = {
        {"<svg xmlns='&#27;[31mRED&#27;[0m&#x7;'/>",
         "<svg> is in the namespace \"\\u{1b}[31mRED\\u{1b}[0m\\u{7}\"", "control characters escaped"},
        {"<svg xmlns='a&#x7f;b&#x9b;c&#x9;d\\e\xc3\xa9\xe2\x80\xae'/>",
         "<svg> is in the namespace \"a\\u{7f}b\\u{9b}c\\u{9}d\\\\e\xc3\xa9\xe2\x80\xae\"",
         "DEL, C1 and tab escaped, a backslash doubled, other characters as they are"},
        {"<svg xmlns='urn:" + std::string(196, 'n') + "'/>",
         "<svg> is in the namespace \"urn:" + std::string(96, 'n') + "\" (cut at 100 bytes of 200)",
         "a long name cut"},
        {"<svg xmlns='" + std::string(99, 'n') + "\xc3\xa9'/>",
         "<svg> is in the namespace \"" + std::string(99, 'n') + "\" (cut at 99 bytes of 101)",
         "not inside a character"},
        {laughs + "<svg xmlns='&l3;'/>",
         "<svg> is in the namespace \"" + lol + "l\" (cut at 100 bytes of 3000)", "named by entities"},
        {deepLaughs + "<svg xmlns='&l20;'/>",
         "<svg> is in the namespace \"" + lol + "l\" (cut at 100 bytes of 18446744073709551615 or more)",
         "named by entities longer than a count of bytes goes"},
        {"<" + std::string(150, 'p') + ":svg xmlns:" + std::string(150, 'p') + "='urn:x'/>",
         "<" + std::string(100, 'p') + "> (cut at 100 bytes of 154) is in the namespace \"urn:x\"",
         "the root's name too"},
    };
    for (const auto& c : cases) {
        try {
            read(c.drawing);
            ADD_FAILURE() << c.reason;
        } catch (const InputError& e) {
            const std::string what = e.what();
            const std::string expected = "not an SVG drawing: the root element " + c.message;
            // The first ": " ends the file:line:column prefix, so only the message after it is
            // compared.
            EXPECT_EQ(what.substr(what.find(": ") + 2), expected) << c.reason;
        }
    }
}

TEST(SvgRead, TextThatIsNotUtf8IsRefused) {
    // The length is given explicitly because the text holds NUL bytes, at which a plain literal
    // would end.
    const std::string utf16("\xFF\xFE<\0s\0v\0g\0/\0>\0", 14);
    EXPECT_THROW(read(utf16), InputError);
    try {
        // The explicit length of 12 keeps the NUL between the tags inside the string.
        read(std::string("<svg>\0</svg>", 12));
        FAIL();
    } catch (const InputError& e) {
        // The NUL is the sixth character, right after "<svg>", and the error points there.
        EXPECT_EQ(e.column(), 6u);
    }
}

// A .svgz drawing was refused as "not UTF-8 text" or for a NUL character, which says
// nothing of what to do.
TEST(SvgRead, ACompressedDrawingIsRefusedAsCompressed) {
    // Each row is refused on gzip's first two bytes, with one message that names the remedy. The
    // third row keeps NUL out of its first four bytes, so the refusal does not come from a NUL
    // check.
    struct Case {
        const char* why;
        std::string bytes;
    };
    const Case cases[] = {
        {"gzip's magic bytes alone", "\x1F\x8B"},
        {"a gzip header without a name", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03\xB3", 11)},
        {"a gzip header with the file's name: no NUL in the first four bytes",
         std::string("\x1F\x8B\x08\x08\x12\x34\x56\x78\x00\x03in.svg\0", 17)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        try {
            read(c.bytes);
            FAIL();
        } catch (const InputError& e) {
            EXPECT_EQ(e.line(), 0u) << "no place in the text";
            EXPECT_EQ(std::string(e.what()), "test.svg: compressed (gzip, as an .svgz drawing is): unpack it "
                                             "first, e.g. with gunzip, and give the SVG it holds");
        }
    }
}

// Any prefix of a valid drawing, the empty one included, must either read or throw an InputError
// with a real line. Any other exception type escapes the catch and fails the test.
TEST(SvgRead, EveryTruncatedPrefixReadsOrGivesAnInputError) {
    const std::string drawing = R"svg(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg"><!-- c --><g id="l" transform="rotate(5)">
<path id="p" d="M0 0 C1 2 3 4 5 6 Z"/><polyline points="1,2 3,4"/><rect width="3" height="4" rx="1"/>
<circle r="2"/><text>a &amp; b</text></g></svg>)svg";
    for (size_t n = 0; n <= drawing.size(); ++n) {
        try {
            read(drawing.substr(0, n));
        } catch (const InputError& e) {
            EXPECT_GE(e.line(), 1u) << e.what();
        }
    }
}

TEST(SvgRead, AnUnreadableFileIsAnInputErrorWithoutAPlace) {
    DocumentStore store;
    try {
        // The folder does not exist, so opening fails before anything is read.
        store.open(std::filesystem::temp_directory_path() / "no such folder" / "x.svg");
        FAIL();
    } catch (const InputError& e) {
        EXPECT_EQ(e.line(), 0u);
        EXPECT_NE(std::string(e.what()).find("x.svg: cannot be read"), std::string::npos) << e.what();
    }
    // A failed open adds no document and leaves no current one.
    EXPECT_EQ(store.count(), 0u);
    EXPECT_EQ(store.current(), nullptr);
}

} // namespace
} // namespace host

namespace host {
namespace {

// Each row adds markup that names p by href, by url() or in a style sheet; none of them names q.
struct ReferenceCase {
    const char* drawing;
    const char* reason;
};

class ReferencedPaths : public testing::TestWithParam<ReferenceCase> {};

// A path something points at is other art: editing it would leave the reference dangling.
TEST_P(ReferencedPaths, AreNotEditable) {
    // q checks that only the named path is affected.
    const ReferenceCase& c = GetParam();
    const auto d =
        read(inLayer(std::string("<path id='p' d='M0 0 L1 1'/><path id='q' d='M0 0 L1 1'/>") + c.drawing));
    EXPECT_EQ(d->art(d->find("p")).kind, ArtKind::other) << c.reason;
    EXPECT_EQ(d->art(d->find("q")).kind, ArtKind::path) << c.reason << ": only what is named";
}

// An href may be padded or encoded (' #p ', &#35;p), the href of any element counts, and url() is
// found in attributes, in style and in style sheets. In url(#url(#p), both "url(#p" and "p" end at
// the same ")", and the row expects p, the last of them, to count as referenced. Where no ")"
// follows, the end of the sheet closes the id.
INSTANTIATE_TEST_SUITE_P(
    Table, ReferencedPaths,
    testing::Values(ReferenceCase{"<use href='#p'/>", "use"},
                    ReferenceCase{"<use xlink:href=' #p '/>", "xlink"},
                    ReferenceCase{"<text><textPath href='#p'>t</textPath></text>", "textPath"},
                    ReferenceCase{"<rect width='1' height='1' clip-path='url(#p)'/>",
                                  "url() in an attribute"},
                    ReferenceCase{"<rect width='1' height='1' style='marker-start: url( \"#p\" )'/>",
                                  "url() in a style, quoted"},
                    ReferenceCase{"<style><![CDATA[ .x { clip-path: url(#p) } ]]></style>", "a style sheet"},
                    ReferenceCase{"<a href='&#35;p'><rect width='1' height='1'/></a>", "a link, encoded"},
                    ReferenceCase{"<animate href='#p'/>", "any href"},
                    ReferenceCase{"<rect width='1' height='1' clip-path='url(#url(#p)'/>",
                                  "the last of ids that nothing ends before the same mark"},
                    ReferenceCase{"<style>url(#url(#p</style>", "... or before the end of a style sheet"}));

// Each transform has determinant zero; for matrix(1 2 2 4 0 0) it is 1 x 4 - 2 x 2 = 0. A path
// under one, through a group, on itself or on the root, becomes other art, while its sibling c
// stays a path.
TEST(SvgRead, APathUnderASingularTransformIsNotEditable) {
    for (const char* transform : {"matrix(0 0 0 0 0 0)", "scale(0)", "scale(1 0)", "matrix(1 2 2 4 0 0)"}) {
        const auto d = read(std::string("<svg><g><g transform='") + transform +
                            "'><path id='a' d='M0 0 L1 1'/></g><path id='b' transform='" + transform +
                            "' d='M0 0 L1 1'/><path id='c' d='M0 0 L1 1'/></g></svg>");
        EXPECT_EQ(d->art(d->find("a")).kind, ArtKind::other) << transform << " on a group";
        EXPECT_EQ(d->art(d->find("b")).kind, ArtKind::other) << transform << " on the path";
        EXPECT_EQ(d->art(d->find("c")).kind, ArtKind::path) << transform;
    }
    const auto flat = read("<svg transform='scale(0)'><path id='a' d='M0 0 L1 1'/></svg>");
    EXPECT_EQ(flat->art(flat->find("a")).kind, ArtKind::other) << "on the root";
}

struct UnitCase {
    const char* root;
    Point expected; // where the user point (10, 20) lands, in points with y up
    const char* reason;
};

class DrawingUnits : public testing::TestWithParam<UnitCase> {};

// Only the first anchor, the user point (10, 20), is checked.
TEST_P(DrawingUnits, MapUserSpaceToPoints) {
    const UnitCase& c = GetParam();
    const auto d = read(std::string("<svg ") + c.root + "><path id='p' d='M10 20 L0 0'/></svg>");
    const Point at = d->art(d->find("p")).segments[0].anchor;
    EXPECT_NEAR(at.h, c.expected.h, 1e-4) << c.reason;
    EXPECT_NEAR(at.v, c.expected.v, 1e-4) << c.reason;
}

// 72 points and 25.4 millimetres make an inch, so a millimetre is about 2.8346 points.
constexpr float kPointsPerMm = float(72 / 25.4);

// Width 200 over a 100-wide viewBox scales by 2, so (10, 20) lands at (20, -40). With 200 x 100
// over 100 x 100, meet takes min(2, 1) = 1 and slice takes 2. none scales x by 2 and y by 1,
// giving (20, -20). A viewBox origin of (10, 20) is not subtracted, so the same scale of 2 gives
// (20, -40), not (0, 0). Percent sizes and viewBoxes without area are ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, DrawingUnits,
    testing::Values(
        UnitCase{"", {10, -20}, "nothing: 1 user unit = 1 pt"},
        UnitCase{"width='100mm' height='50mm'", {10, -20}, "no viewBox: user units are px, and 1 px = 1 pt"},
        UnitCase{"viewBox='0 0 100 100'", {10, -20}, "no size: 1 user unit = 1 pt"},
        UnitCase{
            "width='200' height='200' viewBox='0 0 100 100'", {20, -40}, "unitless size counts px as pt"},
        UnitCase{"width='200px' height='200px' viewBox='0 0 100 100'", {20, -40}, "px"},
        UnitCase{"width='100mm' height='100mm' viewBox='0 0 100 100'",
                 {10 * kPointsPerMm, -20 * kPointsPerMm},
                 "millimetres"},
        UnitCase{"width='10cm' viewBox='0 0 100 100'",
                 {10 * kPointsPerMm, -20 * kPointsPerMm},
                 "centimetres; the height follows the width"},
        UnitCase{"width='1in' height='1in' viewBox='0 0 72 72'", {10, -20}, "inches"},
        UnitCase{"width='6pc' height='6pc' viewBox='0 0 72 72'", {10, -20}, "picas"},
        UnitCase{"width='200pt' height='200pt' viewBox='10 20 100 100'",
                 {20, -40},
                 "only the scale: the origin stays, so that coordinates stay exact at scale 1"},
        UnitCase{
            "width='200' height='100' viewBox='0 0 100 100'", {10, -20}, "uniform scale: the smaller (meet)"},
        UnitCase{"width='200' height='100' viewBox='0 0 100 100' preserveAspectRatio='xMinYMin slice'",
                 {20, -40},
                 "uniform scale: the larger (slice)"},
        UnitCase{"width='200' height='100' viewBox='0 0 100 100' preserveAspectRatio='none'",
                 {20, -20},
                 "stretched"},
        UnitCase{"width='50%' height='50%' viewBox='0 0 100 100'", {10, -20}, "a relative size is no size"},
        UnitCase{"width='100mm' viewBox='0 0 -1 100'", {10, -20}, "a viewBox without area is ignored"}));

// Skipped switch children become hidden other art: the foreignObject that needs an extension, the
// French-only group and everything after the chosen child. title is not a candidate. The test
// expects the group listing "de, en-GB" to be the one drawn.
TEST(SvgRead, LinksAndSwitchesAreGroups_ASwitchDrawsItsFirstChildWhoseConditionsHold) {
    const auto d = read(inLayer("<a id='link'><path id='p' d='M0 0 L1 1'/></a>"
                                "<switch id='s'>"
                                "<foreignObject id='ext' requiredExtensions='http://example.com/x'/>"
                                "<title>not a choice</title>"
                                "<g id='fr' systemLanguage='fr'/>"
                                "<g id='chosen' systemLanguage='de, en-GB'><path id='q' d='M0 0 L1 1'/></g>"
                                "<path id='later' d='M0 0 L1 1'/></switch>"));
    EXPECT_EQ(d->art(d->find("link")).kind, ArtKind::group);
    EXPECT_EQ(d->art(d->find("p")).kind, ArtKind::path);
    EXPECT_EQ(d->art(d->find("s")).kind, ArtKind::group);
    EXPECT_EQ(d->art(d->find("q")).kind, ArtKind::path);
    EXPECT_EQ(d->art(d->find("q")).parent, d->find("chosen"));
    for (const char* skipped : {"ext", "fr", "later"}) {
        EXPECT_EQ(d->art(d->find(skipped)).kind, ArtKind::other) << skipped;
        EXPECT_EQ(d->art(d->find(skipped)).attributes, kArtHidden) << skipped << " draws nothing";
    }
    // At the top level a link is not a layer; it joins the implicit layer.
    const auto top = read("<svg><a><path d='M0 0 L1 1'/></a></svg>");
    EXPECT_EQ(top->layers().size(), 1u);
    EXPECT_EQ(top->layers()[0].name, "") << "a link at the top is no layer: it goes to the implicit one";
}

// A child inherits hidden visibility unless it sets its own. A group's own hidden bit is set only
// when nothing inside it is visible, so "hiding" is 0 because "shows" is visible, while "empty",
// "inner" and "deep" are all hidden.
TEST(SvgRead, VisibilityIsInheritedUnlessTheElementSetsItItself) {
    const auto d = read(inLayer("<g id='hiding' visibility='hidden'>"
                                "<path id='inherits' d='M0 0 L1 1'/>"
                                "<path id='shows' style='visibility:visible' d='M0 0 L1 1'/></g>"
                                "<g id='empty' style='visibility:hidden'><g id='inner'>"
                                "<path id='deep' d='M0 0 L1 1'/></g></g>"
                                "<g id='shown' visibility='visible'><path id='plain' d='M0 0 L1 1'/></g>"));
    EXPECT_EQ(d->art(d->find("inherits")).attributes, kArtHidden);
    EXPECT_EQ(d->art(d->find("shows")).attributes, 0);
    EXPECT_EQ(d->art(d->find("hiding")).attributes, 0) << "it holds something visible";
    EXPECT_EQ(d->art(d->find("empty")).attributes, kArtHidden) << "nothing in it is visible";
    EXPECT_EQ(d->art(d->find("inner")).attributes, kArtHidden);
    EXPECT_EQ(d->art(d->find("deep")).attributes, kArtHidden);
    EXPECT_EQ(d->art(d->find("plain")).attributes, 0);
}

// The value is trimmed and compared without regard to case, and "1" counts as true; "false", "0"
// and an empty value leave the path unlocked.
TEST(SvgRead, InsensitiveLocksWithAnyTrueValue) {
    for (const auto& [value, locked] : std::vector<std::pair<const char*, bool>>{
             {"true", true}, {"1", true}, {" TRUE ", true}, {"false", false}, {"0", false}, {"", false}}) {
        const auto d =
            read(inLayer(std::string("<path sodipodi:insensitive='") + value + "' d='M0 0 L1 1'/>"));
        EXPECT_EQ(onlyArt(*d).attributes, locked ? kArtLocked : 0) << "\"" << value << "\"";
    }
}

} // namespace
} // namespace host
