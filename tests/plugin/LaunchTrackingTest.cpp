// The host-version warning and the launch record in the host's preferences.
#include "support/AlertTexts.h"
#include "support/TestHost.h"

#include "platform/sdk/AIMenu.h"

#include <optional>

namespace {

// The prefix and suffix together name the integer launch record in the host's preferences.
const std::string kPrefix = "QbBrasmolinde-16";
const std::string kSuffix = "launchedThisVersion";
const std::string kWelcome = testhost::kWelcomeAlert;

// The expected warning, built with the running host's version number.
std::string warning(const std::string& appVersion) {
    return "The Brasmolinde plugin was built for Adobe Illustrator version 16; you are running version " +
           appVersion +
           ". You may remove it from the plugins folder if it fails to function properly. It is recommended "
           "that you "
           "download the correct version of this plugin at:\nhttps://www.quorbel.example/downloads/plugins.";
}

// The record seeded before start, the alert expected, the record expected afterwards, and whether
// the menus and panel exist.
struct Case {
    int32_t version;
    std::optional<int32_t> stored;
    bool alert;
    std::optional<int32_t> storedAfter;
    bool enabled;
    const char* why;
};

TEST(LaunchTracking, TableOfVersionsAndStoredRecords) {
    const Case cases[] = {
        {16, std::nullopt, false, std::nullopt, true, "the built-for host: nothing read or written"},
        {16, 2, false, 2, true, "a stored 2 is never read on the built-for host"},
        {17, std::nullopt, true, 1, true, "first start on another host: warn once, then store 1"},
        {17, 0, true, 1, true, "0 counts as not yet shown"},
        {17, 1, false, 1, true, "already shown"},
        {17, 3, false, 3, true, "any other value acts as 1"},
        {17, -1, false, -1, true, "any other value acts as 1"},
        {17, 2, false, 2, false, "2 keeps the plug-in off on another host"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh profile per case; a seeded record is written into its host preferences before
        // the host starts.
        auto profile = testhost::freshDirectory("launch");
        if (c.stored) {
            host::HostPreferences seed(profile / "Host Preferences");
            seed.setInteger(kPrefix, kSuffix, *c.stored);
        }
        testhost::Options o;
        o.version = c.version;
        o.profile = profile;
        auto h = testhost::makeHost(o);
        h->start();
        // A first start in a fresh profile also welcomes the user, after any warning.
        std::vector<std::string> expected;
        if (c.alert)
            expected.push_back(warning(std::to_string(c.version)));
        if (c.enabled)
            expected.push_back(kWelcome);
        EXPECT_EQ(h->alerts().messages(), expected);
        // Every alert carries the host application's name as its title.
        for (const auto& a : h->alerts().transcript())
            EXPECT_EQ(a.title, "Adobe Illustrator");
        EXPECT_EQ(h->preferences().integer(kPrefix, kSuffix), c.storedAfter);
        bool hasItems = h->menus().find(kObjectsPathsPopupMenuGroup, "Brasmolinde") != nullptr;
        EXPECT_EQ(hasItems, c.enabled);
        EXPECT_EQ(h->windows().find("Brasmolinde") != nullptr, c.enabled);
        h->quit();
        // The host reports anything the plug-in left acquired or registered at quit; the list must
        // be empty.
        EXPECT_TRUE(h->leftoversAtShutdown().empty()) << ::testing::PrintToString(h->leftoversAtShutdown());
        h.reset();

        // The warning shows once per preference store: the next start is quiet.
        auto again = testhost::makeHost(o);
        again->start();
        EXPECT_TRUE(again->alerts().messages().empty());
        again->quit();
        std::filesystem::remove_all(profile);
    }
}

// A stored 2 on another host version leaves the plug-in with no menu items, windows or alerts, and
// it never rewrites the record to 1.
TEST(LaunchTracking, SwitchedOffPluginShowsNothingAndTheHostQuitsCleanly) {
    auto profile = testhost::freshDirectory("off");
    host::HostPreferences(profile / "Host Preferences").setInteger(kPrefix, kSuffix, 2);
    testhost::Options o;
    o.version = 17;
    o.profile = profile;
    auto h = testhost::makeHost(o);
    h->start();
    EXPECT_EQ(h->menus().itemCount(), 0u);
    EXPECT_TRUE(h->windows().all().empty());
    EXPECT_EQ(h->menus().choose(kToolPalettesMenuGroup, "Brasmolinde"), host::MenuBar::Choice::noSuchItem);
    h->quit();
    EXPECT_TRUE(h->leftoversAtShutdown().empty()) << ::testing::PrintToString(h->leftoversAtShutdown());
    EXPECT_FALSE(testhost::inOrder(h->events(), {"put host preference " + kPrefix + "/" + kSuffix + "=1"}));
    // No preferences file of the plug-in's own comes into being.
    EXPECT_FALSE(std::filesystem::exists(profile / "Quorbel"));
    std::filesystem::remove_all(profile);
}

} // namespace
