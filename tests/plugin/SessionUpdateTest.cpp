// The whole update story as a person runs it with brasmolinde-host session, against the
// maker's version service served from loopback with the test authority: the first command
// checks, the dialog opens on the reply and takes the script's next steps, "Get Update"
// with Alt fetches the beta archive and hands its address to the browser.
#include "support/AlertTexts.h"
#include "support/Bytes.h"
#include "support/HostProgram.h"
#include "support/TestServer.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace {

using testhost::readBytes;

using Outcome = testhost::ProgramOutcome;
using testhost::shellQuoted;

// Each test gets its own fixture object, so every test has a fresh folder and its own loopback
// server. A profile in dir lasts across session calls within one test unless the test removes it.
class SessionUpdate : public ::testing::Test {
  protected:
    // The folder name holds the process id and a running serial, so no two tests share a profile
    // or transcript. Removal waits until the test program ends.
    std::filesystem::path dir = testhost::freshDirectory("session-update");
    // Its connectTo address goes to the host's --connect-to option, so the host's requests to the
    // maker's domain reach this server, checked against the test certificate authority.
    testhost::TestServer server;

    // Rewrites the drawing and the script, then runs the host's session command through the shell
    // and returns the exit status with both outputs read back. A status of -1 means the host did
    // not exit normally, for example it was killed by a signal.
    Outcome session(const std::string& script) {
        // One open path, so "select all" selects something and the plug-in's item in the Objects
        // Paths Popup menu can be chosen.
        std::ofstream(dir / "drawing.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg"><path id="a" d="M0 0 L10 0"/></svg>)";
        std::ofstream(dir / "script.txt") << script;
        // Every path is quoted because the temporary folder or the build paths may hold spaces or
        // quotes. --profile keeps the plug-in's preferences, which print preferences shows later,
        // inside dir.
        std::string command = shellQuoted(BRASMOLINDE_HOST_PROGRAM) + " session " +
                              shellQuoted((dir / "script.txt").string()) + " --plugins " +
                              shellQuoted(BRASMOLINDE_PLUGINS_DIR) + " --profile " +
                              shellQuoted((dir / "profile").string()) + " --ca-file " +
                              shellQuoted(testhost::TestCertificates::get().caFile.string()) +
                              " --connect-to " + shellQuoted(server.connectTo());
        // No browser window from a test, whatever the desktop.
        command = "env -u DISPLAY -u WAYLAND_DISPLAY " + command + " >" +
                  shellQuoted((dir / "out.txt").string()) + " 2>" + shellQuoted((dir / "err.txt").string());
        // std::system returns a wait status, not an exit code, so it is decoded with the wait
        // macros.
        int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(dir / "out.txt"),
                readBytes(dir / "err.txt")};
    }
};

// The first launch with an empty profile shows the welcome alert, so every script that starts from
// an empty profile takes it up right after its start step.
const std::string kWelcome = testhost::expectAlertStep(testhost::kWelcomeAlert);
// The "winbeta" archive that Get Update with Alt leads to. The plain Enter in the next test leads
// to the "win" archive instead.
const std::string kArchive =
    std::string("https://") + testhost::kMakerDomain + "/software/plugins/winbeta/Brasmolinde16-16x64.zip";

TEST_F(SessionUpdate, TheWholeStoryFromTheFirstCommandToTheBrowser) {
    // "16.24" is reported as an available update, while the "16.23" of the About test is reported
    // as up to date.
    server.reply("/check/", "16.24");
    // The archive download: Get Update fetches it before the address goes to the browser.
    server.stream("/software/", 2048);
    // The days field has the "x" typed into it, is cleared with Ctrl+Backspace, and then gets 45.
    // Unticking the box asks for confirmation with the recommended 30 days, and ticking it again
    // must bring back the typed value.
    Outcome r =
        session("start --today 2024-05-01\n" + kWelcome +
                "open drawing.svg\n"
                "select all\n"
                "menu \"Objects Paths Popup\" Brasmolinde\n"
                "wait\n"
                "# the dialog is open: the next steps are its modal loop's\n"
                "print dialog\n"
                "type days x\n"
                "key days ctrl-backspace\n"
                "type days 45\n"
                "click \"Check for updates every\"\n"
                "expect alert \"Are you sure you want to disable this? Update checks to this version of "
                "Brasmolinde are recommended at least every 30 days.\"\n"
                "click \"Check for updates every\"\n"
                "print dialog\n"
                "click \"Get Update\" alt\n"
                "expect alert \"Update checks to this version of Brasmolinde are recommended at least every "
                "30 days.\"\n"
                "wait 5\n"
                "expect browser " +
                kArchive +
                "\n"
                "print preferences\n"
                "quit\n");
    // An ASSERT, so the searches below are not run on a failed session; both outputs are printed
    // to help the diagnosis.
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The first showing, from an empty profile: the box is ticked, the field holds the default 30,
    // and the field has the focus.
    EXPECT_NE(
        r.out.find("dialog \"Update Brasmolinde\" 320 x 200, fixed size, shown\n"
                   "  label \"Brasmolinde update available: 16.24\" at 20,20 width 270 height 96, left, "
                   "enabled\n"
                   "  checkbox \"Check for updates every\" at 20,132 width 165 height 18, on, enabled\n"
                   "  field:1 \"30\" at 184,130 width 40 height 20, centre, enabled, focus\n"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  field:1 \"45\" at 184,130 width 40 height 20, centre, enabled, focus\n"),
              std::string::npos)
        << "after the box went off and on again: " << r.out;
    // The due date is 45 days after the start's --today, so the typed 45 is the frequency stored,
    // not the default 30.
    EXPECT_NE(r.out.find("\"vCheckDue\":\"2024-06-15\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"vCheckFreq\":45"), std::string::npos) << r.out;
    // With DISPLAY and WAYLAND_DISPLAY unset, the host reports the address it would open as a
    // "browser:" line on standard error.
    EXPECT_NE(r.err.find("browser: " + kArchive + "\n"), std::string::npos) << r.err;
    // Exactly one version check and one archive fetch, in that order: neither the wait steps nor
    // the Get Update click make another check.
    EXPECT_EQ(server.requests(),
              (std::vector<std::string>{"/check/currentversion.php?p=BRSM",
                                        "/software/plugins/winbeta/Brasmolinde16-16x64.zip"}));
}

// Each case reaches the open dialog in the same way and then ends the script in a way the host
// must refuse, with status 1 and an error naming the line.
TEST_F(SessionUpdate, WhatNobodyExpectedStopsTheScript) {
    server.reply("/check/", "16.24");
    server.stream("/software/", 10);
    const std::string upToTheDialog =
        "start --today 2024-05-01\n" + kWelcome +
        "open drawing.svg\nselect all\nmenu \"Objects Paths Popup\" Brasmolinde\nwait\n";
    struct Case {
        std::string steps;
        std::string error;
        const char* why;
    } cases[] = {
        {"key dialog enter\nwait\nquit\n",
         "line 7: unexpected browser: https://" + std::string(testhost::kMakerDomain) +
             "/software/plugins/win/Brasmolinde16-16x64.zip",
         "Enter presses Get Update; its address is not expected"},
        {"print dialog\n", "the script ended while the dialog \"Update Brasmolinde\" is open",
         "the script ends inside the dialog"},
        {"quit\n", "line 7: cannot quit while the dialog \"Update Brasmolinde\" is open",
         "quitting from a dialog"},
        {"click Brasmolinde\n", "line 7: no control \"Brasmolinde\" in the dialog \"Update Brasmolinde\"",
         "the panel is out of reach"},
        {"key dialog escape\nexpect browser https://elsewhere/\n",
         "line 8: expected the browser to open \"https://elsewhere/\", but nothing was handed to it",
         "Escape presses Not Now: nothing for the browser"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // With no profile left over, each case starts as a first launch, meets the welcome step of
        // the prefix, and sees no settings from an earlier case.
        std::filesystem::remove_all(dir / "profile");
        Outcome r = session(upToTheDialog + c.steps);
        // Status 1, not 0 or the -1 of an abnormal end: the host itself stopped the script.
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

TEST_F(SessionUpdate, TheAboutBoxAsAPersonUsesIt) {
    // This reply leads to the "up to date" text that the last dialog check expects.
    server.reply("/check/", "16.23");
    const std::string site = std::string("https://") + testhost::kMakerDomain;
    const std::string about = "menu \"About Quorbel Plugins\" \"Brasmolinde...\"\n";
    // The first showing takes the user and organization from the start options. The registration
    // step then sets a new name with an empty organization, and the next showing prints that name
    // alone, without the " - ".
    Outcome r = session("start --today 2024-05-01 --user Ada --organization \"Engines Ltd\"\n" + kWelcome +
                        "print menus\n" + about +
                        "print dialog\n"
                        "click picture:16500\n"
                        "expect browser " +
                        site +
                        "/\n"
                        "click Acknowledgements\n"
                        "expect alert \"This product was built using Hot Door CORE ; "
                        "(https://www.core-framework.example)\"\n"
                        "key dialog escape\n"
                        "registration Grace \"\"\n" +
                        about +
                        "print dialog\n"
                        "key dialog enter\n" +
                        about +
                        "click Support\n"
                        "expect browser " +
                        site + "/support/\n" + about +
                        "click \"Check for updates\"\n"
                        "wait\n"
                        "print dialog\n"
                        "key dialog escape\n"
                        "quit\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("About\n  About Quorbel Plugins >  [enabled]  (submenu About Quorbel Plugins)\n"
                         "    Brasmolinde...  [enabled]\n"),
              std::string::npos)
        << r.out;
    // The cancel button has empty text and zero width, at x 310 outside the 300-wide dialog, so it
    // only answers Escape.
    EXPECT_NE(
        r.out.find("dialog \"About Brasmolinde\" 300 x 288, fixed size, shown\n"
                   "  button \"\" at 310,0 width 0 height 22, cancel, enabled, never seen\n"
                   "  label picture:16500 at 0,0 width 300 height 104, left, enabled, pictures 16500 16500 "
                   "16500 16500\n"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  label \"Ada - Engines Ltd\" at 20,154"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  label \"Grace\" at 20,154"), std::string::npos)
        << "taken at the next showing: " << r.out;
    // Check for updates in the About box asks the server again and opens the update dialog with
    // the up-to-date text.
    EXPECT_NE(r.out.find("dialog \"Update Brasmolinde\" 320 x 200, fixed size, shown\n"
                         "  label \"Your Brasmolinde plugin is up to date.\""),
              std::string::npos)
        << r.out;

    // The cancel button answers Escape only: its empty text names nothing a person can click.
    Outcome clicked = session("start\n" + about + "click \"\"\n");
    EXPECT_EQ(clicked.status, 1);
    EXPECT_NE(clicked.err.find("line 3:"), std::string::npos) << clicked.err;
    EXPECT_NE(clicked.err.find("never seen"), std::string::npos) << clicked.err;
}

} // namespace
