// Collecting the candidate paths: which art counts, which layers and groups are entered,
// and the order of the two lists.
#include "plugin/engine/CandidateCollection.h"
#include "EngineDrawing.h"

#include "platform/core/Art.h"
#include "platform/core/PathAccessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using enginetest::Drawing;
using enginetest::HostWithSuites;

namespace {

// Where a path ended up after the collection.
enum class Found { selected, unselected, no };

// Counts the handle in each of the two global lists that gatherCandidatePaths fills. It fails the
// test if the handle appears more than once in total. The selected list is checked first, so an
// entry there is reported as selected.
Found whereIs(AIArtHandle path) {
    const auto in = [&](const std::vector<AIArtHandle>& list) {
        return std::count(list.begin(), list.end(), path);
    };
    EXPECT_LE(in(selectedOpenPaths) + in(unselectedOpenPaths), 1) << "a path occurs at most once";
    if (in(selectedOpenPaths))
        return Found::selected;
    return in(unselectedOpenPaths) ? Found::unselected : Found::no;
}

// Returns the handles in the order of the ids, so the result can be compared with a collected list
// element by element, order included.
std::vector<AIArtHandle> handles(const Drawing& drawing, const std::vector<std::string>& ids) {
    std::vector<AIArtHandle> result;
    for (const auto& id : ids)
        result.push_back(drawing.handle(id));
    return result;
}

// A single layer, L1, holds every kind of art under test. Its groups carry hidden, invisible and
// locked marks (sodipodi:insensitive is the lock) at different depths, some right above a path and
// some two or three levels up. hiddenLayer, lockedLayer and emptyLayer test whole layers, and
// implicitLayerPath sits outside every g.
const char* const kKinds = R"(<svg xmlns="http://www.w3.org/2000/svg">
<g id="L1">
  <path id="open" d="M0 0 L10 0"/>
  <path id="openSelected" d="M0 5 L10 5 L20 0"/>
  <path id="curve" d="M0 9 C3 12 7 12 10 9"/>
  <line id="line" x1="0" y1="20" x2="10" y2="20"/>
  <polyline id="polyline" points="0 30 10 30 10 40"/>
  <path id="closed" d="M0 0 L10 0 L10 10 Z"/>
  <path id="closedSelected" d="M0 0 L10 0 L10 10 Z"/>
  <rect id="rect" x="0" y="0" width="5" height="5"/>
  <path id="compound" d="M0 50 L10 50 M0 60 L10 60"/>
  <text id="text">words</text>
  <path id="lockedPath" d="M0 70 L10 70" sodipodi:insensitive="true"/>
  <path id="hiddenPath" d="M0 80 L10 80" display="none"/>
  <path id="invisiblePath" d="M0 90 L10 90" visibility="hidden"/>
  <g id="group">
    <path id="inGroup" d="M0 100 L10 100"/>
    <g id="inner"><g id="innermost"><path id="deep" d="M0 110 L10 110"/></g></g>
    <g id="hiddenDeep"><g display="none"><g><path id="underHidden" d="M0 120 L10 120"/></g></g></g>
    <g id="lockedDeep"><g><g sodipodi:insensitive="true"><path id="underLocked" d="M0 130 L10 130"/></g></g></g>
    <g id="hiddenGroup" display="none"><path id="inHiddenGroup" d="M0 140 L10 140"/></g>
    <g id="invisibleGroup" visibility="hidden"><path id="inInvisibleGroup" d="M0 150 L10 150"/></g>
    <g id="lockedGroup" sodipodi:insensitive="true"><path id="inLockedGroup" d="M0 160 L10 160"/></g>
    <g id="hiddenLockedGroup" display="none" sodipodi:insensitive="true"><path id="inBoth" d="M0 0 L1 1"/></g>
  </g>
</g>
<g id="hiddenLayer" display="none"><path id="inHiddenLayer" d="M0 0 L10 0"/><g><path id="deepInHiddenLayer" d="M0 0 L1 1"/></g></g>
<g id="lockedLayer" sodipodi:insensitive="true"><path id="inLockedLayer" d="M0 0 L10 0"/></g>
<g id="emptyLayer"/>
<path id="implicitLayerPath" d="M50 50 L60 60"/>
</svg>)";

} // namespace

TEST(GatherCandidatePaths, WhichArtIsACandidate) {
    Drawing drawing(kKinds, 0);
    // The selection mixes one real candidate with art that must stay out even when selected: a
    // closed path, a compound path, text, a path in a locked group, one in a hidden layer and one
    // under a hidden group. This proves that selection only chooses the list and never lets art
    // in.
    drawing.select({"openSelected", "closedSelected", "compound", "text", "hiddenPath", "inLockedGroup",
                    "inHiddenLayer", "underHidden"});
    gatherCandidatePaths();

    struct Case {
        const char* id;
        Found found;
        const char* why;
    };
    const Case cases[] = {
        {"open", Found::unselected, "an open path of two seg points"},
        {"openSelected", Found::selected, "selected open paths go to the selected list"},
        {"curve", Found::unselected, "curves count like straight segments"},
        {"line", Found::unselected, "any element the host reads as an open path"},
        {"polyline", Found::unselected, "any element the host reads as an open path"},
        {"closed", Found::no, "closed paths are never candidates"},
        {"closedSelected", Found::no, "not even when selected"},
        {"rect", Found::no, "a rectangle is a closed path"},
        {"lockedPath", Found::unselected, "a path's own lock is not tested"},
        {"hiddenPath", Found::selected, "a path's own hidden attribute is not tested"},
        {"invisiblePath", Found::unselected, "nor is visibility=hidden"},
        {"inGroup", Found::unselected, "groups are entered"},
        {"deep", Found::unselected, "at any depth"},
        {"underHidden", Found::no, "a hidden group two levels up hides it"},
        {"underLocked", Found::no, "a locked group right above locks it, under unlocked ones"},
        {"inHiddenGroup", Found::no, "hidden group"},
        {"inInvisibleGroup", Found::no, "a group with visibility=hidden is hidden"},
        {"inLockedGroup", Found::no, "locked group, even with the path selected"},
        {"inBoth", Found::no, "hidden and locked group"},
        {"inHiddenLayer", Found::no, "hidden layer, even with the path selected"},
        {"deepInHiddenLayer", Found::no, "hidden layer, in a group"},
        {"inLockedLayer", Found::no, "locked layer"},
        {"implicitLayerPath", Found::unselected, "content outside the layers lies on a layer of its own"},
    };
    // Each case checks both lists at once through whereIs, so a path in the wrong list fails as
    // surely as a missing one.
    for (const auto& c : cases)
        EXPECT_EQ(whereIs(drawing.handle(c.id)), c.found) << c.id << ": " << c.why;
    // The eleven unselected or selected entries above are open, openSelected, curve, line,
    // polyline, lockedPath, hiddenPath, invisiblePath, inGroup, deep and implicitLayerPath. A
    // larger total means something else, such as a compound member or the text, was collected.
    EXPECT_EQ(selectedOpenPaths.size() + unselectedOpenPaths.size(), 11u) << "nothing but the paths above";

    // Nothing inside a compound path is a candidate: its members are paths of their own.
    auto compound = hdi::core::Art(drawing.handle("compound"));
    ASSERT_EQ(compound.artType(), hdi::core::ArtType::compoundPath);
    // Walks the compound path's members through the sibling iterator of its first child. Each
    // member is an ordinary path, yet it must appear in neither list.
    for (auto it = compound.firstChild()->siblingIterator(); !it.artIteratorAtEnd(); it.artIteratorNext()) {
        EXPECT_EQ(it.artIteratorCurrent().artType(), hdi::core::ArtType::path);
        EXPECT_EQ(whereIs(it.artIteratorCurrent().hostArtHandle()), Found::no)
            << "a member of a compound path";
    }
    // The host recorded no misbehaviour during the collection, so the walk made only calls the
    // host accepts.
    EXPECT_TRUE(drawing.host().misbehaviours().empty());
}

TEST(GatherCandidatePaths, AnOpenPathNeedsTwoSegPoints) {
    struct Case {
        int16_t segPoints;
        Found found;
        const char* why;
    };
    const Case cases[] = {
        {3, Found::unselected, "two curves"},
        {2, Found::unselected, "one curve"},
        {1, Found::no, "a single seg point has no curve"},
        {0, Found::no, "an empty path"},
    };
    for (const auto& c : cases) {
        Drawing drawing({"M0 0 L10 0 L20 0"});
        // Cuts the three-anchor path down to c.segPoints anchors, and the assert stops the case if
        // the host refuses. For example, 3 anchors give two curves and 2 give one, so both are
        // candidates; with 1 or 0 there is no curve and the path is left out.
        ASSERT_TRUE(hdi::core::Art(drawing.handle(0)).pathAccessor().setPathSegmentCount(c.segPoints));
        gatherCandidatePaths();
        EXPECT_EQ(whereIs(drawing.handle(0)), c.found) << c.why;
    }
}

// Walk order is a, b, c, d, e, f, g, h, with h on a layer of its own after L2. The selected a, c,
// e, g and h, reversed, give h, g, e, c, a. The unselected b, d and f, reversed, give f, d, b.
TEST(GatherCandidatePaths, ListsRunAgainstTheWalk) {
    // The walk: layers first to last, children first to last, each group entered where it
    // stands. Each list holds the paths in the reverse of that order.
    Drawing drawing(R"(<svg xmlns="http://www.w3.org/2000/svg">
<g id="L1">
  <path id="a" d="M0 0 L1 0"/>
  <g><path id="b" d="M0 0 L1 0"/><g><path id="c" d="M0 0 L1 0"/></g><path id="d" d="M0 0 L1 0"/></g>
  <path id="e" d="M0 0 L1 0"/>
</g>
<g id="L2"><path id="f" d="M0 0 L1 0"/><g><path id="g" d="M0 0 L1 0"/></g></g>
<path id="h" d="M0 0 L1 0"/>
</svg>)",
                    0);
    drawing.select({"a", "c", "e", "g", "h"});
    gatherCandidatePaths();
    EXPECT_EQ(selectedOpenPaths, handles(drawing, {"h", "g", "e", "c", "a"}));
    EXPECT_EQ(unselectedOpenPaths, handles(drawing, {"f", "d", "b"}));
}

// Each case starts with both lists holding stale handles, including a null one. The expected
// counts hold only if gatherCandidatePaths clears the lists before collecting, whatever the
// document holds.
TEST(GatherCandidatePaths, EmptiesBothListsFirst) {
    struct Case {
        const char* svg;
        size_t candidates;
        const char* why;
    };
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg"><path d="M0 0 L1 0"/></svg>)", 1,
         "a document with one candidate: only that one is listed"},
        {R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", 0, "a document without layers"},
        {R"(<svg xmlns="http://www.w3.org/2000/svg"><g display="none"><path d="M0 0 L1 0"/></g></svg>)", 0,
         "a document whose one layer is hidden"},
    };
    for (const auto& c : cases) {
        Drawing drawing(c.svg, 0);
        // Handles left from an earlier run (never read: the collection only drops them).
        selectedOpenPaths = {reinterpret_cast<AIArtHandle>(0x10), nullptr};
        unselectedOpenPaths = {reinterpret_cast<AIArtHandle>(0x20)};
        gatherCandidatePaths();
        EXPECT_TRUE(selectedOpenPaths.empty()) << c.why;
        // In the first case the one candidate must replace the stale entries. Checking that 0x20
        // is absent rules out the stale handle surviving as that single entry.
        EXPECT_EQ(unselectedOpenPaths.size(), c.candidates) << c.why;
        EXPECT_EQ(std::count(unselectedOpenPaths.begin(), unselectedOpenPaths.end(),
                             reinterpret_cast<AIArtHandle>(0x20)),
                  0)
            << c.why;
        EXPECT_TRUE(drawing.host().misbehaviours().empty()) << c.why;
    }
}

// A host with no drawing loaded means there is no document. The collection must still empty both
// lists and raise no misbehaviour.
TEST(GatherCandidatePaths, NoDocumentLeavesBothListsEmpty) {
    HostWithSuites host;
    selectedOpenPaths = {reinterpret_cast<AIArtHandle>(0x10)};
    unselectedOpenPaths = {reinterpret_cast<AIArtHandle>(0x20)};
    gatherCandidatePaths();
    EXPECT_TRUE(selectedOpenPaths.empty());
    EXPECT_TRUE(unselectedOpenPaths.empty());
    EXPECT_TRUE(host.host().misbehaviours().empty());
}

// Unlike gatherCandidatePaths, scanArtForPaths keeps what the lists already hold and appends in
// walk order without reversing. So other stays first, then b goes to selected, and a then c go to
// unselected.
TEST(ScanArtForPaths, AppendsInWalkOrderAfterWhatTheListsHold) {
    Drawing drawing(R"(<svg xmlns="http://www.w3.org/2000/svg"><g id="L">
<g id="outer"><path id="a" d="M0 0 L1 0"/><g><path id="b" d="M0 0 L1 0"/></g><path id="c" d="M0 0 L1 0"/></g>
<path id="other" d="M0 0 L1 0"/>
</g></svg>)",
                    0);
    drawing.select({"b"});
    const AIArtHandle earlier = drawing.handle("other");
    std::vector<AIArtHandle> selected{earlier}, unselected{earlier};
    scanArtForPaths(hdi::core::Art(drawing.handle("outer")), selected, unselected);
    EXPECT_EQ(selected, handles(drawing, {"other", "b"}));
    EXPECT_EQ(unselected, handles(drawing, {"other", "a", "c"}));

    // Art without children adds nothing.
    scanArtForPaths(hdi::core::Art(drawing.handle("a")), selected, unselected);
    // A default-constructed Art, like a path without children, adds nothing and must not fail.
    scanArtForPaths(hdi::core::Art(), selected, unselected);
    EXPECT_EQ(selected.size(), 2u);
    EXPECT_EQ(unselected.size(), 3u);
}

// A hundred thousand nested groups would overflow the stack if each level took its own call, so
// the walk must not recurse per level. Walk order is deep then after, so the reversed list is
// after, deep.
TEST(ScanArtForPaths, WalksGroupsNestedBeyondTheStackDepth) {
    // Nesting deeper than a call per level could take on the thread's stack.
    constexpr int kDepth = 100000;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><g id=\"L\">";
    for (int i = 0; i < kDepth; ++i)
        svg += "<g>";
    svg += "<path id=\"deep\" d=\"M0 0 L1 0\"/>";
    for (int i = 0; i < kDepth; ++i)
        svg += "</g>";
    svg += "<path id=\"after\" d=\"M0 0 L1 0\"/></g></svg>";
    Drawing drawing(svg, 0);
    gatherCandidatePaths();
    EXPECT_EQ(unselectedOpenPaths, handles(drawing, {"after", "deep"}));
}
