// The parameter fields' rules, typed by a person into the plug-in's code running in
// process (a full start and shutdown per case): the changing filters with their
// first-change rule and length limits, and the commits with their corrections and alerts.
#include "platform/core/Alert.h"
#include "support/AlertTexts.h"
#include "support/InProcess.h"
#include "support/PanelDriver.h"

namespace {

using testhost::kAngle;
using testhost::kDistance;
using testhost::kSmooth;
using testhost::kStraight;

using testhost::inProcess;

// Each Field drives a fresh panel in process, so no saved text carries over from one case to the
// next.
struct Field : testhost::PanelDriver {
    Field() : PanelDriver(inProcess()) {}
    // Makes the field's saved text known: its first change is always accepted.
    void knownAs(const char* field, const std::string& start) {
        // Clearing and then typing start leaves the field showing start; later rejected changes
        // return to that text.
        clear(field);
        ASSERT_TRUE(type(field, start));
    }
};

TEST(FieldFilter, TheFirstChangeStandsWhateverItIs) {
    struct Case {
        const char* field;
        bool paste;
        std::string input;
        const char* why;
    } cases[] = {
        {kDistance, false, "-", "a minus sign in the distance field"},
        {kAngle, false, "a", "a letter in the angle field"},
        {kAngle, true, "9999", "past the angle field's limit"},
        {kSmooth, true, "123456", "past the smoothing field's limit"},
        {kStraight, false, ",", "a comma in the merge-straights field"},
        {kStraight, false, host::keys::backspace, "even Backspace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Field f;
        // The expected text is the shown text with the input added, or with its last character
        // removed for Backspace.
        std::string after = f.text(c.field);
        if (c.input == host::keys::backspace)
            after.pop_back();
        else
            after += c.input;
        // Pasting and typing are both first changes here, and both stand.
        ASSERT_TRUE(c.paste ? f.paste(c.field, c.input) : f.type(c.field, c.input));
        EXPECT_EQ(f.text(c.field), after);
        // The changed text is now the one to go back to.
        ASSERT_TRUE(f.type(c.field, "x"));
        EXPECT_EQ(f.text(c.field), after);
    }
}

TEST(FieldFilter, OnceATextIsKnownOnlyDigitsAndPointsStay) {
    struct Case {
        std::string typed;
        std::string after;
        const char* why;
    } cases[] = {
        {"7", "127", "a digit"},
        {"0", "120", "the lowest digit"},
        {"9", "129", "the highest digit"},
        {".", "12.", "a full stop"},
        {"-", "12", "a minus sign is undone"},
        {"+", "12", "a plus sign is undone"},
        {"a", "12", "a letter is undone"},
        {",", "12", "a comma is undone"},
        {" ", "12", "a space is undone"},
        {"\xC2\xB0", "12", "a two-byte character is undone"},
        {"\xEF\x80\x80", "12\xEF\x80\x80", "a private-use key (first byte 0xEF) stays"},
        {host::keys::backspace, "12", "Backspace is undone: the digit comes back"},
        {host::keys::ctrlBackspace, "", "Ctrl+Backspace stays"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Field f;
        // With 12 saved, each typed key is judged on its own: 7 gives 127, while a letter is
        // undone back to 12.
        f.knownAs(kDistance, "12");
        ASSERT_TRUE(f.type(kDistance, c.typed));
        EXPECT_EQ(f.text(kDistance), c.after);
    }
}

TEST(FieldFilter, PastingKeepsTheLastTypedCharactersVerdict) {
    Field f;
    f.knownAs(kDistance, "1");
    // A paste is judged by the last typed character, not by the pasted text. After 1 was typed,
    // pasting ab stays. After a rejected minus, pasting 2 is undone as well.
    ASSERT_TRUE(f.paste(kDistance, "ab"));
    EXPECT_EQ(f.text(kDistance), "1ab") << "the last typed character, 1, is acceptable";
    ASSERT_TRUE(f.type(kDistance, "-"));
    ASSERT_TRUE(f.paste(kDistance, "2"));
    EXPECT_EQ(f.text(kDistance), "1ab") << "the last typed character, -, is not";
}

TEST(FieldFilter, EachFieldKeepsWithinItsLength) {
    struct Case {
        const char* field;
        size_t longest;
        const char* why;
    } cases[] = {
        {kAngle, 3, "the angle field takes fewer than 4 bytes"},
        {kSmooth, 5, "the smoothing field fewer than 6"},
        {kStraight, 7, "the merge-straights field fewer than 8"},
        {kDistance, 24, "the distance field has no limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Field f;
        f.knownAs(c.field, "1");
        // Twenty-three 2s overflow every limited field. The angle keeps 1 plus two 2s (three
        // bytes), while the distance keeps all 24 characters.
        ASSERT_TRUE(f.type(c.field, std::string(23, '2')));
        EXPECT_EQ(f.text(c.field), "1" + std::string(c.longest - 1, '2'));
    }
}

TEST(FieldFilter, EachFieldHasItsOwnSavedText) {
    Field f;
    f.knownAs(kAngle, "12");
    f.knownAs(kSmooth, "34");
    // Each rejected change returns its own field's text, which shows that saved texts are kept per
    // field.
    ASSERT_TRUE(f.type(kAngle, "a"));
    ASSERT_TRUE(f.type(kSmooth, "b"));
    EXPECT_EQ(f.text(kAngle), "12");
    EXPECT_EQ(f.text(kSmooth), "34");
}

TEST(FieldCommit, CorrectsOutOfRangeValuesWithTheFieldsAlert) {
    const std::string angleAlert = testhost::kAngleAlert;
    const std::string smoothAlert = testhost::kSmoothAlert;
    const std::string straightAlert = testhost::kStraightAlert;
    struct Case {
        const char* field;
        std::string typed;
        std::string after;
        std::string alert; // empty: none
        const char* why;
    } cases[] = {
        {kAngle, "180", "180", "", "180 itself passes"},
        {kAngle, "181", "180", angleAlert, "above 180"},
        {kAngle, "0", "0", "", "no lower bound"},
        {kSmooth, "180", "180", "", "180 itself passes"},
        {kSmooth, "180.5", "180", smoothAlert, "a fraction above 180"},
        {kStraight, "0", "0", "", "0 passes"},
        {kStraight, "1", "1", "", "1 passes"},
        {kStraight, "1.5", ".0001", straightAlert, "above 1"},
        {kStraight, "-1", ".0001", straightAlert, "below 0 (the minus is the first change)"},
        {kDistance, "9999", "9999", "", "the distance has no range"},
        {kAngle, "", "0", "", "an empty angle"},
        {kSmooth, "", "0", "", "an empty smoothing angle"},
        {kStraight, "", "0", "", "an empty tolerance"},
        {kDistance, "", "0", "", "an empty distance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Field f;
        // Clearing makes the typed text the first change, so even -1 stands until the commit.
        f.clear(c.field);
        ASSERT_TRUE(f.type(c.field, c.typed));
        // Enter commits. An out-of-range value is replaced and its field's alert is shown: an
        // angle of 181 becomes 180, and a merge-straights value of 1.5 becomes .0001.
        ASSERT_TRUE(f.type(c.field, host::keys::enter));
        EXPECT_EQ(f.text(c.field), c.after);
        EXPECT_EQ(f.alerts(),
                  c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert});
        // After each commit, with or without an alert, the focus goes back to the host's window.
        EXPECT_EQ(f.focus(), "host window");
        // The committed text is the one a rejected change goes back to.
        ASSERT_TRUE(f.type(c.field, "x"));
        EXPECT_EQ(f.text(c.field), c.after);
    }
}

TEST(FieldCommit, TheFieldIsCorrectedBeforeTheAlertShows) {
    Field f;
    std::string seen;
    // The hook reads the field at the moment the alert shows, so seeing 180 proves the correction
    // came first.
    f.host->alerts().onAlert = [&](const host::Alert&) { seen = f.text(kAngle); };
    f.clear(kAngle);
    ASSERT_TRUE(f.type(kAngle, "500"));
    ASSERT_TRUE(f.type(kAngle, host::keys::enter));
    EXPECT_EQ(seen, "180");
    EXPECT_EQ(f.host->alerts().transcript().at(0).title, hdi::core::kAlertTitle);
}

TEST(FieldCommit, EnterAndLeavingTheFieldAreHandledAlike) {
    for (bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "a click into the document");
        Field f;
        f.clear(kStraight);
        ASSERT_TRUE(f.type(kStraight, "2"));
        // moveFocus(0) stands for a click into the document: leaving the field commits just as
        // Enter does.
        ASSERT_TRUE(byEnter ? f.type(kStraight, host::keys::enter) : f.windows().moveFocus(0));
        EXPECT_EQ(f.text(kStraight), ".0001");
        EXPECT_EQ(f.alerts().size(), 1u) << "one commit, one alert";
        EXPECT_EQ(f.focus(), "host window");
    }
}

TEST(FieldCommit, EnterLeavesTheTextAndCommitsOnce) {
    Field f;
    const std::string shown = f.text(kDistance);
    ASSERT_TRUE(f.type(kDistance, host::keys::enter));
    EXPECT_EQ(f.text(kDistance), shown);
    // Enter on an unchanged field gives exactly one commit event and no text-changed event.
    EXPECT_EQ(
        std::count(f.host->events().begin(), f.host->events().end(), "event commit Brasmolinde/field:1"), 1);
    EXPECT_EQ(std::count(f.host->events().begin(), f.host->events().end(),
                         "event text changed Brasmolinde/field:1"),
              0);
}

} // namespace
