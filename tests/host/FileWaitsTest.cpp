// The host's waits on FIFOs and pipes end at a cancel, also one given before the wait began.
#include "host/os/FileWaits.h"
#include "support/TempFolders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

// A cancel that came just before a wait began was lost, and the wait went on without end.
TEST(FileWaits, ACancelGivenBeforeAWaitEndsIt) {
    const std::filesystem::path dir = testhost::freshDirectory("waits");
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int cancelPipe[2], data[2];
    ASSERT_EQ(::pipe2(cancelPipe, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(data, O_CLOEXEC | O_NONBLOCK), 0);
    // A pipe with no room left and one with nothing to read.
    const std::string full(size_t(::fcntl(data[1], F_GETPIPE_SZ)), 'x');
    ASSERT_EQ(::write(data[1], full.data(), full.size()), ssize_t(full.size()));
    int empty[2];
    ASSERT_EQ(::pipe2(empty, O_CLOEXEC), 0);
    const WaitCancel cancel{cancelPipe[0]};
    EXPECT_FALSE(cancel.requested());
    ASSERT_EQ(::write(cancelPipe[1], "", 1), 1);
    EXPECT_TRUE(cancel.requested());
    struct Case {
        const char* why;
        std::function<void()> wait;
    } cases[] = {
        {"opening a FIFO to read", [&] { openCancellable(fifo.c_str(), O_RDONLY | O_CLOEXEC, cancel); }},
        {"opening a FIFO to write", [&] { openCancellable(fifo.c_str(), O_WRONLY | O_CLOEXEC, cancel); }},
        {"reading a pipe that holds nothing", [&] { waitToRead(empty[0], cancel); }},
        {"writing to a full pipe", [&] { writeAllCancellable(data[1], "more", cancel); }},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.wait(), Cancelled) << c.why;
    for (int fd : {cancelPipe[0], cancelPipe[1], data[0], data[1], empty[0], empty[1]})
        ::close(fd);
}

} // namespace
} // namespace host
