// What the commands make of the parameter fields, read in process from the live join
// parameters: the texts as they stand, through the host's single-precision number parse,
// at every command run from a menu item or a button; and the live values the fields show
// when the panel is built.
#include "plugin/Plugin.h"
#include "plugin/qbGlobals.h"
#include "support/InProcess.h"
#include "support/PanelDriver.h"

#include "host/modules/Module.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using testhost::kAngle;
using testhost::kDistance;
using testhost::kSmooth;
using testhost::kStraight;

using testhost::inProcess;

// A panel driver on the in-process host whose static helpers act on gGlobals, the live join
// parameters that the plug-in and these tests share, so every case scribbles them just before a
// command to tell this run's read from values left by an earlier case.
struct Fields : testhost::PanelDriver {
    Fields() : PanelDriver(inProcess()) {}
    // Values no field can produce, so that a read shows.
    static void scribble() {
        gGlobals.joinDistance = gGlobals.joinAngle = gGlobals.smoothAngle = gGlobals.straightTolerance =
            -12345;
    }
    // Only joinDistance is checked, which is enough because every command run reads all four
    // fields together, as EveryCommandRunReadsAllFourFields shows.
    static bool wasRead() { return gGlobals.joinDistance != -12345; }
    // The live join parameter that the field sets.
    static double live(const std::string& field) {
        // Any name other than the first three falls through to straightTolerance, so an unknown
        // field name reads that parameter instead of failing.
        return field == kDistance ? gGlobals.joinDistance
               : field == kAngle  ? gGlobals.joinAngle
               : field == kSmooth ? gGlobals.smoothAngle
                                  : gGlobals.straightTolerance;
    }
};

// The menu command takes each field's text as it stands, uncommitted and unchecked, and converts
// it through single precision before widening it to double.
TEST(FieldValues, ACommandReadsTheTextsAsTheyStandInSinglePrecision) {
    struct Case {
        const char* field;
        std::string text;
        double value;
        const char* why;
    } cases[] = {
        {kAngle, "200", 200.0, "never committed: no range check"},
        {kDistance, "0.1", double(0.1f), "single precision widened, not the double 0.1"},
        {kSmooth, "12.5", 12.5, "a fraction"},
        {kStraight, "1.5", 1.5, "never committed: no range check"},
        {kDistance, "", 0.0, "empty, never committed"},
        {kDistance, ".", 0.0, "a lone full stop is no number: 0"},
        {kDistance, "1..2", 1.0, "the number at the start"},
    };
    // Each case gets a fresh driver so that texts and focus from one case never reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Fields f;
        // Emptying the field first makes the typed text replace the old value rather than be added
        // to it, which the text check below relies on.
        f.clear(c.field);
        ASSERT_TRUE(f.type(c.field, c.text));
        ASSERT_EQ(f.text(c.field), c.text);
        // Scribbling after typing and before the command means the live value checked below can
        // only have come from this run.
        Fields::scribble();
        ASSERT_EQ(f.chooseCommand("Brasmolinde"), host::MenuBar::Choice::chosen);
        // For example "0.1" is read as the float nearest 0.1 and then widened, giving
        // double(0.1f); "1..2" gives 1 because only the leading number counts; "" and "." give 0.
        EXPECT_EQ(Fields::live(c.field), c.value);
        // Focus is still in the field, so the menu command ran without committing the text.
        EXPECT_EQ(f.focus(), "Brasmolinde/" + std::string(c.field)) << "a menu command commits nothing";
    }
}

// A number beyond single precision, in whichever field and however it got there, is the
// largest value of its sign, and a committed field shows that value rather than the text
// typed, so that what it shows is what a command uses.
TEST(FieldValues, ANumberBeyondSinglePrecisionIsTheLargestValueAndTheFieldNamesIt) {
    // The largest finite float; largestText is its exact decimal expansion, the text a committed
    // field shows in place of a larger number.
    const double largest = std::numeric_limits<float>::max();
    const std::string largestText = "340282346638528859811704183484516925440";
    // Forty-two nines is about 1e42, well above the float limit of about 3.4e38, so it overflows
    // single precision.
    const std::string nines(42, '9');
    // The two paths' nearest ends are at x = 10 and x = 1000, 990 apart, so only a join distance
    // above 990 can join them.
    constexpr const char* kFarApart =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="3000" height="10">)"
        R"(<path id="a" d="M0 0 L10 0"/><path id="b" d="M1000 0 L2000 0"/></svg>)";
    // Each case chooses typing or pasting, whether Enter commits, the text shown afterwards, the
    // value the command reads, and the alerts raised.
    struct Case {
        const char* field;
        bool paste;
        std::string text;
        bool commit;
        std::string shown;
        double live;
        std::vector<std::string> alerts;
        const char* why;
    } cases[] = {
        {kDistance, false, nines, true, largestText, largest, {}, "typed and committed"},
        {kDistance, true, nines, true, largestText, largest, {}, "pasted and committed"},
        {kDistance, true, "-" + nines, true, "-" + largestText, -largest, {}, "negative, the first change"},
        {kDistance, true, std::string(400, '9'), true, largestText, largest, {}, "beyond double too"},
        {kDistance, false, nines, false, nines, largest, {}, "never committed: the text as typed"},
        {kAngle, true, nines, true, "180", 180.0, {"The angle setting cannot be more than 180"}, "above 180"},
        {kAngle, true, "-" + nines, true, "-" + largestText, -largest, {}, "no lower bound"},
        {kSmooth,
         true,
         nines,
         true,
         "180",
         180.0,
         {"The smoothing setting cannot be more than 180"},
         "above 180"},
        {kStraight,
         true,
         nines,
         true,
         ".0001",
         double(0.0001f),
         {"The Merge Straight setting cannot be less than 0 or more than 1"},
         "above 1"},
        {kStraight,
         true,
         "-" + nines,
         true,
         ".0001",
         double(0.0001f),
         {"The Merge Straight setting cannot be less than 0 or more than 1"},
         "below 0"},
        {kDistance, false, "0.50", true, "0.50", 0.5, {}, "an ordinary number keeps its text"},
        {kDistance,
         false,
         "340000000000000000000000000000000000000",
         true,
         "340000000000000000000000000000000000000",
         double(3.4e38f),
         {},
         "within single precision: as typed"},
    };
    for (const auto& c : cases) {
        // Only the first four characters of the text are traced, since some texts are hundreds of
        // characters long.
        SCOPED_TRACE(std::string(c.field) + " " + c.text.substr(0, 4) + "...: " + c.why);
        Fields f;
        // Two paths in a line whose ends are 990 pt apart: only a huge distance joins them.
        f.closeDocument();
        f.host->openDocumentText(kFarApart, "far apart").selectAllPaths();
        f.clear(c.field);
        ASSERT_TRUE(c.paste ? f.paste(c.field, c.text) : f.type(c.field, c.text));
        ASSERT_EQ(f.text(c.field), c.text);
        // Without a commit the field keeps the 42 nines, yet the command still reads the largest
        // float, as the uncommitted case shows.
        if (c.commit) {
            ASSERT_TRUE(f.type(c.field, host::keys::enter));
        }
        // Committed out-of-range values are corrected and alerted: angle and smoothing become 180,
        // merge straight becomes .0001 above 1 and below 0, while distance shows the largest
        // float's text with no alert.
        EXPECT_EQ(f.text(c.field), c.shown);
        EXPECT_EQ(f.alerts(), c.alerts);
        Fields::scribble();
        ASSERT_EQ(f.chooseCommand("Brasmolinde"), host::MenuBar::Choice::chosen);
        EXPECT_EQ(Fields::live(c.field), c.live);
        EXPECT_EQ(f.text(c.field), c.shown) << "the command leaves the text";
        // Only the distance decides whether the paths join; one of the two ids disappearing from
        // the document means they were merged.
        if (c.field == kDistance) {
            const host::Document& drawing = *f.host->documents().current();
            const bool joined = drawing.find("a") == host::kNoArt || drawing.find("b") == host::kNoArt;
            // For example the largest float and 3.4e38 join the paths, while 0.5 and the negative
            // largest do not.
            EXPECT_EQ(joined, c.live > 990);
        }
    }
}

// The second command reads the same single-precision value: 0.1 as a float widens to
// 0.10000000149011612, which is not equal to the double 0.1.
TEST(FieldValues, ThePointOneCaseIsTheSinglePrecisionValue) {
    Fields f;
    f.enter(kDistance, "0.1");
    ASSERT_EQ(f.chooseCommand("Assimilate"), host::MenuBar::Choice::chosen);
    EXPECT_EQ(gGlobals.joinDistance, 0.10000000149011612);
    EXPECT_NE(gGlobals.joinDistance, 0.1);
}

// Each command, from the menu, sets all four live parameters from the fields, and scribbling
// before each run shows neither reuses the other's values.
TEST(FieldValues, EveryCommandRunReadsAllFourFields) {
    Fields f;
    f.enter(kDistance, "2");
    f.enter(kAngle, "20");
    f.enter(kSmooth, "40");
    f.enter(kStraight, ".5");
    for (const char* command : {"Brasmolinde", "Assimilate"}) {
        SCOPED_TRACE(command);
        Fields::scribble();
        ASSERT_EQ(f.chooseCommand(command), host::MenuBar::Choice::chosen);
        EXPECT_EQ(gGlobals.joinDistance, 2.0);
        EXPECT_EQ(gGlobals.joinAngle, 20.0);
        EXPECT_EQ(gGlobals.smoothAngle, 40.0);
        EXPECT_EQ(gGlobals.straightTolerance, 0.5);
    }
}

// Entering and committing change only the field texts; the live parameters move only when a
// command runs, even for out-of-range texts such as 3 for merge straight.
TEST(FieldValues, TypingAndCommittingLeaveTheLiveValuesAlone) {
    Fields f;
    // A copy of all the live parameters before any field is touched, to compare against after the
    // entries.
    const qbGlobals before = gGlobals;
    f.enter(kAngle, "90");
    f.enter(kStraight, "3");
    EXPECT_EQ(gGlobals.joinAngle, before.joinAngle);
    EXPECT_EQ(gGlobals.straightTolerance, before.straightTolerance);
}

// Runs are counted by seeing, after each delivered event, whether the parameters were read; a
// double click delivers two events, each running the command.
TEST(FieldValues, EachClickAndEachDoubleClickRunsTheCommandOnce) {
    struct Case {
        const char* button;
        bool twice;
        int runs;
        const char* why;
    } cases[] = {
        {"Brasmolinde", false, 1, "a click"},
        {"Assimilate", false, 1, "a click"},
        {"Brasmolinde", true, 2, "a double click reports a click and a double click"},
        {"Assimilate", true, 2, "a double click reports a click and a double click"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + ": " + c.why);
        Fields f;
        int runs = 0;
        // The hook counts an event as a run if the sentinel was overwritten, then scribbles again
        // so the next event is judged on its own.
        f.windows().onEvent = [&](const host::DeliveredEvent&) {
            runs += Fields::wasRead();
            Fields::scribble();
        };
        Fields::scribble();
        ASSERT_TRUE(c.twice ? f.doubleClick(c.button) : f.click(c.button));
        EXPECT_EQ(runs, c.runs);
        // After a button the focus returns to the host window.
        EXPECT_EQ(f.focus(), "host window");
    }
}

// With nothing selected the menu item is disabled and reads nothing, while the panel button still
// runs and reads the fields.
TEST(FieldValues, AButtonRunsWithoutASelection) {
    Fields f;
    f.host->documents().current()->deselectAll();
    f.enter(kAngle, "33");
    Fields::scribble();
    EXPECT_EQ(f.chooseCommand("Brasmolinde"), host::MenuBar::Choice::disabled);
    EXPECT_FALSE(Fields::wasRead());
    ASSERT_TRUE(f.click("Brasmolinde"));
    EXPECT_EQ(gGlobals.joinAngle, 33.0);
}

// The fields show the live values that start-up left, with at most four decimals.
TEST(FieldValues, TheFieldsShowTheLiveValuesWithAtMostFourDecimals) {
    // The panel's fields format the live parameters when they are built, rounding to at most four
    // decimals and dropping trailing zeros.
    struct Case {
        double distance, angle, smooth, straight;
        std::vector<std::string> shown;
        const char* why;
    } cases[] = {
        {0.5, 15, 30, 0.0001, {"0.5", "15", "30", "0.0001"}, "the values at construction"},
        {1.23456789, 2.5, 179.99999, 0.00004, {"1.2346", "2.5", "180", "0"}, "rounded to four decimals"},
        {12, 0.1, 100.25, 1, {"12", "0.1", "100.25", "1"}, "no trailing zeros"},
        {1e50,
         -1e50,
         HUGE_VAL,
         -HUGE_VAL,
         {"340282346638528859811704183484516925440", "-340282346638528859811704183484516925440",
          "340282346638528859811704183484516925440", "-340282346638528859811704183484516925440"},
         "beyond single precision: the largest value of its sign, which a command reads back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh host is driven by raw messages instead of a full start, so the parameters can be
        // set between start-up and the panel being built.
        auto h = testhost::makeHost(inProcess());
        h->loadModules();
        host::Module& module = *h->modules().at(0);
        SPMessageData message{};
        // Start-up loads the stored values into gGlobals, so the assignments below must come after
        // it to take effect.
        h->send(module, kSPInterfaceCaller, kSPStartupSelector, &message);
        // Between start-up (which reads the stored values) and the panel's building.
        gGlobals.joinDistance = c.distance;
        gGlobals.joinAngle = c.angle;
        gGlobals.smoothAngle = c.smooth;
        gGlobals.straightTolerance = c.straight;
        // The application-started notification builds the panel, whose fields then format the
        // values just set.
        h->notify(kAIApplicationStartedNotifier);
        std::vector<std::string> shown;
        for (const char* field : {kDistance, kAngle, kSmooth, kStraight})
            shown.push_back(h->windows().control(h->windows().findControl("Brasmolinde", field)).text);
        EXPECT_EQ(shown, c.shown);
        // The plug-in instance exists only after start-up; its panel carries the icon ids checked
        // below.
        ASSERT_NE(pluginInstance, nullptr);
        // The light and dark icon ids are the 23 x 23 and 46 x 46 pictures that
        // ModuleResourcesTest lists, with 0 in between.
        const hdi::core::ImageIDs& icons = pluginInstance->panel().icons();
        EXPECT_EQ(std::vector<int16_t>(std::begin(icons.light), std::end(icons.light)),
                  (std::vector<int16_t>{16700, 0, 16701}));
        EXPECT_EQ(std::vector<int16_t>(std::begin(icons.dark), std::end(icons.dark)),
                  (std::vector<int16_t>{16704, 0, 16705}));
        // Shutting down in the host's order, notification first and then the shutdown message,
        // lets the next case start from a clean plug-in.
        h->notify(kAIApplicationShutdownNotifier);
        h->send(module, kSPInterfaceCaller, kSPShutdownSelector, &message);
    }
}

} // namespace
