// The framework's art, layer, document and path wrappers over the stand-in host.
#include "EngineDrawing.h"
#include "platform/core/Art.h"
#include "platform/core/Document.h"
#include "platform/core/Layer.h"
#include "platform/core/PathAccessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using enginetest::Drawing;
using enginetest::HostWithSuites;
using hdi::core::Art;
using hdi::core::ArtboardPoint;
using hdi::core::ArtboardSegPoint;
using hdi::core::ArtType;
using hdi::core::Bezier;

namespace {
// The drawing every test here shares. Layer L1 holds an open path, a hidden group with a locked
// inner path, a closed triangle, a compound path of two subpaths and a text. Layer L2 is hidden
// and L3 is locked. Tests reach each item through Drawing by these ids.
const char* const kDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg">
<g id="L1">
  <path id="open" d="M1 2 L3 4 L5 2"/>
  <g id="group" display="none"><path id="inner" d="M0 0 L1 1" sodipodi:insensitive="true"/></g>
  <path id="closed" d="M0 0 L10 0 L10 -10 Z"/>
  <path id="compound" d="M0 0 L1 0 M5 5 L6 6"/>
  <text id="text">words</text>
</g>
<g id="L2" display="none"><path id="hiddenLayerPath" d="M0 0 L1 1"/></g>
<g id="L3" sodipodi:insensitive="true"/>
</svg>)";

// Keeps only each seg point's anchor, dropping handles and the corner flag, so tests can compare
// anchor sequences alone. Order follows the input, and an empty input gives an empty list.
std::vector<ArtboardPoint> anchorsOf(const std::vector<ArtboardSegPoint>& segs) {
    std::vector<ArtboardPoint> anchors;
    for (const auto& s : segs)
        anchors.push_back(s.anchor);
    return anchors;
}
} // namespace

// Walks from the current document to its first layer, then to that layer's top group and the
// group's first child, then across the siblings. The visit order must match the SVG order of L1's
// children, and compound paths and text must get their own types.
TEST(ArtWrapper, WalksALayersArtWithKitTypeCodes) {
    Drawing drawing(kDrawing, 0);
    auto document = hdi::core::currentDocumentAccessor();
    ASSERT_TRUE(document);
    auto layer = document->firstLayer();
    ASSERT_TRUE(layer);
    auto group = layer->topGroupArt();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->artType(), ArtType::group);
    auto child = group->firstChild();
    ASSERT_TRUE(child);

    // Handle and type are recorded at each step, so all five children can be checked after the
    // walk rather than inside the iterator loop.
    struct Seen {
        AIArtHandle handle;
        ArtType type;
    };
    std::vector<Seen> seen;
    // The hidden group is visited like any other sibling; iteration does not skip it.
    for (auto it = child->siblingIterator(); !it.artIteratorAtEnd(); it.artIteratorNext())
        seen.push_back({it.artIteratorCurrent().hostArtHandle(), it.artIteratorCurrent().artType()});
    const std::vector<std::pair<const char*, ArtType>> expected = {{"open", ArtType::path},
                                                                   {"group", ArtType::group},
                                                                   {"closed", ArtType::path},
                                                                   {"compound", ArtType::compoundPath},
                                                                   {"text", ArtType::other}};
    // Stops the test here if the count is wrong, so the indexed loop below never reads past the
    // end of seen.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].handle, drawing.handle(expected[i].first)) << expected[i].first;
        EXPECT_EQ(seen[i].type, expected[i].second) << expected[i].first;
    }
    // Pins the numeric values of the enum, so they cannot shift if members are reordered.
    EXPECT_EQ(static_cast<int>(ArtType::group), 100);
    EXPECT_EQ(static_cast<int>(ArtType::path), 110);
}

// Hidden and locked are each item's own attributes. The group carries display none and the inner
// path carries the insensitive flag, and neither attribute passes to the other.
TEST(ArtWrapper, AttributesOfTheArtItself) {
    Drawing drawing(kDrawing, 0);
    const Art group(drawing.handle("group")), inner(drawing.handle("inner")), open(drawing.handle("open"));
    EXPECT_TRUE(group.isHidden());
    EXPECT_FALSE(group.isLocked());
    EXPECT_TRUE(inner.isLocked());
    EXPECT_FALSE(inner.isHidden()) << "a hidden parent does not make the child's own attribute";
    EXPECT_FALSE(open.isSelected());
    // The group's first child is the inner path, and a path's firstChild returns an empty result.
    EXPECT_FALSE(group.firstChild()->firstChild()) << "a path has no children";
}

// selectArt reports success and makes isSelected true. The document-wide deselectAllArt then
// clears it again through the same art.
TEST(ArtWrapper, SelectArtSetsSelectedAndFullySelected) {
    Drawing drawing(kDrawing, 0);
    Art open(drawing.handle("open"));
    ASSERT_TRUE(open.selectArt());
    EXPECT_TRUE(open.isSelected());
    EXPECT_EQ(drawing.document().art(drawing.id("open")).attributes & 9, 9);
    ASSERT_TRUE(hdi::core::currentDocumentAccessor()->deselectAllArt());
    EXPECT_FALSE(open.isSelected());
}

// A default-constructed or null Art gives the empty answer to every query: unknown type, a failed
// select and an empty path accessor.
TEST(ArtWrapper, EmptyAndDisposedArtHoldNoArt) {
    Drawing drawing(kDrawing, 0);
    EXPECT_TRUE(Art().holdsNoArt());
    EXPECT_TRUE(Art(nullptr).holdsNoArt());
    EXPECT_EQ(Art().artType(), ArtType::unknown);
    EXPECT_FALSE(Art().selectArt());
    EXPECT_TRUE(Art().pathAccessor().isEmpty());

    const AIArtHandle handle = drawing.handle("open");
    Art open(handle);
    EXPECT_FALSE(open.holdsNoArt());
    // After disposeHostArt the wrapper drops its handle. An Art built later from the old handle
    // also holds no art, and its queries return unknown, false or 0 without passing the handle to
    // the host, so misbehaviours stays empty.
    ASSERT_TRUE(open.disposeHostArt());
    EXPECT_TRUE(open.holdsNoArt());
    EXPECT_EQ(open.hostArtHandle(), nullptr);
    const Art stale(handle);
    EXPECT_TRUE(stale.holdsNoArt());
    EXPECT_EQ(stale.artType(), ArtType::unknown);
    EXPECT_FALSE(stale.isSelected());
    EXPECT_EQ(stale.pathAccessor().pathSegmentCount(), 0);
    EXPECT_TRUE(drawing.host().misbehaviours().empty()) << "a stale handle is never handed to the host";
}

// Only a plain path gets a working accessor. Groups, compound paths and text get an empty one
// whose count is 0 and whose setPathClosed fails.
TEST(ArtWrapper, PathAccessorOfArtThatIsNoPathIsEmpty) {
    Drawing drawing(kDrawing, 0);
    for (const char* id : {"group", "compound", "text"}) {
        auto accessor = Art(drawing.handle(id)).pathAccessor();
        EXPECT_TRUE(accessor.isEmpty()) << id;
        EXPECT_EQ(accessor.pathSegmentCount(), 0) << id;
        EXPECT_FALSE(accessor.setPathClosed(true)) << id;
    }
}

// Layers come in SVG order: L1, L2, L3. L2's display none makes it not visible, and L3's
// insensitive flag makes it locked while it stays visible.
TEST(LayerWrapper, IteratesLayersWithVisibilityAndLock) {
    Drawing drawing(kDrawing, 0);
    auto first = hdi::core::currentDocumentAccessor()->firstLayer();
    ASSERT_TRUE(first);
    struct Seen {
        bool visible, locked;
        AIArtHandle group;
    };
    std::vector<Seen> seen;
    for (auto it = first->siblingIterator(); !it.layerIteratorAtEnd(); it.layerIteratorNext()) {
        const auto layer = it.layerIteratorCurrent();
        const auto group = layer.topGroupArt();
        // topGroupArt can return an empty result, so nullptr is stored for such a layer instead of
        // dereferencing it.
        seen.push_back({layer.isVisible(), layer.isLocked(), group ? group->hostArtHandle() : nullptr});
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].visible);
    EXPECT_FALSE(seen[0].locked);
    EXPECT_EQ(seen[0].group, drawing.handle("L1"));
    EXPECT_FALSE(seen[1].visible);
    EXPECT_TRUE(seen[2].visible);
    EXPECT_TRUE(seen[2].locked);
}

// A host with suites installed but no opened document yields a null current document.
TEST(DocumentWrapper, NoCurrentDocumentWhenNoneIsOpen) {
    HostWithSuites host;
    EXPECT_EQ(hdi::core::currentDocumentAccessor(), nullptr);
}

// The host holds the SVG's first anchor with v at -2, while the accessor reads it back as (1, 2).
// Reads therefore negate the host's y.
TEST(PathAccessor, ReadsArtboardCoordinatesWithYNegated) {
    Drawing drawing(kDrawing, 0);
    const auto accessor = Art(drawing.handle("open")).pathAccessor();
    EXPECT_EQ(drawing.document().art(drawing.id("open")).segments[0].anchor.v, -2.0f)
        << "the host keeps y up";
    EXPECT_EQ(accessor.pathSegmentCount(), 3);
    EXPECT_EQ(anchorsOf(accessor.readPathSegments(0, 3)),
              (std::vector<ArtboardPoint>{{1, 2}, {3, 4}, {5, 2}}));
    // Starting at 1 with a count of 99 returns only the two seg points that exist. A start equal
    // to the count (3), or a negative start, returns nothing.
    EXPECT_EQ(anchorsOf(accessor.readPathSegments(1, 99)), (std::vector<ArtboardPoint>{{3, 4}, {5, 2}}))
        << "the range is clipped to the path";
    EXPECT_TRUE(accessor.readPathSegments(3, 1).empty());
    EXPECT_TRUE(accessor.readPathSegments(-1, 2).empty());
    ArtboardPoint first, last;
    ASSERT_TRUE(accessor.pathEndAnchors(first, last));
    EXPECT_EQ(first, ArtboardPoint(1, 2));
    EXPECT_EQ(last, ArtboardPoint(5, 2));
}

// An open path of n seg points has n - 1 curves and a closed one has n: three points give 2 and 3.
// Indices out of range clamp. On the open path, 2 gives the last curve and -4 the first; on the
// triangle, 3 gives the closing curve from (10, -10) back to (0, 0).
TEST(PathAccessor, CurvesOfOpenAndClosedPaths) {
    Drawing drawing(kDrawing, 0);
    const auto open = Art(drawing.handle("open")).pathAccessor();
    const auto closed = Art(drawing.handle("closed")).pathAccessor();
    EXPECT_EQ(open.pathCurveCount(), 2);
    EXPECT_EQ(closed.pathCurveCount(), 3);
    struct Case {
        const hdi::core::PathAccessor* path;
        int16_t index;
        ArtboardPoint start, end;
        const char* why;
    };
    const Case cases[] = {
        {&open, 0, {1, 2}, {3, 4}, "first curve"},
        {&open, 1, {3, 4}, {5, 2}, "last curve"},
        {&open, 2, {3, 4}, {5, 2}, "past the last: the last"},
        {&open, -4, {1, 2}, {3, 4}, "negative: the first"},
        {&closed, 2, {10, -10}, {0, 0}, "the closing curve"},
        {&closed, 3, {10, -10}, {0, 0}, "past the last of a closed path: the closing curve"},
    };
    for (const auto& c : cases) {
        const auto curve = c.path->pathCurveAt(c.index);
        ASSERT_TRUE(curve) << c.why;
        EXPECT_EQ(curve->startPoint(), c.start) << c.why;
        EXPECT_EQ(curve->endPoint(), c.end) << c.why;
        // For straight segments the handles sit on the anchors, so p1 equals the start and p2
        // equals the end.
        EXPECT_EQ(curve->p1, c.start) << "a line's handles are retracted: " << c.why;
        EXPECT_EQ(curve->p2, c.end) << c.why;
    }
}

TEST(PathAccessor, CurvesAndEndAnchorsAreThoseOfTheSegPointsRead) {
    // Curves and end anchors are read seg point by seg point: they must agree with the
    // whole list, handles included, for every index, on open and closed paths.
    Drawing drawing(R"(<svg xmlns="http://www.w3.org/2000/svg">
<path id="open" d="M1 2 C3 4 5 6 7 8 C9 10 11 12 13 14 L15 -16"/>
<path id="closed" d="M0 0 C1 1 2 -2 3 3 C4 4 5 5 6 -6 Z"/>
<path id="dot" d="M0 0 C1 1 2 -2 3 3 Z"/>
<path id="pair" d="M-1 -2 C-3 -4 -5 -6 -7 -8"/>
</svg>)",
                    0);
    // dot is closed with two seg points and so two curves. Setting one curve leaves a single seg
    // point whose closing curve returns to itself.
    auto dot = Art(drawing.handle("dot")).pathAccessor();
    ASSERT_TRUE(dot.setPathCurveCount(1));
    ASSERT_EQ(dot.pathSegmentCount(), 1) << "a closed path of one seg point: its closing curve returns to it";
    for (const char* id : {"open", "closed", "dot", "pair"}) {
        const auto path = Art(drawing.handle(id)).pathAccessor();
        const auto segs = path.readPathSegments(0, path.pathSegmentCount());
        ASSERT_FALSE(segs.empty()) << id;
        ArtboardPoint first, last;
        ASSERT_TRUE(path.pathEndAnchors(first, last)) << id;
        EXPECT_EQ(first, segs.front().anchor) << id;
        EXPECT_EQ(last, segs.back().anchor) << id;

        const int curves = path.pathCurveCount();
        // Indices run two past each end. The expected curve clamps the index to [0, curves - 1]
        // and joins seg i to seg (i + 1) modulo the size. On the triangle, index 5 clamps to 2 and
        // ends at seg 3 % 3 = 0. On dot, with one seg point, both ends are the same seg.
        for (int index = -2; index <= curves + 2; ++index) {
            const int i = std::clamp(index, 0, curves - 1);
            const auto& start = segs[size_t(i)];
            const auto& end = segs[size_t(i + 1) % segs.size()];
            const auto curve = path.pathCurveAt(static_cast<int16_t>(index));
            ASSERT_TRUE(curve) << id << " " << index;
            EXPECT_EQ(curve->p0, start.anchor) << id << " " << index;
            EXPECT_EQ(curve->p1, start.out) << id << " " << index;
            EXPECT_EQ(curve->p2, end.in) << id << " " << index;
            EXPECT_EQ(curve->p3, end.anchor) << id << " " << index;
        }
        Bezier head, tail;
        ASSERT_TRUE(path.pathEndCurves(head, tail)) << id;
        const auto points = [](const Bezier& b) {
            return std::vector<ArtboardPoint>{b.p0, b.p1, b.p2, b.p3};
        };
        EXPECT_EQ(points(head), points(*path.pathCurveAt(0))) << id << ": the first curve";
        // The index curves is one past the last curve and clamps to it, so tail is compared with
        // the last curve.
        EXPECT_EQ(points(tail), points(*path.pathCurveAt(static_cast<int16_t>(curves))))
            << id << ": the last curve";
    }
    // setPathSegmentCount(0) empties the path. The end-anchor and curve queries then fail and
    // leave their outputs untouched.
    auto emptied = Art(drawing.handle("open")).pathAccessor();
    ASSERT_TRUE(emptied.setPathSegmentCount(0));
    ArtboardPoint first{7, 7}, last{8, 8};
    EXPECT_FALSE(emptied.pathEndAnchors(first, last)) << "no seg point, no ends";
    EXPECT_EQ(first, ArtboardPoint(7, 7)) << "left as it was";
    EXPECT_EQ(last, ArtboardPoint(8, 8)) << "left as it was";
    EXPECT_FALSE(emptied.pathCurveAt(0)) << "no curve";
    Bezier head, tail;
    EXPECT_FALSE(emptied.pathEndCurves(head, tail)) << "no curve";
}

// Open paths keep one more seg point than curves, so 0 curves leaves 1 seg point. Closed paths
// keep equal counts, so 2 curves leaves 2.
TEST(PathAccessor, SetPathCurveCountCountsTheClosingCurve) {
    Drawing drawing(kDrawing, 0);
    auto open = Art(drawing.handle("open")).pathAccessor();
    auto closed = Art(drawing.handle("closed")).pathAccessor();
    ASSERT_TRUE(open.setPathCurveCount(0));
    EXPECT_EQ(open.pathSegmentCount(), 1);
    ASSERT_TRUE(closed.setPathCurveCount(2));
    EXPECT_EQ(closed.pathSegmentCount(), 2);
    EXPECT_FALSE(open.pathCurveAt(0)) << "one seg point, no curve";
}

// Writing at index 3 of a three-point path appends, so two written points bring the count to 5.
// Values come back rounded through float (0.1 reads as double(0.1f)), and y is stored negated: -7
// is held as 7.
TEST(PathAccessor, WritesGrowThePathAndRoundToSinglePrecision) {
    Drawing drawing(kDrawing, 0);
    auto accessor = Art(drawing.handle("open")).pathAccessor();
    // The fields are anchor, in, out and the corner flag, matching the checks on back below.
    const ArtboardSegPoint added{{0.1, -7}, {0.1, -8}, {0.2, -6}, true};
    ASSERT_TRUE(accessor.writePathSegments(3, {added, added}));
    EXPECT_EQ(accessor.pathSegmentCount(), 5);
    const auto back = accessor.readPathSegments(4, 1).at(0);
    EXPECT_EQ(back.anchor, ArtboardPoint(double(0.1f), -7));
    EXPECT_EQ(back.in, ArtboardPoint(double(0.1f), -8));
    EXPECT_EQ(back.out, ArtboardPoint(double(0.2f), -6));
    EXPECT_TRUE(back.corner);
    const auto& host = drawing.document().art(drawing.id("open")).segments[4];
    EXPECT_EQ(host.anchor.v, 7.0f) << "written back with y up";

    // Writes fail for a negative start and for a start of 32767.
    EXPECT_FALSE(accessor.writePathSegments(-1, {added}));
    EXPECT_FALSE(accessor.writePathSegments(32767, {added})) << "past the host's largest path (32767)";
}

// reversePath reverses the seg order. Deleting from 1 with a count of 50 is clipped to the path,
// leaving only (5, 2). setPathClosed then sets the host art's closed flag.
TEST(PathAccessor, DeleteReverseAndClose) {
    Drawing drawing(kDrawing, 0);
    auto accessor = Art(drawing.handle("open")).pathAccessor();
    ASSERT_TRUE(accessor.reversePath());
    EXPECT_EQ(anchorsOf(accessor.readPathSegments(0, 3)),
              (std::vector<ArtboardPoint>{{5, 2}, {3, 4}, {1, 2}}));
    ASSERT_TRUE(accessor.deletePathSegments(1, 50)) << "the count is clipped to the path";
    EXPECT_EQ(anchorsOf(accessor.readPathSegments(0, 3)), (std::vector<ArtboardPoint>{{5, 2}}));
    EXPECT_FALSE(accessor.isPathClosed());
    ASSERT_TRUE(accessor.setPathClosed(true));
    EXPECT_TRUE(accessor.isPathClosed());
    EXPECT_TRUE(drawing.document().art(drawing.id("open")).closed);
}
