// The host's writer of drawings and of its own preferences: the rules every output file
// follows, and what it says when it cannot write.
#include "host/os/AtomicFile.h"
#include "support/OutputFileRules.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

bool writeWithHost(const std::filesystem::path& target, std::string_view bytes) {
    try {
        host::writeFileAtomically(target, bytes);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

TEST(HostOutputFile, FollowsTheRulesOfEveryOutputFile) {
    output_rules::checkRules(writeWithHost, {.writesInPlaceInClosedFolder = false});
}

TEST(HostOutputFile, RefusalNamesTheFileAndTheReason) {
    output_rules::Scratch s;
    std::filesystem::create_directory(s / "folder");
    struct Case {
        std::filesystem::path target;
        const char* reason;
        const char* why;
    } cases[] = {
        {s / "folder", "it is a folder", "a folder is a clear error"},
        {s / "missing" / "out.svg", "No such file or directory", "the folder is missing"},
    };
    for (const auto& c : cases) {
        try {
            host::writeFileAtomically(c.target, "x");
            ADD_FAILURE() << c.why << ": no error";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.target.string()), std::string::npos) << c.why << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.why << ": " << message;
        }
    }
}

// A FIFO whose reader went away before the bytes were written whole ended the process by
// SIGPIPE, without a word.
TEST(HostOutputFile, AFifoWhoseReaderGoesIsAWriteError) {
    output_rules::Scratch s;
    ASSERT_EQ(::mkfifo((s / "fifo").c_str(), 0600), 0);
    // More than the FIFO holds: the writer waits for the reader, who takes a byte and goes.
    const std::string bytes(4 * 1024 * 1024, 'x');
    std::thread reader([&] {
        const int fd = ::open((s / "fifo").c_str(), O_RDONLY | O_CLOEXEC);
        char first;
        EXPECT_EQ(::read(fd, &first, 1), 1);
        ::close(fd);
    });
    try {
        host::writeFileAtomically(s / "fifo", bytes);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot write " + (s / "fifo").string() + ": Broken pipe (write)");
    }
    reader.join();
    sigset_t pending;
    ASSERT_EQ(::sigpending(&pending), 0);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "no SIGPIPE left for later";
    EXPECT_TRUE(std::filesystem::is_fifo(s / "fifo"));
}

} // namespace
