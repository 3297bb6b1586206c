// What an About-style dialog needs of the window system: a picture label whose pictures
// fit it exactly, a size changed after the controls are in, a button no one can see that
// still answers Escape, and the rule that a plug-in's dialogs are gone by its shutdown
// message.
#include "support/TestHost.h"

#include "host/modules/Module.h"
#include "host/suites/Bridge.h"
#include "platform/sdk/AINotifier.h"
#include "platform/sdk/OSPicture.h"

namespace {

// Entry point for the in-process module: it returns kSPNoError for any message and does nothing
// else, so the module only lends the tests a plug-in reference to own windows and pictures.
SPErr quietEntry(const char*, const char*, void*) {
    return kSPNoError;
}

// Counts the click events that reach the dialog's callback; SetUp sets it back to 0, so the counts
// each test expects (0, then 1) are its own.
int heardClicks = 0;
// Window callback given to CreateWindow: only events equal to kOSWindowEventClick add to
// heardClicks, so any other window event leaves the compared counts as they were.
void countClicks(void*, OSWindowRef, int32_t event, OSControlRef) {
    if (event == kOSWindowEventClick)
        ++heardClicks;
}

// Each test gets a started host with one in-process module and an About dialog of 300 x 264 owned
// by that module, and collects every misbehaviour report in order so the exact messages can be
// compared.
class DialogParts : public ::testing::Test {
  protected:
    void SetUp() override {
        host::HostOptions o;
        o.profileDir = testhost::freshDirectory("dialog");
        o.pluginsDir = testhost::freshDirectory("noplugins");
        // The single in-process module is the one that modules().at(0) returns below; pluginsDir
        // is a freshly made directory, separate from the profile.
        o.inProcessModules = {
            {"Pictured", quietEntry, std::filesystem::path(BRASMOLINDE_PLUGINS_DIR) / "Brasmolinde.aip"}};
        // Misbehaviour is kept word for word for comparison, while notices are dropped.
        o.onMisbehaviour = [this](const std::string& what) { misbehaviour.push_back(what); };
        o.onNotice = [](const std::string&) {};
        h = std::make_unique<host::Host>(o);
        h->start();
        windows =
            static_cast<const OSWindowSuite*>(h->suites().acquire(kOSWindowSuite, kOSWindowSuiteVersion));
        pictures =
            static_cast<const OSPictureSuite*>(h->suites().acquire(kOSPictureSuite, kOSPictureSuiteVersion));
        self = h->modules().at(0)->ref();
        heardClicks = 0;
        // 300 x 264 is the size the 300-wide banner and the button at x 300 are measured against.
        ASSERT_EQ(windows->CreateWindow(self, kOSWindowDialog, "about", "About", 300, 264, 0, countClicks,
                                        nullptr, &dialog),
                  kSPNoError);
    }
    void TearDown() override {
        // Releases the two suites SetUp acquired, before the host quits.
        h->suites().release(kOSWindowSuite, kOSWindowSuiteVersion);
        h->suites().release(kOSPictureSuite, kOSPictureSuiteVersion);
        h->quit();
    }
    // Makes a control at x on the dialog's first row; a height of 0 keeps whatever height
    // CreateControl gives, and any other height is set afterwards, which a picture label needs to
    // match the 104-high banner exactly.
    OSControlRef control(int32_t kind, int32_t x, int32_t width, const char* text, int32_t height = 0) {
        OSControlRef c = nullptr;
        EXPECT_EQ(windows->CreateControl(dialog, kind, x, 0, width, text, &c), kSPNoError);
        if (height)
            windows->SetControlHeight(c, height);
        return c;
    }
    OSPictureRef banner() {
        OSPictureRef p = nullptr;
        // Picture 16500 is acquired for the plug-in as 300 x 104; a label shows it only when the
        // label is exactly that size.
        EXPECT_EQ(pictures->AcquirePicture(self, 16500, 300, 104, &p), kSPNoError);
        return p;
    }
    host::WindowSystem& w() { return h->windows(); }
    // Turns a suite handle into the numeric id that the window system's lookups and clicks take.
    uint64_t id(OSControlRef c) { return host::fromHandle(c); }

    std::unique_ptr<host::Host> h;
    const OSWindowSuite* windows = nullptr;
    const OSPictureSuite* pictures = nullptr;
    SPPluginRef self = nullptr;
    OSWindowRef dialog = nullptr;
    std::vector<std::string> misbehaviour;
};

TEST_F(DialogParts, APictureLabelShowsPicturesOfExactlyItsSizeAndIsClickedByItsPicture) {
    OSControlRef label = control(kOSControlLabel, 0, 300, "", 104);
    OSPictureRef b = banner();
    ASSERT_EQ(windows->SetLabelPictures(label, b, b, b, b), kSPNoError);
    // A picture label is named "picture:" and its picture's number, so findControl finds it by
    // that name rather than by text.
    EXPECT_EQ(w().findControl("About", "picture:16500"), id(label));
    EXPECT_EQ(w().nameOf(id(label)), "picture:16500");
    windows->SetWindowVisible(dialog, true);
    ASSERT_TRUE(w().click(id(label)));
    EXPECT_EQ(heardClicks, 1);
    // The message streams misbehaviour.front() only when the expectation fails, that is when the
    // vector is not empty.
    EXPECT_TRUE(misbehaviour.empty()) << misbehaviour.front();

    struct Case {
        OSControlRef control;
        SPErr result;
        std::string logged;
    };
    // A label one pixel short (103 against the picture's 104) and a button of the right size are
    // both refused, each with one logged message.
    const Case cases[] = {
        {control(kOSControlLabel, 0, 300, "", 103), kSPBadParameterError,
         "SetLabelPictures: picture 16500 is 300 x 104, the label 300 x 103"},
        {control(kOSControlButton, 0, 300, "Go", 104), kSPBadParameterError,
         "SetLabelPictures: only labels show pictures"},
    };
    for (const Case& c : cases) {
        // Cleared on each round so the comparison sees only this case's message.
        misbehaviour.clear();
        EXPECT_EQ(windows->SetLabelPictures(c.control, b, b, b, b), c.result);
        EXPECT_EQ(misbehaviour, std::vector<std::string>{c.logged});
        // After a refusal the control's first picture slot is still 0, so nothing of the banner
        // was attached.
        EXPECT_EQ(w().control(id(c.control)).pictures[0], 0);
    }
}

TEST_F(DialogParts, AButtonOfNoWidthOrOutsideTheWindowCannotBeClickedButEscapePressesIt) {
    // Width 0 leaves nothing to hit and x 310 is past the 300-wide window; the cancel role given
    // next is what lets Escape reach it.
    OSControlRef hidden = control(kOSControlButton, 310, 0, "");
    windows->SetButtonRole(hidden, kOSButtonCancel);
    OSControlRef outside = control(kOSControlButton, 300, 20, "Outside");
    // The size changes after the controls exist: height 288 is 24 more than the 264 the window was
    // made with, and the width stays 300, so "outside" (x 300) still begins at the right edge.
    ASSERT_EQ(windows->SetWindowSize(dialog, 300, 288), kSPNoError);
    EXPECT_EQ(w().window(host::fromHandle(dialog)).height, 288);
    windows->SetWindowVisible(dialog, true);
    // Neither click lands, and heardClicks staying 0 shows no event reached the callback.
    EXPECT_FALSE(w().click(id(hidden)));
    EXPECT_FALSE(w().click(id(outside)));
    EXPECT_EQ(heardClicks, 0);
    // Escape presses the cancel-role button although it cannot be clicked, and the callback hears
    // that as a click.
    ASSERT_TRUE(w().pressDialogKey(host::fromHandle(dialog), host::keys::escape));
    EXPECT_EQ(heardClicks, 1);

    OSControlRef refused = reinterpret_cast<OSControlRef>(uintptr_t(1));
    // A width of -1 and a window width of 0 are refused, and the two reports come in the order of
    // the calls.
    EXPECT_EQ(windows->CreateControl(dialog, kOSControlButton, 0, 0, -1, "x", &refused),
              kSPBadParameterError);
    EXPECT_EQ(windows->SetWindowSize(dialog, 0, 288), kSPBadParameterError);
    EXPECT_EQ(misbehaviour, (std::vector<std::string>{"CreateControl: negative control width",
                                                      "SetWindowSize: empty window size"}));
}

// Quits twice: first with no shutdown notifier, then with one, and only that second quit reports
// the About dialog that is still open.
TEST_F(DialogParts, ADialogLeftForTheShutdownMessageIsMisbehaviourOnlyForAPlugInThatHeardOfTheShutdown) {
    for (bool subscribed : {false, true}) {
        SCOPED_TRACE(subscribed ? "told of the shutdown" : "never told");
        if (subscribed) {
            auto* notifiers = static_cast<const AINotifierSuite*>(
                h->suites().acquire(kAINotifierSuite, kAINotifierSuiteVersion));
            AINotifierHandle n = nullptr;
            // Subscribing this plug-in to kAIApplicationShutdownNotifier is what makes a dialog
            // still open at quit count against it.
            ASSERT_EQ(notifiers->AddNotifier(self, "quit", kAIApplicationShutdownNotifier, &n), kSPNoError);
            h->suites().release(kAINotifierSuite, kAINotifierSuiteVersion);
        }
        misbehaviour.clear();
        // The About dialog from SetUp, or the one made again at the end of the first round, still
        // exists at this quit.
        h->quit();
        if (subscribed)
            EXPECT_EQ(misbehaviour,
                      std::vector<std::string>{"the dialog \"About\" still exists at the shutdown message"});
        else
            EXPECT_TRUE(misbehaviour.empty());
        // Starting again and recreating the dialog lets the next round, and TearDown's quit, find
        // a host and dialog like the ones SetUp left; self is read again after each start instead
        // of being kept from before the quit.
        h->start();
        self = h->modules().at(0)->ref();
        ASSERT_EQ(windows->CreateWindow(self, kOSWindowDialog, "about", "About", 300, 264, 0, countClicks,
                                        nullptr, &dialog),
                  kSPNoError);
    }
}

} // namespace
