// The maker's About box in the host: the submenu that the maker's plug-ins share (with the
// test plug-in Aquilant beside Brasmolinde, in either load order), the groups it does not
// take for its own, the dialog as laid out, what each of its controls and keys does, the
// manual update check it starts, and what is left once the host has quit.
#include "support/TestServer.h"

#include "host/os/Browser.h"
#include "platform/sdk/AIMenu.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The header text the plug-in looks for under the host's About group. The match is exact, so case,
// spacing, trailing spaces and length all count, and the first matching group in the host's order
// is used.
const std::string kGroup = "About Quorbel Plugins";
const std::string kItem = "Brasmolinde...";
const std::string kDialogTitle = "About Brasmolinde";
// Every address the dialog hands to the browser begins with this prefix: the banner adds a
// trailing slash, and Documentation and Support add their own paths.
const std::string kSite = std::string("https://") + testhost::kMakerDomain;
const std::string kAcknowledgement =
    "This product was built using Hot Door CORE ; (https://www.core-framework.example)";

// A plug-ins folder holding the named modules, loaded in the order given (the host loads
// a folder's files by name).
fs::path pluginsFolder(const std::vector<std::string>& modules) {
    fs::path dir = testhost::freshDirectory("plugins");
    int order = 1;
    for (const auto& m : modules) {
        // Aquilant is built with the test plug-ins, so it is copied from that directory; every
        // other module comes from the shipped plug-ins directory.
        fs::path built =
            fs::path(m == "Aquilant" ? BRASMOLINDE_TEST_PLUGINS_DIR : BRASMOLINDE_PLUGINS_DIR) / (m + ".aip");
        // The numeric prefix sets the load order. For {"Brasmolinde", "Aquilant"} the files are
        // 1-Brasmolinde.aip and 2-Aquilant.aip, so Brasmolinde loads first.
        fs::copy_file(built, dir / (std::to_string(order++) + "-" + m + ".aip"));
    }
    return dir;
}

// Holds at most one host. A test either calls start, or calls make, adds menu groups, and then
// starts the host itself.
class AboutBox : public ::testing::Test {
  protected:
    std::unique_ptr<host::Host> h;

    // The registration set here gives the dialog's default user line, "Ada - Analytical Engines".
    // adjust runs after these lines, so it can override them.
    void make(testhost::Options o = {}, std::function<void(host::HostOptions&)> adjust = {}) {
        host::HostOptions options = testhost::hostOptions(o);
        options.userName = "Ada";
        options.organization = "Analytical Engines";
        if (adjust)
            adjust(options);
        // The old host is destroyed before the new one is built, so two hosts never exist at once.
        h.reset(); // one host at a time
        h = std::make_unique<host::Host>(options);
    }
    void start(testhost::Options o = {}) {
        make(o);
        h->start();
        // Alerts raised during start-up are dropped, so later alert checks see only what the test
        // caused.
        h->alerts().clear();
    }
    void TearDown() override {
        if (h)
            h->quit();
    }

    host::WindowSystem& windows() { return h->windows(); }
    // Looks the control up by name in the current modal dialog. A missing control fails the test
    // without stopping it, reports the name, and returns 0.
    uint64_t dialogControl(const std::string& name) {
        uint64_t id = windows().findControl(windows().modalDialog(), name);
        EXPECT_NE(id, 0u) << name;
        return id;
    }
    // Returns an empty title when no modal dialog is up, which lets a test tell that a click
    // closed the dialog.
    std::string dialogTitle() {
        uint64_t d = windows().modalDialog();
        return d ? windows().window(d).title : std::string();
    }
    // Chooses the plug-in's About item; each action runs in turn inside the dialog, which
    // the person closes with its close box when the actions are done and it is still open.
    void showAbout(std::vector<std::function<void()>> actions, const std::string& item = kItem) {
        // The actions are queued before the menu choice, because choosing runs the dialog modally
        // and returns only once it is closed.
        for (auto& a : actions)
            windows().modalActions.push_back(std::move(a));
        ASSERT_EQ(h->menus().choose(kGroup, item), host::MenuBar::Choice::chosen);
        // Clearing afterwards keeps any action the dialog did not use from running in a later
        // modal dialog.
        windows().modalActions.clear();
    }
    // The user line is the dialog's fifth control.
    std::string userLine() {
        return windows().control(windows().window(windows().modalDialog()).controls.at(4)).text;
    }
};

// Both load orders run in one test, and start remakes the host for each pass.
TEST_F(AboutBox, TheFirstOfTheMakersPlugInsMakesTheSubmenuAndTheSecondSharesItInEitherLoadOrder) {
    for (const auto& order : {std::vector<std::string>{"Brasmolinde", "Aquilant"},
                              std::vector<std::string>{"Aquilant", "Brasmolinde"}}) {
        SCOPED_TRACE(order.front() + " first");
        testhost::Options o;
        o.pluginsDir = pluginsFolder(order);
        start(o);
        // Whichever plug-in loads first, the host's About group holds a single entry: the shared
        // group.
        EXPECT_EQ(testhost::itemTexts(*h, kAboutMenuGroup), std::vector<std::string>{kGroup});
        EXPECT_EQ(testhost::itemTexts(*h, kGroup),
                  (std::vector<std::string>{"Aquilant...", "Brasmolinde..."}))
            << "alphabetical whichever came first";
        // The group is added exactly once, so the second plug-in reused it instead of making
        // another.
        EXPECT_EQ(std::count(h->events().begin(), h->events().end(), "add menu group About/" + kGroup), 1);
        // Each item opens its own plug-in's About box.
        std::vector<std::string> titles;
        // Escape closes each dialog so that the next item can be chosen.
        for (const auto& item : {"Aquilant...", "Brasmolinde..."})
            showAbout({[&] {
                          titles.push_back(dialogTitle());
                          windows().pressDialogKey(windows().modalDialog(), host::keys::escape);
                      }},
                      item);
        EXPECT_EQ(titles, (std::vector<std::string>{"About Aquilant", "About Brasmolinde"}));
        // Quitting here lets the shutdown events be checked before the next pass replaces the
        // host.
        h->quit();
        EXPECT_TRUE(h->leftoversAtShutdown().empty()) << ::testing::PrintToString(h->leftoversAtShutdown());
        EXPECT_TRUE(h->misbehaviours().empty()) << ::testing::PrintToString(h->misbehaviours());
        // Both dialogs went at pre-shutdown, before either plug-in's shutdown message.
        EXPECT_TRUE(testhost::inOrder(h->events(),
                                      {"message AI Notifier/AI Notify AI Application Shutdown Notifier",
                                       "destroy window About Aquilant", "destroy window About Brasmolinde",
                                       "message SP Interface/Shutdown"}) ||
                    testhost::inOrder(h->events(),
                                      {"message AI Notifier/AI Notify AI Application Shutdown Notifier",
                                       "destroy window About Brasmolinde", "destroy window About Aquilant",
                                       "message SP Interface/Shutdown"}))
            << ::testing::PrintToString(h->events());
        // Quitting removes both plug-ins' items and the shared header item with them.
        EXPECT_EQ(h->menus().itemCount(), 0u) << "no item and no header item is left";
    }
}

TEST_F(AboutBox, OnlyAGroupWhoseHeaderTextIsExactlyTheNameIsTakenAndTheFirstOfSeveral) {
    struct Group {
        const char* name;
        const char* header;
        const char* why;
    };
    // Each near-miss header differs from kGroup in one way. The group named kGroup has a different
    // header, which shows that only the header text is compared.
    const Group groups[] = {
        {"lower", "about quorbel plugins", "case counts"},
        {"spaced", "About  Quorbel Plugins", "spacing counts"},
        {"trailing", "About Quorbel Plugins ", "no trimming"},
        {"shorter", "About Quorbel Plugin", "length counts"},
        {"About Quorbel Plugins", "Other", "the header text is compared, not the group's name"},
        {"first match", "About Quorbel Plugins", "the first in the host's order wins"},
        {"second match", "About Quorbel Plugins", "never reached"},
    };
    // make without start lets the groups exist before the plug-in starts up and searches for its
    // group.
    make();
    for (const auto& g : groups)
        h->menus().addSubmenuGroup(nullptr, kAboutMenuGroup, g.name, g.header, 0);
    const size_t groupsBefore = h->menus().groups().size();
    h->start();
    for (const auto& g : groups) {
        std::vector<std::string> expected;
        // Only the first exact match receives the item. Every other group, the second exact match
        // included, stays empty.
        if (std::string(g.name) == "first match")
            expected = {kItem};
        EXPECT_EQ(testhost::itemTexts(*h, g.name), expected) << g.name << ": " << g.why;
    }
    EXPECT_EQ(h->menus().groups().size(), groupsBefore) << "a matching group exists: none is made";
}

TEST_F(AboutBox, WithoutAMatchingGroupItMakesOneSortedAlphabetically) {
    make();
    // The lookalike header ends with a full stop, so it does not match and the plug-in must make
    // its own group.
    h->menus().addSubmenuGroup(nullptr, kAboutMenuGroup, "lookalike", "About Quorbel Plugins.", 0);
    h->start();
    uint64_t made = h->menus().groupId(kGroup);
    const host::MenuGroup& group = h->menus().groupById(made);
    // The group the plug-in makes sorts its items alphabetically, which is why the items appear in
    // name order whatever the load order.
    EXPECT_EQ(group.options, kMenuGroupSortedAlphabeticallyOption);
    EXPECT_EQ(h->menus().item(group.parentItem).text, kGroup);
    EXPECT_EQ(testhost::itemTexts(*h, kGroup), std::vector<std::string>{kItem});
    EXPECT_TRUE(testhost::itemTexts(*h, "lookalike").empty());
}

TEST_F(AboutBox, TheDialogIsLaidOutAsBuilt) {
    start();
    std::string described;
    showAbout({[&] {
        described = windows().describe(windows().modalDialog());
        // Enter presses the default OK button, closing the dialog once the description has been
        // taken.
        windows().pressDialogKey(windows().modalDialog(), host::keys::enter);
    }});
    // The cancel button sits at x 310 with width 0, outside the 300-wide dialog, so it is never
    // seen; Escape still reaches it.
    EXPECT_EQ(
        described,
        "dialog \"About Brasmolinde\" 300 x 288, fixed size, shown\n"
        "  button \"\" at 310,0 width 0 height 22, cancel, enabled, never seen\n"
        "  label picture:16500 at 0,0 width 300 height 104, left, enabled, pictures 16500 16500 16500 16500\n"
        "  label \"Version 16.2.3\" at 20,116 width 270 height 16, left, enabled\n"
        "  label \"" QB_COPYRIGHT "\" at 20,130 width 270 height 16, left, enabled\n"
        "  label \"Ada - Analytical Engines\" at 20,154 width 270 height 16, left, enabled\n"
        "  button \"Check for updates\" at 20,196 width 155 height 22, normal, enabled\n"
        "  button \"Documentation\" at 20,224 width 155 height 22, normal, enabled, tip \"Open online "
        "documentation in your browser\"\n"
        "  button \"Support\" at 185,224 width 95 height 22, normal, enabled, tip \"Open online support in "
        "your browser\"\n"
        "  button \"Acknowledgements\" at 20,252 width 155 height 22, normal, enabled\n"
        "  button \"OK\" at 185,252 width 95 height 22, default, enabled\n");
    // The About dialog is created and sized before the panel window, which shares the plug-in's
    // name.
    EXPECT_TRUE(testhost::inOrder(h->events(),
                                  {"create window About Brasmolinde",
                                   "resize window About Brasmolinde 300 x 288", "create window Brasmolinde"}))
        << "built first after start-up, before the panel";
}

TEST_F(AboutBox, TheUserLineIsTheRegistrationDataAtEachShowing) {
    struct Case {
        std::string name, organization, line, why;
    };
    const Case cases[] = {
        {"Ada", "Analytical Engines", "Ada - Analytical Engines", "name and organisation"},
        {"Ada", "", "Ada", "no organisation: no \" - \""},
        {"", "Analytical Engines", " - Analytical Engines", "no name: the line begins with \" - \""},
        {"", "", "", "neither"},
    };
    start();
    for (const auto& c : cases) {
        // The registration changes between showings of the same host. A new line each time shows
        // the text is built at each showing, not once when the dialog was made.
        h->setRegistration(c.name, c.organization);
        std::string line;
        showAbout({[&] {
            line = userLine();
            ASSERT_TRUE(windows().click(dialogControl("OK")));
        }});
        EXPECT_EQ(line, c.line) << c.why;
    }
}

TEST_F(AboutBox, EscapeAndEnterCloseItButTheCancelButtonCannotBeClicked) {
    start();
    struct Case {
        std::string key, why;
    };
    for (const auto& c : {Case{host::keys::escape, "Escape: the never-seen cancel button"},
                          Case{host::keys::enter, "Enter: OK"}}) {
        bool stillOpen = false;
        // The second action records that the dialog stayed open; it never runs when the key closes
        // the dialog.
        showAbout({[&] { ASSERT_TRUE(windows().pressDialogKey(windows().modalDialog(), c.key)); },
                   [&] { stillOpen = true; }});
        EXPECT_FALSE(stillOpen) << c.why;
        EXPECT_FALSE(windows().find(kDialogTitle)->visible);
    }
    host::ActionResult clicked;
    showAbout({[&] {
        // The empty name finds the hidden cancel button. The click is refused, and OK then closes
        // the dialog.
        clicked = windows().click(dialogControl(""));
        ASSERT_TRUE(windows().click(dialogControl("OK")));
    }});
    EXPECT_FALSE(clicked.done) << "a person cannot click what is never seen";
    // No page reached the browser: neither key nor the refused click opens one.
    EXPECT_TRUE(h->browser().opened().empty());
}

TEST_F(AboutBox, TheBannerAndAcknowledgementsLeaveItOpen) {
    start();
    std::string titleAfterBanner, titleAfterAcknowledgements, focus;
    // The actions run in order while the dialog is open, so reading the title between clicks
    // proves the previous click left the dialog up.
    showAbout({[&] { ASSERT_TRUE(windows().click(dialogControl("picture:16500"))); },
               [&] { titleAfterBanner = dialogTitle(); },
               [&] { ASSERT_TRUE(windows().click(dialogControl("Acknowledgements"))); },
               [&] {
                   titleAfterAcknowledgements = dialogTitle();
                   focus = windows().focusDescription();
                   ASSERT_TRUE(windows().click(dialogControl("OK")));
               }});
    EXPECT_EQ(titleAfterBanner, kDialogTitle);
    EXPECT_EQ(titleAfterAcknowledgements, kDialogTitle);
    EXPECT_EQ(focus, "host window") << "the acknowledgement hands the focus back to the host's window";
    // The banner opens the site root, and the acknowledgement shows its text as a single alert.
    EXPECT_EQ(h->browser().opened(), std::vector<std::string>{kSite + "/"});
    EXPECT_EQ(h->alerts().messages(), std::vector<std::string>{kAcknowledgement});
}

TEST_F(AboutBox, DocumentationAndSupportHandTheirPagesToTheBrowserAndClose) {
    struct Case {
        std::string button, address;
    };
    for (const auto& c : {Case{"Documentation", kSite + "/documentation/brasmolinde-docs/"},
                          Case{"Support", kSite + "/support/"}}) {
        // A fresh host for each button keeps the browser's opened list to one page; the quit at
        // the end of the pass shuts that host down.
        start();
        bool stillOpen = false;
        showAbout(
            {[&] { ASSERT_TRUE(windows().click(dialogControl(c.button))); }, [&] { stillOpen = true; }});
        EXPECT_FALSE(stillOpen) << c.button;
        EXPECT_EQ(h->browser().opened(), std::vector<std::string>{c.address});
        EXPECT_TRUE(h->alerts().messages().empty());
        h->quit();
    }
}

TEST_F(AboutBox, CheckForUpdatesClosesTheDialogAndThenStartsTheManualCheck) {
    testhost::TestServer server;
    // The test server answers the check path with this body, and the check then reports the
    // plug-in as up to date.
    server.reply("/check/", "16.23");
    testhost::Options o;
    o.today = host::CalendarDate{2024, 5, 1};
    o.network.offered = true;
    // These settings let the host's connections reach the local test server and trust its test
    // certificate authority.
    o.network.caFile = testhost::TestCertificates::get().caFile;
    o.network.connectTo = {server.connectTo()};
    start(o);
    bool stillOpen = false;
    showAbout({[&] { ASSERT_TRUE(windows().click(dialogControl("Check for updates"))); },
               [&] { stillOpen = true; }});
    EXPECT_FALSE(stillOpen) << "the click ended the dialog";
    EXPECT_FALSE(windows().find(kDialogTitle)->visible);

    std::string title, message;
    bool aboutVisible = true;
    // This action is queued for the next modal dialog, the update result, which appears only after
    // the About dialog has ended.
    windows().modalActions.push_back([&] {
        title = dialogTitle();
        aboutVisible = windows().find(kDialogTitle)->visible;
        const host::Window& d = windows().window(windows().modalDialog());
        // The update dialog's first control carries its message text.
        message = windows().control(d.controls.front()).text;
        ASSERT_TRUE(windows().click(dialogControl("Not Now")));
    });
    // Pumping events gives the manual check time to send its request and show its result.
    h->pumpEvents(std::chrono::seconds(30));
    // Exactly one request is made: to the check path, with the plug-in's code in the query.
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/check/currentversion.php?p=BRSM"});
    EXPECT_EQ(title, "Update Brasmolinde");
    EXPECT_EQ(message, "Your Brasmolinde plugin is up to date.");
    EXPECT_FALSE(aboutVisible);
    // The event order shows the About dialog ended before the update dialog ran modally.
    EXPECT_TRUE(testhost::inOrder(h->events(), {"event click About Brasmolinde/Check for updates",
                                                "end modal About Brasmolinde", "modal Update Brasmolinde"}));
}

} // namespace
