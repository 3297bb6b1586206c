// The two commands end to end through the real module: from the menu and from the
// panel's buttons, with the preferences written at every run.
#include "support/PanelDriver.h"

#include "host/document/Document.h"
#include "host/ui/Progress.h"

#include <fstream>
#include <iterator>

namespace {

using testhost::PanelDriver;

// Two open paths whose ends lie 0.2 apart, in line: one run of either command joins them.
constexpr const char* kTwoPieces = R"(<svg xmlns="http://www.w3.org/2000/svg">
  <g id="layer"><path id="a" d="M0 0 L10 0" stroke="red"/><path id="b" d="M10.2 0 L20 0" stroke="blue"/></g>
</svg>)";

// Reads the plug-in's own preferences file under the host profile; if the file is missing the
// stream fails and the result is empty.
std::string preferencesText(host::Host& h) {
    std::ifstream in(h.options().profileDir / "Quorbel" / "Brasmolinde 16" / "Preferences", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns -1 when the key is absent, otherwise the integer after the colon that follows it, so
// "SaveCount":7, gives 7.
int saveCount(host::Host& h) {
    std::string text = preferencesText(h);
    auto at = text.find("\"SaveCount\"");
    if (at == std::string::npos)
        return -1;
    return std::atoi(text.c_str() + text.find(':', at) + 1);
}

// Counts live path art only: deleted ids stay below artCount but are not live, so a join of two
// paths leaves 1.
size_t livePaths(host::Document& d) {
    size_t n = 0;
    for (host::ArtId id = 0; id < d.artCount(); ++id)
        n += d.isLive(id) && d.art(id).kind == host::ArtKind::path;
    return n;
}

TEST(JoinCommands, EachRunFromMenuOrButtonWritesThePreferencesWithTheFieldsValues) {
    PanelDriver p({}, false);
    p.showPanel();
    host::Document& d = p.host->openDocumentText(kTwoPieces, "two pieces");
    int before = saveCount(*p.host);
    // Start-up has already saved the preferences at least once.
    ASSERT_GT(before, 0);

    // Typed and left uncommitted: the command reads the text as it stands.
    ASSERT_TRUE(p.windows().type(p.control(testhost::kDistance), host::keys::ctrlBackspace));
    ASSERT_TRUE(p.windows().typeText(p.control(testhost::kDistance), "3"));
    d.selectAllPaths();
    ASSERT_EQ(p.host->menus().choose(kObjectsPathsPopupMenuGroup, "Brasmolinde"),
              host::MenuBar::Choice::chosen);
    EXPECT_EQ(saveCount(*p.host), before + 1);
    // The saved distance is 3, the uncommitted text, showing the run wrote the value it read.
    EXPECT_NE(preferencesText(*p.host).find("\"pDist\":3,"), std::string::npos);
    EXPECT_EQ(livePaths(d), 1u) << "joined";

    struct Step {
        const char* control;
        bool doubleClick;
        int runs;
        const char* why;
    } steps[] = {
        {"Brasmolinde", false, 1, "a click runs the command once"},
        {"Assimilate", false, 1, "also with nothing to join"},
        {"Brasmolinde", true, 2, "a double click is reported as a click and a double click"},
    };
    // Each step compares the save count before and after, so a double click must add 2.
    for (const auto& s : steps) {
        int count = saveCount(*p.host);
        uint64_t button = p.control(s.control);
        auto r = s.doubleClick ? p.windows().doubleClick(button) : p.windows().click(button);
        ASSERT_TRUE(r) << r.why;
        EXPECT_EQ(saveCount(*p.host), count + s.runs) << s.why;
        EXPECT_EQ(p.windows().focus(), 0u) << "the focus is back in the host window: " << s.why;
    }
}

// With nothing selected the menu items are disabled, yet both buttons run: the first command
// changes nothing and shows no progress, while Assimilate opens and closes its progress display.
TEST(JoinCommands, ButtonsRunWithoutASelection) {
    PanelDriver p({}, false);
    p.showPanel();
    host::Document& d = p.host->openDocumentText(kTwoPieces, "two pieces");
    d.deselectAll();
    auto menu = p.host->menus().open(kObjectsPathsPopupMenuGroup);
    EXPECT_FALSE(menu.at(0).enabled) << "the menu items are disabled without a selection";

    ASSERT_TRUE(p.windows().click(p.control("Brasmolinde")));
    EXPECT_EQ(livePaths(d), 2u) << "Brasmolinde changes nothing";
    EXPECT_EQ(p.host->progress().opened(), 0) << "and shows no progress";

    ASSERT_TRUE(p.windows().click(p.control("Assimilate")));
    EXPECT_EQ(livePaths(d), 2u);
    EXPECT_EQ(p.host->progress().opened(), 1) << "Assimilate shows the progress display";
    EXPECT_EQ(p.host->progress().closed(), 1) << "and closes it";
    EXPECT_FALSE(p.host->progress().visible());
}

} // namespace
