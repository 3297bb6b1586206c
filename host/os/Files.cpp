/*
 * Serves the plug-ins' OS Files suite: the profile folder as the local application-data folder, a
 * test for whether a path exists, and making a directory with an exact mode. Each entry point runs
 * its work through guarded on the main thread, checks its arguments with require, and refuses by
 * throwing a Refusal with the suite's error code.
 */
#include "host/os/Files.h"

#include "host/suites/Bridge.h"
#include "platform/sdk/OSFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace host {

namespace {

// Only the read, write and execute bits for owner, group and others; a mode carrying setuid,
// setgid or sticky, such as 04755 or 01777, is refused by createDirectory.
constexpr uint32_t kPermissionBits = 0777;

std::string octal(uint32_t mode) {
    char text[16];
    // Four octal digits with a leading zero, so 493 prints as "0755"; used only in messages and
    // the record.
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
    return text;
}

// The profile folder, made when missing: the user's own data, so for the owner alone.
std::string localAppDataFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(Host::current().options().profileDir, error);
    if (error)
        folder = Host::current().options().profileDir;
    // create_directories reports true only when it made a folder, so an existing folder keeps the
    // mode it has; errors are swallowed and the path is returned all the same.
    if (!std::filesystem::exists(folder, error) && std::filesystem::create_directories(folder, error))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return folder.string();
}

SPErr getLocalAppDataFolder(char* buffer, size_t capacity, size_t* length) {
    return guarded("GetLocalAppDataFolder", mainThread, [&] {
        require(length, kSPBadParameterError, "null length pointer");
        require(buffer || capacity == 0, kSPBadParameterError, "null buffer with a capacity");
        // The length is set before any buffer check, so a null buffer with zero capacity asks for
        // the size, and a caller whose buffer is too small still learns it; capacity must hold the
        // NUL too, e.g. 10 bytes for a 9-character path.
        const std::string folder = localAppDataFolder();
        *length = folder.size();
        if (!buffer)
            return;
        if (capacity < folder.size() + 1)
            throw Refusal(kSPBufferTooSmallError, "buffer too small", false);
        std::memcpy(buffer, folder.data(), folder.size());
        buffer[folder.size()] = '\0';
    });
}

SPErr pathExists(const char* path, SPBoolean* exists) {
    return guarded("PathExists", mainThread, [&] {
        require(path && exists, kSPBadParameterError, "null argument");
        // An empty path counts as missing, and an error from exists, such as no permission to
        // look, yields false as well.
        std::error_code error;
        *exists = *path != '\0' && std::filesystem::exists(std::filesystem::path(path), error);
    });
}

SPErr createDirectory(const char* path, uint32_t mode) {
    return guarded("CreateDirectory", mainThread, [&] {
        require(path, kSPBadParameterError, "null path");
        require((mode & ~kPermissionBits) == 0, kSPBadParameterError,
                "mode " + octal(mode) + " holds more than permission bits");
        Host::current().record("create directory " + std::string(path) + " mode " + octal(mode));
        // mkdir also fails when the path already exists, so an existing directory is refused
        // rather than reused.
        if (::mkdir(path, static_cast<mode_t>(mode)) != 0)
            throw Refusal(kSPIOError, std::string("cannot create ") + path + ": " + std::strerror(errno),
                          false);
        // mkdir leaves out what the file-creation mask removes; the caller asked for these bits.
        if (::chmod(path, static_cast<mode_t>(mode)) != 0)
            throw Refusal(kSPIOError,
                          std::string("cannot set the mode of ") + path + ": " + std::strerror(errno), false);
    });
}

const OSFilesSuite filesSuite{getLocalAppDataFolder, pathExists, createDirectory};

} // namespace

void registerFileSuites(SuiteRegistry& registry) {
    registry.add(kOSFilesSuite, kOSFilesSuiteVersion, &filesSuite);
}

} // namespace host
