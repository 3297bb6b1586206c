// The command items follow the current document's selection; the Window item stays enabled.
#include "support/TestHost.h"

#include "host/document/Document.h"
#include "host/document/DocumentStore.h"
#include "platform/sdk/AIMenu.h"

namespace {

// One layer holds an open path and a rectangle, another a second path, so selections can differ in
// kind and layer.
constexpr const char* kDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg">
  <g id="layer1"><path id="open" d="M0 0 L10 0"/><rect id="box" x="20" y="0" width="5" height="5"/></g>
  <g id="layer2"><path id="other" d="M0 20 L10 20"/></g>
</svg>)";

struct ItemStates {
    bool join, assimilate, window;
};

// Relies on item order: first command, then Assimilate, then the window item in its own group.
ItemStates states(host::Host& h) {
    auto commands = h.menus().open(kObjectsPathsPopupMenuGroup);
    auto window = h.menus().open(kToolPalettesMenuGroup);
    return {commands.at(0).enabled, commands.at(1).enabled, window.at(0).enabled};
}

// The command items are enabled exactly when the current document has any selected art, whatever
// its kind or layer; the window item is always enabled.
TEST(MenuState, CommandItemsAreEnabledExactlyWhenTheCurrentDocumentHasSelectedArt) {
    auto h = testhost::makeHost();
    h->start();
    auto s = states(*h);
    EXPECT_FALSE(s.join) << "no document open";
    EXPECT_FALSE(s.assimilate);
    EXPECT_TRUE(s.window);

    host::Document& d = h->openDocumentText(kDrawing, "drawing.svg");
    s = states(*h);
    EXPECT_FALSE(s.join) << "nothing selected";
    EXPECT_FALSE(s.assimilate);

    struct Case {
        std::vector<std::string> ids;
        bool enabled;
        const char* why;
    } cases[] = {
        {{"open"}, true, "an open path"},
        {{"box"}, true, "a selection without an open path still enables them"},
        {{"other"}, true, "selected art on the second layer"},
        {{}, false, "selection cleared"},
    };
    // Clearing first makes each case's selection exactly its ids, so the empty list leaves nothing
    // selected.
    for (const auto& c : cases) {
        d.deselectAll();
        d.selectByIds(c.ids);
        s = states(*h);
        EXPECT_EQ(s.join, c.enabled) << c.why;
        EXPECT_EQ(s.assimilate, c.enabled) << c.why;
        EXPECT_TRUE(s.window) << c.why;
    }

    // Closing a document that has selected art disables the items again, since no document is
    // current.
    d.selectAllPaths();
    h->closeDocument(d);
    s = states(*h);
    EXPECT_FALSE(s.join) << "the document was closed";
    EXPECT_FALSE(s.assimilate);
    h->quit();
}

} // namespace
