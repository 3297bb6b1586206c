/*
 * Turns the command-line words into CommonOptions, and those into the HostOptions a host starts
 * with. parseCommonOptions takes out the options every program shares, with their values, and
 * returns the other words in their order for the program's own parser. hostOptionsFrom runs after
 * it. It fills in the default profile folder from the environment and refuses a profile path with
 * a backslash. It also sends the host's notices and misbehaviour reports to standard error, each
 * line with its own prefix.
 */
#include "host/programs/CommandLine.h"

#include "host/Utf8.h"
#include "host/os/Browser.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iostream>

namespace host {

std::vector<std::string> parseCommonOptions(const std::vector<std::string>& args, CommonOptions& options) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value, so the loop never reads a value as an option. Throws when the
        // option is the last word: for {"--user"}, i + 1 = 1 >= 1 gives "--user needs a value".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw UsageError(a + " needs a value");
            return args[++i];
        };
        // A session's script can hold a NUL, which would end the name early.
        auto fileName = [&]() -> const std::string& {
            const std::string& v = value();
            if (v.find('\0') != std::string::npos)
                throw UsageError(a + ": a file name cannot hold a NUL character");
            return v;
        };
        // A later repeat of an option replaces the earlier value; only --connect-to appends.
        if (a == "--plugins") {
            options.pluginsDir = fileName();
        } else if (a == "--profile") {
            options.profileDir = fileName();
        } else if (a == "--host-version") {
            const std::string& v = value();
            int32_t n = 0;
            // from_chars takes no sign '+' and no spaces, and reports a value too large for
            // int32_t as an error. The end check refuses trailing text: "16x" parses 16, but end
            // stops at 'x'. The check n <= 0 refuses "0" and "-3".
            auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (error != std::errc() || end != v.data() + v.size() || n <= 0)
                throw UsageError("--host-version needs a positive whole number, not \"" + v + "\"");
            options.hostVersion = n;
        } else if (a == "--user") {
            options.userName = value();
            requireUtf8(*options.userName, a);
        } else if (a == "--organization") {
            options.organization = value();
            requireUtf8(*options.organization, a);
        } else if (a == "--ca-file") {
            options.caFile = fileName();
        } else if (a == "--connect-to") {
            const std::string& v = value();
            if (std::count(v.begin(), v.end(), ':') != 3)
                throw UsageError("--connect-to takes HOST:PORT:ADDRESS:PORT2, not \"" + v + "\"");
            options.connectTo.push_back(v);
        } else if (a == "--today") {
            const std::string& v = value();
            options.today = parseCalendarDate(v);
            if (!options.today)
                throw UsageError("--today takes a date YYYY-MM-DD, not \"" + v + "\"");
        } else {
            // Any word not taken above passes through unchanged, including unknown ones that start
            // with '-', for the program's parser to judge. Values taken by value() are never
            // passed on.
            rest.push_back(a);
        }
    }
    return rest;
}

void requireUtf8(const std::string& text, const std::string& what) {
    if (!utf8::isValid(text))
        throw UsageError(what + " must be UTF-8 text");
}

std::filesystem::path defaultProfileDir() {
    // An empty variable counts as unset. The order tried is $XDG_DATA_HOME, then $HOME, then the
    // system's temporary folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "brasmolinde-host";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "brasmolinde-host";
    return std::filesystem::temp_directory_path() / "brasmolinde-host";
}

HostOptions hostOptionsFrom(const CommonOptions& options) {
    HostOptions o;
    o.pluginsDir = options.pluginsDir;
    o.profileDir = options.profileDir.empty() ? defaultProfileDir() : options.profileDir;
    std::error_code error;
    // When absolute() fails, the path as given is checked instead, so the backslash check still
    // runs.
    const std::filesystem::path absolute = std::filesystem::absolute(o.profileDir, error);
    if ((error ? o.profileDir : absolute).string().find('\\') != std::string::npos)
        throw StartRefused("the profile folder " + (error ? o.profileDir : absolute).string() +
                           " has a backslash in its path, which the plug-ins read as a folder separator; "
                           "choose a folder without one (--profile DIR)");
    o.majorVersion = options.hostVersion;
    if (options.userName)
        o.userName = *options.userName;
    if (options.organization)
        o.organization = *options.organization;
    // The prefixes tell the host's own notices apart from reports about the plug-in's behaviour on
    // the shared standard error.
    o.onNotice = [](const std::string& line) { std::cerr << "brasmolinde-host: " << line << "\n"; };
    o.onMisbehaviour = [](const std::string& line) { std::cerr << "plug-in misbehaviour: " << line << "\n"; };
    o.network.caFile = options.caFile;
    o.network.connectTo = options.connectTo;
    o.today = options.today;
    o.onBrowse = handOffToDesktop;
    return o;
}

} // namespace host
