#pragma once
// brasmolinde-host run as a user runs it, from a test: its exit status, what it printed, and
// files in a folder of the test's own; or started, for a test to signal it as it runs.
#include "support/Bytes.h"
#include "support/TestHost.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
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

// brasmolinde-host's command line: the program, args and the build's plug-ins; profile is
// added unless args name one.
inline std::vector<std::string> hostProgramCommand(const std::vector<std::string>& args,
                                                   const std::filesystem::path& profile) {
    std::vector<std::string> command{BRASMOLINDE_HOST_PROGRAM};
    command.insert(command.end(), args.begin(), args.end());
    command.insert(command.end(), {"--plugins", BRASMOLINDE_PLUGINS_DIR});
    bool ownProfile = false;
    for (const auto& a : args)
        ownProfile = ownProfile || a == "--profile";
    if (!ownProfile)
        command.insert(command.end(), {"--profile", profile.string()});
    return command;
}

// Runs brasmolinde-host with args (see hostProgramCommand), its output in dir's out.txt
// and err.txt.
inline ProgramOutcome runHostProgram(const std::vector<std::string>& args, const std::filesystem::path& dir,
                                     const std::filesystem::path& profile) {
    std::string command;
    for (const auto& a : hostProgramCommand(args, profile))
        command += (command.empty() ? "" : " ") + shellQuoted(a);
    command +=
        " >" + shellQuoted((dir / "out.txt").string()) + " 2>" + shellQuoted((dir / "err.txt").string());
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readBytes(dir / "out.txt"), readBytes(dir / "err.txt")};
}

// Starts brasmolinde-host as runHostProgram runs it, without waiting for it: its process
// id, or -1 when it cannot be started. standardOutput, unless -1, is its standard output
// instead of out.txt (a pipe the test reads, say).
inline pid_t startHostProgram(const std::vector<std::string>& args, const std::filesystem::path& dir,
                              const std::filesystem::path& profile, int standardOutput = -1) {
    std::vector<std::string> command = hostProgramCommand(args, profile);
    std::vector<char*> argv;
    for (auto& a : command)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (standardOutput >= 0)
        posix_spawn_file_actions_adddup2(&files, standardOutput, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (dir / "out.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (dir / "err.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // With the signals' own dispositions, whatever the test ignores (SIGPIPE for its writes).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &files, &attributes, argv.data(), environ) != 0)
        child = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    return child;
}

} // namespace testhost
