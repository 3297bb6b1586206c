#pragma once
// Running part of a test as an ordinary user. Permission checks do not hold for the
// superuser, and CI runs the tests as the superuser: there the part runs in a child process
// that has dropped to the user "nobody" (as `setpriv --reuid=nobody --regid=nogroup
// --clear-groups` would), so that it never has to be skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Runs body as an ordinary user: in place when the test runs as one, else in a child
// process as "nobody". The body's failures are reported as they happen and fail the test.
// The body may reach only what "nobody" may: make its files in the temporary folder and read
// fixtures before this call.
inline void asOrdinaryUser(const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr) << "no user \"nobody\" to run as";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) {
            std::fprintf(stderr, "cannot become the user nobody\n");
            std::_Exit(3);
        }
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the part run as the user nobody failed (status " << status << ", see above)";
}

} // namespace testsupport
