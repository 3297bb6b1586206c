// The preferences in process: what a start-up makes of the stored file in the live join
// parameters (gGlobals) and in the update-check settings of the preferences object, what a
// write stores, and what is left when no document could be loaded.
#include "platform/core/Alert.h"
#include "platform/core/Date.h"
#include "plugin/qbGlobals.h"
#include "plugin/qbPrefs.h"
#include "support/AlertTexts.h"
#include "support/Bytes.h"
#include "support/TestHost.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

// The plug-in's entry point is linked into this test program, and the host calls it in process
// through `inProcessEntry`.
extern "C" SPErr PluginMain(const char* caller, const char* selector, void* message);

namespace {

using testhost::readBytes;
using testhost::writeBytes;

namespace fs = std::filesystem;

const std::string kCreateFolderFailed = testhost::kCreateFolderFailedAlert;
const std::string kVerifyFolderFailed = testhost::kVerifyFolderFailedAlert;

// The text after "key": on its line in a written file, without the comma; empty when absent.
std::string member(const std::string& file, const std::string& key) {
    // Finds the first `"key":` anywhere in the text and returns what follows it, up to the next
    // comma or carriage return. For example, `"pAngle":45,` gives "45". If the member is last and
    // neither character follows it, `end` is `npos` and the rest of the text is returned.
    const std::string tag = "\"" + key + "\":";
    auto at = file.find(tag);
    if (at == std::string::npos)
        return {};
    at += tag.size();
    auto end = file.find_first_of(",\r", at);
    return file.substr(at, end - at);
}

std::string today() {
    // Today's date in the same form as the stored check date, for example "2031-02-03".
    return hdi::core::Date::today().format("Y-m-d");
}

// A fresh profile folder, removed at the end, and a host with the plug-in's code in process.
class PrefsInProcess : public ::testing::Test {
  protected:
    PrefsInProcess() : profile(fs::absolute(testhost::freshDirectory("prefs-values"))) {}
    // The host goes first, so the plug-in has shut down before its folder is removed.
    ~PrefsInProcess() override {
        host.reset();
        std::error_code ignored;
        fs::remove_all(profile, ignored);
    }

    fs::path productFolder() const { return profile / "Quorbel" / "Brasmolinde 16"; }
    fs::path file() const { return productFolder() / "Preferences"; }
    // A preferences file holding these members of "Prefs" (JSON text).
    void seed(const std::string& members) {
        fs::create_directories(productFolder());
        // Only a "Prefs" object is written. Every other key the plug-in reads comes from its
        // defaults.
        writeBytes(file(), "{\"Prefs\":{" + members + "}}");
    }
    void start(fs::path at = {}) {
        testhost::Options o;
        o.inProcessEntry = PluginMain;
        // An empty argument means the fixture's profile.
        o.profile = at.empty() ? profile : at;
        // The old host is destroyed before the new one is made, because the plug-in's globals
        // serve one host at a time.
        host.reset(); // one live host at a time
        host = testhost::makeHost(o);
        // `before` and `after` bracket the start-up, so `isToday` accepts either date if midnight
        // passes during it.
        before = today();
        host->start();
        after = today();
        // An `ASSERT` failure here leaves only `start`, not the calling test.
        ASSERT_NE(prefsInstance, nullptr);
    }
    void quit() { host->quit(); }
    // `prefsInstance` is the global the plug-in sets during start-up.
    static qb::qbPrefs& prefs() { return *dynamic_cast<qb::qbPrefs*>(prefsInstance); }
    // Whether the date is the test's today (either side of a midnight during the start).
    bool isToday(const std::string& date) const { return date == before || date == after; }

    fs::path profile;
    std::unique_ptr<host::Host> host;
    std::string before, after;
};

TEST_F(PrefsInProcess, TheFirstStartUpGivesTheDefaultsEverywhere) {
    start();
    EXPECT_EQ(gGlobals.joinDistance, 0.05);
    EXPECT_EQ(gGlobals.joinAngle, 120.0);
    EXPECT_EQ(gGlobals.smoothAngle, 30.0);
    EXPECT_EQ(gGlobals.straightTolerance, 0.0001);
    EXPECT_TRUE(gGlobals.averagePoints);
    EXPECT_FALSE(gGlobals.averageControls);

    const qb::qbPrefs& p = prefs();
    EXPECT_TRUE(p.newPrefsFile);
    EXPECT_FALSE(p.checkedThisSession);
    EXPECT_FALSE(p.manualCheck);
    EXPECT_TRUE(p.preferences.isBound());
    EXPECT_EQ(p.prefsPath, profile.string() + "\\Quorbel\\Brasmolinde 16\\Preferences");
    // With no file, the next check date starts as today.
    EXPECT_TRUE(isToday(p.nextCheckDate)) << p.nextCheckDate;
    EXPECT_EQ(p.checkIntervalDays, 30);
    EXPECT_TRUE(p.autoCheckEnabled);
    EXPECT_TRUE(p.checkDue);

    // The join parameters are created as doubles, the interval as an integer.
    const auto stored = p.preferences.prefs();
    // Each key's kind is read from the bound document, not from the live globals.
    for (const char* key : {"pDist", "pAngle", "pSmooth", "pStraight"})
        EXPECT_EQ(stored.member(key).kind(), hdi::core::PrefKind::real) << key;
    EXPECT_EQ(stored.member("vCheckFreq").kind(), hdi::core::PrefKind::integer);
    for (const char* key : {"avgPts", "avgCtls", "autoVCheck"})
        EXPECT_EQ(stored.member(key).kind(), hdi::core::PrefKind::boolean) << key;
    quit();
}

TEST_F(PrefsInProcess, StoredJoinParametersBecomeTheLiveValues) {
    struct Case {
        std::string members;
        double distance, angle, smooth, straight;
        bool averagePoints, averageControls;
        const char* why;
    } cases[] = {
        {R"("pDist":2,"pAngle":45.5,"pSmooth":10,"pStraight":0.5)", 2, 45.5, 10, 0.5, true, false,
         "stored numbers, integers among them, read as doubles"},
        {R"("pDist":-5,"pAngle":500,"pSmooth":0,"pStraight":123456.789)", -5, 500, 0, 123456.789, true, false,
         "values no field allows reach the live values unchanged"},
        {R"("avgPts":false,"avgCtls":true)", 0.05, 120, 30, 0.0001, false, true, "the two flags as stored"},
        {R"("pDist":"far","pAngle":[1],"avgPts":1,"avgCtls":"yes")", 0.05, 120, 30, 0.0001, true, false,
         "a key of another kind gives the default"},
        {R"("pDist":null,"pSmooth":{})", 0.05, 120, 30, 0.0001, true, false, "null and an object too"},
    };
    // Each case seeds the same file again and restarts, so no value carries over from the previous
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        seed(c.members);
        start();
        EXPECT_EQ(gGlobals.joinDistance, c.distance);
        EXPECT_EQ(gGlobals.joinAngle, c.angle);
        EXPECT_EQ(gGlobals.smoothAngle, c.smooth);
        EXPECT_EQ(gGlobals.straightTolerance, c.straight);
        EXPECT_EQ(gGlobals.averagePoints, c.averagePoints);
        EXPECT_EQ(gGlobals.averageControls, c.averageControls);
        EXPECT_FALSE(prefs().newPrefsFile);
        EXPECT_TRUE(host->alerts().messages().empty()) << "no welcome for an existing file";
        quit();
    }
}

TEST_F(PrefsInProcess, AStoredIntegerIsReadAsADoubleAndWrittenBackAsOne) {
    seed(R"("pAngle":45)");
    start();
    EXPECT_EQ(gGlobals.joinAngle, 45.0);
    // The start-up has saved once already: the live value went back in as a double.
    EXPECT_EQ(prefs().preferences.prefs().member("pAngle").kind(), hdi::core::PrefKind::real);
    // Whole doubles are written without a decimal point, so "45" here does not show whether the
    // value was stored as an integer.
    EXPECT_EQ(member(readBytes(file()), "pAngle"), "45") << "a whole double shows no point";
    quit();
}

TEST_F(PrefsInProcess, AKeyOfAnotherKindStaysInTheFileAsItWas) {
    seed(R"("pDist":"far","avgPts":1,"vCheckFreq":"weekly","autoVCheck":"on")");
    start();
    EXPECT_EQ(gGlobals.joinDistance, 0.05);
    EXPECT_EQ(prefs().checkIntervalDays, 30);
    EXPECT_TRUE(prefs().autoCheckEnabled);
    // Writes go to values outside the document.
    gGlobals.joinDistance = 3;
    gGlobals.averagePoints = false;
    prefs().checkIntervalDays = 9;
    ASSERT_TRUE(prefsInstance->writePrefs());
    quit();
    const std::string written = readBytes(file());
    EXPECT_EQ(member(written, "pDist"), "\"far\"");
    EXPECT_EQ(member(written, "avgPts"), "1");
    EXPECT_EQ(member(written, "vCheckFreq"), "\"weekly\"");
    EXPECT_EQ(member(written, "autoVCheck"), "\"on\"");
}

TEST_F(PrefsInProcess, TheNextCheckDateDecidesWhetherACheckIsDue) {
    struct Case {
        std::string stored; // empty: today's date
        bool due;
        const char* why;
    } cases[] = {
        {"2999-01-01", false, "later than today"},
        {"9999-12-31", false, "the last date there is"},
        {"", true, "today"},
        {"2000-01-01", true, "earlier than today"},
        {"\"\"", true, "empty text reads as 1970-01-01"},
        {"\"soon\"", true, "unreadable text reads as 1970-01-01"},
        {"\"2999-02-30\"", true, "no such day: unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // No stored value means today, quoted. A value that already starts with a quote is used as
        // raw JSON. Anything else gets quotes around it, so "2000-01-01" becomes "\"2000-01-01\"".
        std::string value = c.stored.empty()          ? "\"" + today() + "\""
                            : c.stored.front() == '"' ? c.stored
                                                      : "\"" + c.stored + "\"";
        seed("\"vCheckDue\":" + value);
        start();
        EXPECT_EQ(prefs().checkDue, c.due);
        // `nextCheckDate` holds the text without quotes, so quotes are added before comparing it
        // with the seeded JSON.
        EXPECT_EQ("\"" + prefs().nextCheckDate + "\"", value) << "the date is kept as stored";
        quit();
        EXPECT_EQ(member(readBytes(file()), "vCheckDue"), value) << "and written back unchanged";
    }
}

TEST_F(PrefsInProcess, TheCheckIntervalIsTakenAsStored) {
    struct Case {
        std::string stored;
        int32_t days;
        std::string written;
        const char* why;
    } cases[] = {
        {"0", 0, "0", "below the update check's bounds: kept"},
        {"500", 500, "500", "above them: kept"},
        {"-3", -3, "-3", "negative: kept"},
        {"7.6", 8, "8", "a double goes to the nearest integer, and is written back as one"},
        {"-2.5", -3, "-3", "a half goes away from zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // `autoVCheck` is seeded as false to show that a non-default flag survives the round trip
        // with the interval.
        seed("\"vCheckFreq\":" + c.stored + R"(,"autoVCheck":false)");
        start();
        EXPECT_EQ(prefs().checkIntervalDays, c.days);
        EXPECT_FALSE(prefs().autoCheckEnabled);
        quit();
        const std::string written = readBytes(file());
        EXPECT_EQ(member(written, "vCheckFreq"), c.written);
        EXPECT_EQ(member(written, "autoVCheck"), "false");
    }
}

TEST_F(PrefsInProcess, AWriteStoresTheProductsValuesAndTheBasesThenTheFile) {
    start();
    gGlobals.joinDistance = 1.25;
    gGlobals.joinAngle = 90;
    gGlobals.smoothAngle = std::numeric_limits<double>::quiet_NaN();
    gGlobals.straightTolerance = -std::numeric_limits<double>::infinity();
    gGlobals.averagePoints = false;
    gGlobals.averageControls = true;
    prefs().nextCheckDate = "2031-02-03";
    prefs().checkIntervalDays = 12;
    prefs().autoCheckEnabled = false;
    // The base's save reaches the product's values through the virtual write.
    ASSERT_TRUE(prefsInstance->savePrefs());
    const std::string written = readBytes(file());
    // The start-up already wrote once and counted 1; this save makes it 2.
    EXPECT_EQ(member(written, "SaveCount"), "2") << "one write at start-up, one now";
    EXPECT_EQ(member(written, "pDist"), "1.25");
    EXPECT_EQ(member(written, "pAngle"), "90");
    // NaN reaches the file as 0.
    EXPECT_EQ(member(written, "pSmooth"), "0") << "a live value that is no number is stored as 0";
    EXPECT_EQ(prefs().straightPref.doubleValue(), -std::numeric_limits<double>::max())
        << "an infinite one as the largest finite double of its sign";
    const std::string straight = member(written, "pStraight");
    // The largest finite double is about 1.8e308, which has 309 digits. With the minus sign that
    // makes 310 characters.
    EXPECT_EQ(straight.size(), 310u) << "a minus and 309 digits, without exponent or point: " << straight;
    // `rfind` with position 0 only matches at the very start, so this checks the leading digits.
    EXPECT_EQ(straight.rfind("-17976931348623157", 0), 0u) << straight;
    EXPECT_EQ(member(written, "avgPts"), "false");
    EXPECT_EQ(member(written, "avgCtls"), "true");
    EXPECT_EQ(member(written, "vCheckDue"), "\"2031-02-03\"");
    EXPECT_EQ(member(written, "vCheckFreq"), "12");
    EXPECT_EQ(member(written, "autoVCheck"), "false");

    ASSERT_TRUE(prefsInstance->writePrefs());
    EXPECT_EQ(member(readBytes(file()), "SaveCount"), "3") << "each write raises the count by one";
    quit();
    // Shutting down saves once more, taking the count to 4.
    EXPECT_EQ(member(readBytes(file()), "SaveCount"), "4") << "and pre-shutdown saves once more";
}

TEST_F(PrefsInProcess, AControlsFlagThatIsOnStaysOnThroughEveryWrite) {
    seed(R"("avgCtls":true)");
    start();
    EXPECT_TRUE(gGlobals.averageControls);
    ASSERT_TRUE(prefsInstance->writePrefs());
    quit();
    // Checked after a write and again after a full restart, so a value that is on must survive a
    // load and a save.
    EXPECT_EQ(member(readBytes(file()), "avgCtls"), "true");
    start();
    EXPECT_TRUE(gGlobals.averageControls);
    quit();
    EXPECT_EQ(member(readBytes(file()), "avgCtls"), "true");
}

// Where the preferences cannot be bound, the plug-in works on with empty values.
void expectNoDocument(const qb::qbPrefs& p) {
    EXPECT_FALSE(p.preferences.isBound());
    EXPECT_FALSE(p.newPrefsFile);
    EXPECT_EQ(gGlobals.joinDistance, 0.0);
    EXPECT_EQ(gGlobals.joinAngle, 0.0);
    EXPECT_EQ(gGlobals.smoothAngle, 0.0);
    EXPECT_EQ(gGlobals.straightTolerance, 0.0);
    EXPECT_FALSE(gGlobals.averagePoints);
    EXPECT_FALSE(gGlobals.averageControls);
    EXPECT_EQ(p.nextCheckDate, "");
    EXPECT_EQ(p.checkIntervalDays, 0);
    EXPECT_FALSE(p.autoCheckEnabled);
    // An empty date reads as 1970-01-01, which is always in the past, so a check is due.
    EXPECT_TRUE(p.checkDue) << "an empty date reads as 1970-01-01";
    for (const auto* handle :
         {&p.distancePref, &p.anglePref, &p.smoothPref, &p.straightPref, &p.checkIntervalPref})
        EXPECT_FALSE(handle->isBound());
}

TEST_F(PrefsInProcess, AMakersFolderThatCannotBeMadeLeavesNoDocumentAndNoMessage) {
    const fs::path blocker = profile / "blocker";
    // A regular file stands in the way of the profile folder.
    writeBytes(blocker, "a file where a folder should be");
    start(blocker / "profile");
    EXPECT_TRUE(host->alerts().messages().empty());
    expectNoDocument(prefs());
    // The path stops at the maker's folder, the first one that could not be made.
    EXPECT_EQ(prefs().prefsPath, (blocker / "profile").string() + "\\Quorbel") << "where loading stopped";
    EXPECT_FALSE(prefsInstance->writePrefs());
    EXPECT_FALSE(prefsInstance->savePrefs());
    // The menu item is still installed, so the plug-in keeps working without preferences.
    EXPECT_NE(host->menus().find("Objects Paths Popup", "Brasmolinde"), nullptr) << "the plug-in works on";
    quit();
    EXPECT_EQ(readBytes(blocker), "a file where a folder should be");
}

TEST_F(PrefsInProcess, AProductFolderThatCannotBeMadeIsReportedTwice) {
    // A file named like the maker's folder makes creating the product folder fail. That failure is
    // reported once for creating the folder and once for verifying it.
    writeBytes(profile / "Quorbel", "a file where the maker's folder should be");
    start();
    EXPECT_EQ(host->alerts().messages(),
              (std::vector<std::string>{kCreateFolderFailed, kVerifyFolderFailed}));
    for (const auto& alert : host->alerts().transcript())
        EXPECT_EQ(alert.title, hdi::core::kAlertTitle);
    expectNoDocument(prefs());
    EXPECT_EQ(prefs().prefsPath, profile.string() + "\\Quorbel\\Brasmolinde 16");
    EXPECT_FALSE(prefsInstance->writePrefs());
    quit();
    EXPECT_EQ(readBytes(profile / "Quorbel"), "a file where the maker's folder should be");
    // Quitting adds no third alert.
    EXPECT_EQ(host->alerts().messages().size(), 2u) << "nothing more at shutdown";
}

TEST_F(PrefsInProcess, AFileThatCannotBeReplacedIsReadButNeverWritten) {
    // A folder stands where the file should be: it reads as a missing file, and every write
    // fails without a message.
    fs::create_directories(file());
    start();
    EXPECT_TRUE(host->alerts().messages().empty()) << "something exists there: no welcome";
    EXPECT_FALSE(prefs().newPrefsFile);
    EXPECT_TRUE(prefs().preferences.isBound());
    // The defaults show that a fresh document was bound, even though nothing could be read.
    EXPECT_EQ(gGlobals.joinDistance, 0.05) << "a fresh document with the defaults";
    EXPECT_FALSE(prefsInstance->writePrefs());
    quit();
    EXPECT_TRUE(fs::is_directory(file()));
    // Exactly one entry, the folder named Preferences, is left in the product folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(productFolder()), fs::directory_iterator()), 1)
        << "no temporary file left behind";
}

} // namespace
