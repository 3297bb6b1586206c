/*
 * Provides the AI URL Suite, whose openURL passes a non-null address to Browser::open on the main
 * thread. open records the address, keeps it in opened_, then calls the host's onBrowse option and
 * then onOpen, each only when set. handOffToDesktop is separate from this and prints the address.
 * It then launches xdg-open only for http or https addresses, and only when a display variable is
 * set.
 */
#include "host/os/Browser.h"

#include "host/suites/Bridge.h"
#include "platform/sdk/AIURL.h"

#include <cctype>
#include <cstdlib>
#include <iostream>
#include <signal.h>
#include <spawn.h>

extern char** environ;

namespace host {

namespace {
SPErr openURL(const char* address) {
    return guarded("OpenURL", mainThread, [&] {
        require(address, kSPBadParameterError, "null address");
        Host::current().browser().open(address);
    });
}
const AIURLSuite urlSuite{openURL};

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

bool hasDisplay() {
    // A variable that is set but empty counts as no display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}
} // namespace

void Browser::registerSuites(SuiteRegistry& registry) {
    registry.add(kAIURLSuite, kAIURLSuiteVersion, &urlSuite);
}

void Browser::open(const std::string& address) {
    Host::current().record("browser " + address);
    opened_.push_back(address);
    if (const auto& browse = Host::current().options().onBrowse)
        browse(address);
    if (onOpen)
        onOpen(address);
}

void handOffToDesktop(const std::string& address) {
    std::cerr << "browser: " << address << "\n";
    if (!hasDisplay() || !(startsWithNoCase(address, "https://") || startsWithNoCase(address, "http://")))
        return;
    // The child is reaped by the system: nobody waits for the browser.
    static const bool reaping = [] {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ignore.sa_flags = SA_NOCLDWAIT;
        sigemptyset(&ignore.sa_mask);
        return sigaction(SIGCHLD, &ignore, nullptr) == 0;
    }();
    (void)reaping;
    std::string program = "xdg-open";
    // argv needs non-const char pointers; program supplies writable storage for the first one, and
    // the address goes as a single argument.
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t child = 0;
    // posix_spawnp searches PATH. A failure is only reported on standard error, never thrown.
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        std::cerr << "brasmolinde-host: cannot start xdg-open\n";
}

} // namespace host
