// The framework's menu groups and registration data against the stand-in host: a
// framework plug-in made by hand for an in-process module that does nothing itself.
#include "support/TestHost.h"

#include "host/modules/Module.h"
#include "platform/core/HostApp.h"
#include "platform/core/MenuGroup.h"
#include "platform/core/Plugin.h"
#include "platform/core/Suites.h"

namespace {

using hdi::core::MenuGroup;

// Entry point for the in-process module: it returns no error for every call and ignores its
// arguments, so a choice the host sends it has no effect.
SPErr quietEntry(const char*, const char*, void*) {
    return kSPNoError;
}

// Callback target for menu items: run appends text to the shared log, which records which items
// ran, so the log must outlive every item holding this object.
struct Chosen {
    std::vector<std::string>* log;
    std::string text;
    void run() { log->push_back(text); }
};

// Each test gets a started host with a fresh profile, an empty plug-ins folder and one in-process
// module, and any misbehaviour it reports fails the test; the framework globals basicSuite and
// Plugin::instance point into this host and plug-in until TearDown.
class FrameworkMenuGroups : public ::testing::Test {
  protected:
    void SetUp() override {
        host::HostOptions o;
        o.profileDir = testhost::freshDirectory("core-menus");
        o.pluginsDir = testhost::freshDirectory("noplugins");
        o.inProcessModules = {{"Tester", quietEntry}};
        o.userName = "Ada";
        o.organization = "Analytical Engines";
        o.onMisbehaviour = [](const std::string& what) { ADD_FAILURE() << "plug-in misbehaviour: " << what; };
        o.onNotice = [](const std::string&) {};
        h = std::make_unique<host::Host>(o);
        h->start();
        hdi::core::basicSuite = h->basicSuite();
        // at(0) is the in-process module, the only one, since the plug-ins folder is new; it is
        // looked up after start.
        plugin = std::make_unique<hdi::core::Plugin>(h->modules().at(0)->ref(), "Tester");
        hdi::core::Plugin::instance = plugin.get();
    }
    void TearDown() override {
        // Teardown runs in reverse of setup: items, then groups, then the suites the framework
        // acquired, then the globals and the plug-in, and only then the host, whose leftovers list
        // must be empty.
        hdi::core::removeRemainingMenuItems();
        hdi::core::removeRemainingMenuGroups();
        hdi::core::releaseAllSuites();
        hdi::core::Plugin::instance = nullptr;
        plugin.reset();
        h->quit();
        EXPECT_TRUE(h->leftoversAtShutdown().empty()) << h->leftoversAtShutdown().front();
    }

    // The search an About box makes: the first group whose header text is the name.
    MenuGroup findByHeaderText(const std::string& name) {
        // found stays empty when no group matches. Each group from the host is a new wrapper freed
        // at the end of its turn, so a match is copied into a fresh MenuGroup from its host
        // handles first; the text must match exactly, case and spaces included.
        MenuGroup found;
        auto& host = hdi::core::hostAppAccessor();
        for (int32_t i = 0; i < host.hostMenuGroupCount(); ++i) {
            std::unique_ptr<MenuGroup> group(host.hostMenuGroupAt(i));
            if (group && !group->hasNoHeaderItem() && group->headerText() == name) {
                found.assign(MenuGroup(group->hostGroup(), group->headerItem()));
                break;
            }
        }
        return found;
    }

    std::unique_ptr<host::Host> h;
    std::unique_ptr<hdi::core::Plugin> plugin;
};

TEST_F(FrameworkMenuGroups, AnEmptyGroupIgnoresEverything) {
    // A default group has no host group or header; every query answers null or empty, removal does
    // nothing, and an item built in it stays empty.
    MenuGroup empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.hasNoHeaderItem());
    EXPECT_EQ(empty.hostGroup(), nullptr);
    EXPECT_EQ(empty.headerItem(), nullptr);
    EXPECT_EQ(empty.headerText(), "");
    EXPECT_EQ(empty.name(), "");
    empty.removeFromHost();
    std::vector<std::string> log;
    Chosen chosen{&log, "x"};
    hdi::core::MenuItem item(empty, "Nothing...", hdi::core::__Callback<Chosen>(&chosen, &Chosen::run));
    EXPECT_TRUE(item.isEmpty()) << "no item in an empty group";
    EXPECT_TRUE(MenuGroup(nullptr, nullptr).isEmpty());
}

TEST_F(FrameworkMenuGroups, ASubmenuUnderTheAboutGroupWithItsHeaderItem) {
    // The group's header item carries its name and is the only entry added to the host's About
    // group; items made in the group go into a submenu named after it.
    MenuGroup group(hdi::core::kAboutMenuGroupCode, "About Quorbel Plugins", true, false, false, false);
    ASSERT_FALSE(group.isEmpty());
    EXPECT_FALSE(group.hasNoHeaderItem());
    EXPECT_EQ(group.headerText(), "About Quorbel Plugins");
    EXPECT_EQ(group.name(), "About Quorbel Plugins");
    EXPECT_EQ(testhost::itemTexts(*h, kAboutMenuGroup), std::vector<std::string>{"About Quorbel Plugins"});

    std::vector<std::string> log;
    Chosen b{&log, "B"}, a{&log, "A"};
    hdi::core::MenuItem bItem(group, "Brasmolinde...", hdi::core::__Callback<Chosen>(&b, &Chosen::run));
    hdi::core::MenuItem aItem(group, "Aardvark...", hdi::core::__Callback<Chosen>(&a, &Chosen::run));
    EXPECT_EQ(testhost::itemTexts(*h, "About Quorbel Plugins"),
              (std::vector<std::string>{"Aardvark...", "Brasmolinde..."}))
        << "alphabetical, whatever the order of adding";
    // The host sends the choice to the module (whose entry here does nothing with it).
    EXPECT_EQ(h->menus().choose("About Quorbel Plugins", "Brasmolinde..."), host::MenuBar::Choice::chosen);

    // The order of the maker's shutdown: the group, then the items.
    group.removeFromHost();
    EXPECT_TRUE(group.isEmpty());
    bItem.removeFromHost();
    aItem.removeFromHost();
    EXPECT_TRUE(testhost::itemTexts(*h, kAboutMenuGroup).empty());
}

TEST_F(FrameworkMenuGroups, TheHostsGroupsAreWalkedWithTheirHeaderItems) {
    MenuGroup made(hdi::core::kAboutMenuGroupCode, "About Quorbel Plugins", true, false, false, false);
    auto& host = hdi::core::hostAppAccessor();
    // Four groups: index 0 is the host's own About group, which has no header item, and the group
    // made here comes last, at index 3, with the same handles.
    ASSERT_EQ(host.hostMenuGroupCount(), 4);
    std::unique_ptr<MenuGroup> own(host.hostMenuGroupAt(0));
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->hasNoHeaderItem()) << "the host's own group";
    EXPECT_FALSE(own->isEmpty());
    EXPECT_EQ(own->name(), kAboutMenuGroup);
    std::unique_ptr<MenuGroup> last(host.hostMenuGroupAt(3));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->hostGroup(), made.hostGroup());
    EXPECT_EQ(last->headerItem(), made.headerItem());

    MenuGroup found = findByHeaderText("About Quorbel Plugins");
    EXPECT_EQ(found.hostGroup(), made.hostGroup());
    EXPECT_TRUE(findByHeaderText("about quorbel plugins").isEmpty()) << "case counts";
    EXPECT_TRUE(findByHeaderText("About Quorbel Plugins ").isEmpty()) << "no trimming";
}

TEST_F(FrameworkMenuGroups, ASecondGroupOfTheSameNameIsRefusedAndLeavesNothing) {
    MenuGroup first(hdi::core::kAboutMenuGroupCode, "Shared", false, false, false, false);
    // The host refuses quietly: the name is taken. The wrapper is empty.
    MenuGroup second(hdi::core::kAboutMenuGroupCode, "Shared", false, false, false, false);
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(testhost::itemTexts(*h, kAboutMenuGroup), std::vector<std::string>{"Shared"});
}

// removeRemainingMenuGroups removes a group whose wrapper is still alive, so the About group is
// bare before the wrapper goes out of scope.
TEST_F(FrameworkMenuGroups, GroupsLeftAtShutdownAreRemovedByTheFramework) {
    MenuGroup group(hdi::core::kAboutMenuGroupCode, "Forgotten", false, false, false, false);
    hdi::core::removeRemainingMenuGroups();
    EXPECT_TRUE(testhost::itemTexts(*h, kAboutMenuGroup).empty());
}

// Each query reads the host afresh, so setRegistration shows at once; an empty name or
// organisation comes back empty, and a non-ASCII letter comes back as the same UTF-8.
TEST_F(FrameworkMenuGroups, RegistrationDataIsTakenAtEachQuery) {
    auto& host = hdi::core::hostAppAccessor();
    EXPECT_EQ(host.hostUserName(), "Ada");
    EXPECT_EQ(host.hostUserOrganization(), "Analytical Engines");
    h->setRegistration("Grace", "");
    EXPECT_EQ(host.hostUserName(), "Grace");
    EXPECT_EQ(host.hostUserOrganization(), "");
    h->setRegistration("", "Navy \u00C9cole");
    EXPECT_EQ(host.hostUserName(), "");
    EXPECT_EQ(host.hostUserOrganization(), "Navy \u00C9cole") << "UTF-8 both ways";
}

TEST_F(FrameworkMenuGroups, WithoutTheMenuServiceThereAreNoGroups) {
    // Suites already acquired are released first so the menu suite has to be acquired anew, and
    // the host now withholds it; the count is then 0 and index 0 gives null.
    hdi::core::releaseAllSuites();
    h->suites().withhold(kAIMenuSuite, kAIMenuSuiteVersion);
    auto& host = hdi::core::hostAppAccessor();
    EXPECT_EQ(host.hostMenuGroupCount(), 0);
    EXPECT_EQ(host.hostMenuGroupAt(0), nullptr);
}

} // namespace
