// The floating panel as a person finds it in the host: its size, its thirteen widgets in
// order with their places and settings, the tab order, the enabled state that follows
// the open documents, the label clicks and where the keyboard focus goes.
#include "support/AlertTexts.h"
#include "support/PanelDriver.h"

namespace {

using testhost::kAngle;
using testhost::kDistance;
using testhost::kSmooth;
using testhost::kStraight;
using testhost::PanelDriver;

// The unit label begins with the degree sign as two UTF-8 bytes. Those 2 bytes plus the 13
// characters of " from tangent" give the 15 checked at the end of the first test.
const std::string kFromTangent = "\xC2\xB0 from tangent";

TEST(Panel, HasItsFixedSizeAndThirteenWidgetsInOrder) {
    // As the enabling test below shows, a driver built with false opens no document, so every
    // widget starts disabled.
    PanelDriver p({}, false);
    host::Window* panel = p.panelWindow();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->kind, kOSWindowPanel);
    EXPECT_EQ(panel->width, 240);
    EXPECT_EQ(panel->height, 120);
    EXPECT_FALSE(panel->resizable) << "both resize options are off";

    struct Row {
        int32_t kind;
        std::string text; // fields: not checked here (the stored values)
        int32_t x, y, width;
        int32_t setting; // alignment, or a button's role
    } rows[] = {
        {kOSControlButton, "Brasmolinde", 8, 6, 100, kOSButtonNormal},
        {kOSControlButton, "Assimilate", 128, 6, 100, kOSButtonNormal},
        {kOSControlLabel, "selected paths whose endpoints are within:", 8, 31, 224, kOSAlignLeft},
        {kOSControlTextField, "", 8, 48, 37, kOSAlignCenter},
        {kOSControlLabel, "pts. apart", 48, 51, 70, kOSAlignLeft},
        {kOSControlTextField, "", 113, 48, 40, kOSAlignCenter},
        {kOSControlLabel, kFromTangent, 156, 51, 80, kOSAlignLeft},
        {kOSControlLabel, "Smooth curves", 8, 71, 98, kOSAlignRight},
        {kOSControlTextField, "", 113, 68, 40, kOSAlignCenter},
        {kOSControlLabel, kFromTangent, 156, 71, 80, kOSAlignLeft},
        {kOSControlLabel, "Merge straights", 8, 91, 98, kOSAlignRight},
        {kOSControlTextField, "", 113, 88, 40, kOSAlignCenter},
        {kOSControlLabel, kFromTangent, 156, 91, 80, kOSAlignLeft},
    };
    // The count is asserted first so that the loop can index the panel's controls by the position
    // of each row.
    ASSERT_EQ(panel->controls.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("widget " + std::to_string(i + 1));
        const host::Control& c = p.windows().control(panel->controls[i]);
        const Row& r = rows[i];
        EXPECT_EQ(c.kind, r.kind);
        // Fields are skipped because their text is the stored value, not a fixed caption.
        if (r.kind != kOSControlTextField) {
            EXPECT_EQ(c.text, r.text);
        }
        EXPECT_EQ(c.x, r.x);
        EXPECT_EQ(c.y, r.y);
        EXPECT_EQ(c.width, r.width);
        // A button is checked by its role, and every other widget by its alignment. This is the
        // single "setting" column of the table.
        EXPECT_EQ(r.kind == kOSControlButton ? c.role : c.alignment, r.setting);
        EXPECT_TRUE(c.visible);
    }
    EXPECT_EQ(kFromTangent.size(), 15u) << "the degree sign is two bytes";
}

TEST(Panel, TabOrderIsTheFourFieldsAndNoButton) {
    PanelDriver p({}, false);
    const host::Window& panel = *p.panelWindow();
    // Asserting four stops before the loop indexes tabOrder[0..3].
    ASSERT_EQ(panel.tabOrder.size(), 4u);
    // Fields by their place in the panel, which the order must follow.
    const std::pair<int32_t, int32_t> places[] = {{8, 48}, {113, 48}, {113, 68}, {113, 88}};
    for (size_t i = 0; i < 4; ++i) {
        const host::Control& c = p.windows().control(panel.tabOrder[i]);
        EXPECT_EQ(c.kind, kOSControlTextField);
        EXPECT_EQ(std::pair(c.x, c.y), places[i]) << "tab stop " << i + 1;
    }
}

TEST(Panel, TheFieldsAreFilledBeforeThePanelCanBeSeen) {
    PanelDriver p({}, false);
    // Every field's text is replaced while the panel is still hidden.
    const auto& e = p.host->events();
    // This message is how the host records the panel being shown. Its absence means the texts
    // below were set while the panel was hidden.
    auto shown = std::find(e.begin(), e.end(), "message AI Menu/AI Go");
    EXPECT_EQ(shown, e.end()) << "nothing has shown the panel yet";
    // For each field, the window's creation must come before a "set text" event carrying the
    // field's current text.
    for (const char* field : {kDistance, kAngle, kSmooth, kStraight})
        EXPECT_TRUE(
            testhost::inOrder(e, {"create window Brasmolinde", "set text Brasmolinde/" + std::string(field) +
                                                                   " \"" + p.text(field) + "\""}))
            << field;
}

TEST(Panel, EveryWidgetIsDisabledUntilADocumentOpens) {
    PanelDriver p({}, false);
    const host::Window& panel = *p.panelWindow();
    // The count adds each control's enabled flag as 0 or 1, so 13 means every widget is on.
    auto enabledCount = [&] {
        size_t n = 0;
        for (uint64_t id : panel.controls)
            n += p.windows().control(id).enabled;
        return n;
    };
    ASSERT_EQ(panel.controls.size(), 13u);
    EXPECT_EQ(enabledCount(), 0u) << "after start-up";
    // A document notification alone changes nothing. The widgets follow whether any document is
    // open: on while one or more are open, off again only when the last one closes.
    p.host->notify(kAIDocumentChangedNotifier);
    EXPECT_EQ(enabledCount(), 0u) << "a notification with no document open";
    p.openDocument();
    EXPECT_EQ(enabledCount(), 13u) << "buttons and labels too";
    p.openDocument();
    EXPECT_EQ(enabledCount(), 13u) << "two documents";
    p.closeDocument();
    EXPECT_EQ(enabledCount(), 13u) << "one still open";
    p.closeDocument();
    EXPECT_EQ(enabledCount(), 0u) << "the last one closed";
}

TEST(Panel, DisabledWidgetsRefuseThePerson) {
    PanelDriver p({}, false);
    p.showPanel();
    std::string before = p.text(kAngle);
    // The result converts to false when the input is refused and gives the reason in why. Here the
    // reason is "disabled", and the field text stays as it was.
    auto typed = p.type(kAngle, "7");
    EXPECT_FALSE(typed);
    EXPECT_EQ(typed.why, "disabled");
    EXPECT_EQ(p.text(kAngle), before);
    EXPECT_FALSE(p.click("Brasmolinde"));
    EXPECT_FALSE(p.click("Smooth curves"));
    // Refused clicks leave the keyboard focus with the host window.
    EXPECT_EQ(p.focus(), "host window");
}

TEST(Panel, ALabelClickFocusesItsField) {
    PanelDriver p;
    struct Case {
        std::string label;
        const char* field; // null: the click does nothing
        const char* why;
    } cases[] = {
        {"pts. apart", kDistance, "the distance unit"},
        {kFromTangent, kAngle, "the unit right of the angle field"},
        {"Smooth curves", kSmooth, "the smoothing caption"},
        {kFromTangent + "#2", kSmooth, "the unit right of the smoothing field"},
        {"Merge straights", kStraight, "the merge-straights caption"},
        {kFromTangent + "#3", kStraight, "the unit right of the merge-straights field"},
        {"selected paths whose endpoints are within:", nullptr, "the heading has no callback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Focus is reset before every click, so a field focused by the previous case cannot pass
        // for this case's result. With a null field, the click must leave the focus on the host
        // window.
        ASSERT_TRUE(p.windows().moveFocus(0));
        ASSERT_TRUE(p.click(c.label));
        EXPECT_EQ(p.focus(), c.field ? "Brasmolinde/" + std::string(c.field) : "host window");
    }
}

TEST(Panel, FocusGoesBackToTheHostAfterACommit) {
    struct Case {
        const char* field;
        const char* leave; // the key that commits
        const char* why;
    } cases[] = {
        {kDistance, host::keys::enter, "Enter in the distance field"},
        {kAngle, host::keys::enter, "Enter in the angle field"},
        {kSmooth, host::keys::tab, "Tab out of the smoothing field"},
        {kStraight, host::keys::tab, "Tab out of the last field wraps and still commits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case uses a new driver, so the field and focus start the same every time.
        PanelDriver p;
        ASSERT_TRUE(p.type(c.field, "1"));
        EXPECT_EQ(p.focus(), "Brasmolinde/" + std::string(c.field));
        ASSERT_TRUE(p.type(c.field, c.leave));
        EXPECT_EQ(p.focus(), "host window");
        EXPECT_TRUE(testhost::inOrder(
            p.host->events(), {"event commit Brasmolinde/" + std::string(c.field), "focus host window"}));
    }
}

TEST(Panel, TabMovesAlongTheFieldsBeforeTheCommitHandsTheFocusBack) {
    PanelDriver p;
    ASSERT_TRUE(p.windows().moveFocus(p.control(kDistance)));
    ASSERT_TRUE(p.type(kDistance, host::keys::tab));
    // The events show the order: Tab moves the focus to the next field first, then the first field
    // commits, and the commit returns the focus to the host.
    EXPECT_TRUE(
        testhost::inOrder(p.host->events(), {"focus Brasmolinde/field:1", "focus Brasmolinde/field:2",
                                             "event commit Brasmolinde/field:1", "focus host window"}));
    EXPECT_EQ(p.focus(), "host window");
}

TEST(Panel, ClickingAnotherFieldCommitsTheFirst) {
    PanelDriver p;
    // The field is cleared before typing, so "200" is the whole text. That is above the allowed
    // angle, and on commit it comes back as 180 with one alert.
    p.clear(kAngle);
    ASSERT_TRUE(p.type(kAngle, "200"));
    ASSERT_TRUE(p.click(kSmooth));
    EXPECT_EQ(p.alerts(), std::vector<std::string>{testhost::kAngleAlert});
    EXPECT_EQ(p.text(kAngle), "180");
    EXPECT_EQ(p.focus(), "host window") << "the commit handed the focus back";
}

TEST(Panel, AButtonTakesTheFocusAndItsCommandHandsItBack) {
    struct Case {
        const char* button;
        bool twice;
        const char* why;
    } cases[] = {
        {"Brasmolinde", false, "click on the join button"},
        {"Assimilate", false, "click on the assimilate button"},
        {"Brasmolinde", true, "double click on the join button"},
        {"Assimilate", true, "double click on the assimilate button"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PanelDriver p;
        ASSERT_EQ(p.focus(), "host window");
        ASSERT_TRUE(c.twice ? p.doubleClick(c.button) : p.click(c.button));
        EXPECT_EQ(p.focus(), "host window");
        const std::string button = "Brasmolinde/" + std::string(c.button);
        std::vector<std::string> expected = {"focus " + button, "event click " + button, "focus host window"};
        if (c.twice)
            expected.insert(expected.end(), {"event double click " + button, "focus host window"});
        EXPECT_TRUE(testhost::inOrder(p.host->events(), expected))
            << ::testing::PrintToString(p.host->events());
    }
}

TEST(Panel, AButtonClickCommitsTheFieldBeingEditedBeforeTheCommand) {
    PanelDriver p;
    p.clear(kSmooth);
    ASSERT_TRUE(p.type(kSmooth, "190"));
    ASSERT_TRUE(p.click("Brasmolinde"));
    EXPECT_EQ(p.text(kSmooth), "180");
    EXPECT_EQ(p.alerts(), std::vector<std::string>{testhost::kSmoothAlert});
    // The field being edited commits, with its alert, before the button's click event, so the
    // command sees the corrected value of 180, not 190.
    EXPECT_TRUE(testhost::inOrder(p.host->events(),
                                  {"focus Brasmolinde/Brasmolinde", "event commit Brasmolinde/field:3",
                                   std::string("alert ") + testhost::kSmoothAlert,
                                   "event click Brasmolinde/Brasmolinde"}));
    EXPECT_EQ(p.focus(), "host window");
}

TEST(Panel, AMenuCommandLeavesTheFocusInTheField) {
    for (const char* command : {"Brasmolinde", "Assimilate"}) {
        SCOPED_TRACE(command);
        PanelDriver p;
        p.clear(kAngle);
        ASSERT_TRUE(p.type(kAngle, "200"));
        // Unlike a button click, choosing the menu command runs no commit. The out-of-range 200
        // stays in the angle field, no alert is raised, and the focus stays on field:2.
        ASSERT_EQ(p.chooseCommand(command), host::MenuBar::Choice::chosen);
        EXPECT_EQ(p.focus(), "Brasmolinde/field:2");
        EXPECT_EQ(p.text(kAngle), "200") << "no commit ran";
        EXPECT_TRUE(p.alerts().empty());
    }
}

} // namespace
