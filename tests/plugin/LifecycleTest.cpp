// The plug-in's life in the host, from the start-up message to the shutdown message, as
// the host sees it: the order of its requests, its menus, its panel, and what it leaves.
#include "support/TestHost.h"

#include "host/modules/Module.h"
#include "platform/sdk/AIMenu.h"
#include "platform/sdk/AINotifier.h"

namespace {

using testhost::inOrder;

// The event log is checked for these entries in this order; the About and Update windows go at the
// shutdown notification, while the panel window and menus go only at the shutdown message, and the
// user suite is released last.
TEST(Lifecycle, RunsInTheHostsOrderAndLeavesNothingBehind) {
    auto h = testhost::makeHost();
    h->start();
    h->quit();
    const auto& e = h->events();
    EXPECT_TRUE(inOrder(e,
                        {
                            "message SP Interface/Startup",
                            "acquire SP Plug-ins Suite", // the name, borrowed
                            "release SP Plug-ins Suite",
                            "acquire AI User Suite", // before the constructor formats numbers
                            "add notifier AI Application Started Notifier",
                            "add notifier AI Application Shutdown Notifier",
                            "add menu group About/About Quorbel Plugins",
                            "add menu item About Quorbel Plugins/Brasmolinde...",
                            "add menu item Tool Palettes/Brasmolinde",
                            "add menu item Objects Paths Popup/Brasmolinde",
                            "add menu item Objects Paths Popup/Assimilate",
                            "add notifier AI Document Changed Notifier",
                            "message AI Notifier/AI Notify AI Application Started Notifier",
                            "create window About Brasmolinde",
                            "create window Update Brasmolinde",
                            "create window Brasmolinde",
                            "message AI Notifier/AI Notify AI Application Shutdown Notifier",
                            "destroy window About Brasmolinde",
                            "destroy window Update Brasmolinde",
                            "message SP Interface/Shutdown",
                            "destroy window Brasmolinde",
                            "remove menu item Tool Palettes/Brasmolinde",
                            "remove menu item Objects Paths Popup/Brasmolinde",
                            "remove menu item Objects Paths Popup/Assimilate",
                            "remove menu item About Quorbel Plugins/Brasmolinde...",
                            "remove menu group About Quorbel Plugins",
                            "release AI User Suite",
                        }))
        << ::testing::PrintToString(e);
    EXPECT_TRUE(h->leftoversAtShutdown().empty()) << ::testing::PrintToString(h->leftoversAtShutdown());
}

// The commands sit in the paths popup group and the window item in the tool palettes group; the
// panel is a fixed 240 x 120 panel, hidden at first.
TEST(Lifecycle, ItemsStandInTheirGroupsAndTheWindowItemTogglesThePanel) {
    auto h = testhost::makeHost();
    h->start();
    EXPECT_EQ(testhost::itemTexts(*h, kObjectsPathsPopupMenuGroup),
              (std::vector<std::string>{"Brasmolinde", "Assimilate"}));
    EXPECT_EQ(testhost::itemTexts(*h, kToolPalettesMenuGroup), std::vector<std::string>{"Brasmolinde"});

    host::Window* panel = h->windows().find("Brasmolinde");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->kind, kOSWindowPanel);
    EXPECT_EQ(panel->width, 240);
    EXPECT_EQ(panel->height, 120);
    EXPECT_FALSE(panel->resizable);
    EXPECT_FALSE(panel->visible);

    // The menu is reopened on every call so each check sees the item's current checked and enabled
    // state.
    auto windowItem = [&] { return h->menus().open(kToolPalettesMenuGroup).at(0); };
    EXPECT_FALSE(windowItem().checked);
    EXPECT_TRUE(windowItem().enabled);
    // Three choices show, hide and show the panel, the checkmark following the panel's visibility
    // each time.
    for (bool shown : {true, false, true}) {
        EXPECT_EQ(h->menus().choose(kToolPalettesMenuGroup, "Brasmolinde"), host::MenuBar::Choice::chosen);
        EXPECT_EQ(h->windows().find("Brasmolinde")->visible, shown);
        EXPECT_EQ(windowItem().checked, shown);
        EXPECT_TRUE(windowItem().enabled);
    }
    h->quit();
}

// Raw messages, as a host that misbehaves might send them.
class RawMessages : public ::testing::Test {
  protected:
    // Modules are loaded but no message is sent, so each test starts before start-up with exactly
    // one module.
    void SetUp() override {
        host = testhost::makeHost();
        host->loadModules();
        ASSERT_EQ(host->modules().size(), 1u);
        module = host->modules()[0].get();
    }
    // A zeroed union of the menu and notifier records, so whichever record the plug-in reads for a
    // message, it finds zeros.
    int32_t send(const char* caller, const char* selector) {
        union {
            AIMenuMessage menu;
            AINotifierMessage notifier; // a zeroed record of any kind these tests send
        } message{};
        return host->send(*module, caller, selector, &message);
    }
    int32_t notify(const char* type) {
        AINotifierMessage message{};
        message.type = type;
        return host->send(*module, kAINotifierCaller, kAINotifySelector, &message);
    }
    // Every host event counts, the message itself included, so one more than before means the
    // plug-in made no request of its own.
    size_t requests() const { return host->events().size(); }
    std::unique_ptr<host::Host> host;
    host::Module* module = nullptr;
};

// Before start-up only the exact caller and selector pair starts the plug-in; a trailing space,
// another letter case, another caller, or a null caller or selector is ignored with a result of 0.
TEST_F(RawMessages, BeforeStartUpOnlyTheExactStartUpPairIsHeard) {
    struct Case {
        const char* caller;
        const char* selector;
        const char* why;
    } ignored[] = {
        {kAIMenuCaller, kAIMenuGoSelector, "a menu message before start-up"},
        {kAINotifierCaller, kAINotifySelector, "a notification before start-up"},
        {kSPAccessCaller, kSPStartupSelector, "start-up with another caller"},
        {"SP Interface ", kSPStartupSelector, "trailing space"},
        {"sp interface", kSPStartupSelector, "letter case"},
        {kSPInterfaceCaller, "startup", "selector case"},
        {nullptr, kSPStartupSelector, "null caller"},
        {kSPInterfaceCaller, nullptr, "null selector"},
    };
    for (const auto& c : ignored) {
        size_t before = requests();
        EXPECT_EQ(send(c.caller, c.selector), 0) << c.why;
        EXPECT_EQ(requests(), before + 1) << c.why << ": only the message itself, no request of the plug-in";
    }
    // The exact pair does start it: the Assimilate item is added to its group.
    EXPECT_EQ(send(kSPInterfaceCaller, kSPStartupSelector), 0);
    EXPECT_NE(host->menus().find(kObjectsPathsPopupMenuGroup, "Assimilate"), nullptr);
    send(kSPInterfaceCaller, kSPShutdownSelector);
}

// After start-up, unknown caller and selector pairs return 0 and cause no request; after shutdown
// even known messages are ignored.
TEST_F(RawMessages, AfterStartUpOddCallersGoToTheDispatcherAndDoNothing) {
    send(kSPInterfaceCaller, kSPStartupSelector);
    notify(kAIApplicationStartedNotifier);
    for (auto [caller, selector] :
         {std::pair{"SP Interface ", "Startup"}, std::pair{"sp interface", "Shutdown"},
          std::pair{kSPAccessCaller, "Anything"}, std::pair{kSPInterfaceCaller, "Reload"},
          std::pair{"Some Caller", "Some Selector"}}) {
        size_t before = requests();
        EXPECT_EQ(send(caller, selector), 0);
        EXPECT_EQ(requests(), before + 1) << caller << "/" << selector;
    }
    // Still running: the Window item still toggles the panel.
    EXPECT_EQ(host->menus().choose(kToolPalettesMenuGroup, "Brasmolinde"), host::MenuBar::Choice::chosen);
    EXPECT_TRUE(host->windows().find("Brasmolinde")->visible);
    send(kSPInterfaceCaller, kSPShutdownSelector);
    size_t before = requests();
    EXPECT_EQ(send(kAIMenuCaller, kAIMenuUpdateSelector), 0);
    EXPECT_EQ(notify(kAIDocumentChangedNotifier), 0);
    EXPECT_EQ(requests(), before + 2) << "after shutdown every message is ignored";
}

// With the document suite withheld, the menu-update callback throws; the exception must not
// escape, and the menu message that follows still toggles the panel.
TEST_F(RawMessages, AnExceptionInACallbackIsSwallowedAndTheNextMessageIsHandled) {
    send(kSPInterfaceCaller, kSPStartupSelector);
    notify(kAIApplicationStartedNotifier);
    // Without a document suite the menu-update callback throws inside the framework.
    host->suites().withhold("AI Document Suite", 1);
    EXPECT_EQ(host->menus().choose(kToolPalettesMenuGroup, "Brasmolinde"), host::MenuBar::Choice::chosen);
    EXPECT_TRUE(host->windows().find("Brasmolinde")->visible) << "the item's own message ran normally";
    notify(kAIApplicationShutdownNotifier);
    send(kSPInterfaceCaller, kSPShutdownSelector);
}

} // namespace
