// Loading and persisting the preferences file on disk: the save count, members that survive
// every write, and the atomic replacement that leaves the old file whole when a write fails.
#include "PreferencesTestSupport.h"
#include "platform/core/AtomicFile.h"
#include "support/OutputFileRules.h"
#include "support/Unprivileged.h"

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using hdi::core::NumberPref;
using hdi::core::Preferences;
using hdi::core::PrefKind;
using hdi::core::PrefParseStatus;
using prefs_test::fixture;
using prefs_test::readBytes;
using prefs_test::ScratchFolder;
using prefs_test::visible;
using prefs_test::writeBytes;
namespace fs = std::filesystem;

namespace {

// Reads the file as a separate document would, so the count is what a later run would see; -1 is
// asInt's fallback, unlike any count the tests expect. EXPECT is used because ASSERT cannot stand
// in a function that returns a value.
int64_t saveCountOnDisk(const fs::path& file) {
    Preferences prefs;
    EXPECT_TRUE(prefs.loadText(readBytes(file)));
    return prefs.prefs().member("SaveCount").asInt(-1);
}

// Counts every entry, files and folders, without descending; the tests use it to catch a temporary
// or extra file left in the folder.
size_t filesIn(const fs::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++n;
    return n;
}

} // namespace

// A missing file is no error for loadPreferencesFile, which gives a new document, though loadFile
// alone reports fileNotRead. The umask is 022 only around the write, so the new file gets 0666 &
// ~022 = 0644, and it is restored before any ASSERT can end the test.
TEST(PreferencesFile, MissingFileGivesNewDocumentAndFirstWriteCountsOne) {
    ScratchFolder folder;
    const fs::path file = folder / "Preferences";
    Preferences prefs;
    ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), prefs));
    EXPECT_EQ(Preferences().loadFile(file.string()).status, PrefParseStatus::fileNotRead);
    EXPECT_FALSE(fs::exists(file)) << "loading writes nothing";
    const mode_t mask = ::umask(022);
    const bool written = prefs.persistPreferences(file.string());
    ::umask(mask);
    ASSERT_TRUE(written);
    EXPECT_EQ(saveCountOnDisk(file), 1);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0644)) << "0666 less the mask";
}

// Each case keeps the default document of three members and leaves the file byte for byte as it
// was; the binary case has an explicit length of 4 because its first byte is NUL.
TEST(PreferencesFile, UnreadableOrUnparsableFileStillLoadsAndIsNotTouched) {
    ScratchFolder folder;
    struct Case {
        std::string name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "empty file"},
        {"garbage", "{\"Prefs\":{\"pDist\":tru", "unparsable text"},
        {"binary", std::string("\0\xFF\x01{", 4), "not text at all"},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / c.name;
        writeBytes(file, c.bytes);
        Preferences prefs;
        ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), prefs)) << c.why;
        EXPECT_EQ(prefs.prefs().size(), 3u) << c.why;
        EXPECT_EQ(readBytes(file), c.bytes) << c.why;
    }
    // A folder where the file should be: unreadable, yet loading succeeds.
    fs::create_directory(folder / "folder");
    Preferences prefs;
    // A folder cannot be read as a file, so the status is fileNotRead, yet the document still
    // reports itself bound.
    EXPECT_EQ(prefs.loadFile((folder / "folder").string()).status, PrefParseStatus::fileNotRead);
    EXPECT_TRUE(prefs.isBound());
}

// A file the reader cannot take is replaced by a new document at the first write; the
// person's values are in it, so its bytes are kept beside it first, exactly as they were.
TEST(PreferencesFile, AFileThatCannotBeParsedIsKeptBesideItWhenReplaced) {
    // A copy named Preferences.unreadable is expected only when the file had content the reader
    // rejected; empty or blank files, a readable file and a missing one leave nothing beside. The
    // binary text's length 14 is 9 characters of {"Prefs":, the NUL, three line-end bytes and
    // 0xFF; deep is one level past kMaxPrefNesting.
    const std::string unknown = fixture("unknown-members.json");
    struct Case {
        const char* name;
        std::optional<std::string> bytes; // none: no file
        bool kept;
        const char* why;
    } cases[] = {
        {"brace", unknown.substr(0, unknown.rfind('}')), true, "the last brace missing"},
        {"binary", std::string("{\"Prefs\":\0\r\r\n\xFF", 14), true, "NUL, CRs and a byte beyond ASCII"},
        {"array", "[1,2]", true, "well formed, but not an object"},
        {"deep", std::string(hdi::core::kMaxPrefNesting + 1, '['), true, "nested too deeply"},
        {"empty", "", false, "an empty file holds nothing to keep"},
        {"blank", " \r\n\t", false, "nor does white space"},
        {"readable", unknown, false, "a file that is read keeps its members: nothing is lost"},
        {"missing", std::nullopt, false, "the first start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": " + c.why);
        ScratchFolder folder;
        const fs::path file = folder / "Preferences";
        const fs::path copy = folder / "Preferences.unreadable";
        if (c.bytes)
            writeBytes(file, *c.bytes);
        Preferences prefs;
        ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), prefs));
        // Before the write the folder holds only the file itself, or nothing when it was missing.
        EXPECT_EQ(filesIn(folder.path()), c.bytes ? 1u : 0u) << "loading writes nothing";
        ASSERT_TRUE(prefs.persistPreferences(file.string()));
        EXPECT_EQ(fs::exists(copy), c.kept);
        if (c.kept) {
            EXPECT_EQ(readBytes(copy), *c.bytes);
            EXPECT_EQ(saveCountOnDisk(file), 1) << "a new document replaced it";
        }
        // After the write only the file and, when expected, its copy remain, so the replacement's
        // temporary file is gone.
        EXPECT_EQ(filesIn(folder.path()), c.kept ? 2u : 1u) << "nothing else beside it";
    }
}

// The copy is made only when the document's own file is replaced, and only once: writing elsewhere
// leaves it, the first replacement overwrites an older copy, and after that neither this document
// nor one loading the now readable file makes another.
TEST(PreferencesFile, OnlyTheLatestUnreadableFileIsKeptAndOnlyWhenItIsReplaced) {
    ScratchFolder folder;
    const fs::path file = folder / "Preferences";
    const fs::path copy = folder / "Preferences.unreadable";
    writeBytes(copy, "an older damaged file");
    writeBytes(file, "{\"Prefs\":{\"pDist\":2");

    // Written elsewhere, the damaged file is not replaced: nothing to keep yet.
    Preferences prefs;
    ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), prefs));
    ASSERT_TRUE(prefs.persistPreferences((folder / "Elsewhere").string()));
    EXPECT_EQ(readBytes(copy), "an older damaged file");
    EXPECT_FALSE(fs::exists(folder / "Elsewhere.unreadable"));

    ASSERT_TRUE(prefs.persistPreferences(file.string()));
    EXPECT_EQ(readBytes(copy), "{\"Prefs\":{\"pDist\":2") << "the latest replaces the older one";

    // Later writes replace the document's own file: the copy stays as it is.
    writeBytes(copy, "set aside by hand");
    ASSERT_TRUE(prefs.persistPreferences(file.string()));
    Preferences next;
    ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), next));
    ASSERT_TRUE(next.persistPreferences(file.string()));
    EXPECT_EQ(readBytes(copy), "set aside by hand");

    // A document read from text knows no file.
    Preferences fromText;
    // The text fails to parse, yet the document is still written, and since it came from no file
    // it makes no copy.
    ASSERT_FALSE(fromText.loadText("{"));
    ASSERT_TRUE(fromText.persistPreferences(file.string()));
    EXPECT_EQ(readBytes(copy), "set aside by hand");
}

// Preferences.unreadable is a folder, so no copy can be written there; the save goes ahead, the
// folder is left alone, and the two entries are that folder and the new file.
TEST(PreferencesFile, ACopyThatCannotBeMadeDoesNotStopTheSave) {
    ScratchFolder folder;
    const fs::path file = folder / "Preferences";
    const fs::path copy = folder / "Preferences.unreadable";
    writeBytes(file, "{\"Prefs\":{\"pDist\":2");
    fs::create_directory(copy); // no file can be written there
    Preferences prefs;
    ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), prefs));
    EXPECT_TRUE(prefs.persistPreferences(file.string()));
    EXPECT_EQ(saveCountOnDisk(file), 1);
    EXPECT_TRUE(fs::is_directory(copy));
    EXPECT_EQ(filesIn(folder.path()), 2u) << "no temporary file left";
}

// The read-only file refuses the write, yet the copy was already made; the document still holds
// the damaged bytes, so once the copy is deleted and the file made writable, the successful write
// makes the copy again.
TEST(PreferencesFile, AFileThatIsNotReplacedKeepsItsBytesForTheNextWrite) {
    testsupport::asOrdinaryUser([&] {
        ScratchFolder folder;
        const fs::path file = folder / "Preferences";
        const fs::path copy = folder / "Preferences.unreadable";
        const std::string damaged = "{\"Prefs\":{\"pDist\":2";
        writeBytes(file, damaged);
        fs::permissions(file, fs::perms::owner_read);
        Preferences prefs;
        ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), prefs));
        EXPECT_FALSE(prefs.persistPreferences(file.string()));
        EXPECT_EQ(readBytes(file), damaged);
        EXPECT_EQ(readBytes(copy), damaged) << "made before the write was refused; harmless";

        fs::remove(copy);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(prefs.persistPreferences(file.string()));
        EXPECT_EQ(readBytes(copy), damaged) << "still held when the file is at last replaced";
    });
}

// The folder allows reading and entering but not creating, so the file is overwritten in place; an
// existing copy is overwritten in place too, but where there is none no copy can be created and
// the save still goes ahead.
TEST(PreferencesFile, TheDamagedFileOfAFolderThatTakesNoNewFileIsStillReplaced) {
    // The file itself is written in place; a copy beside it can be made only where one is.
    testsupport::asOrdinaryUser([&] {
        for (const bool copyThere : {false, true}) {
            SCOPED_TRACE(copyThere ? "an earlier copy is there" : "no copy yet");
            ScratchFolder folder;
            const fs::path file = folder / "Preferences";
            const fs::path copy = folder / "Preferences.unreadable";
            writeBytes(file, "{\"Prefs\":{\"pDist\":2");
            if (copyThere)
                writeBytes(copy, "an older damaged file");
            fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
            Preferences prefs;
            ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), prefs));
            EXPECT_TRUE(prefs.persistPreferences(file.string())) << "the start goes on and saves";
            EXPECT_EQ(saveCountOnDisk(file), 1);
            EXPECT_EQ(fs::exists(copy), copyThere);
            if (copyThere) {
                EXPECT_EQ(readBytes(copy), "{\"Prefs\":{\"pDist\":2") << "written in place";
            }
            EXPECT_EQ(filesIn(folder.path()), copyThere ? 2u : 1u);
        }
    });
}

// The fixture is stored with SaveCount 1, so four writes give 2 to 5, and the count in memory
// matches the file after each.
TEST(PreferencesFile, EveryWriteRaisesSaveCountByExactlyOne) {
    ScratchFolder folder;
    const fs::path file = folder / "Preferences";
    writeBytes(file, fixture("first-launch.prefs"));
    Preferences prefs;
    ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), prefs));
    for (int64_t expected = 2; expected <= 5; ++expected) {
        ASSERT_TRUE(prefs.persistPreferences(file.string()));
        EXPECT_EQ(saveCountOnDisk(file), expected);
        EXPECT_EQ(prefs.prefs().member("SaveCount").asInt(-1), expected);
    }
}

// 2.5 rounds to 3 and is raised to 4; -1 becomes 0; a non-number stays as written. Each expected
// text ends in a comma, so a longer number that merely starts with the same digits cannot match.
TEST(PreferencesFile, SaveCountOfOtherFormsIsRaisedAsTheRulesSay) {
    struct Case {
        const char* stored;
        const char* written;
        const char* why;
    } cases[] = {
        {"2.5", "\"SaveCount\":4,", "a double goes to its nearest integer first"},
        {"-1", "\"SaveCount\":0,", "a negative count is raised too"},
        {"9223372036854775807", "\"SaveCount\":9223372036854775808,",
         "stays at the largest integer, no overflow"},
        {"\"x\"", "\"SaveCount\":\"x\",", "not a number: left alone"},
    };
    ScratchFolder folder;
    const fs::path file = folder / "Preferences";
    for (const auto& c : cases) {
        Preferences prefs;
        // For the first case the text is {"Prefs":{"SaveCount":2.5}}, loaded from text so no file
        // is read.
        ASSERT_TRUE(prefs.loadText(std::string("{\"Prefs\":{\"SaveCount\":") + c.stored + "}}"));
        ASSERT_TRUE(prefs.persistPreferences(file.string()));
        EXPECT_NE(readBytes(file).find(c.written), std::string::npos) << c.why << "\n"
                                                                      << visible(readBytes(file));
    }
}

// Members this code does not know are written back unchanged: loading the fixture, adding pDist
// and writing must give exactly the expected fixture.
TEST(PreferencesFile, UnknownMembersSurviveEveryWrite) {
    ScratchFolder folder;
    const fs::path file = folder / "Preferences";
    writeBytes(file, fixture("unknown-members.json"));
    Preferences prefs;
    ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), prefs));
    NumberPref dist;
    ASSERT_TRUE(prefs.getOrCreateDoublePref("pDist", 0.05, dist));
    ASSERT_TRUE(prefs.persistPreferences(file.string()));
    EXPECT_EQ(readBytes(file), fixture("unknown-members-written.prefs")) << visible(readBytes(file));

    // Another run reads what the first wrote and writes it back with one more save.
    for (int run = 0; run < 3; ++run) {
        Preferences next;
        ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), next));
        ASSERT_TRUE(next.getOrCreateDoublePref("pDist", 0.05, dist));
        dist.setDoubleValue(2.0);
        ASSERT_TRUE(next.persistPreferences(file.string()));
    }
    std::string expected = fixture("unknown-members-written.prefs");
    // The three runs raise SaveCount from 8 to 11 and change nothing else; 13 is the length of
    // "SaveCount":8 with its quotes.
    expected.replace(expected.find("\"SaveCount\":8"), 13, "\"SaveCount\":11");
    EXPECT_EQ(readBytes(file), expected) << visible(readBytes(file));
}

// The path uses backslashes as separators, and the file must appear in the subfolder under its own
// name, where reading through the same path finds it.
TEST(PreferencesFile, BackslashesInThePathAreSeparators) {
    ScratchFolder folder;
    fs::create_directory(folder / "Brasmolinde 16");
    const std::string path = folder.path().string() + "\\Brasmolinde 16\\Preferences";
    Preferences prefs;
    ASSERT_TRUE(hdi::core::loadPreferencesFile(path, prefs));
    ASSERT_TRUE(prefs.persistPreferences(path));
    EXPECT_TRUE(fs::is_regular_file(folder / "Brasmolinde 16" / "Preferences"));
    Preferences again;
    EXPECT_TRUE(again.loadFile(path));
}

// The file was 0640 before; the replacement keeps that rather than the mode a newly created file
// would get.
TEST(PreferencesFile, ReplacingKeepsTheOldFilesPermissions) {
    ScratchFolder folder;
    const fs::path file = folder / "Preferences";
    writeBytes(file, fixture("first-launch.prefs"));
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Preferences prefs;
    ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), prefs));
    ASSERT_TRUE(prefs.persistPreferences(file.string()));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Each path fails in its own way. SaveCount is raised in memory before the write, so each failed
// attempt still leaves it one higher; folder.path() / "" ends in a separator and has no file name.
TEST(PreferencesFile, FailedWriteReturnsFalseAndLeavesNothingBehind) {
    ScratchFolder folder;
    Preferences prefs;
    ASSERT_TRUE(prefs.loadText(fixture("first-launch.prefs")));
    struct Case {
        fs::path path;
        const char* why;
    } cases[] = {
        {folder / "missing" / "Preferences", "the folder vanished"},
        {folder / "plain" / "Preferences", "the folder is a file"},
        {folder / "dir", "the file is a folder"},
        {folder.path() / "", "no file name"},
    };
    writeBytes(folder / "plain", "not a folder");
    fs::create_directory(folder / "dir");
    fs::create_directory(folder / "dir" / "inside");
    for (const auto& c : cases) {
        const int64_t before = prefs.prefs().member("SaveCount").asInt(-1);
        EXPECT_FALSE(prefs.persistPreferences(c.path.string())) << c.why;
        EXPECT_EQ(prefs.prefs().member("SaveCount").asInt(-1), before + 1) << "the count stays raised";
    }
    // Afterwards the folder holds just the plain file and the dir folder, both untouched, so no
    // failed attempt left a temporary file or removed what stood in the way.
    EXPECT_TRUE(fs::is_directory(folder / "dir" / "inside"));
    EXPECT_EQ(readBytes(folder / "plain"), "not a folder");
    EXPECT_EQ(filesIn(folder.path()), 2u) << "no temporary file left";
}

TEST(PreferencesFile, WriteThatFailsHalfWayKeepsTheOldFileWhole) {
    // A full disk, made here by a file size limit, so that it works as root too.
    ScratchFolder folder;
    const fs::path file = folder / "Preferences";
    const std::string old = fixture("first-launch.prefs");
    writeBytes(file, old);
    Preferences prefs;
    ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), prefs));
    hdi::core::StringPref big;
    prefs.getOrCreateStringPref("big", std::string(64 * 1024, 'x'), big);

    // The document carries a 64 KiB string while the limit is 4096 bytes. SIGXFSZ is ignored so
    // that passing the limit makes the write fail with an error instead of ending the process;
    // both are restored right after the single call.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = prefs.persistPreferences(file.string());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(filesIn(folder.path()), 1u) << "no temporary file left";
    // With room again the same document is written whole.
    EXPECT_TRUE(prefs.persistPreferences(file.string()));
    // The fixture's 1 was raised to 2 by the failed attempt and to 3 by this one.
    EXPECT_EQ(saveCountOnDisk(file), 3);
}

// Only the file is read-only; the folder stays writable, yet the file must not be replaced, and
// its bytes stay.
TEST(PreferencesFile, ReadOnlyFileIsNotReplaced) {
    const std::string old = fixture("first-launch.prefs");
    testsupport::asOrdinaryUser([&] {
        ScratchFolder folder;
        const fs::path file = folder / "Preferences";
        writeBytes(file, old);
        fs::permissions(file, fs::perms::owner_read);
        Preferences prefs;
        ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), prefs));
        EXPECT_FALSE(prefs.persistPreferences(file.string()));
        EXPECT_EQ(readBytes(file), old);
    });
}

TEST(PreferencesFile, FolderWithoutWriteAccessIsWrittenInPlace) {
    // Rather than silently not saved: the file itself may be written.
    const std::string old = fixture("first-launch.prefs");
    testsupport::asOrdinaryUser([&] {
        ScratchFolder folder;
        const fs::path file = folder / "Preferences";
        writeBytes(file, old);
        fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
        Preferences prefs;
        ASSERT_TRUE(hdi::core::loadPreferencesFile(file.string(), prefs));
        EXPECT_TRUE(prefs.persistPreferences(file.string()));
        // The count went from 1 to 2, and no temporary file could be created, leaving one entry.
        EXPECT_EQ(saveCountOnDisk(file), 2);
        EXPECT_EQ(filesIn(folder.path()), 1u);
        // A read-only file there is neither replaced nor written.
        fs::permissions(file, fs::perms::owner_read);
        // Made read-only, the file refuses the write too, and the count on disk stays at 2.
        EXPECT_FALSE(prefs.persistPreferences(file.string()));
        EXPECT_EQ(saveCountOnDisk(file), 2);
    });
}

// replaceFileAtomically is checked against the rules shared by every output file, with the option
// that in a folder without write access it writes in place, as the test above shows for
// preferences.
TEST(PreferencesFile, FollowsTheRulesOfEveryOutputFile) {
    output_rules::checkRules(
        [](const fs::path& target, std::string_view bytes) {
            return hdi::core::replaceFileAtomically(target, bytes);
        },
        {.writesInPlaceInClosedFolder = true});
}
