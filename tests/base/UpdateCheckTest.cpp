// The update check and its dialog in process, against the maker's version service served
// from loopback with the test authority: what each reply decides on a manual and on an
// automatic check, the schedule in the preferences file, the dialog's field, box and
// buttons, the archive download handed to the browser, and the failures.
#include "plugin/qbPrefs.h"
#include "support/Bytes.h"
#include "support/Sanitizers.h"
#include "support/TestServer.h"

#include "host/document/DocumentStore.h"
#include "host/os/Browser.h"
#include "platform/sdk/AIMenu.h"

#include <cstring>
#include <fstream>
#include <iterator>

// The plugin's entry point, linked into this binary; start() passes it as inProcessEntry, so the
// host calls the plugin inside this process and the tests can inspect its preferences object
// directly.
extern "C" SPErr PluginMain(const char* caller, const char* selector, void* message);

namespace {

using testhost::readBytes;

namespace fs = std::filesystem;

const std::string kDialogTitle = "Update Brasmolinde";
const std::string kToday = "2024-05-01";
// The support address comes from a build macro, so the not-listed and empty-reply texts below
// follow whatever the build defines.
const std::string kSupport = BRASMOLINDE_SUPPORT_EMAIL;
// The https site the browser must receive; the GetUpdate test appends the archive path the server
// saw to it.
const std::string kSite = std::string("https://") + testhost::kMakerDomain;
const std::string kUpToDate = "Your Brasmolinde plugin is up to date.";
// Alert of an automatic check whose reply reads as 0: error pages, words and numbers that
// underflow all land here.
const std::string kNotListed =
    "The plugin Brasmolinde is not currently listed. Please contact " + kSupport + ".";
const std::string kNotSupported = "This version of Brasmolinde is not currently supported.";
// Alert of a manual check whose body is empty; an automatic check stays silent on the same reply.
const std::string kEmptyReply = "Software update check for Brasmolinde plugin failed. Please check " +
                                std::string(testhost::kMakerDomain) +
                                " web site for a product update, then contact " + kSupport +
                                " if this problem persists.";
// Alert after Not Now or Get Update with a typed interval above 30, e.g. 45 or 500.
const std::string kLongInterval =
    "Update checks to this version of Brasmolinde are recommended at least every 30 days.";
// Shown each time the box is unchecked, so unchecking twice in one showing gives it twice.
const std::string kSwitchOff =
    "Are you sure you want to disable this? Update checks to this version of Brasmolinde "
    "are recommended at least every 30 days.";
// Of all the failures tried, only a manual check whose address cannot be resolved shows this; the
// rest are silent.
const std::string kOffline =
    "Unable to establish internet connection to check for Brasmolinde plugin update: "
    "The Internet appears to be offline.";

// The text after "key": in the written file, without the comma; empty when absent.
std::string member(const std::string& file, const std::string& key) {
    // The leading quote in the tag keeps a short key from matching the end of a longer one: "Due"
    // finds nothing in "vCheckDue".
    const std::string tag = "\"" + key + "\":";
    auto at = file.find(tag);
    if (at == std::string::npos)
        return {};
    at += tag.size();
    // For {"Prefs":{"vCheckDue":"2024-04-01","vCheckFreq":30}}, vCheckDue gives "2024-04-01" with
    // its quotes and vCheckFreq gives 30, cut at the closing brace; with no terminator, substr
    // takes the rest.
    return file.substr(at, file.find_first_of(",\r\n}", at) - at);
}

// What the dialog showed when the person first looked at it.
struct Seen {
    // shown stays false when no dialog appeared, which the reply tests use to tell a dialog from
    // an alert or from silence.
    bool shown = false;
    // box holds "on" or "off" from the checkbox; dueInFile is the raw stored vCheckDue, quotes
    // included, read while the dialog is still open.
    std::string message, days, box, focus, dueInFile;
    bool fieldEnabled = false;
};

// The message label is the dialog's first label: its text changes with each reply.
std::string messageOf(host::WindowSystem& w) {
    // Controls are walked in the dialog's order, and the layout puts the message label before the
    // "days" label, so the first label found is the message.
    const host::Window& d = w.window(w.modalDialog());
    for (uint64_t id : d.controls)
        if (w.control(id).kind == kOSControlLabel)
            return w.control(id).text;
    return {};
}

// Each test owns one loopback server, a fresh profile and a host; start() may run many times in
// one test, replacing the host while the server and its request log carry on.
class UpdateCheck : public ::testing::Test {
  protected:
    testhost::TestServer server;
    fs::path profile = fs::absolute(testhost::freshDirectory("update"));
    std::unique_ptr<host::Host> h;

    // Starts the host on kToday with a preferences file that holds these members.
    void start(const std::string& members = R"("vCheckDue":"2024-04-01","vCheckFreq":30)",
               std::function<void(host::NetworkOptions&)> network = {}) {
        // The previous host goes first, so nothing from an earlier case is still running when its
        // preferences file is replaced.
        h.reset();
        // With no members no file is written, and a file from an earlier start stays as it was.
        if (!members.empty()) {
            fs::create_directories(folder());
            std::ofstream(file(), std::ios::binary) << "{\"Prefs\":{" << members << "}}";
        }
        testhost::Options o;
        o.inProcessEntry = PluginMain;
        o.profile = profile;
        // The host's today matches kToday, so every due date the tests expect is counted from
        // 2024-05-01.
        o.today = host::CalendarDate{2024, 5, 1};
        o.network.offered = true;
        // Trusting the test authority and routing the maker's name to the loopback server lets the
        // real https path run without leaving the machine.
        o.network.caFile = testhost::TestCertificates::get().caFile;
        o.network.connectTo = {server.connectTo()};
        // The hook runs after the defaults, so a case can replace connectTo or the timeout rather
        // than add to them.
        if (network)
            network(o.network);
        h = testhost::makeHost(o);
        h->start();
        // Alerts from start-up are dropped, so each test sees only those its check raises.
        h->alerts().clear();
    }
    void TearDown() override { h.reset(); }

    fs::path folder() const { return profile / "Quorbel" / "Brasmolinde 16"; }
    fs::path file() const { return folder() / "Preferences"; }
    // Returns the raw written text, which is why string members compare with their quotes, e.g.
    // "\"2024-05-31\"", and numbers without, e.g. "30".
    std::string stored(const std::string& key) { return member(readBytes(file()), key); }
    // Reaches the plugin's preferences object through prefsInstance, so tests can drive
    // checkForUpdate and read checkDue, pendingRequest and the other state directly.
    qb::qbBasePrefs& prefs() { return *prefsInstance; }
    host::WindowSystem& windows() { return h->windows(); }

    uint64_t dialogControl(const std::string& name) {
        uint64_t id = windows().findControl(windows().modalDialog(), name);
        // EXPECT rather than ASSERT: a missing control reports its name and returns 0, and the
        // caller's ASSERT on the action then stops that step.
        EXPECT_NE(id, 0u) << name;
        return id;
    }
    // The person's next action in the dialog: looks at it first (into seen), then acts.
    void inDialog(std::function<void()> act, Seen* seen = nullptr) {
        // Queued steps run in order while the dialog is modal; seen is the caller's local and must
        // outlive the pump that runs the step.
        windows().modalActions.push_back([this, act, seen] {
            if (seen) {
                // The snapshot is taken before act() runs, so seen shows the dialog as the
                // previous step left it.
                const host::Control& field = windows().control(dialogControl("field:1"));
                *seen = {true,
                         messageOf(windows()),
                         field.text,
                         windows().control(dialogControl("Check for updates every")).checkState == 1 ? "on"
                                                                                                     : "off",
                         windows().focusDescription(),
                         stored("vCheckDue"),
                         field.enabled};
            }
            act();
        });
    }
    void click(const std::string& name, int32_t modifiers = 0) {
        // Modifiers travel with the click; Alt on Get Update picks the other archive folder.
        ASSERT_TRUE(windows().click(dialogControl(name), modifiers));
    }
    void setDays(const std::string& text) {
        uint64_t field = dialogControl("field:1");
        // Ctrl-Backspace removes a run of text, and repeating it until empty makes the typed text
        // replace whatever was there, such as the stored 30.
        while (!windows().control(field).text.empty())
            ASSERT_TRUE(windows().type(field, host::keys::ctrlBackspace));
        ASSERT_TRUE(windows().typeText(field, text));
    }
    void closeBox() { ASSERT_TRUE(windows().closeWindow(windows().modalDialog())); }

    // The pumps wait until nothing is pending; a test with a reply that never ends says
    // how long.
    void manualCheck(std::chrono::milliseconds pump = std::chrono::seconds(30)) {
        // true marks the check as the person's own, which shows the dialog even for the current
        // version and even with auto-check off.
        prefs().checkForUpdate(true);
        // Thirty seconds is a ceiling, not a wait: the pump returns once nothing is pending.
        h->pumpEvents(pump);
    }
    // A document with one open path, selected: the commands are enabled.
    void openOnePath() {
        // One open path, selected, so the plugin's command is enabled and can be chosen.
        h->openDocumentText(R"(<svg xmlns="http://www.w3.org/2000/svg"><path id="a" d="M0 0 L10 0"/></svg>)",
                            "d")
            .selectAllPaths();
    }
    // The first command after start-up, then the host pumps.
    void command(std::chrono::milliseconds pump = std::chrono::seconds(30)) {
        // The first command after start-up is what runs the automatic check when it is switched on
        // and due.
        openOnePath();
        ASSERT_EQ(h->menus().choose(kObjectsPathsPopupMenuGroup, "Brasmolinde"),
                  host::MenuBar::Choice::chosen);
        h->pumpEvents(pump);
    }
    // Counts only the exact version query, so archive downloads and other paths do not inflate the
    // count; the log spans every start() in the test.
    size_t versionRequests() {
        size_t n = 0;
        for (const auto& r : server.requests())
            n += r == "/check/currentversion.php?p=BRSM";
        return n;
    }
};

TEST_F(UpdateCheck, EachReplyDecidesOnAManualAndAnAutomaticCheck) {
    // Below the smallest positive double, about 4.9e-324, so it underflows to 0 and is treated
    // like the reply "0".
    const std::string tiny = "0." + std::string(330, '0') + "1";  // about 1e-331
    // 1e500 times 1e-5 is still above the largest double, about 1.8e308, so it reads as infinity
    // and beats any version.
    const std::string huge = "1" + std::string(500, '0') + "e-5"; // about 1e495
    struct Case {
        std::string body;
        std::string manual;    // the dialog's message, or "alert:" and the alert, or "" for nothing
        std::string automatic; // the same
        const char* why;
        // 200 unless a case sets otherwise; any status is read the same, and only the body
        // decides.
        int status = 200;
    } cases[] = {
        {"16.24", "Brasmolinde update available: 16.24", "Brasmolinde update available: 16.24", "newer"},
        {"16.23", kUpToDate, "", "the same version"},
        {"16.2.4", kUpToDate, "", "reads as 16.2"},
        {"17 beta", "Brasmolinde update available: 17 beta", "Brasmolinde update available: 17 beta",
         "reads as 17; the body stands as received"},
        {"0", kUpToDate, "alert:" + kNotListed, "not listed"},
        {"-1", kUpToDate, "alert:" + kNotSupported, "not supported"},
        {"not found", kUpToDate, "alert:" + kNotListed, "no number reads as 0"},
        {"", "alert:" + kEmptyReply, "", "an empty reply"},
        {"16.24\n", "Brasmolinde update available: 16.24\n", "Brasmolinde update available: 16.24\n",
         "the line feed stays in the message"},
        {"404 page not found", kUpToDate, "alert:" + kNotListed, "an error page reads as 0", 404},
        {"503 Service Temporarily Unavailable", kUpToDate, "alert:" + kNotListed, "whatever its number", 503},
        {"429 Too Many Requests", kUpToDate, "alert:" + kNotListed, "a refusal too", 429},
        {"16.24", kUpToDate, "alert:" + kNotListed, "even when it names a newer version", 500},
        {"", "alert:" + kEmptyReply, "", "an empty error page is an empty reply", 404},
        {"17.0", "Brasmolinde update available: 17.0", "Brasmolinde update available: 17.0",
         "any status of success is read", 203},
        {"17.0 \xe9t\xe9", "Brasmolinde update available: 17.0 \uFFFDt\uFFFD",
         "Brasmolinde update available: 17.0 \uFFFDt\uFFFD", "bytes that are no UTF-8 show as U+FFFD"},
        {std::string("17\0x \xe2\x82\xac", 8), "Brasmolinde update available: 17\uFFFDx \u20AC",
         "Brasmolinde update available: 17\uFFFDx \u20AC", "a NUL too; the rest stands as received"},
        {"17 \xc0\xaf \xed\xa0\x80", "Brasmolinde update available: 17 \uFFFD\uFFFD \uFFFD\uFFFD\uFFFD",
         "Brasmolinde update available: 17 \uFFFD\uFFFD \uFFFD\uFFFD\uFFFD",
         "an overlong form and a surrogate: each byte"},
        {tiny, kUpToDate, "alert:" + kNotListed, "too small for a double: 0"},
        {huge, "Brasmolinde update available: " + huge, "Brasmolinde update available: " + huge,
         "too large for a double, though its exponent is negative: infinite"},
        {"-" + huge, kUpToDate, "", "too large and negative: minus infinity"},
    };
    // Each reply runs twice, each time on a fresh host with the file reset to due 2024-04-01 every
    // 30 days, so the automatic run is always due.
    for (const auto& c : cases) {
        for (bool manual : {true, false}) {
            SCOPED_TRACE(std::string(c.why) + (manual ? ", manual" : ", automatic"));
            // Set before start(), so the automatic check raised by the first command already sees
            // this reply.
            server.reply("/check/", c.body, c.status);
            start();
            Seen seen;
            std::string message;
            // One queued step records what the dialog showed and what the file held while it was
            // open, then closes it by the box.
            windows().modalActions.push_back([&] {
                seen.shown = true;
                message = messageOf(windows());
                seen.dueInFile = stored("vCheckDue");
                closeBox();
            });
            if (manual)
                manualCheck();
            else
                command();
            const std::string& expected = manual ? c.manual : c.automatic;
            std::vector<std::string> alerts = h->alerts().messages();
            // "alert:" is 6 characters, hence substr(6) for the expected alert text.
            if (expected.starts_with("alert:")) {
                EXPECT_FALSE(seen.shown);
                EXPECT_EQ(alerts, std::vector<std::string>{expected.substr(6)});
            } else if (expected.empty()) {
                EXPECT_FALSE(seen.shown);
                EXPECT_TRUE(alerts.empty());
            } else {
                EXPECT_TRUE(seen.shown);
                EXPECT_EQ(message, expected);
                EXPECT_TRUE(alerts.empty());
                EXPECT_EQ(seen.dueInFile, "\"2024-04-01\"") << "nothing moves while the dialog is open";
            }
            // 2024-05-01 plus 30 days is 2024-05-31; a check that only alerted, or stayed silent,
            // leaves the file at 2024-04-01.
            EXPECT_EQ(stored("vCheckDue"), seen.shown ? "\"2024-05-31\"" : "\"2024-04-01\"")
                << "only a closed dialog moves the next check";
            EXPECT_EQ(stored("vCheckFreq"), "30");
            // The check stays due exactly when no dialog was shown and closed.
            EXPECT_EQ(prefs().checkDue, !seen.shown);
            EXPECT_FALSE(prefs().manualCheck);
            EXPECT_EQ(prefs().pendingRequest, nullptr);
            EXPECT_EQ(windows().modalDialog(), 0u);
        }
    }
}

TEST_F(UpdateCheck, OnlyTheFirstCommandChecksAndOnlyWhenSwitchedOnAndDue) {
    // The current version, so the automatic check shows nothing and only the request count tells
    // whether it ran.
    server.reply("/check/", "16.23");
    struct Case {
        std::string members;
        size_t requests;
        const char* why;
    } cases[] = {
        {R"("vCheckDue":"2024-04-01")", 1, "on and due"},
        {R"("vCheckDue":"2024-05-01")", 1, "due today"},
        {R"("vCheckDue":"2024-05-02")", 0, "not due"},
        {R"("vCheckDue":"2024-04-01","autoVCheck":false)", 0, "switched off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The server's log spans every case, so each case counts the difference.
        size_t before = versionRequests();
        start(c.members);
        command();
        // A second, different command in the same session, which must not ask again.
        ASSERT_EQ(h->menus().choose(kObjectsPathsPopupMenuGroup, "Assimilate"),
                  host::MenuBar::Choice::chosen);
        h->pumpEvents(std::chrono::seconds(30));
        EXPECT_EQ(versionRequests() - before, c.requests) << "the second command never checks";
        // Set even when nothing was due or the check is off: the first command marks the session
        // whatever it decides.
        EXPECT_TRUE(prefs().checkedThisSession);
        EXPECT_TRUE(h->alerts().messages().empty());
    }
}

TEST_F(UpdateCheck, FailuresShowOnlyTheOfflineAlertOfAManualCheck) {
    // The main server never answers the version query; only the timeout case reaches it, the
    // others are routed elsewhere.
    server.hang("/check/");
    testhost::TestServer other("other"), stranger("stranger"), huge;
    // One byte over the 64 MiB cap, so the reply is refused by size alone.
    huge.stream("/check/", (size_t(64) << 20) + 1);
    std::string domain = testhost::kMakerDomain;
    struct Case {
        std::function<void(host::NetworkOptions&)> network;
        std::string manualAlert;
        const char* why;
    } cases[] = {
        {[&](auto& n) {
             // A port on loopback where nothing listens, so the connection is refused at once.
             n.connectTo = {domain + ":443:127.0.0.1:" + std::to_string(testhost::closedPort())};
         },
         "", "refused"},
        {[&](auto& n) { n.connectTo = {domain + ":443:nowhere.invalid:443"}; }, kOffline, "unknown name"},
        {[&](auto& n) { n.connectTo = {other.connectTo()}; }, "", "a certificate for another name"},
        {[&](auto& n) { n.connectTo = {stranger.connectTo()}; }, "", "an untrusted authority"},
        {[&](auto& n) { n.requestTimeout = std::chrono::milliseconds(500); }, "", "a reply that never ends"},
        {[&](auto& n) { n.connectTo = {huge.connectTo()}; }, "", "a reply over the cap"},
    };
    for (const auto& c : cases) {
        for (bool manual : {true, false}) {
            SCOPED_TRACE(std::string(c.why) + (manual ? ", manual" : ", automatic"));
            start(R"("vCheckDue":"2024-04-01","vCheckFreq":30)", c.network);
            if (manual)
                manualCheck();
            else
                command();
            // Only the manual check on the unresolvable name expects an alert; every other case
            // expects none.
            std::vector<std::string> expected;
            if (manual && !c.manualAlert.empty())
                expected.push_back(c.manualAlert);
            EXPECT_EQ(h->alerts().messages(), expected);
            EXPECT_EQ(prefs().pendingRequest, nullptr);
            // No failure moves the schedule or clears checkDue.
            EXPECT_EQ(stored("vCheckDue"), "\"2024-04-01\"") << "the schedule stays";
            EXPECT_TRUE(prefs().checkDue);
        }
    }
}

TEST_F(UpdateCheck, QuittingWithARequestInFlightReturnsAtOnce) {
    server.hang("/check/");
    start();
    // 200 ms against a server that never answers leaves the request in flight.
    command(std::chrono::milliseconds(200));
    ASSERT_NE(prefs().pendingRequest, nullptr);
    EXPECT_EQ(h->internet().pending(), 1u);
    auto before = std::chrono::steady_clock::now();
    // A shutdown that waited for the request would take its full limit and miss the 10 s bound.
    h->quit();
    h.reset();
    // Not a speed target: the request's own limit is 120 s.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(10));
}

TEST_F(UpdateCheck, ASecondCheckWhileOneIsPendingNeitherLosesNorMixesRequests) {
    server.reply("/check/", "16.23");
    start();
    // A manual check asked for during the automatic one takes it over: one request, and
    // its answer is shown as the user's.
    openOnePath();
    ASSERT_EQ(h->menus().choose(kObjectsPathsPopupMenuGroup, "Brasmolinde"), host::MenuBar::Choice::chosen);
    // Asked for while the automatic request is pending, before any pumping.
    prefs().checkForUpdate(true);
    std::string message;
    windows().modalActions.push_back([&] {
        message = messageOf(windows());
        closeBox();
    });
    h->pumpEvents(std::chrono::seconds(30));
    EXPECT_EQ(versionRequests(), 1u);
    // The current version would give an automatic check nothing to show; the dialog appears
    // because the manual check took over the pending request.
    EXPECT_EQ(message, kUpToDate);

    // A check while the archive download runs starts nothing; the download still ends in
    // the browser.
    server.hang("/software/");
    server.reply("/check/", "16.24");
    windows().modalActions.push_back([&] { click("Get Update"); });
    // 300 ms is long enough to show the dialog and start the download, not for it to end.
    manualCheck(std::chrono::milliseconds(300));
    ASSERT_NE(prefs().pendingRequest, nullptr) << "the download is pending";
    prefs().checkForUpdate(true);
    // Still two: the first part's request and the one at the manual check, none for the check made
    // while downloading.
    EXPECT_EQ(versionRequests(), 2u);
    EXPECT_TRUE(h->browser().opened().empty());
}

TEST_F(UpdateCheck, TheDaysFieldTakesTheFocusFromAPanelFieldThatHadIt) {
    // The panel's field commits as it loses the focus to the dialog, and its commit hands
    // the focus to the host window: that must not take it from the dialog.
    server.reply("/check/", "16.24");
    start();
    openOnePath();
    // Opens the plugin's panel and gives its field text, so that field holds the focus when the
    // dialog opens.
    ASSERT_EQ(h->menus().choose(kToolPalettesMenuGroup, "Brasmolinde"), host::MenuBar::Choice::chosen);
    ASSERT_TRUE(windows().typeText(windows().findControl("Brasmolinde", "field:1"), "5"));
    ASSERT_EQ(windows().focusDescription(), "Brasmolinde/field:1");
    Seen seen;
    inDialog([&] { closeBox(); }, &seen);
    // The automatic check is due, so this command opens the dialog while the panel's field is
    // still focused.
    ASSERT_EQ(h->menus().choose(kObjectsPathsPopupMenuGroup, "Brasmolinde"), host::MenuBar::Choice::chosen);
    h->pumpEvents(std::chrono::seconds(30));
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.focus, kDialogTitle + "/field:1");
    // The commit must come before the dialog's field takes the focus, otherwise the commit's
    // hand-off to the host window would win.
    EXPECT_TRUE(testhost::inOrder(h->events(),
                                  {"event commit Brasmolinde/field:1", "focus Update Brasmolinde/field:1"}))
        << "the panel's field commits first";
}

TEST_F(UpdateCheck, AReplyWhileTheDialogShowsLeavesItAsThePersonSeesIt) {
    server.reply("/check/", "16.24");
    start();
    Seen before, after;
    // The first step changes the days, unchecks the box, then runs a second manual check to
    // completion inside the open dialog, with a newer reply pending.
    inDialog(
        [&] {
            setDays("7");
            click("Check for updates every"); // off
            server.reply("/check/", "16.25");
            prefs().checkForUpdate(true);
            h->pumpEvents(std::chrono::seconds(30));
        },
        &before);
    inDialog([&] { closeBox(); }, &after);
    manualCheck();
    // The inner check did ask the server; its reply simply did not touch the open dialog.
    EXPECT_EQ(versionRequests(), 2u);
    EXPECT_EQ(after.message, "Brasmolinde update available: 16.24");
    EXPECT_EQ(after.days, "7");
    EXPECT_EQ(after.box, "off");
    // The box is off, so the field is disabled and the focus sits in the host window.
    EXPECT_EQ(after.focus, "host window");
    // The single alert is from unchecking the box, not from the second reply.
    EXPECT_EQ(h->alerts().messages(), std::vector<std::string>{kSwitchOff});
    // Closed by the box, so the stored interval of 30 is used: 2024-05-01 plus 30 days.
    EXPECT_EQ(stored("vCheckDue"), "\"2024-05-31\"") << "scheduled once, by the dialog's closing";
    EXPECT_EQ(prefs().pendingRequest, nullptr);
    EXPECT_FALSE(prefs().manualCheck);
}

// The process's resident memory now and at its peak since the last reset, in bytes, from
// /proc/self/status (VmRSS, VmHWM).
size_t residentBytes(const char* field) {
    // Lines read like "VmHWM:  204800 kB": the prefix is matched at position 0, stoull skips the
    // spaces and stops at " kB", and 204800 kB gives 209715200 bytes.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return size_t(std::stoull(line.substr(std::strlen(field)))) * 1024;
    // 0 when the field is missing, including where /proc is not available.
    return 0;
}

TEST_F(UpdateCheck, AReplyOf64MiBIsNeverHeldMoreThanTwiceAtOnce) {
    // A sanitizer's own allocations would swamp the measurement.
    if (testhost::kUnderMemorySanitizer)
        GTEST_SKIP() << "a sanitizer keeps memory of its own: the ci build measures this";
    // 64 MiB, 67108864 bytes, a whole multiple of the 65536-byte chunks, so exactly 1024 chunks
    // are sent.
    constexpr size_t kBody = size_t(64) << 20; // the host's cap: kept whole
    server.route("/check/", [](const httplib::Request&, httplib::Response& response) {
        // httplib passes the bytes sent so far as offset, so only the first chunk carries the
        // version "17.0 " and the rest are filler.
        response.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            // Each block is 65536 bytes: 5 bytes of version plus 65531 filler. Built once and
            // reused, so the server side adds no copy per chunk.
            static const std::string block = "17.0 " + std::string((1 << 16) - 5, 'z');
            static const std::string rest(1 << 16, 'z');
            if (offset >= kBody) {
                sink.done();
                return true;
            }
            const std::string& b = offset == 0 ? block : rest;
            // The min cuts the last chunk to what remains, so the body is exactly kBody.
            return sink.write(b.data(), std::min(b.size(), kBody - offset));
        });
    });
    start();
    size_t messageSize = 0; // looked at where it is: a copy here would be one more
    std::string messageStart;
    inDialog([&] {
        for (uint64_t id : windows().window(windows().modalDialog()).controls)
            if (const host::Control& c = windows().control(id); c.kind == kOSControlLabel && !messageSize) {
                messageSize = c.text.size();
                messageStart = c.text.substr(0, 40);
            }
        closeBox();
    });
    const size_t before = residentBytes("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak, where the system lets us
    manualCheck();
    const size_t peak = residentBytes("VmHWM:");
    EXPECT_EQ(messageStart, "Brasmolinde update available: 17.0 zzzzz");
    // The prefix plus the whole body: nothing is cut from the message.
    EXPECT_EQ(messageSize, std::string("Brasmolinde update available: ").size() + kBody);
    // Two copies of the body, and room for what else runs meanwhile.
    EXPECT_LT(peak - std::min(peak, before), 2 * kBody + (size_t(16) << 20))
        << "peak " << (peak >> 20) << " MiB, before " << (before >> 20) << " MiB";
}

TEST_F(UpdateCheck, TheDaysFieldKeepsDigitsAndUndoesOtherCharacters) {
    server.reply("/check/", "16.24");
    start();
    Seen seen;
    std::vector<std::string> texts;
    uint64_t field = 0;
    // The field starts with the stored 30, and every change happens in one step of the first
    // showing.
    inDialog(
        [&] {
            field = dialogControl("field:1");
            // Pasted at the end of "30", giving "3012".
            ASSERT_TRUE(windows().paste(field, "12"));
            texts.push_back(windows().control(field).text); // before any typing: kept
            ASSERT_TRUE(windows().typeText(field, "4"));
            texts.push_back(windows().control(field).text);
            ASSERT_TRUE(windows().typeText(field, "x"));
            texts.push_back(windows().control(field).text);
            ASSERT_TRUE(windows().type(field, host::keys::backspace));
            texts.push_back(windows().control(field).text);
            // Ctrl-Backspace takes the whole run of digits, leaving the field empty.
            ASSERT_TRUE(windows().type(field, host::keys::ctrlBackspace));
            texts.push_back(windows().control(field).text);
            ASSERT_TRUE(windows().typeText(field, "7"));
            ASSERT_TRUE(windows().paste(field, "a"));
            texts.push_back(windows().control(field).text); // the last typed 7 lets the paste through
            closeBox();
        },
        &seen);
    manualCheck();
    EXPECT_EQ(seen.days, "30");
    EXPECT_EQ(seen.focus, kDialogTitle + "/field:1") << "the focus is in the field when auto-check is on";
    // Traced: "30" plus pasted "12" is "3012", typed 4 makes "30124", x and then Backspace leave
    // it at "30124", Ctrl-Backspace empties it, and 7 followed by a pasted "a" gives "7a".
    EXPECT_EQ(texts, (std::vector<std::string>{"3012", "30124", "30124", "30124", "", "7a"}));
    // The text is kept as typed, letters included; only its reading as a number is limited.
    EXPECT_EQ(prefs().daysText, "7a");
}

TEST_F(UpdateCheck, NotNowTakesTheIntervalAndSchedulesFromIt) {
    struct Case {
        std::string typed;
        bool alert;
        std::string storedDays, due;
        const char* why;
    } cases[] = {
        {"45", true, "45", "2024-06-15", "above 30: alert, kept"},
        {"30", false, "30", "2024-05-31", "30 itself: no alert"},
        {"0", false, "1", "2024-05-02", "below 1: tomorrow"},
        {"500", true, "180", "2024-10-28", "above 180: the longest"},
        {"2147483648", true, "1", "2024-05-02", "past 32 bits: the lowest value, then 1"},
    };
    server.reply("/check/", "16.24");
    // Due dates count from 2024-05-01: 45 days gives 2024-06-15, 1 gives 2024-05-02 and 180 gives
    // 2024-10-28.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from a file with vCheckFreq 30 and no autoVCheck member.
        start();
        inDialog([&] {
            setDays(c.typed);
            click("Not Now");
        });
        manualCheck();
        std::vector<std::string> alerts;
        if (c.alert)
            alerts.push_back(kLongInterval);
        EXPECT_EQ(h->alerts().messages(), alerts);
        EXPECT_EQ(stored("vCheckFreq"), c.storedDays);
        EXPECT_EQ(stored("vCheckDue"), "\"" + c.due + "\"");
        // Written as true even though start() wrote no autoVCheck member.
        EXPECT_EQ(stored("autoVCheck"), "true");
        // The next showing before the host quits shows the text as typed.
        Seen again;
        inDialog([&] { closeBox(); }, &again);
        manualCheck();
        // The typed text comes back in the next showing, e.g. "500" rather than the 180 that was
        // stored.
        EXPECT_EQ(again.days, c.typed);
        EXPECT_EQ(stored("vCheckFreq"), c.storedDays) << "closing keeps the interval";
    }
}

TEST_F(UpdateCheck, TheBoxSwitchesTheFieldAndTheAutomaticCheck) {
    server.reply("/check/", "16.24");
    start();
    Seen off, on, next;
    // Six steps in one showing: uncheck, look, check, look, uncheck, then Not Now with the box
    // off.
    inDialog([&] { click("Check for updates every"); });
    inDialog([&] {}, &off);
    inDialog([&] { click("Check for updates every"); });
    inDialog([&] {}, &on);
    inDialog([&] { click("Check for updates every"); });
    inDialog([&] { click("Not Now"); });
    manualCheck();
    // Two alerts for the two unchecks; checking the box again raises none.
    EXPECT_EQ(h->alerts().messages(), (std::vector<std::string>{kSwitchOff, kSwitchOff}));
    EXPECT_EQ(off.box, "off");
    EXPECT_FALSE(off.fieldEnabled);
    EXPECT_EQ(off.focus, "host window");
    EXPECT_EQ(on.box, "on");
    EXPECT_TRUE(on.fieldEnabled);
    EXPECT_EQ(on.focus, kDialogTitle + "/field:1");
    // Not Now with the box off writes auto-check off.
    EXPECT_EQ(stored("autoVCheck"), "false");
    EXPECT_FALSE(prefs().autoCheckEnabled);

    // Shown again with auto-check off: the box off, the field disabled, the focus outside.
    inDialog([&] { closeBox(); }, &next);
    // A manual check still shows the dialog with auto-check off, and the dialog reflects that
    // setting.
    manualCheck();
    EXPECT_EQ(next.box, "off");
    EXPECT_FALSE(next.fieldEnabled);
    EXPECT_EQ(next.focus, "host window");
}

TEST_F(UpdateCheck, GetUpdateFetchesTheArchiveAndHandsItsAddressToTheBrowser) {
    struct Case {
        int32_t modifiers;
        bool fails;
        std::string folder;
        const char* why;
    } cases[] = {
        {0, false, "win", "without Alt"},
        {kOSModifierAlt, false, "winbeta", "with Alt"},
        {kOSModifierAlt | kOSModifierShift, true, "winbeta", "a failed download ends in the browser too"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        server.reply("/check/", "16.24");
        // The redirect points the download at plain http, which the host refuses, so it fails at
        // once.
        if (c.fails) // a redirect to plain http fails the download at once
            server.route("/software/", [](const httplib::Request& request, httplib::Response& response) {
                response.set_redirect("http://" + std::string(testhost::kMakerDomain) + request.target);
            });
        else
            server.stream("/software/", 1000);
        start();
        inDialog([&] {
            // 45 days gives the long-interval alert and a due date of 2024-06-15, so Get Update
            // schedules from the typed days just as Not Now does.
            setDays("45");
            click("Get Update", c.modifiers);
        });
        manualCheck();
        const std::string path = "/software/plugins/" + c.folder + "/Brasmolinde16-16x64.zip";
        // The archive request is the last one the server received.
        EXPECT_EQ(server.requests().back(), path);
        // The browser gets the https address on both success and failure.
        EXPECT_EQ(h->browser().opened(), std::vector<std::string>{kSite + path});
        EXPECT_EQ(prefs().archiveName, "Brasmolinde16-16x64");
        EXPECT_EQ(h->alerts().messages(), std::vector<std::string>{kLongInterval});
        EXPECT_EQ(stored("vCheckFreq"), "45");
        EXPECT_EQ(stored("vCheckDue"), "\"2024-06-15\"");
        EXPECT_EQ(prefs().pendingRequest, nullptr);
    }
}

TEST_F(UpdateCheck, TheDialogLayersKeysPressTheButtonsAndTheCloseBoxOnlyCloses) {
    struct Case {
        std::string key; // "" for the close box
        bool download;
        std::string storedDays, due;
        const char* why;
    } cases[] = {
        {host::keys::enter, true, "7", "2024-05-08", "Enter: Get Update"},
        {host::keys::escape, false, "7", "2024-05-08", "Escape: Not Now"},
        {"", false, "30", "2024-05-31", "the close box: the stored interval, the typed days unused"},
    };
    server.reply("/check/", "16.24");
    // A small archive that completes, so the Enter case ends in the browser.
    server.stream("/software/", 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        start();
        inDialog([&] {
            setDays("7");
            // The close box neither downloads nor uses the typed 7: it schedules from the stored
            // 30.
            if (c.key.empty())
                closeBox();
            else
                ASSERT_TRUE(windows().pressDialogKey(windows().modalDialog(), c.key));
        });
        manualCheck();
        EXPECT_EQ(h->browser().opened().size(), c.download ? 1u : 0u);
        EXPECT_EQ(stored("vCheckFreq"), c.storedDays);
        EXPECT_EQ(stored("vCheckDue"), "\"" + c.due + "\"");
        EXPECT_EQ(windows().modalDialog(), 0u);
    }
}

// The dialog carries the checked layout, and it is destroyed during shutdown.
TEST_F(UpdateCheck, TheDialogIsBuiltAsLaidOutAndReleasedBeforeShutdown) {
    server.reply("/check/", "16.24");
    start();
    std::string described;
    inDialog([&] {
        described = windows().describe(windows().modalDialog());
        closeBox();
    });
    manualCheck();
    // Sizes, positions and states in the order the controls were created; the field shows the
    // stored 30 and holds the focus because auto-check is on.
    EXPECT_EQ(described,
              "dialog \"Update Brasmolinde\" 320 x 200, fixed size, shown\n"
              "  label \"Brasmolinde update available: 16.24\" at 20,20 width 270 height 96, left, enabled\n"
              "  checkbox \"Check for updates every\" at 20,132 width 165 height 18, on, enabled\n"
              "  field:1 \"30\" at 184,130 width 40 height 20, centre, enabled, focus\n"
              "  label \"days\" at 228,132 width 36 height 16, left, enabled\n"
              "  button \"Not Now\" at 20,164 width 135 height 22, cancel, enabled\n"
              "  button \"Get Update\" at 165,164 width 135 height 22, default, enabled\n");
    h->quit();
    // The dialog goes after the application's shutdown notice and before the plugin's own shutdown
    // message.
    EXPECT_TRUE(testhost::inOrder(h->events(),
                                  {"message AI Notifier/AI Notify AI Application Shutdown Notifier",
                                   "destroy window Update Brasmolinde", "message SP Interface/Shutdown"}));
    // Nothing whose description names Update may still be alive once the host has shut down.
    for (const auto& left : h->leftoversAtShutdown())
        EXPECT_EQ(left.find("Update"), std::string::npos) << left;
}

} // namespace
