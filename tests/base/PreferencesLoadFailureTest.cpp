// A preferences file that cannot be loaded: the framework reads any file into a document,
// so loading fails only when there is no memory for it. This test program's allocations
// can be made to fail from a size on, which a file larger than that size then meets.
#include "platform/core/Alert.h"
#include "plugin/qbGlobals.h"
#include "plugin/qbPrefs.h"
#include "support/Bytes.h"
#include "support/TestHost.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <new>

extern "C" SPErr PluginMain(const char* caller, const char* selector, void* message);

namespace {

using testhost::readBytes;

// 0: no allocation fails; otherwise every allocation of at least this many bytes.
std::atomic<std::size_t> failingFrom{0};

using OperatorNew = void* (*)(std::size_t);

// The operator new this one stands in front of (the library's, or the sanitizer's), so that
// every allocation that does not fail stays exactly what it would have been.
OperatorNew nextOperatorNew() {
    static const OperatorNew next = reinterpret_cast<OperatorNew>(::dlsym(RTLD_NEXT, "_Znwm"));
    return next;
}

class FailingLargeAllocations {
  public:
    explicit FailingLargeAllocations(std::size_t from) { failingFrom = from; }
    ~FailingLargeAllocations() { failingFrom = 0; }
    FailingLargeAllocations(const FailingLargeAllocations&) = delete;
    FailingLargeAllocations& operator=(const FailingLargeAllocations&) = delete;
};

} // namespace

void* operator new(std::size_t size) {
    const std::size_t from = failingFrom.load(std::memory_order_relaxed);
    if (from != 0 && size >= from)
        throw std::bad_alloc();
    if (OperatorNew next = nextOperatorNew())
        return next(size);
    std::abort(); // no allocator to stand in front of: nothing in this program could work
}

namespace {

namespace fs = std::filesystem;

const std::string kLoadFailed =
    "There was an error loading the preferences file. Please report this as a bug.";
constexpr std::size_t kFailFrom = 1 << 20;

TEST(PreferencesLoadFailure, IsReportedAndLeavesNoDocumentAndTheFileUntouched) {
    const fs::path profile = fs::absolute(testhost::freshDirectory("prefs-load"));
    const fs::path folder = profile / "Quorbel" / "Brasmolinde 16";
    fs::create_directories(folder);
    // A readable file, but larger than any allocation may be while the host runs.
    const std::string stored = "{\"Prefs\":{\"pDist\":2,\"SaveCount\":5}}" + std::string(2 * kFailFrom, ' ');
    std::ofstream(folder / "Preferences", std::ios::binary) << stored;

    testhost::Options o;
    o.inProcessEntry = PluginMain;
    o.profile = profile;
    auto h = testhost::makeHost(o);
    h->loadModules(); // reading the module's resources needs more than the guard allows
    {
        FailingLargeAllocations guard(kFailFrom);
        h->start();
    }
    ASSERT_NE(prefsInstance, nullptr);
    const auto& p = *dynamic_cast<qb::qbPrefs*>(prefsInstance);
    EXPECT_EQ(h->alerts().messages(), std::vector<std::string>{kLoadFailed})
        << "and no welcome: the file exists";
    EXPECT_EQ(h->alerts().transcript().at(0).title, hdi::core::kAlertTitle);
    EXPECT_FALSE(p.preferences.isBound());
    EXPECT_FALSE(p.newPrefsFile);
    EXPECT_EQ(p.prefsPath, profile.string() + "\\Quorbel\\Brasmolinde 16\\Preferences");
    // The live values are the empty ones, not the file's and not the defaults.
    EXPECT_EQ(gGlobals.joinDistance, 0.0);
    EXPECT_EQ(gGlobals.joinAngle, 0.0);
    EXPECT_EQ(gGlobals.smoothAngle, 0.0);
    EXPECT_EQ(gGlobals.straightTolerance, 0.0);
    EXPECT_FALSE(gGlobals.averagePoints);
    EXPECT_FALSE(gGlobals.averageControls);
    EXPECT_EQ(p.checkIntervalDays, 0);
    EXPECT_FALSE(p.autoCheckEnabled);
    EXPECT_EQ(p.nextCheckDate, "");
    EXPECT_TRUE(p.checkDue);
    EXPECT_FALSE(prefsInstance->writePrefs());
    h->quit();
    EXPECT_EQ(h->alerts().messages().size(), 1u);
    EXPECT_EQ(readBytes(folder / "Preferences"), stored) << "what could not be read is never overwritten";
    h.reset();
    fs::remove_all(profile);
}

} // namespace
