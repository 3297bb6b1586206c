// The folders the preferences live in, as the framework finds and makes them through the
// host: the local application-data folder is the host's profile folder, paths are joined
// with backslashes, and a new folder is for its owner alone.
#include "platform/core/Folders.h"
#include "platform/core/Suites.h"
#include "platform/sdk/OSFiles.h"
#include "support/TestHost.h"

#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A live host that is never started: the framework's suites come from it directly.
class PrefsFolders : public ::testing::Test {
  protected:
    // Each test gets its own fresh folder as the profile, and `start` also records that folder in
    // `scratch` so `TearDown` knows what to remove.
    void SetUp() override { start(testhost::freshDirectory("folders")); }
    // The host is stopped before the folder tree is removed. Removal errors are swallowed so that
    // a tree a test left half-made cannot fail the test on its way out.
    void TearDown() override {
        stop();
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    // Builds a host on `profile` and points the framework's global `basicSuite` at it. After this,
    // the framework's folder calls reach this host. Tests that restart with a deeper profile call
    // this again and then set `scratch` back to the top folder themselves.
    void start(const fs::path& profile) {
        scratch = profile;
        testhost::Options o;
        o.profile = profile;
        o.pluginsDir = profile / "no plug-ins"; // never read: the host is not started
        host = testhost::makeHost(o);
        hdi::core::basicSuite = host->basicSuite();
    }
    // The order matters: `releaseAllSuites` runs while `basicSuite` still points at a live host,
    // then the global is cleared, and only then is the host destroyed.
    void stop() {
        hdi::core::releaseAllSuites();
        hdi::core::basicSuite = nullptr;
        host.reset();
    }
    // The path as the framework's callers write it.
    std::string joined(const fs::path& folder, const std::string& name) const {
        // A backslash is added whatever separator `fs::path` uses. For example, folder "/tmp/f"
        // and name "Quorbel" give "/tmp/f\Quorbel", which is the form the framework hands back.
        return folder.string() + "\\" + name;
    }
    // `fs::status` follows symbolic links, so this is the mode of the target.
    static fs::perms modeOf(const fs::path& path) { return fs::status(path).permissions(); }
    // Writes one character, so the file exists and is not empty.
    static void touch(const fs::path& path) { std::ofstream(path) << "x"; }

    fs::path scratch;
    std::unique_ptr<host::Host> host;
};

TEST_F(PrefsFolders, AppDataFolderIsTheProfileFolderJoinedWithABackslash) {
    // The framework answers with an absolute path, so the expected text is built from the absolute
    // profile.
    const fs::path profile = fs::absolute(scratch);
    EXPECT_EQ(hdi::core::appDataFolder("Quorbel", false), joined(profile, "Quorbel"));
    EXPECT_FALSE(fs::exists(profile / "Quorbel")) << "without create nothing is made";

    EXPECT_EQ(hdi::core::appDataFolder("Quorbel", true), joined(profile, "Quorbel"));
    ASSERT_TRUE(fs::is_directory(profile / "Quorbel"));
    // `owner_all` alone is 0700: nothing for the group or others.
    EXPECT_EQ(modeOf(profile / "Quorbel"), fs::perms::owner_all);

    // Asked again, the folder is found, not made again.
    const size_t requests = host->events().size();
    EXPECT_EQ(hdi::core::appDataFolder("Quorbel", true), joined(profile, "Quorbel"));
    // An unchanged event count shows that no create-directory request reached the host for a
    // folder that was already there.
    EXPECT_EQ(host->events().size(), requests);
}

TEST_F(PrefsFolders, AMissingProfileFolderIsMadeLikeASystemsOwnDataFolder) {
    // The profile sits two missing levels below the scratch folder, so the host has to make them.
    const fs::path profile = fs::absolute(scratch / "not yet" / "profile");
    stop();
    start(profile);
    // Two levels up from the profile is the original scratch folder, so `TearDown` still removes
    // the whole tree, including "not yet".
    scratch = profile.parent_path().parent_path();
    EXPECT_EQ(hdi::core::appDataFolder("Quorbel", true), joined(profile, "Quorbel"));
    EXPECT_TRUE(fs::is_directory(profile / "Quorbel"));
    // The profile folder the host made gets 0700, the same as the folder under it.
    EXPECT_EQ(modeOf(profile), fs::perms::owner_all);
}

TEST_F(PrefsFolders, AProfileUnderAFileGivesThePathWhereNothingExists) {
    const fs::path blocker = fs::absolute(scratch / "blocker");
    touch(blocker);
    stop();
    // The profile path runs through a regular file, so no folder can ever be made under it.
    start(blocker / "profile");
    scratch = blocker.parent_path();
    // Even with create set, the call still returns the joined path when the folder cannot be made.
    const std::string folder = hdi::core::appDataFolder("Quorbel", true);
    EXPECT_EQ(folder, joined(blocker / "profile", "Quorbel"));
    EXPECT_FALSE(hdi::core::pathExists(folder));
    EXPECT_TRUE(fs::is_regular_file(blocker)) << "the file on the way is left alone";
}

TEST_F(PrefsFolders, PathExistsForAnythingThere) {
    const fs::path profile = fs::absolute(scratch);
    fs::create_directory(profile / "folder");
    touch(profile / "folder" / "file");
    touch(profile / "plain");
    // A link whose target does not exist, for the dangling-link case below.
    fs::create_symlink(profile / "nowhere", profile / "dangling");
    struct Case {
        std::string path;
        bool exists;
        const char* why;
    } cases[] = {
        {joined(profile, "folder"), true, "a folder"},
        {joined(profile, "plain"), true, "a file"},
        {joined(joined(profile, "folder"), "file"), true, "backslashes separate every level"},
        {(profile / "folder" / "file").string(), true, "slashes too"},
        {joined(profile, "missing"), false, "nothing there"},
        {joined(joined(profile, "plain"), "inside"), false, "under a file"},
        {joined(profile, "dangling"), false, "a link to nothing counts as what it points to"},
        {"", false, "empty text names nothing"},
    };
    // On failure, each case prints its reason together with the path that was tried.
    for (const auto& c : cases)
        EXPECT_EQ(hdi::core::pathExists(c.path), c.exists) << c.why << ": " << c.path;
}

TEST_F(PrefsFolders, ANewFolderIsForItsOwnerAlone) {
    const fs::path profile = fs::absolute(scratch);
    struct Case {
        int32_t mode;
        fs::perms made;
        const char* why;
    } cases[] = {
        {0777, fs::perms::owner_all,
         "the others of 0777 stand for administrators and the system: no one here"},
        {0755, fs::perms::owner_all, "group and other bits never reach the folder"},
        {0700, fs::perms::owner_all, "owner only as asked"},
        {0500, fs::perms::owner_read | fs::perms::owner_exec, "the owner's bits as given"},
        {0070, fs::perms::none, "group bits alone give no one access"},
    };
    // The serial gives each case its own folder, "made0" to "made4", because asking for a folder
    // that already exists fails.
    int serial = 0;
    for (const auto& c : cases) {
        // The `fs::path` form is kept for checking the result, while the call itself gets the
        // backslash form of the same name.
        const fs::path folder = profile / ("made" + std::to_string(serial++));
        EXPECT_TRUE(hdi::core::createDirectoryWithMode(joined(profile, folder.filename().string()), c.mode))
            << c.why;
        EXPECT_EQ(modeOf(folder), c.made) << c.why;
    }
}

TEST_F(PrefsFolders, TheModeDoesNotDependOnTheFileCreationMask) {
    const fs::path profile = fs::absolute(scratch);
    // A mask of 0777 would strip every bit from a plain `mkdir` mode. The old mask is restored
    // straight after the call, before any check.
    const mode_t old = ::umask(0777);
    const bool made = hdi::core::createDirectoryWithMode(joined(profile, "masked"), 0777);
    ::umask(old);
    EXPECT_TRUE(made);
    EXPECT_EQ(modeOf(profile / "masked"), fs::perms::owner_all);
}

TEST_F(PrefsFolders, AFolderThatCannotBeMadeIsAFalseResult) {
    const fs::path profile = fs::absolute(scratch);
    fs::create_directory(profile / "there");
    touch(profile / "plain");
    struct Case {
        std::string path;
        const char* why;
    } cases[] = {
        {joined(profile, "there"), "a folder exists there already"},
        {joined(profile, "plain"), "a file exists there"},
        {joined(joined(profile, "missing"), "child"), "the parent is missing: one level at a time"},
        {joined(joined(profile, "plain"), "child"), "the parent is a file"},
        {"", "empty text names nothing"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(hdi::core::createDirectoryWithMode(c.path, 0777)) << c.why;
    // With the default options, misbehaviour fails the test; here the list must simply stay empty,
    // because none of these failures is the caller's fault.
    EXPECT_TRUE(host->misbehaviours().empty()) << "a folder that cannot be made is no fault of the caller";
}

TEST_F(PrefsFolders, TheHostRecordsEachFolderAskedFor) {
    const fs::path profile = fs::absolute(scratch);
    // 0777 is asked for both times, yet the events below record mode 0700. The first folder must
    // exist before the second, since folders are made one level at a time.
    ASSERT_TRUE(hdi::core::createDirectoryWithMode(joined(profile, "a"), 0777));
    ASSERT_TRUE(hdi::core::createDirectoryWithMode(joined(joined(profile, "a"), "b"), 0777));
    EXPECT_TRUE(fs::is_directory(profile / "a" / "b"));
    EXPECT_TRUE(testhost::inOrder(host->events(),
                                  {"create directory " + (profile / "a").string() + " mode 0700",
                                   "create directory " + (profile / "a" / "b").string() + " mode 0700"}))
        << ::testing::PrintToString(host->events());
}

// The suite's own contract, called as a plug-in calls the table.
class PrefsFilesSuite : public PrefsFolders {
  protected:
    // Acquires the OS files suite through the host's own basic suite, as a plug-in would, and
    // remembers whether a table came back so that `TearDown` releases only what was acquired.
    const OSFilesSuite& files() {
        const void* table = nullptr;
        EXPECT_EQ(host->basicSuite()->AcquireSuite(kOSFilesSuite, kOSFilesSuiteVersion, &table), kSPNoError);
        acquired = table != nullptr;
        return *static_cast<const OSFilesSuite*>(table);
    }
    // The suite is released before the base `TearDown` stops the host and removes the folder.
    void TearDown() override {
        if (acquired)
            host->basicSuite()->ReleaseSuite(kOSFilesSuite, kOSFilesSuiteVersion);
        PrefsFolders::TearDown();
    }
    bool acquired = false;
};

TEST_F(PrefsFilesSuite, TheFolderIsMeasuredAndAShortBufferRefused) {
    const auto& suite = files();
    const std::string profile = fs::absolute(scratch).string();
    size_t length = 0;
    // Measuring: a null buffer with zero capacity gives only the length. For a profile of 20
    // characters, `length` is 20.
    EXPECT_EQ(suite.GetLocalAppDataFolder(nullptr, 0, &length), kSPNoError);
    EXPECT_EQ(length, profile.size()) << "measured without the NUL";
    // Filled with '?' so that any byte written into the short buffer would show up in the
    // comparison below.
    std::string buffer(length, '?');
    length = 0;
    // A buffer of exactly `length` bytes has no room for the NUL, so it is refused. `length` is
    // still reported, so a caller can retry with `length + 1`.
    EXPECT_EQ(suite.GetLocalAppDataFolder(buffer.data(), buffer.size(), &length), kSPBufferTooSmallError)
        << "no room for the NUL";
    EXPECT_EQ(length, profile.size());
    EXPECT_EQ(buffer, std::string(profile.size(), '?')) << "nothing written into a short buffer";
    buffer.resize(length + 1);
    // One more byte, 21 in the example, is enough for the path and its NUL.
    EXPECT_EQ(suite.GetLocalAppDataFolder(buffer.data(), buffer.size(), &length), kSPNoError);
    // `c_str` stops at the NUL the suite wrote.
    EXPECT_EQ(buffer.c_str(), profile);
}

TEST_F(PrefsFilesSuite, CallsAgainstTheContractAreMisbehaviour) {
    // This host counts misbehaviour instead of failing the test.
    stop();
    // The same options as `start`, except that misbehaviour is only counted. `scratch` is
    // unchanged, so `TearDown` still removes it.
    testhost::Options o;
    o.profile = scratch;
    o.pluginsDir = scratch / "no plug-ins";
    o.misbehaviourFails = false;
    host = testhost::makeHost(o);
    const auto& suite = files();
    const std::string target = (fs::absolute(scratch) / "odd").string();
    SPBoolean exists = 1;
    size_t length = 0;
    // Each call runs while the array is being built, in the order written, before any check.
    struct Case {
        SPErr result;
        const char* why;
    } cases[] = {
        {suite.CreateDirectory(target.c_str(), 01777), "a bit beyond the permission bits"},
        {suite.CreateDirectory(nullptr, 0700), "no path"},
        {suite.PathExists(nullptr, &exists), "no path"},
        {suite.PathExists(target.c_str(), nullptr), "nowhere to answer"},
        {suite.GetLocalAppDataFolder(nullptr, 0, nullptr), "nowhere to put the length"},
        {suite.GetLocalAppDataFolder(nullptr, 8, &length), "a capacity without a buffer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, kSPBadParameterError) << c.why;
    // One recorded misbehaviour per case, six in all.
    EXPECT_EQ(host->misbehaviours().size(), std::size(cases))
        << ::testing::PrintToString(host->misbehaviours());
    // The request that carries the 01000 bit made no folder.
    EXPECT_FALSE(fs::exists(target));
}

} // namespace
