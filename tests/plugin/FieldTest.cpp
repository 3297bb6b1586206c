// The parameter fields in the built module, as a person types into them: one session per
// behaviour (the full tables run in process, in FieldRulesTest and FieldValuesTest).
#include "support/AlertTexts.h"
#include "support/PanelDriver.h"

namespace {

using testhost::kAngle;
using testhost::kDistance;
using testhost::kSmooth;
using testhost::kStraight;
using testhost::PanelDriver;

TEST(Field, TheFirstChangeStandsThenOnlyNumberTypingDoes) {
    PanelDriver p;
    const std::string shown = p.text(kDistance);
    // The first minus is the first change and stands, the second is undone, and 2. is then
    // accepted as number typing.
    ASSERT_TRUE(p.type(kDistance, "-"));
    EXPECT_EQ(p.text(kDistance), shown + "-") << "the first change is accepted whatever it is";
    ASSERT_TRUE(p.type(kDistance, "-"));
    EXPECT_EQ(p.text(kDistance), shown + "-") << "a second minus sign is undone";
    ASSERT_TRUE(p.type(kDistance, "2."));
    EXPECT_EQ(p.text(kDistance), shown + "-2.");
}

TEST(Field, BackspaceIsUndoneAndCtrlBackspaceIsKept) {
    PanelDriver p;
    p.clear(kSmooth);
    ASSERT_TRUE(p.type(kSmooth, "305"));
    ASSERT_TRUE(p.type(kSmooth, host::keys::backspace));
    EXPECT_EQ(p.text(kSmooth), "305") << "the deleted digit comes back";
    // Backspace is undone, yet it still becomes the last typed text, and that decides whether a
    // following paste stays.
    EXPECT_EQ(p.state(kSmooth).lastTypedText, "\x08");
    ASSERT_TRUE(p.type(kSmooth, host::keys::ctrlBackspace));
    EXPECT_EQ(p.text(kSmooth), "");
}

TEST(Field, TheAngleFieldTakesThreeBytes) {
    PanelDriver p;
    p.clear(kAngle);
    ASSERT_TRUE(p.type(kAngle, "1234"));
    EXPECT_EQ(p.text(kAngle), "123");
}

TEST(Field, CommitsCorrectWithTheirAlertsAndFillEmptyFields) {
    PanelDriver p;
    // enter types the text and commits it. Each out-of-range value is corrected with one alert, in
    // the order entered, and the empty distance becomes 0 without an alert.
    p.enter(kAngle, "181");
    p.enter(kSmooth, "999");
    p.enter(kStraight, "1.5");
    p.enter(kDistance, "");
    EXPECT_EQ(p.text(kAngle), "180");
    EXPECT_EQ(p.text(kSmooth), "180");
    EXPECT_EQ(p.text(kStraight), ".0001");
    EXPECT_EQ(p.text(kDistance), "0");
    EXPECT_EQ(p.alerts(), (std::vector<std::string>{testhost::kAngleAlert, testhost::kSmoothAlert,
                                                    testhost::kStraightAlert}));
    EXPECT_EQ(p.focus(), "host window");
}

} // namespace
