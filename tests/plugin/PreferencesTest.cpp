// The preferences folder and file as the host and the user see them, with the real module:
// what a first launch makes, when the file is written, what survives, and what the user is
// told when the folder cannot be made.
#include "platform/core/Alert.h"
#include "support/AlertTexts.h"
#include "support/Bytes.h"
#include "support/TestHost.h"

#include "host/document/Document.h"
#include "host/modules/Module.h"
#include "platform/sdk/AIMenu.h"
#include "platform/sdk/AINotifier.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>

namespace {

using testhost::readBytes;
using testhost::writeBytes;

namespace fs = std::filesystem;

// These alert texts are shared with the other tests, so a change to a message is made in one
// place.
const std::string kWelcome = testhost::kWelcomeAlert;
const std::string kCreateFolderFailed = testhost::kCreateFolderFailedAlert;
const std::string kVerifyFolderFailed = testhost::kVerifyFolderFailedAlert;

std::string fixture(const fs::path& relative) {
    const fs::path path = fs::path(BRASMOLINDE_FIXTURES_DIR) / relative;
    // A missing fixture is reported with its path, and the function then returns whatever
    // readBytes gives for that path.
    EXPECT_TRUE(fs::exists(path)) << path;
    return readBytes(path);
}

// Today's date in UTC, as "Y-m-d", worked out here without the framework.
std::string utcToday() {
    // gmtime_r fills a caller-owned struct, and the date is taken in UTC. Sixteen characters hold
    // "YYYY-MM-DD" and its terminating null.
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

// The text after "key": on its line in a written file, without the comma; empty when absent.
std::string member(const std::string& file, const std::string& key) {
    const std::string tag = "\"" + key + "\":";
    // Only the first occurrence of the key is read. A key repeated in a nested object would be
    // missed.
    auto at = file.find(tag);
    if (at == std::string::npos)
        return {};
    at += tag.size();
    // The value ends at a comma or a carriage return. If neither follows, end is npos and substr
    // takes the rest of the file. For example, "SaveCount":3, followed by a line end gives "3".
    auto end = file.find_first_of(",\r", at);
    return file.substr(at, end - at);
}

// Line ends and tabs shown, so that a failing comparison of file texts can be read.
std::string visible(const std::string& bytes) {
    std::string out;
    for (char c : bytes)
        out += c == '\r'   ? std::string("<CR>")
               : c == '\n' ? std::string("<LF>\n")
               : c == '\t' ? "<TAB>"
                           : std::string(1, c);
    return out;
}

// The names in a folder, sorted.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

fs::perms modeOf(const fs::path& path) {
    return fs::status(path).permissions();
}

class PreferencesInHost : public ::testing::Test {
  protected:
    // The profile is made absolute, so the folder paths compared with the host's "create
    // directory" events are full paths.
    PreferencesInHost() : profile(fs::absolute(testhost::freshDirectory("prefs"))) {}
    ~PreferencesInHost() override {
        // The host is destroyed before its profile is removed, so any write it makes while
        // shutting down happens while the folder still exists.
        host.reset();
        std::error_code ignored;
        fs::remove_all(profile, ignored);
    }

    fs::path makerFolder() const { return profile / "Quorbel"; }
    fs::path productFolder() const { return makerFolder() / "Brasmolinde 16"; }
    fs::path file() const { return productFolder() / "Preferences"; }
    std::string written() const { return readBytes(file()); }
    std::string saveCount() const { return member(written(), "SaveCount"); }

    void start() {
        testhost::Options o;
        o.profile = profile;
        // The previous host is destroyed before the next one is made, so two hosts never share the
        // profile at once.
        host.reset(); // one live host at a time
        host = testhost::makeHost(o);
        // The date is read on both sides of the start. The file written during the start then
        // carries one of these two days, even if midnight UTC passes in between.
        before = utcToday();
        host->start();
        after = utcToday();
    }
    void quit() { host->quit(); }
    std::vector<std::string> alerts() const { return host->alerts().messages(); }

    fs::path profile;
    std::unique_ptr<host::Host> host;
    std::string before, after; // today, either side of the start
};

TEST_F(PreferencesInHost, AFirstLaunchMakesBothFoldersWelcomesAndWritesTheDefaults) {
    start();
    ASSERT_EQ(alerts(), std::vector<std::string>{kWelcome});
    EXPECT_EQ(host->alerts().transcript()[0].title, hdi::core::kAlertTitle);

    ASSERT_TRUE(fs::is_directory(makerFolder()));
    ASSERT_TRUE(fs::is_directory(productFolder()));
    // owner_all is mode 0700, as the creation events below also show.
    EXPECT_EQ(modeOf(makerFolder()), fs::perms::owner_all) << "the user's settings are for the user alone";
    EXPECT_EQ(modeOf(productFolder()), fs::perms::owner_all);
    EXPECT_TRUE(
        testhost::inOrder(host->events(), {"create directory " + makerFolder().string() + " mode 0700",
                                           "create directory " + productFolder().string() + " mode 0700"}))
        << ::testing::PrintToString(host->events());

    // The framework's fixture of a first launch, with today's date for the next check.
    const std::string dated = fixture("core/fixtures/preferences/first-launch.prefs");
    const std::string fixtureDate = "\"vCheckDue\":\"2024-05-01\"";
    ASSERT_NE(dated.find(fixtureDate), std::string::npos) << "the fixture's date is replaced below";
    auto expectedOn = [&](const std::string& day) {
        std::string expected = dated;
        expected.replace(expected.find(fixtureDate), fixtureDate.size(), "\"vCheckDue\":\"" + day + "\"");
        return expected;
    };
    const std::string bytes = written();
    // Whichever day the bytes match is the one they are compared against. If the start crossed
    // midnight UTC, either date passes, and a mismatch still prints the file.
    EXPECT_EQ(bytes, bytes == expectedOn(after) ? expectedOn(after) : expectedOn(before)) << visible(bytes);
    quit();
}

TEST_F(PreferencesInHost, AnExistingMakersFolderIsUsedAsItIs) {
    fs::create_directory(makerFolder());
    // The existing folder is given mode 0755, and the host must leave it that way.
    fs::permissions(makerFolder(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    start();
    EXPECT_EQ(alerts(), std::vector<std::string>{kWelcome});
    EXPECT_FALSE(
        testhost::inOrder(host->events(), {"create directory " + makerFolder().string() + " mode 0700"}));
    EXPECT_EQ(modeOf(makerFolder()), fs::perms(0755)) << "another plug-in's folder keeps its mode";
    EXPECT_EQ(modeOf(productFolder()), fs::perms::owner_all);
    // Even with the maker's folder already there, this is still a first launch, and the load
    // writes once.
    EXPECT_EQ(saveCount(), "1");
    quit();
}

TEST_F(PreferencesInHost, EveryWriteRaisesTheSaveCountByOne) {
    start();
    // The count follows each write: 1 at the first load, 2 at quit, 3 at the second start, 4 at
    // the second quit.
    EXPECT_EQ(saveCount(), "1") << "the load writes at once";
    EXPECT_EQ(entries(productFolder()), std::vector<std::string>{"Preferences"}) << "nothing beside it";
    quit();
    EXPECT_EQ(saveCount(), "2") << "pre-shutdown saves";
    start();
    EXPECT_TRUE(alerts().empty()) << "a later start is quiet";
    EXPECT_EQ(saveCount(), "3");
    quit();
    EXPECT_EQ(saveCount(), "4");
    EXPECT_EQ(entries(productFolder()), std::vector<std::string>{"Preferences"})
        << "a readable file is not kept";
}

TEST_F(PreferencesInHost, UnknownMembersSurviveEveryWrite) {
    fs::create_directories(productFolder());
    // The fixture's unknown members must come through two full start-and-quit cycles, and the
    // result is compared byte for byte.
    writeBytes(file(), fixture("plugin/fixtures/preferences/unknown-members.json"));
    for (int run = 0; run < 2; ++run) {
        start();
        EXPECT_TRUE(alerts().empty());
        quit();
    }
    const std::string bytes = written();
    EXPECT_EQ(bytes, fixture("plugin/fixtures/preferences/unknown-members-written.prefs")) << visible(bytes);
}

TEST_F(PreferencesInHost, StoredSettingsGoBackAsTheyWere) {
    struct Setting {
        std::string key, stored;
        const char* why;
    };
    // Each file holds a key once; the value must come back as it was stored.
    const std::vector<Setting> files[] = {
        {{"vCheckFreq", "500", "an interval above the update check's bounds"},
         {"vCheckDue", "\"2999-01-01\"", "a next check after today"},
         {"autoVCheck", "false", "automatic checks off"},
         {"avgCtls", "true", "the controls flag on"},
         {"pAngle", "45", "an integer, stored back as a double that shows no point"}},
        {{"vCheckFreq", "0", "an interval below the bounds"},
         {"vCheckDue", "\"2000-01-01\"", "a check overdue: only the update check moves the date"},
         {"avgPts", "false", "the points flag off"},
         {"pDist", "2.5", "a join distance beyond the panel's range"}},
        {{"vCheckFreq", "-3", "a negative interval"},
         {"vCheckDue", "\"soon\"", "an unreadable date: kept as text"},
         {"pDist", "\"far\"", "another kind than the key's: left alone"},
         {"avgPts", "1", "a number under a flag: left alone"}},
    };
    for (const auto& settings : files) {
        std::string members;
        for (const auto& s : settings)
            members += (members.empty() ? "" : ",") + ("\"" + s.key + "\":" + s.stored);
        fs::create_directories(productFolder());
        writeBytes(file(), "{\"Prefs\":{" + members + "}}");
        start();
        const std::string atStart = written();
        quit();
        const std::string atQuit = written();
        for (const auto& s : settings) {
            EXPECT_EQ(member(atStart, s.key), s.stored) << s.why << ", after the start-up's write";
            EXPECT_EQ(member(atQuit, s.key), s.stored) << s.why << ", after the pre-shutdown save";
        }
    }
}

TEST_F(PreferencesInHost, AnUnreadableFileStartsAfreshWithoutAWordAndIsKeptBesideIt) {
    fs::create_directories(productFolder());
    // The text has no closing brace for the outer object, so it cannot be read. pDist then shows
    // the fresh value of 0.05 rather than 2.
    const std::string damaged = "{\"Prefs\":{\"pDist\":2,\"fromAnotherVersion\":\"x\"}\r\n";
    writeBytes(file(), damaged);
    start();
    EXPECT_TRUE(alerts().empty()) << "no welcome: the file exists; no error: nothing to report";
    EXPECT_EQ(member(written(), "pDist"), "0.05");
    EXPECT_EQ(saveCount(), "1");
    EXPECT_EQ(readBytes(productFolder() / "Preferences.unreadable"), damaged);
    quit();
    // The next start reads the new file and leaves the copy as it is.
    start();
    quit();
    // Two starts and two quits: the fresh file's first write gives 1, then quit 2, start 3, quit
    // 4.
    EXPECT_EQ(saveCount(), "4");
    EXPECT_EQ(readBytes(productFolder() / "Preferences.unreadable"), damaged);
    EXPECT_EQ(entries(productFolder()), (std::vector<std::string>{"Preferences", "Preferences.unreadable"}));
}

// Stored beyond single precision (the file has no exponent: 1e50 is written out), each
// value reaches the live values as it is, is shown as the largest value of its sign, and
// that is what a command uses and stores.
TEST_F(PreferencesInHost, AStoredNumberBeyondSinglePrecisionIsTheLargestValueOfItsSign) {
    // huge is 1 followed by 50 zeros, that is 1e50 written out without an exponent, as the file
    // stores numbers.
    const std::string huge = "1" + std::string(50, '0');
    // This is the largest finite single-precision value written out in full. Each stored value
    // should show as this, with its own sign.
    const std::string largest = "340282346638528859811704183484516925440";
    struct Stored {
        const char* key;
        const char* field;
        std::string stored, shown;
    } values[] = {
        {"pDist", "field:1", huge, largest},
        {"pAngle", "field:2", "-" + huge, "-" + largest},
        {"pSmooth", "field:3", huge + ".5", largest},
        {"pStraight", "field:4", "-" + huge, "-" + largest},
    };
    std::string members;
    for (const auto& v : values)
        members += (members.empty() ? "" : ",") + ("\"" + std::string(v.key) + "\":" + v.stored);
    fs::create_directories(productFolder());
    writeBytes(file(), "{\"Prefs\":{" + members + "}}");
    start();
    host->openDocumentText(R"(<svg xmlns="http://www.w3.org/2000/svg"><path id="a" d="M0 0 L10 0"/></svg>)",
                           "one path")
        .selectAllPaths();
    ASSERT_EQ(host->menus().choose(kObjectsPathsPopupMenuGroup, "Brasmolinde"),
              host::MenuBar::Choice::chosen);
    const std::string afterCommand = written();
    for (const auto& v : values) {
        SCOPED_TRACE(v.key);
        EXPECT_EQ(host->windows().control(host->windows().findControl("Brasmolinde", v.field)).text, v.shown);
        EXPECT_EQ(member(afterCommand, v.key), v.shown) << "what the command used, not 0";
    }
    quit();
}

TEST_F(PreferencesInHost, TheFileIsReadOnceAndSavedAtPreShutdownNotAtShutdown) {
    testhost::Options o;
    o.profile = profile;
    host = testhost::makeHost(o);
    // Loads the modules by hand and sends the startup message and the started notification one by
    // one, so that each write can be tied to its step.
    host->loadModules();
    ASSERT_EQ(host->modules().size(), 1u);
    host::Module& module = *host->modules()[0];
    SPMessageData startup{};
    host->send(module, kSPInterfaceCaller, kSPStartupSelector, &startup);
    host->notify(kAIApplicationStartedNotifier);
    ASSERT_EQ(saveCount(), "1");

    // Another program changes the file while the host runs: the next write replaces it.
    writeBytes(file(), "{\"Prefs\":{\"pDist\":9,\"SaveCount\":40}}");
    host->notify(kAIApplicationShutdownNotifier);
    const std::string atPreShutdown = written();
    EXPECT_EQ(member(atPreShutdown, "SaveCount"), "2");
    EXPECT_EQ(member(atPreShutdown, "pDist"), "0.05");

    SPMessageData shutdown{};
    host->send(module, kSPInterfaceCaller, kSPShutdownSelector, &shutdown);
    // Only the pre-shutdown notification saves. The shutdown message leaves the file byte for byte
    // as it was.
    EXPECT_EQ(written(), atPreShutdown) << "the shutdown message writes nothing";
}

TEST_F(PreferencesInHost, AProductFolderThatCannotBeMadeIsReportedAndThePluginWorksOn) {
    // A plain file sits where the maker's folder goes, so neither folder can be made. That gives
    // the create alert followed by the verify alert.
    writeBytes(makerFolder(), "a file where the maker's folder should be");
    start();
    EXPECT_EQ(alerts(), (std::vector<std::string>{kCreateFolderFailed, kVerifyFolderFailed}));
    for (const auto& alert : host->alerts().transcript())
        EXPECT_EQ(alert.title, hdi::core::kAlertTitle);
    EXPECT_NE(host->menus().find(kObjectsPathsPopupMenuGroup, "Brasmolinde"), nullptr);
    EXPECT_NE(host->menus().find(kObjectsPathsPopupMenuGroup, "Assimilate"), nullptr);
    EXPECT_NE(host->windows().find("Brasmolinde"), nullptr);
    quit();
    EXPECT_EQ(alerts().size(), 2u) << "nothing more at shutdown";
    EXPECT_EQ(readBytes(makerFolder()), "a file where the maker's folder should be");
    // Even with no preferences folder, the shutdown leaves nothing behind.
    EXPECT_TRUE(host->leftoversAtShutdown().empty()) << ::testing::PrintToString(host->leftoversAtShutdown());
}

TEST_F(PreferencesInHost, AMakersFolderThatCannotBeMadeStopsWithoutAWord) {
    const fs::path blocker = profile / "blocker";
    writeBytes(blocker, "a file where a folder should be");
    testhost::Options o;
    // The profile lies under a plain file, so not even the maker's folder can be made. The host
    // then gives no alert, yet the command is still installed.
    o.profile = blocker / "profile";
    host = testhost::makeHost(o);
    host->start();
    EXPECT_TRUE(alerts().empty());
    EXPECT_NE(host->menus().find(kObjectsPathsPopupMenuGroup, "Brasmolinde"), nullptr);
    host->quit();
    EXPECT_EQ(readBytes(blocker), "a file where a folder should be");
}

} // namespace
