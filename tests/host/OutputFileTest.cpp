// The host's writer of drawings and of its own preferences: the rules every output file
// follows, and what it says when it cannot write.
#include "host/os/AtomicFile.h"
#include "support/OutputFileRules.h"

#include <gtest/gtest.h>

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

} // namespace
