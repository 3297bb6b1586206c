// The headless window system on its own: a probe plug-in, linked in process, builds a
// panel and a dialog through the window suite and records every event its procedure
// hears; the tests act as a person through the host's automation.
#include "support/TestHost.h"

#include "host/suites/Bridge.h"
#include "host/ui/WindowSystem.h"

#include <cstring>

namespace {

// What the probe's window procedure heard: the event with the control's text and last
// typed text at that moment, and where the focus was.
struct Heard {
    std::string event; // "<name> <event>"
    // text is the control's text when the event arrived; lastTyped is filled only for text fields
    // and is empty otherwise; focus is the host's description of the focus at that moment.
    std::string text, lastTyped, focus;
    // Equality and the printer below let whole vectors of Heard be compared in one EXPECT_EQ and
    // shown readably when they differ.
    bool operator==(const Heard&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Heard& h) {
    return out << "{" << h.event << ", \"" << h.text << "\", \"" << h.lastTyped << "\", " << h.focus << "}";
}

// State shared by the plug-in's entry point, its window procedure and the tests. The plug-in fills
// it at startup and the procedure appends to heard.
struct Probe {
    const OSWindowSuite* suite = nullptr;
    SPPluginRef self = nullptr;
    SPBasicSuite* basic = nullptr;
    OSWindowRef panel = nullptr, dialog = nullptr;
    std::vector<Heard> heard;
    // Runs after each event is recorded, for tests that act from inside a procedure.
    std::function<void(int32_t event, OSControlRef control)> reaction;
};
// A single global, because probeMain and probeProc are plain functions that receive no test
// context. SetUp resets it before each host is made.
Probe probe;

// Reads a control's text in two calls: first with no buffer, to learn the length, then into a
// buffer one byte longer. If the length query fails, it returns "?" so the mismatch shows up in a
// comparison.
std::string hostText(SPErr (*get)(OSControlRef, char*, size_t, size_t*), OSControlRef control) {
    size_t length = 0;
    if (get(control, nullptr, 0, &length) != kSPNoError)
        return "?";
    // The extra byte is needed because a buffer exactly the text's length is refused. A three-byte
    // text in a three-byte buffer gives a buffer-too-small error, as TheSuiteKeepsItsContract
    // shows.
    std::string text(length + 1, '\0');
    get(control, text.data(), text.size(), &length);
    // Drops the terminator and anything past the reported length.
    text.resize(length);
    return text;
}

// The probe's window procedure. An event with no control is recorded as "<window title> close".
// Any other event is recorded under the control's name, with the word for its event code. The
// reaction runs only after recording, so anything it causes is heard after the event that caused
// it.
void probeProc(void*, OSWindowRef window, int32_t event, OSControlRef control) {
    host::WindowSystem& w = host::Host::current().windows();
    if (!control) {
        probe.heard.push_back(
            {w.window(host::fromHandle(window)).title + " close", "", "", w.focusDescription()});
        if (probe.reaction)
            probe.reaction(event, control);
        return;
    }
    uint64_t id = host::fromHandle(control);
    const host::Control& c = w.control(id);
    // Indexed by the event code passed to the procedure, to turn it into the word used in heard.
    static const char* names[] = {"", "close", "click", "double click", "text changed", "commit"};
    probe.heard.push_back(
        {w.nameOf(id) + " " + names[event], hostText(probe.suite->GetControlText, control),
         c.kind == kOSControlTextField ? hostText(probe.suite->GetLastTypedText, control) : "",
         w.focusDescription()});
    if (probe.reaction)
        probe.reaction(event, control);
}

// Creates a control 50 wide at the given position. Appending it to the tab order is what later
// gives a field a "field:N" name.
OSControlRef make(OSWindowRef window, int32_t kind, int32_t x, int32_t y, const char* text,
                  bool tab = false) {
    OSControlRef control = nullptr;
    probe.suite->CreateControl(window, kind, x, y, 50, text, &control);
    if (tab)
        probe.suite->AppendToTabOrder(window, control);
    return control;
}

// The probe's controls, in creation order:
//   panel "Probe": button "Go", label "Same", field "one" (tab 1), label "Same",
//                  field "" (tab 2), field "three" (tab 3), button "Same", field "loose"
//   dialog "Ask":  field "answer" (tab 1), button "OK" (default), button "Cancel" (cancel),
//                  check box "Remember"
SPErr probeMain(const char* caller, const char* selector, void* message) {
    // Only interface-caller messages are handled. Startup acquires the window suite and builds
    // both windows and their controls in the order listed above, which is the order the tests
    // index through panel.controls. Shutdown releases the suite.
    auto* header = static_cast<SPMessageData*>(message);
    if (std::strcmp(caller, kSPInterfaceCaller) != 0)
        return kSPNoError;
    if (std::strcmp(selector, kSPStartupSelector) == 0) {
        probe.self = header->self;
        probe.basic = header->basic;
        const void* table = nullptr;
        probe.basic->AcquireSuite(kOSWindowSuite, kOSWindowSuiteVersion, &table);
        probe.suite = static_cast<const OSWindowSuite*>(table);
        probe.suite->CreateWindow(probe.self, kOSWindowPanel, "probe", "Probe", 200, 100, 0, probeProc,
                                  nullptr, &probe.panel);
        make(probe.panel, kOSControlButton, 0, 0, "Go");
        make(probe.panel, kOSControlLabel, 0, 20, "Same");
        make(probe.panel, kOSControlTextField, 60, 20, "one", true);
        make(probe.panel, kOSControlLabel, 0, 40, "Same");
        make(probe.panel, kOSControlTextField, 60, 40, "", true);
        make(probe.panel, kOSControlTextField, 60, 60, "three", true);
        make(probe.panel, kOSControlButton, 120, 0, "Same");
        make(probe.panel, kOSControlTextField, 120, 60, "loose");
        // The panel is shown at startup. Tests that need a hidden dialog hide it themselves before
        // running it modally.
        probe.suite->SetWindowVisible(probe.panel, true);
        probe.suite->CreateWindow(probe.self, kOSWindowDialog, "ask", "Ask", 200, 80, 1, probeProc, nullptr,
                                  &probe.dialog);
        make(probe.dialog, kOSControlTextField, 10, 10, "answer", true);
        // The default and cancel roles are what Enter and Escape press in the dialog.
        probe.suite->SetButtonRole(make(probe.dialog, kOSControlButton, 10, 40, "OK"), kOSButtonDefault);
        probe.suite->SetButtonRole(make(probe.dialog, kOSControlButton, 100, 40, "Cancel"), kOSButtonCancel);
        make(probe.dialog, kOSControlCheckbox, 10, 60, "Remember", true);
        probe.suite->SetWindowVisible(probe.dialog, true);
    } else if (std::strcmp(selector, kSPShutdownSelector) == 0) {
        probe.basic->ReleaseSuite(kOSWindowSuite, kOSWindowSuiteVersion);
    }
    return kSPNoError;
}

// Each test gets a fresh host with the probe linked in process. start() runs the probe's startup,
// so a null panel means the startup never ran.
class WindowSystem : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cleared before the host is made, so nothing recorded or acquired under a previous host
        // survives into this one.
        probe = Probe{};
        testhost::Options o;
        o.inProcessEntry = probeMain;
        host = testhost::makeHost(o);
        host->start();
        ASSERT_NE(probe.panel, nullptr);
    }
    void TearDown() override {
        // Cleared before quitting, so a reaction that captures a test's locals is not called while
        // the host shuts down.
        probe.reaction = nullptr;
        // The host may already be gone, since TearDown is also called directly by restart and by
        // TheSuiteKeepsItsContract.
        if (host)
            host->quit();
        host.reset();
    }
    // A fresh host and probe for the next row of a table.
    void restart() {
        TearDown();
        SetUp();
    }
    host::WindowSystem& windows() { return host->windows(); }
    // A missing name records a failure but still returns 0, so the rest of the row keeps running
    // and reports more.
    uint64_t id(std::string_view name, std::string_view window = "Probe") {
        uint64_t found = windows().findControl(window, name);
        EXPECT_NE(found, 0u) << name;
        return found;
    }
    OSControlRef ref(std::string_view name, std::string_view window = "Probe") {
        return host::toHandle<OSControlRef>(id(name, window));
    }
    // Returns a live reference into the window system, so each call reads the control's values at
    // that moment.
    host::Control& state(std::string_view name, std::string_view window = "Probe") {
        return windows().control(id(name, window));
    }
    // Only the event strings, for tests where the text and focus at each event do not matter.
    std::vector<std::string> heardEvents() const {
        std::vector<std::string> events;
        for (const auto& h : probe.heard)
            events.push_back(h.event);
        return events;
    }
    std::unique_ptr<host::Host> host;
};

// Each row starts field:1 from a given text and types one key. It then checks the field's text,
// the last typed text and the events heard. "ab cd  " with Ctrl+Backspace drops the trailing
// blanks and then "cd", leaving "ab ". The recorded text differs by key: "\x08" for Backspace,
// "\x7F" for Ctrl+Backspace, "\n" for Enter or a carriage return, and nothing for Tab.
TEST_F(WindowSystem, AKeyIsRecordedBeforeItIsApplied) {
    struct Case {
        std::string start;
        std::string key;
        std::string after;
        std::string lastTyped;
        std::vector<std::string> heard;
        const char* why;
    } cases[] = {
        {"12", "3", "123", "3", {"field:1 text changed"}, "a digit is appended"},
        {"12", "\xC2\xB0", "12\xC2\xB0", "\xC2\xB0", {"field:1 text changed"}, "a two-byte character"},
        {"12",
         host::keys::backspace,
         "1",
         "\x08",
         {"field:1 text changed"},
         "Backspace deletes the last one"},
        {"1\xC2\xB0", host::keys::backspace, "1", "\x08", {"field:1 text changed"}, "a whole character goes"},
        {"", host::keys::backspace, "", "\x08", {}, "Backspace in an empty field changes nothing"},
        {"ab cd", host::keys::ctrlBackspace, "ab ", "\x7F", {"field:1 text changed"}, "the last word"},
        {"ab cd  ",
         host::keys::ctrlBackspace,
         "ab ",
         "\x7F",
         {"field:1 text changed"},
         "blanks and the word"},
        {"12.5", host::keys::ctrlBackspace, "", "\x7F", {"field:1 text changed"}, "a number is one run"},
        {"   ", host::keys::ctrlBackspace, "", "\x7F", {"field:1 text changed"}, "only blanks"},
        {"12", host::keys::enter, "12", "\n", {"field:1 commit"}, "Enter commits and keeps the text"},
        {"12", "\r", "12", "\n", {"field:1 commit"}, "a carriage return is Enter"},
        {"12", host::keys::tab, "12", "", {"field:1 commit"}, "Tab is not recorded"},
        {"12", host::keys::escape, "12", "", {}, "Escape does nothing in a panel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        restart();
        // Setting the text directly runs no event, so heard holds only what the key caused, and
        // the Escape and empty-Backspace rows expect nothing.
        windows().setControlText(id("field:1"), c.start);
        ASSERT_TRUE(windows().type(id("field:1"), c.key));
        EXPECT_EQ(state("field:1").text, c.after);
        EXPECT_EQ(state("field:1").lastTypedText, c.lastTyped);
        EXPECT_EQ(heardEvents(), c.heard);
        // The procedure saw the change applied and the key recorded.
        if (!probe.heard.empty()) {
            EXPECT_EQ(probe.heard.back().text, c.after);
            EXPECT_EQ(probe.heard.back().lastTyped, c.lastTyped);
        }
    }
}

// Typing into field:1 takes the focus from the host window with no commit. Typing into field:2
// then moves the focus first, so field:1's commit already reports field:2 as focused. "onex" is
// "x" appended to the startup text "one".
TEST_F(WindowSystem, TypingFocusesTheFieldAndTheFieldThatLosesTheFocusCommits) {
    ASSERT_TRUE(windows().typeText(id("field:1"), "x"));
    EXPECT_EQ(windows().focusDescription(), "Probe/field:1");
    ASSERT_TRUE(windows().typeText(id("field:2"), "y"));
    EXPECT_EQ((std::vector<Heard>{{"field:1 text changed", "onex", "x", "Probe/field:1"},
                                  {"field:1 commit", "onex", "x", "Probe/field:2"},
                                  {"field:2 text changed", "y", "y", "Probe/field:2"}}),
              probe.heard)
        << "the commit comes after the focus moved";
}

// The commit handler hands the focus to the host window from inside the commit. The field that is
// losing the focus must not commit a second time because of it.
TEST_F(WindowSystem, ACommitHandlerMayHandTheFocusAwayWithoutRecursing) {
    probe.reaction = [](int32_t event, OSControlRef) {
        if (event == kOSWindowEventCommit)
            probe.suite->FocusHostWindow();
    };
    ASSERT_TRUE(windows().type(id("field:1"), host::keys::enter));
    EXPECT_EQ(heardEvents(), std::vector<std::string>{"field:1 commit"}) << "one commit for one Enter";
    EXPECT_EQ(windows().focusDescription(), "host window");

    // From one field into another: the first commit takes the focus from the second,
    // which commits too; the person clicks into it again and the key lands there.
    ASSERT_TRUE(windows().moveFocus(id("field:1")));
    probe.heard.clear();
    ASSERT_TRUE(windows().type(id("field:2"), "7"));
    EXPECT_EQ(heardEvents(),
              (std::vector<std::string>{"field:1 commit", "field:2 commit", "field:2 text changed"}));
    EXPECT_EQ(state("field:2").text, "7");
    EXPECT_EQ(windows().focusDescription(), "Probe/field:2");
}

// Tab moves from the named field to the next enabled stop in tab order, wrapping from the last to
// the first.
TEST_F(WindowSystem, TabFollowsTheTabOrderSkippingWhatCannotTakeTheFocus) {
    struct Case {
        const char* from;
        const char* disabled; // or null
        std::string to;
        const char* why;
    } cases[] = {
        {"field:1", nullptr, "Probe/field:2", "the next stop"},
        {"field:3", nullptr, "Probe/field:1", "wrapping round"},
        {"field:1", "field:2", "Probe/field:3", "a disabled stop is skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        restart();
        // Disabled before the key is pressed, so the tab order is walked with that stop already
        // unable to take the focus.
        if (c.disabled)
            probe.suite->SetControlEnabled(ref(c.disabled), false);
        ASSERT_TRUE(windows().type(id(c.from), host::keys::tab));
        EXPECT_EQ(windows().focusDescription(), c.to);
    }
}

// The field first gets "x" typed, so its last typed text is "x". A paste keeps that, takes only
// the first line of a multi-line text, and raises one text-changed event. An empty paste raises
// none.
TEST_F(WindowSystem, PastingRecordsNoCharacterAndChangesOnce) {
    ASSERT_TRUE(windows().type(id("field:1"), "x"));
    probe.heard.clear();
    ASSERT_TRUE(windows().paste(id("field:1"), "pasted\nsecond line"));
    EXPECT_EQ(state("field:1").text, "onexpasted") << "a one-line field takes the first line";
    EXPECT_EQ(state("field:1").lastTypedText, "x");
    EXPECT_EQ(heardEvents(), std::vector<std::string>{"field:1 text changed"});
    probe.heard.clear();
    ASSERT_TRUE(windows().paste(id("field:1"), ""));
    EXPECT_TRUE(probe.heard.empty()) << "nothing pasted, nothing changed";
}

// The handler overwrites the text through the suite. That write raises no second text-changed
// event, and the last typed text stays as the key that was typed.
TEST_F(WindowSystem, SettingTheTextRunsNoEvent) {
    probe.reaction = [](int32_t event, OSControlRef control) {
        if (event == kOSWindowEventTextChanged)
            probe.suite->SetControlText(control, "undone");
    };
    ASSERT_TRUE(windows().type(id("field:1"), "9"));
    EXPECT_EQ(heardEvents(), std::vector<std::string>{"field:1 text changed"});
    EXPECT_EQ(state("field:1").text, "undone");
    EXPECT_EQ(state("field:1").lastTypedText, "9");
}

// Each refused action returns a false ActionResult whose why is the reason shown. The text, the
// heard list and the focus all stay as they were.
TEST_F(WindowSystem, WhatAPersonCannotDoIsRefusedAndChangesNothing) {
    struct Refusal {
        const char* control;
        std::string key;
        int setup; // 0 none, 1 disable the control, 2 hide it, 3 hide the window
        std::string reason;
        // Rows that fail only because the key is not a single typeable character skip the paste
        // check, since a paste is not limited to one character.
        bool pasteRefused; // the same is refused for a paste
    } refusals[] = {
        {"field:1", "1", 1, "disabled", true},
        {"field:1", "1", 2, "the control is hidden", true},
        {"field:1", "1", 3, "the window \"Probe\" is hidden", true},
        {"Go", "1", 0, "not a text field", true},
        {"Same", "1", 0, "not a text field", true},
        {"field:1", "12", 0, "not one character", false},
        {"field:1", "\xC2", 0, "not one character", false},
        {"field:1", "\x01", 0, "a control character that no key types", false},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.reason);
        restart();
        if (r.setup == 1)
            probe.suite->SetControlEnabled(ref(r.control), false);
        if (r.setup == 2)
            probe.suite->SetControlVisible(ref(r.control), false);
        if (r.setup == 3)
            probe.suite->SetWindowVisible(probe.panel, false);
        // Read after the setup step, so the comparison is against the text as the person would see
        // it.
        std::string before = state(r.control).text;
        host::ActionResult result = windows().type(id(r.control), r.key);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.why, r.reason);
        EXPECT_EQ(state(r.control).text, before);
        EXPECT_TRUE(probe.heard.empty());
        // The host window still has the focus, because a refused action moves nothing.
        EXPECT_EQ(windows().focusDescription(), "host window");
        if (r.pasteRefused) {
            EXPECT_FALSE(windows().paste(id(r.control), "1")) << "pasting is refused alike";
        }
    }
}

// Each row first focuses field:1, so a control that takes the focus shows up as a field:1 commit
// before its own events. A double click is heard as a click followed by a double click. A disabled
// control returns false and nothing is heard.
TEST_F(WindowSystem, ClicksAsTheSystemReportsThem) {
    struct Case {
        const char* control;
        bool twice;
        bool disabled;
        std::vector<std::string> heard;
        std::string focus;
        const char* why;
    } cases[] = {
        {"Go", false, false, {"field:1 commit", "Go click"}, "Probe/Go", "a button takes the focus first"},
        {"Same", false, false, {"Same click"}, "Probe/field:1", "a label leaves the focus alone"},
        {"field:2",
         false,
         false,
         {"field:1 commit"},
         "Probe/field:2",
         "a field takes the focus, hears no click"},
        {"Go", true, false, {"field:1 commit", "Go click", "Go double click"}, "Probe/Go", "a double click"},
        {"Same#2", true, false, {"Same#2 click", "Same#2 double click"}, "Probe/field:1", "a label's"},
        {"Go", false, true, {}, "Probe/field:1", "a disabled button ignores it"},
        {"Same", true, true, {}, "Probe/field:1", "a disabled label ignores it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        restart();
        ASSERT_TRUE(windows().moveFocus(id("field:1")));
        if (c.disabled)
            probe.suite->SetControlEnabled(ref(c.control), false);
        host::ActionResult result =
            c.twice ? windows().doubleClick(id(c.control)) : windows().click(id(c.control));
        // The action succeeds exactly when the control is enabled.
        EXPECT_EQ(bool(result), !c.disabled);
        EXPECT_EQ(heardEvents(), c.heard);
        EXPECT_EQ(windows().focusDescription(), c.focus);
    }
}

// A field in the tab order is "field:N", with N counted from 1. Any other control is named by its
// text, and the k-th control with the same text, of any kind, gets "#k". creationIndex selects the
// expected id from panel.controls, which is in creation order.
TEST_F(WindowSystem, ControlsAreNamedByTabOrderOrByText) {
    const host::Window& panel = *windows().find("Probe");
    struct Case {
        std::string name;
        int creationIndex; // -1: no control
        const char* why;
    } cases[] = {
        {"field:1", 2, "the first field of the tab order"},
        {"field:2", 4, "the second, with an empty text"},
        {"field:3", 5, "the third"},
        {"field:4", -1, "the loose field is not in the tab order"},
        {"field:0", -1, "positions count from 1"},
        {"field:x", -1, "not a position"},
        {"Go", 0, "a button by its text"},
        {"Same", 1, "the first of three with that text"},
        {"Same#2", 3, "the second: a label"},
        {"Same#3", 6, "the third: a button"},
        {"Same#4", -1, "there is no fourth"},
        {"one", -1, "fields are not named by their text"},
        {"Nothing", -1, "no such text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        uint64_t found = windows().findControl("Probe", c.name);
        EXPECT_EQ(found, c.creationIndex < 0 ? 0 : panel.controls[size_t(c.creationIndex)]);
        if (found) {
            EXPECT_EQ(windows().nameOf(found), c.name) << "the name reads back";
        }
    }
    // Index 7 is the loose field, the last one created.
    EXPECT_EQ(windows().nameOf(panel.controls[7]), "field") << "a field outside the tab order has no name";
    EXPECT_EQ(windows().findControl("Nowhere", "Go"), 0u);
}

// fieldBeside looks for a field on the same line as the named label, on the given side. The second
// "Same" label is at y 40. field:1, at y 20 and 20 high, reaches y 40 only at its edge, so field:2
// at y 40 is the one found.
TEST_F(WindowSystem, AFieldIsFoundByTheLabelBesideIt) {
    const host::Window& panel = *windows().find("Probe");
    using Side = host::WindowSystem::Side;
    struct Case {
        const char* label;
        Side side;
        int creationIndex; // -1: no field
        const char* why;
    } cases[] = {
        {"Same", Side::right, 2, "the field on the label's line"},
        {"Same#2", Side::right, 4, "the second label's line: the field above only touches it"},
        {"Same", Side::left, -1, "nothing on that side"},
        {"Go", Side::right, -1, "a button is no label"},
        {"Nothing", Side::right, -1, "no such label"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(windows().fieldBeside(panel.id, c.label, c.side),
                  c.creationIndex < 0 ? 0 : panel.controls[size_t(c.creationIndex)]);
    }
}

// One line per control in creation order. The heights differ by kind: 22 for a button, 16 for a
// label and 20 for a field. The alignment, the enabled state and the focus are shown as set just
// above.
TEST_F(WindowSystem, DescribesAWindowAsAPersonSeesIt) {
    probe.suite->SetControlEnabled(ref("field:3"), false);
    probe.suite->SetControlAlignment(ref("Same#2"), kOSAlignRight);
    ASSERT_TRUE(windows().moveFocus(id("field:2")));
    EXPECT_EQ(windows().describe(windows().find("Probe")->id),
              "panel \"Probe\" 200 x 100, fixed size, shown\n"
              "  button \"Go\" at 0,0 width 50 height 22, normal, enabled\n"
              "  label \"Same\" at 0,20 width 50 height 16, left, enabled\n"
              "  field:1 \"one\" at 60,20 width 50 height 20, left, enabled\n"
              "  label #2 \"Same\" at 0,40 width 50 height 16, right, enabled\n"
              "  field:2 \"\" at 60,40 width 50 height 20, left, enabled, focus\n"
              "  field:3 \"three\" at 60,60 width 50 height 20, left, disabled\n"
              "  button #3 \"Same\" at 120,0 width 50 height 22, normal, enabled\n"
              "  field \"loose\" at 120,60 width 50 height 20, left, enabled\n");
    EXPECT_EQ(windows().focusDescription(), "Probe/field:2");
}

// In the dialog, Enter clicks the default button and Escape the cancel button, and unlike in a
// panel neither key is recorded as typed text.
TEST_F(WindowSystem, EnterAndEscapeInADialogPressItsButtons) {
    struct Case {
        std::string key;
        std::string pressed;
        const char* why;
    } cases[] = {
        {host::keys::enter, "OK click", "Enter presses the default button"},
        {host::keys::escape, "Cancel click", "Escape presses the cancel button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        restart();
        ASSERT_TRUE(windows().type(id("field:1", "Ask"), c.key));
        ASSERT_FALSE(probe.heard.empty());
        EXPECT_EQ(probe.heard.back().event, c.pressed);
        EXPECT_EQ(state("field:1", "Ask").lastTypedText, "") << "nothing recorded in a dialog";
    }
}

// Each way the focus can be taken from field:1 without a person's action commits the field exactly
// once and leaves the focus on the host window.
TEST_F(WindowSystem, LosingTheFocusToTheSystemCommits) {
    struct Case {
        int change; // 0 hide the window, 1 disable the field, 2 hide the field, 3 focus the host window
        const char* why;
    } cases[] = {
        {0, "the window is hidden"},
        {1, "the field is disabled"},
        {2, "the field is hidden"},
        {3, "the plug-in hands the focus to the host window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        restart();
        ASSERT_TRUE(windows().moveFocus(id("field:1")));
        OSControlRef field = ref("field:1");
        // The nested conditional picks the suite call for the row's change code.
        SPErr result = c.change == 0   ? probe.suite->SetWindowVisible(probe.panel, false)
                       : c.change == 1 ? probe.suite->SetControlEnabled(field, false)
                       : c.change == 2 ? probe.suite->SetControlVisible(field, false)
                                       : probe.suite->FocusHostWindow();
        EXPECT_EQ(result, kSPNoError);
        EXPECT_EQ(heardEvents(), std::vector<std::string>{"field:1 commit"});
        EXPECT_EQ(windows().focusDescription(), "host window");
    }
}

// Destroying the window holding the focus raises no commit or close event, and the window can no
// longer be found.
TEST_F(WindowSystem, DestroyingTheWindowDropsTheFocusSilently) {
    ASSERT_TRUE(windows().moveFocus(id("field:1")));
    EXPECT_EQ(probe.suite->DestroyWindow(probe.panel), kSPNoError);
    EXPECT_TRUE(probe.heard.empty());
    EXPECT_EQ(windows().focusDescription(), "host window");
    EXPECT_EQ(windows().find("Probe"), nullptr);
}

// Rebuilds the host with misbehaviourFails set to false, so the faults below can be made and then
// counted through misbehaviours().
TEST_F(WindowSystem, TheSuiteKeepsItsContract) {
    testhost::Options o;
    o.inProcessEntry = probeMain;
    o.misbehaviourFails = false;
    // The fixture's host is quit before the probe is reset, so the old host's state does not
    // survive into the new one.
    TearDown();
    probe = Probe{};
    host = testhost::makeHost(o);
    host->start();
    const OSWindowSuite& s = *probe.suite;
    OSControlRef label = ref("Same"), button = ref("Go"), field = ref("field:1");

    // Refusals that are no fault of the plug-in's.
    EXPECT_EQ(s.FocusControl(label), kSPRefusedError) << "a label never takes the focus";
    s.SetControlEnabled(button, false);
    EXPECT_EQ(s.FocusControl(button), kSPRefusedError) << "nor a disabled button";
    size_t length = 0;
    char small[3];
    // "one" is three bytes. A three-byte buffer is refused, and the reported size is three, so the
    // caller must add one byte for the terminator.
    EXPECT_EQ(s.GetControlText(field, small, sizeof small, &length), kSPBufferTooSmallError);
    EXPECT_EQ(length, 3u) << "the size needed is reported";
    EXPECT_EQ(s.GetControlText(field, nullptr, 0, &length), kSPNoError);
    EXPECT_EQ(length, 3u);
    // The refusals above are outcomes a plug-in may meet and are not recorded as misbehaviour.
    EXPECT_TRUE(host->misbehaviours().empty()) << ::testing::PrintToString(host->misbehaviours());

    // Faults: each refused and reported.
    struct Fault {
        SPErr got, expected;
        const char* why;
    } faults[] = {
        {s.SetControlAlignment(button, kOSAlignCenter), kSPBadParameterError, "a button has no alignment"},
        {s.SetControlAlignment(field, 15), kSPBadParameterError, "no such alignment"},
        {s.SetButtonRole(label, kOSButtonDefault), kSPBadParameterError, "a label has no role"},
        {s.SetControlText(field, "\xFF"), kSPBadParameterError, "text that is not UTF-8"},
        {s.SetControlText(field, "\xED\xA0\x80"), kSPBadParameterError, "a surrogate is not UTF-8 either"},
        {s.AppendToTabOrder(probe.panel, label), kSPBadParameterError, "a label in the tab order"},
        {s.AppendToTabOrder(probe.panel, field), kSPBadParameterError, "twice in the tab order"},
        {s.AppendToTabOrder(probe.dialog, field), kSPBadParameterError, "another window's control"},
        {s.GetLastTypedText(button, nullptr, 0, &length), kSPBadParameterError, "a button records no typing"},
        {s.SetControlText(host::toHandle<OSControlRef>(999999), "x"), kSPStaleHandleError,
         "an unknown control"},
    };
    for (const auto& f : faults)
        EXPECT_EQ(f.got, f.expected) << f.why;
    // One misbehaviour is recorded for each fault.
    EXPECT_EQ(host->misbehaviours().size(), std::size(faults))
        << ::testing::PrintToString(host->misbehaviours());

    s.DestroyWindow(probe.panel);
    // The field's handle is stale once its window is destroyed.
    EXPECT_EQ(s.SetControlText(field, "x"), kSPStaleHandleError) << "a control dies with its window";
}

} // namespace

namespace {

// The dialog is hidden, then run modally. The loop performs the queued actions in order. Clicking
// Go in the panel is refused while the dialog is open. The reaction records the modifier keys held
// at each click and ends the loop when OK is clicked, so the fifth action must never run.
TEST_F(WindowSystem, AModalLoopRunsThePersonsActionsUntilTheDialogEndsIt) {
    probe.suite->SetWindowVisible(probe.dialog, false);
    std::vector<int32_t> heldAtClick;
    probe.reaction = [&](int32_t event, OSControlRef control) {
        if (event != kOSWindowEventClick)
            return;
        int32_t keys = -1;
        probe.suite->GetHeldModifierKeys(&keys);
        heldAtClick.push_back(keys);
        if (host->windows().nameOf(host::fromHandle(control)) == "OK")
            probe.suite->EndModal(probe.dialog);
    };
    std::vector<std::string> refusals;
    windows().modalActions.push_back([&] { refusals.push_back(windows().click(id("Go")).why); });
    windows().modalActions.push_back(
        [&] { ASSERT_TRUE(windows().click(id("Remember", "Ask"), kOSModifierAlt)); });
    windows().modalActions.push_back([&] { ASSERT_TRUE(windows().typeText(id("field:1", "Ask"), "x")); });
    windows().modalActions.push_back(
        [&] { ASSERT_TRUE(windows().click(id("OK", "Ask"), kOSModifierShift)); });
    windows().modalActions.push_back([&] { ADD_FAILURE() << "the loop ended before this"; });
    ASSERT_EQ(probe.suite->RunModal(probe.dialog), kSPNoError);
    EXPECT_EQ(refusals, std::vector<std::string>{"the dialog \"Ask\" is open"});
    // Two entries, because the refused click on Go reached no procedure.
    EXPECT_EQ(heldAtClick, (std::vector<int32_t>{kOSModifierAlt, kOSModifierShift}));
    EXPECT_EQ(windows().heldModifiers, 0) << "held only during the click";
    EXPECT_EQ(state("Remember", "Ask").checkState, kOSCheckOn) << "a click turns the box on";
    EXPECT_EQ(state("field:1", "Ask").text, "answerx");
    EXPECT_FALSE(windows().find("Ask")->visible) << "hidden once the loop ends";
    EXPECT_EQ(windows().modalDialog(), 0u);
    EXPECT_TRUE(testhost::inOrder(host->events(), {"modal Ask", "event click Ask/OK", "end modal Ask"}));
    // Cleared so that no action left in the queue runs in the next loop.
    windows().modalActions.clear();

    // Nobody left to act: the person closes the dialog; a dialog that ignores its close
    // box is ended by the host.
    probe.heard.clear();
    probe.reaction = nullptr;
    ASSERT_EQ(probe.suite->RunModal(probe.dialog), kSPNoError);
    EXPECT_EQ(heardEvents(), std::vector<std::string>{"Ask close"});
    EXPECT_EQ(windows().modalDialog(), 0u);
}

// Focusing a field of a hidden dialog succeeds but leaves the focus on the host window. The field
// gets the focus once the modal loop shows the dialog.
TEST_F(WindowSystem, AHiddenDialogKeepsTheFocusForItsShowing) {
    probe.suite->SetWindowVisible(probe.dialog, false);
    ASSERT_EQ(probe.suite->FocusControl(ref("field:1", "Ask")), kSPNoError);
    EXPECT_EQ(windows().focusDescription(), "host window") << "nothing moves while it is hidden";
    std::string focusInLoop;
    windows().modalActions.push_back([&] {
        focusInLoop = windows().focusDescription();
        probe.suite->EndModal(probe.dialog);
    });
    ASSERT_EQ(probe.suite->RunModal(probe.dialog), kSPNoError);
    EXPECT_EQ(focusInLoop, "Ask/field:1");

    // Handing the focus to the host window drops what a hidden dialog kept.
    ASSERT_EQ(probe.suite->FocusControl(ref("field:1", "Ask")), kSPNoError);
    ASSERT_EQ(probe.suite->FocusHostWindow(), kSPNoError);
    windows().modalActions.push_back([&] {
        focusInLoop = windows().focusDescription();
        probe.suite->EndModal(probe.dialog);
    });
    ASSERT_EQ(probe.suite->RunModal(probe.dialog), kSPNoError);
    EXPECT_EQ(focusInLoop, "host window");
}

} // namespace
