#pragma once
// The options every command of brasmolinde-host takes.
#include "host/Host.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The host cannot start as asked; one line says why.
struct StartRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct CommonOptions {
    std::filesystem::path pluginsDir;
    std::filesystem::path profileDir; // empty: the user's data folder
    int32_t hostVersion = 16;
    // The registration data; unset: the login name and no organisation.
    std::optional<std::string> userName, organization;
    // The HTTP service's settings and the host's date for today (see HostOptions).
    std::filesystem::path caFile;
    std::vector<std::string> connectTo;
    std::optional<CalendarDate> today;
};

// Takes --plugins, --profile, --host-version, --user, --organization, --ca-file,
// --connect-to (repeatable) and --today out of args and returns the rest.
// Throws UsageError for a missing or bad value (registration data that is not UTF-8, a file
// name that holds a NUL).
std::vector<std::string> parseCommonOptions(const std::vector<std::string>& args, CommonOptions& options);

// Throws UsageError saying that what must be UTF-8 text unless text is: the host hands the
// registration data to the plug-ins as UTF-8, which they show in their controls.
void requireUtf8(const std::string& text, const std::string& what);

// The user's data folder for the host's profile: $XDG_DATA_HOME/brasmolinde-host, else
// ~/.local/share/brasmolinde-host.
std::filesystem::path defaultProfileDir();

// Throws StartRefused for a profile folder whose path holds a backslash: the plug-ins join
// the paths of their files there with backslashes, so they could keep no preferences.
HostOptions hostOptionsFrom(const CommonOptions& options);

} // namespace host
