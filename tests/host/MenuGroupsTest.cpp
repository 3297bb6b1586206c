// The host's menu groups: submenus hung from header items, their order, their lifetime
// when plug-ins share them, and how a person sees them.
#include "support/TestHost.h"

#include "host/modules/Module.h"
#include "host/suites/Bridge.h"
#include "platform/sdk/AIMenu.h"

namespace {

// Accepts every message and does nothing. The two modules exist only to own groups and items.
SPErr quietEntry(const char*, const char*, void*) {
    return kSPNoError;
}

class MenuGroups : public ::testing::Test {
  protected:
    // An empty plug-ins folder means only the two in-process modules load. Misbehaviour reports
    // are collected so tests can count them.
    void SetUp() override {
        host::HostOptions o;
        o.profileDir = testhost::freshDirectory("menus");
        o.pluginsDir = testhost::freshDirectory("noplugins");
        o.inProcessModules = {{"First", quietEntry}, {"Second", quietEntry}};
        o.onMisbehaviour = [this](const std::string& what) { misbehaviour.push_back(what); };
        o.onNotice = [](const std::string&) {};
        h = std::make_unique<host::Host>(o);
        h->start();
        suite = static_cast<const AIMenuSuite*>(h->suites().acquire(kAIMenuSuite, kAIMenuSuiteVersion));
        // The refs are taken by index, relying on the modules list keeping the order of
        // inProcessModules.
        first = h->modules().at(0)->ref();
        second = h->modules().at(1)->ref();
    }
    void TearDown() override {
        // Releases the suite acquired in SetUp before the host quits.
        h->suites().release(kAIMenuSuite, kAIMenuSuiteVersion);
        h->quit();
    }

    // Always hangs the group under the About group, using name both as the group's name and as the
    // header item's text. The header out parameter is optional.
    AIMenuGroupHandle makeGroup(SPPluginRef plugin, const char* name, int32_t options,
                                AIMenuItemHandle* header = nullptr) {
        AIMenuGroupHandle group = nullptr;
        AIMenuItemHandle item = nullptr;
        EXPECT_EQ(suite->AddMenuGroupAsSubMenu(plugin, kAboutMenuGroup, name, name, options, &group, &item),
                  kSPNoError);
        if (header)
            *header = item;
        return group;
    }
    AIMenuItemHandle addItem(SPPluginRef plugin, const char* group, const char* text) {
        AIMenuItemHandle item = nullptr;
        // The key is group and text joined by a slash, so the same text may appear in several
        // groups.
        std::string key = std::string(group) + "/" + text;
        EXPECT_EQ(suite->AddMenuItem(plugin, key.c_str(), group, text, &item), kSPNoError);
        return item;
    }
    std::vector<std::string> texts(const std::string& group) { return testhost::itemTexts(*h, group); }

    std::unique_ptr<host::Host> h;
    const AIMenuSuite* suite = nullptr;
    SPPluginRef first = nullptr, second = nullptr;
    std::vector<std::string> misbehaviour;
};

TEST_F(MenuGroups, ASubmenuHangsFromItsHeaderItemInTheParentGroup) {
    AIMenuItemHandle header = nullptr;
    AIMenuGroupHandle group = makeGroup(first, "About Makers", 0, &header);
    ASSERT_NE(group, nullptr);
    ASSERT_NE(header, nullptr);
    const char* text = nullptr;
    ASSERT_EQ(suite->GetItemText(header, &text), kSPNoError);
    EXPECT_STREQ(text, "About Makers");
    const char* name = nullptr;
    ASSERT_EQ(suite->GetMenuGroupName(group, &name), kSPNoError);
    EXPECT_STREQ(name, "About Makers");
    AIMenuItemHandle found = nullptr;
    ASSERT_EQ(suite->GetMenuGroupHeaderItem(group, &found), kSPNoError);
    EXPECT_EQ(found, header);
    // The header item is the only item in the parent group.
    EXPECT_EQ(texts(kAboutMenuGroup), std::vector<std::string>{"About Makers"});
    EXPECT_TRUE(misbehaviour.empty());
}

TEST_F(MenuGroups, GroupsAreCountedAndWalkedInTheHostsOrder) {
    makeGroup(first, "B group", 0);
    makeGroup(second, "A group", 0);
    int32_t count = 0;
    ASSERT_EQ(suite->CountMenuGroups(&count), kSPNoError);
    // Three host groups plus the two made here.
    ASSERT_EQ(count, 5);
    std::vector<std::string> names;
    std::vector<bool> headed;
    for (int32_t i = 0; i < count; ++i) {
        AIMenuGroupHandle g = nullptr;
        AIMenuItemHandle header = nullptr;
        const char* name = nullptr;
        ASSERT_EQ(suite->GetNthMenuGroup(i, &g), kSPNoError);
        ASSERT_EQ(suite->GetMenuGroupName(g, &name), kSPNoError);
        ASSERT_EQ(suite->GetMenuGroupHeaderItem(g, &header), kSPNoError);
        names.push_back(name);
        headed.push_back(header != nullptr);
    }
    // Groups are ordered by when they were made, not by name, so "B group" comes before "A group".
    EXPECT_EQ(names, (std::vector<std::string>{kAboutMenuGroup, kObjectsPathsPopupMenuGroup,
                                               kToolPalettesMenuGroup, "B group", "A group"}))
        << "the host's own groups, then submenus as they were made";
    EXPECT_EQ(headed, (std::vector<bool>{false, false, false, true, true}))
        << "the host's own have no header item";
    AIMenuGroupHandle none = nullptr;
    // count itself and -1 are both out of range. Each counts as one misbehaviour, giving the two
    // expected below.
    EXPECT_EQ(suite->GetNthMenuGroup(count, &none), kSPBadParameterError);
    EXPECT_EQ(suite->GetNthMenuGroup(-1, &none), kSPBadParameterError);
    EXPECT_EQ(misbehaviour.size(), 2u) << "an index out of range is misbehaviour";
}

TEST_F(MenuGroups, ASortedGroupKeepsItsItemsAlphabeticalWhateverTheOrderTheyCome) {
    makeGroup(first, "Sorted", kMenuGroupSortedAlphabeticallyOption);
    makeGroup(first, "Unsorted", 0);
    for (const char* text : {"Brasmolinde...", "Aardvark...", "zebra...", "Cobalt..."}) {
        // The second plug-in adds items to groups the first one made.
        addItem(second, "Sorted", text);
        addItem(second, "Unsorted", text);
    }
    EXPECT_EQ(texts("Sorted"),
              (std::vector<std::string>{"Aardvark...", "Brasmolinde...", "Cobalt...", "zebra..."}))
        << "letter case does not decide the order";
    EXPECT_EQ(texts("Unsorted"),
              (std::vector<std::string>{"Brasmolinde...", "Aardvark...", "zebra...", "Cobalt..."}));
}

TEST_F(MenuGroups, GroupNamesAreUniqueAndParentsMustExist) {
    makeGroup(first, "Shared", 0);
    AIMenuGroupHandle g = nullptr;
    AIMenuItemHandle header = nullptr;
    // The name is already taken, and the out parameters are left null.
    EXPECT_EQ(suite->AddMenuGroupAsSubMenu(second, kAboutMenuGroup, "Shared", "Shared", 0, &g, &header),
              kSPRefusedError);
    EXPECT_EQ(g, nullptr);
    EXPECT_EQ(header, nullptr);
    EXPECT_EQ(suite->AddMenuGroupAsSubMenu(second, "No Such Group", "Other", "Other", 0, &g, &header),
              kSPNotFoundError);
    EXPECT_EQ(suite->AddMenuGroupAsSubMenu(second, kAboutMenuGroup, "Other", "Other", 64, &g, &header),
              kSPBadParameterError)
        << "an unknown option";
    // The three failed calls add no header items.
    EXPECT_EQ(texts(kAboutMenuGroup), std::vector<std::string>{"Shared"});
}

TEST_F(MenuGroups, AHeaderItemIsNeitherChosenNorRemovedByItself) {
    AIMenuItemHandle header = nullptr;
    makeGroup(first, "About Makers", 0, &header);
    // The refusal is also reported as one misbehaviour.
    EXPECT_EQ(suite->RemoveMenuItem(header), kSPRefusedError);
    ASSERT_EQ(misbehaviour.size(), 1u);
    // A header item cannot be chosen, only opened as a submenu.
    EXPECT_EQ(h->menus().choose(kAboutMenuGroup, "About Makers"), host::MenuBar::Choice::noSuchItem);
}

TEST_F(MenuGroups, ASharedGroupStaysUntilTheLastItemOfAnyPluginGoes) {
    // The maker's first plug-in makes the group; the second finds it and adds its item.
    AIMenuItemHandle header = nullptr;
    // The group is sorted, so below Alpha comes before Zeta whatever the order they were added.
    AIMenuGroupHandle group = makeGroup(first, "Shared", kMenuGroupSortedAlphabeticallyOption, &header);
    AIMenuItemHandle firstItem = addItem(first, "Shared", "Zeta...");
    AIMenuItemHandle secondItem = addItem(second, "Shared", "Alpha...");
    // Each removes the group, then its item, as the maker's plug-ins do at shutdown.
    ASSERT_EQ(suite->RemoveMenuGroup(first, group), kSPNoError);
    EXPECT_EQ(texts("Shared"), (std::vector<std::string>{"Alpha...", "Zeta..."})) << "items keep the group";
    ASSERT_EQ(suite->RemoveMenuItem(firstItem), kSPNoError);
    EXPECT_EQ(texts(kAboutMenuGroup), std::vector<std::string>{"Shared"});
    // A plug-in may also remove a group it did not make.
    ASSERT_EQ(suite->RemoveMenuGroup(second, group), kSPNoError) << "a group it only found";
    EXPECT_EQ(texts("Shared"), std::vector<std::string>{"Alpha..."});
    ASSERT_EQ(suite->RemoveMenuItem(secondItem), kSPNoError);
    // With the group released by both plug-ins and its last item gone, the group and its header
    // item both go.
    EXPECT_TRUE(texts(kAboutMenuGroup).empty()) << "the header item went with the group";
    AIMenuGroupHandle gone = nullptr;
    EXPECT_EQ(suite->GetMenuGroup("Shared", &gone), kSPNotFoundError);
    const char* text = nullptr;
    // The old header handle is now stale. Using it is the one misbehaviour counted in this test.
    EXPECT_EQ(suite->GetItemText(header, &text), kSPStaleHandleError);
    EXPECT_EQ(misbehaviour.size(), 1u) << "only the stale header";
}

TEST_F(MenuGroups, AnEmptyGroupGoesWhenItsMakerRemovesIt) {
    AIMenuGroupHandle group = makeGroup(first, "Lonely", 0);
    // With no items left, the group and its header item go at once.
    ASSERT_EQ(suite->RemoveMenuGroup(first, group), kSPNoError);
    EXPECT_TRUE(texts(kAboutMenuGroup).empty());
    AIMenuGroupHandle own = nullptr;
    ASSERT_EQ(suite->GetMenuGroup(kAboutMenuGroup, &own), kSPNoError);
    EXPECT_EQ(suite->RemoveMenuGroup(first, own), kSPRefusedError) << "the host's own groups stay";
}

TEST_F(MenuGroups, WhatAPluginLeavesIsReportedAtQuitAndCleanedUp) {
    makeGroup(first, "Left Behind", 0);
    addItem(second, "Left Behind", "Item...");
    h->quit();
    // Leftovers are listed items first, then groups.
    EXPECT_TRUE(testhost::inOrder(h->leftoversAtShutdown(),
                                  {"menu item \"Item...\" in Left Behind", "menu group \"Left Behind\""}));
    EXPECT_TRUE(h->menus().groups().size() == 3u) << "only the host's own groups remain";
    EXPECT_TRUE(h->menus().allItems().empty());
}

TEST_F(MenuGroups, MenusShowASubmenuBeneathItsHeaderItem) {
    // Made by the host with no plug-in as owner. It is shown even though it has no items.
    h->menus().addSubmenuGroup(nullptr, kAboutMenuGroup, "Host Made", "Host Made", 0); // stays without items
    makeGroup(first, "About Makers", kMenuGroupSortedAlphabeticallyOption);
    addItem(second, "About Makers", "Second...");
    addItem(first, "About Makers", "First...");
    AIMenuGroupHandle divided = nullptr;
    AIMenuItemHandle header = nullptr;
    // Nested is hung inside About Makers with separators above and below and a disabled header
    // item.
    ASSERT_EQ(suite->AddMenuGroupAsSubMenu(first, "About Makers", "Nested", "Nested",
                                           kMenuGroupSeparatorAboveOption | kMenuGroupSeparatorBelowOption |
                                               kMenuGroupHeaderDisabledOption,
                                           &divided, &header),
              kSPNoError);
    // The sorted group places the header item among its items by text, too.
    EXPECT_EQ(h->menus().describe(), "About\n"
                                     "  Host Made >  [enabled]  (submenu Host Made)\n"
                                     "    (empty)\n"
                                     "  About Makers >  [enabled]  (submenu About Makers)\n"
                                     "    First...  [enabled]\n"
                                     "    ----\n"
                                     "    Nested >  [disabled]  (submenu Nested)\n"
                                     "      (empty)\n"
                                     "    ----\n"
                                     "    Second...  [enabled]\n"
                                     "Objects Paths Popup\n"
                                     "  (no plug-in items)\n"
                                     "Tool Palettes\n"
                                     "  (no plug-in items)\n");
    // Ordinary items in a plug-in submenu can be chosen by group and text.
    EXPECT_EQ(h->menus().choose("About Makers", "Second..."), host::MenuBar::Choice::chosen);
}

} // namespace
