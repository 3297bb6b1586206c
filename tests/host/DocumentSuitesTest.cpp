// The document, layer, art and path suites as a plug-in calls them: walking the art
// tree, editing paths, and the refusal of stale handles and bad arguments.
#include "host/Host.h"
#include "host/document/DocumentStore.h"
#include "platform/sdk/AIArt.h"
#include "platform/sdk/AIDocument.h"
#include "platform/sdk/AILayer.h"
#include "platform/sdk/AIPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <unistd.h>

namespace host {
namespace {

// Each test builds a Host on its own profile directory without starting it, acquires the document,
// layer, art and path suites from it, and collects misbehaviour reports so tests can count them.
class DocumentSuites : public testing::Test {
  protected:
    DocumentSuites() {
        // The process id and the test's name keep this directory apart from other test processes
        // and from other tests.
        profile = std::filesystem::temp_directory_path() /
                  ("document-suites-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        HostOptions options;
        options.pluginsDir = profile / "plug-ins";
        options.profileDir = profile;
        options.onMisbehaviour = [this](const std::string& what) { misbehaviours.push_back(what); };
        host = std::make_unique<Host>(options);
        documents = static_cast<const AIDocumentSuite*>(
            host->suites().acquire(kAIDocumentSuite, kAIDocumentSuiteVersion));
        layers =
            static_cast<const AILayerSuite*>(host->suites().acquire(kAILayerSuite, kAILayerSuiteVersion));
        art = static_cast<const AIArtSuite*>(host->suites().acquire(kAIArtSuite, kAIArtSuiteVersion));
        paths = static_cast<const AIPathSuite*>(host->suites().acquire(kAIPathSuite, kAIPathSuiteVersion));
    }
    ~DocumentSuites() override {
        // The host is reset first, so the profile directory is removed only after the host is
        // gone.
        host.reset();
        std::filesystem::remove_all(profile);
    }

    Document& open() {
        // Layer L1 holds path a (three seg points) and group g with path b inside; layer L2 is
        // marked sodipodi:insensitive and holds c, whose two M subpaths make it a compound path,
        // and the text t.
        return host->documents().openText(R"svg(<svg>
  <g id="L1"><path id="a" d="M0 0 L10 0 L10 10"/><g id="g"><path id="b" d="M0 0 L1 1"/></g></g>
  <g id="L2" sodipodi:insensitive="true"><path id="c" d="M0 0 L1 1 M2 2 L3 3"/><text id="t">x</text></g>
</svg>)svg",
                                          "suites.svg");
    }

    // Finds art by its SVG id and turns it into the handle the suites take, so tests can compare
    // it with the handles the walking calls return.
    AIArtHandle handle(Document& d, const char* id) { return DocumentStore::artHandle(d, d.find(id)); }

    std::filesystem::path profile;
    std::vector<std::string> misbehaviours;
    std::unique_ptr<Host> host;
    const AIDocumentSuite* documents = nullptr;
    const AILayerSuite* layers = nullptr;
    const AIArtSuite* art = nullptr;
    const AIPathSuite* paths = nullptr;
};

TEST_F(DocumentSuites, AreRegisteredUnderTheirNamesAndVersions) {
    EXPECT_NE(documents, nullptr);
    EXPECT_NE(layers, nullptr);
    EXPECT_NE(art, nullptr);
    EXPECT_NE(paths, nullptr);
}

TEST_F(DocumentSuites, WithoutADocumentThereIsNothingToFind) {
    // Out-values start as -1 or 1, not 0 or null, so the test can see that the calls write 0
    // counts and set handles to null when nothing is found.
    int32_t count = -1;
    EXPECT_EQ(documents->CountDocuments(&count), kSPNoError);
    EXPECT_EQ(count, 0);
    AIDocumentHandle document = reinterpret_cast<AIDocumentHandle>(1);
    EXPECT_EQ(documents->GetCurrentDocument(&document), kSPNotFoundError);
    EXPECT_EQ(document, nullptr);
    EXPECT_EQ(documents->DeselectAll(), kSPNotFoundError);
    EXPECT_EQ(layers->CountLayers(&count), kSPNoError);
    EXPECT_EQ(count, 0);
    AILayerHandle layer = reinterpret_cast<AILayerHandle>(1);
    EXPECT_EQ(layers->GetFirstLayer(&layer), kSPNotFoundError);
    EXPECT_EQ(layer, nullptr);
    // Finding nothing is an answer, not misbehaviour, so no report is made.
    EXPECT_TRUE(misbehaviours.empty()) << misbehaviours.front();
}

TEST_F(DocumentSuites, WalkTheLayersAndTheArtTreeInOrder) {
    Document& d = open();
    AIDocumentHandle document = nullptr;
    EXPECT_EQ(documents->GetCurrentDocument(&document), kSPNoError);
    EXPECT_EQ(document, DocumentStore::documentHandle(d));

    // none starts non-null so the test sees GetNextLayer set it to null past the last of the two
    // layers.
    AILayerHandle first = nullptr, second = nullptr, none = reinterpret_cast<AILayerHandle>(1);
    ASSERT_EQ(layers->GetFirstLayer(&first), kSPNoError);
    ASSERT_EQ(layers->GetNextLayer(first, &second), kSPNoError);
    EXPECT_EQ(layers->GetNextLayer(second, &none), kSPNotFoundError);
    EXPECT_EQ(none, nullptr);
    AILayerHandle nth = nullptr;
    // Layer indexes count from 0, so index 1 is the second layer.
    EXPECT_EQ(layers->GetNthLayer(1, &nth), kSPNoError);
    EXPECT_EQ(nth, second);
    SPBoolean visible = 0, editable = 1;
    EXPECT_EQ(layers->GetLayerVisible(second, &visible), kSPNoError);
    EXPECT_EQ(layers->GetLayerEditable(second, &editable), kSPNoError);
    EXPECT_EQ(visible, 1);
    // L2's sodipodi:insensitive makes it not editable, while it stays visible.
    EXPECT_EQ(editable, 0);

    AIArtHandle group = nullptr, child = nullptr, sibling = nullptr, parent = nullptr;
    // The first art of a layer is the layer's top-level group, which has no parent to report.
    ASSERT_EQ(art->GetFirstArtOfLayer(first, &group), kSPNoError);
    EXPECT_EQ(art->GetArtParent(group, &parent), kSPNotFoundError);
    ASSERT_EQ(art->GetArtFirstChild(group, &child), kSPNoError);
    EXPECT_EQ(child, handle(d, "a"));
    ASSERT_EQ(art->GetArtSibling(child, &sibling), kSPNoError);
    EXPECT_EQ(sibling, handle(d, "g"));
    EXPECT_EQ(art->GetArtParent(sibling, &parent), kSPNoError);
    EXPECT_EQ(parent, group);
    AIArtHandle end = reinterpret_cast<AIArtHandle>(1);
    EXPECT_EQ(art->GetArtSibling(sibling, &end), kSPNotFoundError);
    EXPECT_EQ(end, nullptr);
    AIArtHandle noChild = reinterpret_cast<AIArtHandle>(1);
    EXPECT_EQ(art->GetArtFirstChild(child, &noChild), kSPNotFoundError);
    EXPECT_EQ(noChild, nullptr);

    AIArtType type = kUnknownArt;
    // c has two subpaths and so reads as compound; text is other art.
    const std::pair<const char*, AIArtType> kinds[] = {
        {"a", kPathArt}, {"g", kGroupArt}, {"c", kCompoundPathArt}, {"t", kOtherArt}};
    for (auto [id, expected] : kinds) {
        EXPECT_EQ(art->GetArtType(handle(d, id), &type), kSPNoError);
        EXPECT_EQ(type, expected) << id;
    }
    EXPECT_TRUE(misbehaviours.empty()) << misbehaviours.front();
}

// Path a is "M0 0 L10 0 L10 10"; its third point reads (10, -10), so the suite's vertical
// coordinate is the SVG y with its sign turned, and a straight-line point is a corner.
TEST_F(DocumentSuites, PathSuiteReadsAndEditsSegPoints) {
    Document& d = open();
    const AIArtHandle a = handle(d, "a");
    int16_t count = 0;
    ASSERT_EQ(paths->GetPathSegmentCount(a, &count), kSPNoError);
    ASSERT_EQ(count, 3);
    AIPathSegment segments[3];
    ASSERT_EQ(paths->GetPathSegments(a, 0, 3, segments), kSPNoError);
    EXPECT_EQ(segments[2].p.h, 10);
    EXPECT_EQ(segments[2].p.v, -10);
    EXPECT_EQ(segments[2].corner, 1);

    // Anchor and both handles of point 1 become (20, 5), written with start 1 and count 1.
    segments[1].p = segments[1].in = segments[1].out = {20, 5};
    EXPECT_EQ(paths->SetPathSegments(a, 1, 1, &segments[1]), kSPNoError);
    EXPECT_EQ(d.art(d.find("a")).segments[1].anchor, (Point{20, 5}));
    // After reversing, the old last point (10, -10) comes first.
    EXPECT_EQ(paths->ReversePathSegments(a), kSPNoError);
    EXPECT_EQ(d.art(d.find("a")).segments[0].anchor, (Point{10, -10}));
    // Deleting one point from 0 leaves 2; a count of 4 then adds two points that equal a default
    // SegPoint.
    EXPECT_EQ(paths->DeletePathSegments(a, 0, 1), kSPNoError);
    EXPECT_EQ(paths->SetPathSegmentCount(a, 4), kSPNoError);
    EXPECT_EQ(d.art(d.find("a")).segments.size(), 4u);
    EXPECT_EQ(d.art(d.find("a")).segments[3], SegPoint{});
    SPBoolean closed = 0;
    EXPECT_EQ(paths->SetPathClosed(a, 1), kSPNoError);
    EXPECT_EQ(paths->GetPathClosed(a, &closed), kSPNoError);
    EXPECT_EQ(closed, 1);
    // Any of these edits marks the art changed.
    EXPECT_TRUE(d.art(d.find("a")).changed);
    EXPECT_TRUE(misbehaviours.empty()) << misbehaviours.front();
}

TEST_F(DocumentSuites, SelectionThroughAttributesAndDeselectAll) {
    Document& d = open();
    const AIArtHandle b = handle(d, "b");
    // Mask and value both hold selected and fully selected, so b gets both bits.
    EXPECT_EQ(art->SetArtUserAttr(b, kArtSelected | kArtFullySelected, kArtSelected | kArtFullySelected),
              kSPNoError);
    AIArtUserAttr attributes = 0;
    // Only bits inside the asked mask come back: b is selected but not locked, and its
    // fully-selected bit is outside the mask, so the answer is kArtSelected alone.
    EXPECT_EQ(art->GetArtUserAttr(b, kArtSelected | kArtLocked, &attributes), kSPNoError);
    EXPECT_EQ(attributes, kArtSelected);
    AILayerHandle first = nullptr;
    layers->GetFirstLayer(&first);
    SPBoolean hasSelected = 0;
    // b sits inside group g in L1, so the layer finds selected art below its top level;
    // DeselectAll then clears it.
    EXPECT_EQ(layers->LayerHasSelectedArt(first, &hasSelected), kSPNoError);
    EXPECT_EQ(hasSelected, 1);
    EXPECT_EQ(documents->DeselectAll(), kSPNoError);
    EXPECT_EQ(layers->LayerHasSelectedArt(first, &hasSelected), kSPNoError);
    EXPECT_EQ(hasSelected, 0);
}

// Disposing group g makes g and the b inside it stale; all 15 calls must refuse each handle with
// one report per call.
TEST_F(DocumentSuites, EveryCallRefusesTheHandleOfDisposedArt) {
    Document& d = open();
    const AIArtHandle group = handle(d, "g");
    const AIArtHandle inside = handle(d, "b");
    ASSERT_EQ(art->DisposeArt(group), kSPNoError);
    for (AIArtHandle stale : {group, inside}) {
        misbehaviours.clear();
        AIArtHandle out = nullptr;
        AIArtType type;
        AIArtUserAttr attributes;
        int16_t count;
        SPBoolean closed;
        AIPathSegment segment{};
        // For the group even the path calls answer stale rather than bad parameter, so staleness
        // is judged before the kind of art.
        const SPErr results[] = {art->GetArtFirstChild(stale, &out),
                                 art->GetArtSibling(stale, &out),
                                 art->GetArtParent(stale, &out),
                                 art->GetArtType(stale, &type),
                                 art->GetArtUserAttr(stale, kArtSelected, &attributes),
                                 art->SetArtUserAttr(stale, kArtSelected, kArtSelected),
                                 art->DisposeArt(stale),
                                 paths->GetPathSegmentCount(stale, &count),
                                 paths->SetPathSegmentCount(stale, 1),
                                 paths->GetPathSegments(stale, 0, 1, &segment),
                                 paths->SetPathSegments(stale, 0, 1, &segment),
                                 paths->DeletePathSegments(stale, 0, 1),
                                 paths->GetPathClosed(stale, &closed),
                                 paths->SetPathClosed(stale, 1),
                                 paths->ReversePathSegments(stale)};
        for (SPErr result : results)
            EXPECT_EQ(result, kSPStaleHandleError);
        EXPECT_EQ(misbehaviours.size(), std::size(results));
        misbehaviours.clear();
        // ValidArt only asks, so false makes no report.
        EXPECT_FALSE(art->ValidArt(stale));
        EXPECT_TRUE(misbehaviours.empty()) << "ValidArt never fails";
    }
    EXPECT_TRUE(art->ValidArt(handle(d, "a")));
}

// A layer handle passed as art and an art handle passed as a layer are both stale, and so are both
// handles once their document is closed.
TEST_F(DocumentSuites, HandlesOfAClosedDocumentAndForeignHandlesAreStale) {
    Document& d = open();
    const AIArtHandle a = handle(d, "a");
    AILayerHandle layer = nullptr;
    layers->GetFirstLayer(&layer);
    AIArtType type;
    // A layer handle is no art handle, and the other way round.
    EXPECT_EQ(art->GetArtType(reinterpret_cast<AIArtHandle>(layer), &type), kSPStaleHandleError);
    SPBoolean visible;
    EXPECT_EQ(layers->GetLayerVisible(reinterpret_cast<AILayerHandle>(a), &visible), kSPStaleHandleError);
    host->documents().close(d);
    EXPECT_EQ(art->GetArtType(a, &type), kSPStaleHandleError);
    EXPECT_EQ(layers->GetLayerVisible(layer, &visible), kSPStaleHandleError);
    EXPECT_FALSE(art->ValidArt(a));
    // Four reports: the two crossed handles and the two calls after close; ValidArt adds none.
    EXPECT_EQ(misbehaviours.size(), 4u);
}

TEST_F(DocumentSuites, BadArgumentsAreRefusedAsMisbehaviour) {
    Document& d = open();
    const AIArtHandle a = handle(d, "a"); // 3 seg points
    AIPathSegment segments[4]{};
    AIPathSegment notFinite{};
    notFinite.p.h = std::numeric_limits<float>::quiet_NaN();
    AIArtHandle group = nullptr;
    AILayerHandle layer = nullptr;
    layers->GetFirstLayer(&layer);
    // The first art of L1 is the layer's top-level group, which DisposeArt refuses.
    art->GetFirstArtOfLayer(layer, &group);
    int16_t count;
    // With a's three points at indexes 0 to 2: start 2 with count 2 needs index 3, writing at 3 is
    // past the end, and deleting 3 from 1 needs indexes 1 to 3; with two layers, index 2 is past
    // the end. Each call runs once as the array is built.
    const std::pair<SPErr, const char*> cases[] = {
        {paths->GetPathSegments(a, 2, 2, segments), "range past the end"},
        {paths->GetPathSegments(a, -1, 1, segments), "negative start"},
        {paths->GetPathSegments(a, 0, -1, segments), "negative count"},
        {paths->GetPathSegments(a, 0, 1, nullptr), "null buffer"},
        {paths->SetPathSegments(a, 3, 1, segments), "writing past the end"},
        {paths->SetPathSegments(a, 0, 1, &notFinite), "a coordinate that is not a number"},
        {paths->DeletePathSegments(a, 1, 3), "deleting past the end"},
        {paths->SetPathSegmentCount(a, -1), "negative seg point count"},
        {paths->GetPathSegmentCount(handle(d, "g"), &count), "a group is not a path"},
        {paths->GetPathSegmentCount(handle(d, "c"), &count), "a compound path is not a path"},
        {paths->GetPathSegmentCount(a, nullptr), "null result"},
        {art->GetArtType(nullptr, nullptr), "null handle"},
        {art->DisposeArt(group), "a layer's top-level group"},
        {layers->GetNthLayer(2, &layer), "layer index past the end"},
        {layers->GetNthLayer(-1, &layer), "negative layer index"},
    };
    for (auto [result, reason] : cases)
        EXPECT_EQ(result, kSPBadParameterError) << reason;
    // One report per refused call.
    EXPECT_EQ(misbehaviours.size(), std::size(cases));
    // Refused edits leave a with its three points and not changed.
    EXPECT_EQ(d.art(d.find("a")).segments.size(), 3u);
    EXPECT_FALSE(d.art(d.find("a")).changed);
}

} // namespace
} // namespace host
