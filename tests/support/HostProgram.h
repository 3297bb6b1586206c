#pragma once
// brasmolinde-host run as a user runs it, from a test: its exit status, what it printed, and
// files in a folder of the test's own.
#include "support/Bytes.h"
#include "support/TestHost.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace testhost {

inline std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct ProgramOutcome {
    int status;
    std::string out, err;
};

// Runs brasmolinde-host with args and the build's plug-ins; profile is added unless args
// name one.
inline ProgramOutcome runHostProgram(const std::vector<std::string>& args, const std::filesystem::path& dir,
                                     const std::filesystem::path& profile) {
    std::string command = shellQuoted(BRASMOLINDE_HOST_PROGRAM);
    bool ownProfile = false;
    for (const auto& a : args) {
        command += " " + shellQuoted(a);
        ownProfile = ownProfile || a == "--profile";
    }
    command += " --plugins " + shellQuoted(BRASMOLINDE_PLUGINS_DIR);
    if (!ownProfile)
        command += " --profile " + shellQuoted(profile.string());
    command +=
        " >" + shellQuoted((dir / "out.txt").string()) + " 2>" + shellQuoted((dir / "err.txt").string());
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(dir / "out.txt"), readBytes(dir / "err.txt")};
}

} // namespace testhost
