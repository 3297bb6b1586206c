// The document model: editing paths, disposing art, selection, and the summaries.
#include "host/document/Document.h"
#include "host/svg/SvgReader.h"
#include "platform/sdk/AIPath.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace host {
namespace {

// Both selection bits, which the selecting calls below set together.
constexpr AIArtUserAttr kSelectedFully = kArtSelected | kArtFullySelected;

class DocumentModel : public testing::Test {
  protected:
    // Read anew for each test: in L1, path open ("M C L", 3 seg points), group holding inner and
    // text t, and compound with two subpaths; L2 is hidden by display:none and holds path other.
    std::unique_ptr<Document> d = readSvg(R"svg(<svg>
  <g id="L1">
    <path id="open" d="M0 0 C1 0 2 1 2 2 L4 4"/>
    <g id="group"><path id="inner" d="M0 0 L1 1"/><text id="t">x</text></g>
    <path id="compound" d="M0 0 L1 1 M5 5 L6 6"/>
  </g>
  <g id="L2" style="display:none"><path id="other" d="M0 0 L1 1"/></g>
</svg>)svg",
                                          "model.svg");
    ArtId id(const char* name) const { return d->find(name); }
};

TEST_F(DocumentModel, SetSegmentsChangesThePathOnlyWhenTheValuesDiffer) {
    const ArtId p = id("open");
    // The first two points of open copied as they are, so writing them back changes nothing.
    const std::vector<SegPoint> same(d->art(p).segments.begin(), d->art(p).segments.begin() + 2);
    d->setSegments(p, 0, same);
    EXPECT_FALSE(d->art(p).changed);
    SegPoint moved = same[1];
    moved.anchor.h += 1;
    // {&moved, 1} is a one-point span written at index 1, whose anchor moved 1 to the right.
    d->setSegments(p, 1, {&moved, 1});
    EXPECT_TRUE(d->art(p).changed);
    EXPECT_EQ(d->art(p).segments[1], moved);
}

TEST_F(DocumentModel, RangesOutsideThePathAreRefused) {
    // open has indexes 0 to 2: index 3 is past the end, deleting 2 from 2 needs index 3, and start
    // 4 lies past even the end, while start 3 with count 0 is the end itself and is allowed.
    const ArtId p = id("open"); // 3 seg points
    const SegPoint s{};
    EXPECT_THROW(d->setSegments(p, 3, {&s, 1}), std::out_of_range);
    EXPECT_THROW(d->deleteSegments(p, 2, 2), std::out_of_range);
    EXPECT_THROW(d->deleteSegments(p, 4, 0), std::out_of_range);
    // One point more than kAIMaxPathSegments is refused.
    EXPECT_THROW(d->setSegmentCount(p, size_t(kAIMaxPathSegments) + 1), std::out_of_range);
    EXPECT_NO_THROW(d->deleteSegments(p, 3, 0));
    // Refused ranges leave the path not changed.
    EXPECT_FALSE(d->art(p).changed);
}

TEST_F(DocumentModel, OnlyLivePathsHaveSegPoints) {
    const SegPoint s{};
    // A group, a compound path and a text are refused as not paths, and so is a disposed path.
    EXPECT_THROW(d->setSegments(id("group"), 0, {&s, 0}), std::invalid_argument);
    EXPECT_THROW(d->setClosed(id("compound"), true), std::invalid_argument);
    EXPECT_THROW(d->reverse(id("t")), std::invalid_argument);
    const ArtId p = id("open");
    d->dispose(p);
    EXPECT_THROW(d->setSegmentCount(p, 1), std::invalid_argument);
    // An id equal to artCount is past every art there is, so it is out of range rather than an
    // invalid argument.
    EXPECT_THROW(d->art(ArtId(d->artCount())), std::out_of_range);
}

TEST_F(DocumentModel, SegmentCountGrowsWithPointsAtTheOriginAndShrinksFromTheEnd) {
    const ArtId p = id("open");
    const SegPoint first = d->art(p).segments[0];
    // From 3 points to 5 adds two default points; from there to 1 keeps only the first.
    d->setSegmentCount(p, 5);
    EXPECT_EQ(d->art(p).segments[4], SegPoint{});
    d->setSegmentCount(p, 1);
    EXPECT_EQ(d->art(p).segments, std::vector<SegPoint>{first});
    EXPECT_TRUE(d->art(p).changed);
}

TEST_F(DocumentModel, ReverseTurnsTheOrderAndSwapsHandles) {
    const ArtId p = id("open");
    const std::vector<SegPoint> before = d->art(p).segments;
    d->reverse(p);
    const std::vector<SegPoint>& after = d->art(p).segments;
    ASSERT_EQ(after.size(), before.size());
    // Point i of the result is point n-1-i of the original with its in and out handles swapped;
    // anchor and corner stay.
    for (size_t i = 0; i < before.size(); ++i) {
        const SegPoint& b = before[before.size() - 1 - i];
        EXPECT_EQ(after[i].anchor, b.anchor);
        EXPECT_EQ(after[i].in, b.out);
        EXPECT_EQ(after[i].out, b.in);
        EXPECT_EQ(after[i].corner, b.corner);
    }
    EXPECT_TRUE(d->art(p).changed);
}

TEST(DocumentReverse, APathThatReadsTheSameBothWaysStaysUnchanged) {
    // Reversed in place: only a path whose seg points mirror each other all the way to
    // the middle one (whose handles must then swap into themselves) reads the same.
    struct Case {
        const char* pathData;
        bool changes;
        const char* why;
    };
    // In the third case the middle point has in (4, 5) and out (6, 5), which swap when reversed,
    // so the path changes though its ends mirror.
    const Case cases[] = {
        {"M0 0 L5 5 L0 0", false, "three points, the middle one retracted: the same both ways"},
        {"M0 0 L5 5 L5 5 L0 0", false, "four points mirrored"},
        {"M0 0 C1 0 4 5 5 5 C6 5 1 0 0 0", true, "the middle point's handles differ"},
        {"M0 0 L5 5 L1 0", true, "the ends differ"},
        {"M0 0 L5 5 L6 6 L0 0", true, "the ends agree, the inner points do not"},
    };
    for (const auto& c : cases) {
        auto d = readSvg(std::string("<svg><path id=\"p\" d=\"") + c.pathData + "\"/></svg>", "reverse.svg");
        const ArtId p = d->find("p");
        const std::vector<SegPoint> before = d->art(p).segments;
        d->reverse(p);
        EXPECT_EQ(d->art(p).changed, c.changes) << c.why;
        // Reversing twice must give back the points exactly, whether or not the first reverse
        // changed anything.
        d->reverse(p);
        EXPECT_EQ(d->art(p).segments, before) << c.why << ": twice is the path as it was";
    }
}

TEST_F(DocumentModel, DisposingAGroupMakesItAndEverythingInItStale) {
    const ArtId group = id("group"), inner = id("inner"), text = id("t");
    // Disposing group takes inner and t with it: find no longer sees inner, L1's children close up
    // to open and compound, and a second dispose is refused.
    d->dispose(group);
    for (ArtId a : {group, inner, text})
        EXPECT_FALSE(d->isLive(a));
    EXPECT_EQ(d->find("inner"), kNoArt);
    EXPECT_EQ(d->children(d->layers()[0].group), (std::vector<ArtId>{id("open"), id("compound")}));
    EXPECT_THROW(d->dispose(group), std::invalid_argument);
}

TEST_F(DocumentModel, DisposingAMemberChangesItsCompoundPath) {
    const ArtId compound = id("compound");
    // Disposing the first member leaves the compound path with one and marks it changed.
    d->dispose(d->children(compound)[0]);
    EXPECT_TRUE(d->art(compound).changed);
    EXPECT_EQ(d->children(compound).size(), 1u);
}

TEST_F(DocumentModel, ALayersTopLevelGroupCannotBeDisposed) {
    // The layer's group is refused and stays live.
    EXPECT_THROW(d->dispose(d->layers()[0].group), std::invalid_argument);
    EXPECT_TRUE(d->isLive(d->layers()[0].group));
}

TEST_F(DocumentModel, SelectAllPathsSkipsMembersOfCompoundPaths) {
    // open, inner and other are selected fully, other though it is in the hidden layer L2; the
    // compound path, its members and the text stay unselected.
    d->selectAllPaths();
    for (const char* name : {"open", "inner", "other"})
        EXPECT_EQ(d->art(id(name)).attributes & kSelectedFully, kSelectedFully) << name;
    EXPECT_EQ(d->art(id("compound")).attributes, 0);
    EXPECT_EQ(d->art(d->children(id("compound"))[0]).attributes, 0);
    EXPECT_EQ(d->art(id("t")).attributes, 0);
    d->deselectAll();
    EXPECT_EQ(d->art(id("open")).attributes, 0);
}

TEST_F(DocumentModel, SelectByIdsSelectsWhatIsInsideAndReportsUnknownIds) {
    const std::vector<std::string> ids{"group", "nothing", "other"};
    // Selecting group selects inner and t inside it as well; "nothing" is the one id returned as
    // unknown, and other puts selected art in the second layer too.
    EXPECT_EQ(d->selectByIds(ids), std::vector<std::string>{"nothing"});
    for (const char* name : {"group", "inner", "t", "other"})
        EXPECT_EQ(d->art(id(name)).attributes, kSelectedFully) << name;
    EXPECT_EQ(d->art(id("open")).attributes, 0);
    EXPECT_TRUE(d->layerHasSelectedArt(0));
    EXPECT_TRUE(d->layerHasSelectedArt(1));
}

TEST_F(DocumentModel, LayerHasSelectedArtLooksAtEveryDepth) {
    EXPECT_FALSE(d->layerHasSelectedArt(0));
    // inner is one group deep in L1, and L2 is not affected.
    d->setAttributes(id("inner"), kArtSelected, kArtSelected);
    EXPECT_TRUE(d->layerHasSelectedArt(0));
    EXPECT_FALSE(d->layerHasSelectedArt(1));
}

TEST(DocumentLayers, HasSelectedArtWalksOutOfNestedGroupsToTheirLaterSiblings) {
    // Each row selects one art object; the walk has to come back up from the nested
    // groups before it to reach it. The layer's own group does not count.
    auto d = readSvg(R"svg(<svg>
  <g id="L1">
    <g id="a"><g id="b"><path id="deep" d="M0 0 L1 1"/></g><g id="empty"/></g>
    <path id="after" d="M0 0 L1 1"/>
    <g id="c"><path id="last" d="M0 0 L1 1"/></g>
  </g>
  <g id="L2"><path id="other" d="M0 0 L1 1"/></g>
</svg>)svg",
                     "nested.svg");
    // Each round clears the selection so only one art is selected; empty is a group with no
    // children and c is itself a group.
    for (const char* name : {"deep", "empty", "after", "last", "c"}) {
        d->deselectAll();
        d->setAttributes(d->find(name), kArtSelected, kArtSelected);
        EXPECT_TRUE(d->layerHasSelectedArt(0)) << name;
        EXPECT_FALSE(d->layerHasSelectedArt(1)) << name;
    }
    d->deselectAll();
    // With only the layer's own group selected, the layer reports nothing.
    d->setAttributes(d->layers()[0].group, kArtSelected, kArtSelected);
    EXPECT_FALSE(d->layerHasSelectedArt(0)) << "the layer's group itself";
    // With c, the last child of L1, disposed, after is the layer's last art and is still found.
    d->dispose(d->find("c"));
    d->setAttributes(d->find("after"), kArtSelected, kArtSelected);
    EXPECT_TRUE(d->layerHasSelectedArt(0));
}

TEST_F(DocumentModel, SetAttributesTouchesOnlyTheMaskedKnownBits) {
    const ArtId p = id("open");
    // kArtHidden is in the value but not the mask, and kArtSelected is in the mask but not the
    // value, so only kArtLocked is set.
    d->setAttributes(p, kArtLocked | kArtHidden, kArtLocked | kArtSelected);
    EXPECT_EQ(d->art(p).attributes, kArtLocked);
    // Setting the 0x7FF0 bits leaves the attributes just kArtLocked.
    d->setAttributes(p, 0x7FF0, 0x7FF0);
    EXPECT_EQ(d->art(p).attributes, kArtLocked);
}

TEST_F(DocumentModel, SummaryAndOutlineDescribeTheDocument) {
    d->setAttributes(id("inner"), kSelectedFully, kSelectedFully);
    // 5 paths are open, inner, the two members of compound, and other; the layers' groups are not
    // counted, so there is 1 group; and the one selected is inner. The compound's members have no
    // id, so the outline shows them without one.
    EXPECT_EQ(d->summary(),
              "model.svg: 2 layers, 5 paths, 1 compound path, 1 group, 1 other art, 1 selected");
    EXPECT_EQ(d->outline(), "layer 1 \"L1\"\n"
                            "  path #open: open, 3 seg points\n"
                            "  group #group\n"
                            "    path #inner: open, 2 seg points [selected]\n"
                            "    other art <text> #t\n"
                            "  compound path #compound\n"
                            "    path: open, 2 seg points\n"
                            "    path: open, 2 seg points\n"
                            "layer 2 \"L2\" [hidden]\n"
                            "  path #other: open, 2 seg points\n");
}

TEST(Document, SerialsAreUniqueAndNeverZero) {
    // Two documents made one after the other get serials that differ and are not 0.
    const Document a("a", ""), b("b", "");
    EXPECT_NE(a.serial(), 0u);
    EXPECT_NE(a.serial(), b.serial());
}

} // namespace
} // namespace host

namespace host {
namespace {

// Select All as a person makes it: art that is visible and unlocked, itself and in every
// group and layer above it, of any kind; nothing else.
TEST(PersonSelection, SelectAllTakesWhatAPersonCanSelect) {
    const auto d = readSvg(R"(<svg>
  <g id="layer">
    <path id="open" d="M0 0 L1 1"/>
    <path id="compound" d="M0 0 L1 1 M2 2 L3 3"/>
    <text id="text">t</text>
    <g id="group"><path id="inGroup" d="M0 0 L1 1"/><path id="hiddenInGroup" display="none" d="M0 0 L1 1"/></g>
    <path id="hidden" style="display:none" d="M0 0 L1 1"/>
    <path id="invisible" visibility="hidden" d="M0 0 L1 1"/>
    <path id="locked" sodipodi:insensitive="true" d="M0 0 L1 1"/>
    <g id="lockedGroup" sodipodi:insensitive="1"><path id="underLock" d="M0 0 L1 1"/></g>
    <g id="hiddenGroup" visibility="hidden"><path id="underHidden" d="M0 0 L1 1"/></g>
  </g>
  <g id="hiddenLayer" style="display:none"><path id="inHiddenLayer" d="M0 0 L1 1"/></g>
  <g id="lockedLayer" sodipodi:insensitive="true"><path id="inLockedLayer" d="M0 0 L1 1"/></g>
</svg>)",
                           "people.svg");
    // Unlike selectAllPaths, selectAll takes compound paths, text and groups, but leaves art that
    // is hidden or locked on itself or on any group or layer above.
    d->selectAll();
    struct Case {
        const char* id;
        bool selected;
        const char* why;
    } cases[] = {
        {"open", true, "a visible, unlocked path"},
        {"compound", true, "a compound path alike"},
        {"text", true, "other art alike"},
        {"group", true, "a group"},
        {"inGroup", true, "in a group"},
        {"hiddenInGroup", false, "hidden in a visible group"},
        {"hidden", false, "display none in its style"},
        {"invisible", false, "visibility hidden"},
        {"locked", false, "locked itself"},
        {"underLock", false, "under a locked group"},
        {"underHidden", false, "under a group whose visibility hides it"},
        {"inHiddenLayer", false, "in a hidden layer"},
        {"inLockedLayer", false, "in a locked layer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ((d->art(d->find(c.id)).attributes & kArtSelected) != 0, c.selected)
            << c.id << ": " << c.why;
    EXPECT_EQ(d->art(d->children(d->find("compound"))[0]).attributes & kArtSelected, kArtSelected)
        << "its members with it";
    // The reason is given as a word, "locked" or "hidden", and as "" for art a person can select.
    EXPECT_EQ(d->unselectableBecause(d->find("underLock")), "locked");
    EXPECT_EQ(d->unselectableBecause(d->find("inHiddenLayer")), "hidden");
    EXPECT_EQ(d->unselectableBecause(d->find("open")), "");
    // Selecting locked art as a person is refused.
    EXPECT_THROW(d->selectAsPerson(d->find("locked")), std::invalid_argument);
    d->deselectAll();
    // A group selected as a person takes the members that can be selected and leaves
    // hiddenInGroup.
    d->selectAsPerson(d->find("group"));
    EXPECT_NE(d->art(d->find("inGroup")).attributes & kArtSelected, 0);
    EXPECT_EQ(d->art(d->find("hiddenInGroup")).attributes & kArtSelected, 0) << "a click takes what it can";
}

} // namespace
} // namespace host
