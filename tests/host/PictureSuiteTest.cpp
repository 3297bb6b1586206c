// The picture suite: a plug-in gets its module's pictures only by an id the module has and
// for a place of the picture's size; anything else is misbehaviour.
#include "support/TestHost.h"

#include "host/modules/Module.h"
#include "platform/sdk/OSPicture.h"

namespace {

// Entry point given to both in-process modules; it answers every call with kSPNoError, so loading
// and starting them does nothing else.
SPErr quietEntry(const char*, const char*, void*) {
    return kSPNoError;
}

// Every test gets its own started host holding two in-process modules, one given a plug-in bundle
// path and one without. Each misbehaviour report is kept in order, so a test can compare the whole
// list.
class PictureSuite : public ::testing::Test {
  protected:
    void SetUp() override {
        host::HostOptions o;
        // Fresh, empty directories keep profile state and installed plug-ins from other runs out
        // of the host, so only the two listed modules exist.
        o.profileDir = testhost::freshDirectory("pictures");
        o.pluginsDir = testhost::freshDirectory("noplugins");
        o.inProcessModules = {
            {"Pictured", quietEntry, std::filesystem::path(BRASMOLINDE_PLUGINS_DIR) / "Brasmolinde.aip"},
            {"Bare", quietEntry}};
        // Captures this, so reports land in the fixture's vector for the life of the host; notices
        // are dropped.
        o.onMisbehaviour = [this](const std::string& what) { misbehaviour.push_back(what); };
        o.onNotice = [](const std::string&) {};
        h = std::make_unique<host::Host>(o);
        h->start();
        suite =
            static_cast<const OSPictureSuite*>(h->suites().acquire(kOSPictureSuite, kOSPictureSuiteVersion));
        // The tests take index 0 as the module with pictures and index 1 as the bare one, matching
        // the order of inProcessModules.
        pictured = h->modules().at(0)->ref();
        bare = h->modules().at(1)->ref();
    }
    void TearDown() override {
        // Releases the suite acquired in SetUp while the host still runs, then stops the host.
        h->suites().release(kOSPictureSuite, kOSPictureSuiteVersion);
        h->quit();
    }

    std::unique_ptr<host::Host> h;
    const OSPictureSuite* suite = nullptr;
    SPPluginRef pictured = nullptr, bare = nullptr;
    std::vector<std::string> misbehaviour;
};

// Asking twice for picture 16500 at 300 x 104 yields the same reference and logs a single
// acquisition event, so the second request is answered without another load. A different id gives
// a different reference.
TEST_F(PictureSuite, APictureOfTheRightSizeIsHandedOutOnce) {
    OSPictureRef banner = nullptr, again = nullptr, icon = nullptr;
    ASSERT_EQ(suite->AcquirePicture(pictured, 16500, 300, 104, &banner), kSPNoError);
    ASSERT_EQ(suite->AcquirePicture(pictured, 16500, 300, 104, &again), kSPNoError);
    ASSERT_EQ(suite->AcquirePicture(pictured, 16705, kOSPanelIconSize2x, kOSPanelIconSize2x, &icon),
              kSPNoError);
    EXPECT_EQ(banner, again);
    EXPECT_NE(banner, icon);
    int32_t id = 0, width = 0, height = 0;
    ASSERT_EQ(suite->GetPictureInfo(banner, &id, &width, &height), kSPNoError);
    EXPECT_EQ(std::vector<int32_t>({id, width, height}), std::vector<int32_t>({16500, 300, 104}));
    EXPECT_TRUE(misbehaviour.empty());
    EXPECT_EQ(std::count(h->events().begin(), h->events().end(), "acquire picture 16500 (300 x 104)"), 1);
}

TEST_F(PictureSuite, AMissingPictureOrTheWrongSizeIsMisbehaviour) {
    struct Case {
        const char* why;
        SPPluginRef plugin;
        int32_t id, width, height;
        SPErr result;
        std::string logged;
    };
    const Case cases[] = {
        {"an id the module lacks", pictured, 16702, 23, 23, kSPNotFoundError,
         "AcquirePicture: the module Pictured has no picture 16702"},
        {"a module without pictures", bare, 16700, 23, 23, kSPNotFoundError,
         "AcquirePicture: the module Bare has no picture 16700"},
        {"a normal icon for the double-resolution place", pictured, 16700, 46, 46, kSPBadParameterError,
         "AcquirePicture: the picture 16700 is 23 x 23, but its place needs 46 x 46"},
        {"the banner in a frame one pixel short", pictured, 16500, 300, 103, kSPBadParameterError,
         "AcquirePicture: the picture 16500 is 300 x 104, but its place needs 300 x 103"},
        {"an unknown plug-in", reinterpret_cast<SPPluginRef>(uintptr_t(8)), 16500, 300, 104,
         kSPStaleHandleError, "AcquirePicture: unknown plug-in reference"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Cleared for each case, so each case must report exactly its own single message.
        misbehaviour.clear();
        // Starts non-null so that the check below proves a failing call writes nullptr rather than
        // leaving the output as it was.
        OSPictureRef picture = reinterpret_cast<OSPictureRef>(uintptr_t(1));
        EXPECT_EQ(suite->AcquirePicture(c.plugin, c.id, c.width, c.height, &picture), c.result);
        EXPECT_EQ(picture, nullptr);
        EXPECT_EQ(misbehaviour, std::vector<std::string>{c.logged});
    }
}

TEST_F(PictureSuite, AReferenceGoesStaleWithItsModule) {
    OSPictureRef icon = nullptr;
    ASSERT_EQ(suite->AcquirePicture(pictured, 16700, 23, 23, &icon), kSPNoError);
    // Quitting and starting again unloads and reloads the modules. A reference taken before the
    // restart is then refused with one report, and the restart itself reports nothing.
    h->quit();
    h->start();
    int32_t id = 0, width = 0, height = 0;
    EXPECT_EQ(suite->GetPictureInfo(icon, &id, &width, &height), kSPStaleHandleError);
    EXPECT_EQ(misbehaviour,
              std::vector<std::string>{"GetPictureInfo: unknown or forgotten picture reference"});
}

} // namespace
