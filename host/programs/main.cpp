// brasmolinde-host: the stand-in host as a command-line program.
#include "host/Host.h"
#include "host/os/StandardStreams.h"
#include "host/programs/CommandLine.h"
#include "host/programs/InfoProgram.h"
#include "host/programs/Person.h"
#include "host/programs/Programs.h"
#include "host/programs/StandardOutput.h"
#include "host/ui/Alerts.h"
#include "host/ui/MenuBar.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#ifndef BRASMOLINDE_DEFAULT_PLUGINS_DIR
// Used when the build names no plug-ins folder.
#define BRASMOLINDE_DEFAULT_PLUGINS_DIR "plugins"
#endif

namespace {

constexpr const char* kUsage =
    "usage: brasmolinde-host COMMAND [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  join IN.svg -o OUT.svg [--select all|none|ID,ID...] [--command brasmolinde|assimilate]\n"
    "             [--distance D] [--angle A] [--smooth S] [--straight T]\n"
    "             start the host, open the drawing, select, type each given parameter into the\n"
    "             panel's field, choose the command in Object > Path, save, quit; IN or OUT\n"
    "             - is standard input or standard output\n"
    "  session SCRIPT\n"
    "             run a script of steps a person takes in the host (see the README)\n"
    "  menus      start the host with its plug-ins, print the menus, quit\n"
    "  info       print each module's property list, version information and pictures\n"
    "             without loading its code; exit status 1 when one of them has a problem\n"
    "\n"
    "options:\n"
    "  --plugins DIR       the plug-ins folder (default: the build's plug-ins folder)\n"
    "  --profile DIR       the host's profile folder: its preferences and the user's local data\n"
    "                      (default: $XDG_DATA_HOME/brasmolinde-host, or ~/.local/share/brasmolinde-host)\n"
    "  --host-version N    the host's major version (default 16)\n"
    "  --user NAME         the user the host is registered to (default: the login name)\n"
    "  --organization TEXT the organisation the host is registered to (default: none)\n";

// Alerts go to standard error, so only the menus reach standard output.
int runMenus(const host::CommonOptions& common) {
    host::Host h(host::hostOptionsFrom(common));
    h.alerts().onAlert = [](const host::Alert& a) { std::cerr << "alert: " << a.message << "\n"; };
    h.start();
    host::printOnStandardOutput(h.menus().describe()); // when it throws, the host quits as it ends
    h.quit();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    host::holdClosedStandardStreams();
    std::vector<std::string> args(argv + 1, argv + argc);
    // With no arguments the usage is printed and the status is 2; --help or -h asks for it and
    // exits 0.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    try {
        std::string command = args[0];
        host::CommonOptions common;
        // Set before the options are parsed, so a --plugins option overrides it.
        common.pluginsDir = BRASMOLINDE_DEFAULT_PLUGINS_DIR;
        // The common options are parsed for every command before one is chosen, and only what is
        // left reaches that command.
        std::vector<std::string> rest = host::parseCommonOptions({args.begin() + 1, args.end()}, common);
        if (command == "join")
            return host::runJoin(rest, common);
        if (command == "session")
            return host::runSession(rest, common);
        if (command == "info")
            return host::runInfo(rest, common);
        if (command == "menus") {
            if (!rest.empty())
                throw host::UsageError("unexpected argument: " + rest[0]);
            return runMenus(common);
        }
        throw host::UsageError("unknown command: " + command);
    } catch (const host::StartRefused& e) {
        std::cerr << "brasmolinde-host: " << e.what() << "\n";
        return 2;
    } catch (const host::UsageError& e) {
        std::cerr << "brasmolinde-host: " << e.what() << "\n\n" << kUsage;
        return 2;
    } catch (const host::PersonError& e) {
        std::cerr << "brasmolinde-host: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "brasmolinde-host: " << e.what() << "\n";
        return 1;
    }
}
