/*
 * A table of file-writing rules that checkRules runs against any Writer callback, once for each
 * writer that uses it. Each case makes its own Scratch folder and plants files, links, FIFOs or
 * locked folders in it with put and mkfifo. It then calls write and checks the returned flag, the
 * bytes with bytesOf, the mode with modeOf, and with namesIn that no stray temporary name is left.
 * The only rule that differs between writers comes from Layer. The first case changes the
 * process-wide umask and restores it before any other case runs.
 */
#pragma once
// The rules every output file follows, as one table of cases run against each writer: the
// host's (drawings, its preferences) and the framework's (the plug-in's preferences file).
// Each layer has its own writer, so each runs this table on a real file system, as an
// ordinary user so that permissions count.
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace output_rules {

namespace fs = std::filesystem;

// A writer under test: true when it wrote the file.
using Writer = std::function<bool(const fs::path&, std::string_view)>;

// What differs between the writers, by the rules themselves.
struct Layer {
    // A writable file in a folder where no temporary file can be made is written in place
    // (the preferences file) rather than refused (a drawing, whose folder should take it).
    bool writesInPlaceInClosedFolder = false;
};

// Reads to end of file, so on a FIFO it blocks until a writer has opened the FIFO and then closed
// it; the reader thread in the FIFO case relies on that.
inline std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mode is set after writing, so a read-only mode cannot stop the planting itself, and the
// result does not depend on the umask.
inline void put(const fs::path& p, const std::string& bytes, fs::perms mode) {
    std::ofstream(p, std::ios::binary) << bytes;
    fs::permissions(p, mode);
}

// Masking with perms::all keeps only the nine 0777 bits, so the setuid, setgid and sticky bits
// never take part in a comparison.
inline fs::perms modeOf(const fs::path& p) {
    return fs::status(p).permissions() & fs::perms::all;
}

// Sorted because directory_iterator gives no set order; a name the writer left behind shows up as
// an extra element.
inline std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of its own in the temporary folder, removed afterwards.
class Scratch {
  public:
    // mkdtemp fills in the XXXXXX in place and makes the folder for its owner alone; failure
    // throws, so no case runs in a shared folder.
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "output-rules-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    // Cases take write access away from folders, and remove_all cannot delete entries of such a
    // folder. Every real folder therefore gets owner_all back first. Links are skipped so that a
    // permission change is never made through a link to somewhere else. The error_code forms keep
    // the destructor from throwing.
    ~Scratch() {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(path_, ignored))
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
                fs::permissions(entry.path(), fs::perms::owner_all, ignored);
        // The recursive iterator never visits its own root, so the root folder gets its rights
        // back separately.
        fs::permissions(path_, fs::perms::owner_all, ignored);
        fs::remove_all(path_, ignored);
    }
    // Copying is deleted so that only one object removes the folder.
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// rw is 0600, rwr is 0640 and rwrr is 0644, the modes the cases plant and expect.
constexpr fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms rwr = rw | fs::perms::group_read;
constexpr fs::perms rwrr = rwr | fs::perms::others_read;

// Runs every rule against write, as an ordinary user.
inline void checkRules(const Writer& write, Layer layer) {
    // The read-only and closed-folder cases depend on this, because a privileged process could
    // write those files anyway.
    testsupport::asOrdinaryUser([&] {
        const std::string fresh = "new bytes\n";

        {
            SCOPED_TRACE("a new file gets 0666 less the file-creation mask");
            Scratch s;
            // umask applies to the whole process. A 0666 create gives 0666 & ~022 = 0644 (rwrr)
            // under 022, and 0666 & ~077 = 0600 (rw) under 077.
            const mode_t saved = ::umask(022);
            EXPECT_TRUE(write(s / "a", fresh));
            ::umask(077);
            EXPECT_TRUE(write(s / "b", fresh));
            ::umask(saved);
            EXPECT_EQ(modeOf(s / "a"), rwrr);
            EXPECT_EQ(modeOf(s / "b"), rw);
            EXPECT_EQ(bytesOf(s / "a"), fresh);
            EXPECT_EQ(namesIn(s.path()), (std::vector<std::string>{"a", "b"})) << "no temporary file left";
        }
        {
            SCOPED_TRACE("an existing file keeps its mode: 0600 stays 0600, 0640 stays 0640");
            Scratch s;
            // A writer that replaces the file through a new one must carry the old mode over;
            // otherwise 0600 would come back as 0644 under a 022 umask.
            put(s / "private", "old", rw);
            put(s / "shared", "old", rwr);
            EXPECT_TRUE(write(s / "private", fresh));
            EXPECT_TRUE(write(s / "shared", fresh));
            EXPECT_EQ(modeOf(s / "private"), rw);
            EXPECT_EQ(modeOf(s / "shared"), rwr);
            EXPECT_EQ(bytesOf(s / "private"), fresh);
        }
        {
            SCOPED_TRACE("a symbolic link is followed, its target replaced, the link stays a link");
            Scratch s;
            fs::create_directory(s / "real");
            put(s / "real" / "drawing", "old", rwr);
            // chain points at relative by absolute path, and relative points at real/drawing by
            // relative path, so the writer has to follow two hops, one of them resolved against
            // the link's folder.
            fs::create_symlink("real/drawing", s / "relative");
            fs::create_symlink(s / "relative", s / "chain");
            EXPECT_TRUE(write(s / "chain", fresh));
            EXPECT_TRUE(fs::is_symlink(s / "chain"));
            EXPECT_TRUE(fs::is_symlink(s / "relative"));
            EXPECT_EQ(bytesOf(s / "real" / "drawing"), fresh);
            EXPECT_EQ(modeOf(s / "real" / "drawing"), rwr);
            EXPECT_EQ(namesIn(s / "real"), std::vector<std::string>{"drawing"})
                << "replaced beside its target";
            // A link whose target does not exist yet must create that target through the link.
            fs::create_symlink("real/not-yet", s / "dangling");
            EXPECT_TRUE(write(s / "dangling", fresh)) << "a link to a file not yet there makes the file";
            EXPECT_TRUE(fs::is_symlink(s / "dangling"));
            EXPECT_EQ(bytesOf(s / "real" / "not-yet"), fresh);
            // Two links that point at each other: resolving them never ends, so the write must
            // fail and leave loop-a as a link.
            fs::create_symlink("loop-b", s / "loop-a");
            fs::create_symlink("loop-a", s / "loop-b");
            EXPECT_FALSE(write(s / "loop-a", fresh)) << "a loop of links";
            EXPECT_TRUE(fs::is_symlink(s / "loop-a"));
        }
        {
            SCOPED_TRACE("a FIFO is written in place and stays a FIFO");
            Scratch s;
            // The reader thread is started before the write, because opening a FIFO for writing
            // blocks until a reader opens it; without the thread, write would hang.
            ASSERT_EQ(::mkfifo((s / "fifo").c_str(), 0600), 0);
            std::string received;
            std::thread reader([&] { received = bytesOf(s / "fifo"); });
            EXPECT_TRUE(write(s / "fifo", fresh));
            reader.join();
            EXPECT_EQ(received, fresh);
            EXPECT_TRUE(fs::is_fifo(s / "fifo"));
            EXPECT_EQ(namesIn(s.path()), std::vector<std::string>{"fifo"});
        }
        {
            SCOPED_TRACE("a character device is written in place, through a link too");
            Scratch s;
            EXPECT_TRUE(write("/dev/null", fresh));
            EXPECT_TRUE(fs::is_character_file("/dev/null"));
            fs::create_symlink("/dev/null", s / "null");
            EXPECT_TRUE(write(s / "null", fresh));
            EXPECT_TRUE(fs::is_symlink(s / "null"));
            EXPECT_TRUE(fs::is_character_file("/dev/null"));
        }
        {
            SCOPED_TRACE("an open file named through /dev/fd (as /dev/stdout is) is written in place");
            Scratch s;
            // A thread drains the pipe so that the write cannot block on a full pipe. It reads
            // until end of file, which comes only once every write end is closed.
            int pipeEnds[2];
            ASSERT_EQ(::pipe(pipeEnds), 0);
            std::string received;
            std::thread reader([&] {
                char buffer[256];
                ssize_t n;
                while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
                    received.append(buffer, size_t(n));
            });
            EXPECT_TRUE(write("/dev/fd/" + std::to_string(pipeEnds[1]), fresh));
            ::close(pipeEnds[1]);
            reader.join();
            ::close(pipeEnds[0]);
            EXPECT_EQ(received, fresh);

            // The old content (25 bytes) is longer than fresh (10 bytes). Without truncation the
            // file would read fresh followed by the last 15 old bytes.
            put(s / "opened", "old bytes that are longer", rw);
            const int fd = ::open((s / "opened").c_str(), O_WRONLY);
            ASSERT_GE(fd, 0);
            // Comparing inode numbers shows that the writer wrote into the open file rather than
            // renaming a new file over its name.
            struct stat before {
            }, after{};
            ::stat((s / "opened").c_str(), &before);
            // The same file, reached through the Linux /proc path of a descriptor this process
            // holds open.
            EXPECT_TRUE(write("/proc/self/fd/" + std::to_string(fd), fresh));
            ::close(fd);
            ::stat((s / "opened").c_str(), &after);
            EXPECT_EQ(bytesOf(s / "opened"), fresh) << "the open file itself, emptied first";
            EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced by another file";
        }
        {
            SCOPED_TRACE("a folder is an error and stays as it is");
            Scratch s;
            // A folder that is not empty must not be emptied or replaced by a failed write.
            fs::create_directories(s / "folder" / "inside");
            EXPECT_FALSE(write(s / "folder", fresh));
            EXPECT_TRUE(fs::is_directory(s / "folder" / "inside"));
            EXPECT_EQ(namesIn(s.path()), std::vector<std::string>{"folder"});
        }
        {
            SCOPED_TRACE("any name the file system allows works: the temporary name is short");
            Scratch s;
            // 255 bytes is the usual longest file name, so any temporary name made by adding to
            // the target's name would be refused.
            const std::string longest(255, 'n');
            EXPECT_TRUE(write(s / longest, fresh));
            EXPECT_TRUE(write(s / longest, fresh)) << "replacing it too";
            EXPECT_EQ(bytesOf(s / longest), fresh);
            EXPECT_EQ(namesIn(s.path()), std::vector<std::string>{longest});
        }
        {
            SCOPED_TRACE("a file its owner made read-only is not written");
            Scratch s;
            // Mode 0400: the owner may read but not write, and the file must stay as it is.
            put(s / "readonly", "old", fs::perms::owner_read);
            EXPECT_FALSE(write(s / "readonly", fresh));
            EXPECT_EQ(bytesOf(s / "readonly"), "old");
            EXPECT_EQ(namesIn(s.path()), std::vector<std::string>{"readonly"});
        }
        {
            SCOPED_TRACE("a folder without write access");
            Scratch s;
            fs::create_directory(s / "closed");
            put(s / "closed" / "writable", "old", rw);
            put(s / "closed" / "readonly", "old", fs::perms::owner_read);
            // Mode 0500 on the folder: its files can still be opened, but no name can be made or
            // renamed inside it, so writing through a temporary file is impossible there. Layer
            // decides whether the writable file is then written in place or refused.
            fs::permissions(s / "closed", fs::perms::owner_read | fs::perms::owner_exec);
            EXPECT_EQ(write(s / "closed" / "writable", fresh), layer.writesInPlaceInClosedFolder);
            EXPECT_EQ(bytesOf(s / "closed" / "writable"), layer.writesInPlaceInClosedFolder ? fresh : "old");
            EXPECT_FALSE(write(s / "closed" / "readonly", fresh));
            EXPECT_EQ(bytesOf(s / "closed" / "readonly"), "old");
            EXPECT_FALSE(write(s / "closed" / "new", fresh)) << "no new file can be made there";
            // Whatever the layer, neither file is removed and no temporary name is left behind.
            EXPECT_EQ(namesIn(s / "closed"), (std::vector<std::string>{"readonly", "writable"}));
        }
        {
            SCOPED_TRACE("a folder that does not exist, or is a file");
            Scratch s;
            // plain is a regular file, so a path that uses it as a folder must fail without
            // touching its bytes.
            put(s / "plain", "old", rw);
            EXPECT_FALSE(write(s / "missing" / "file", fresh));
            EXPECT_FALSE(write(s / "plain" / "file", fresh));
            EXPECT_EQ(bytesOf(s / "plain"), "old");
        }
    });
}

} // namespace output_rules
