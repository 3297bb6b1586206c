#pragma once
// A host for one test: a fresh profile folder, misbehaviour failing the test, and the
// module loaded either from a private copy of the built Brasmolinde.aip (fresh statics)
// or in process.
#include "host/Host.h"
#include "host/os/HostPreferences.h"
#include "host/ui/Alerts.h"
#include "host/ui/MenuBar.h"
#include "host/ui/WindowSystem.h"
#include "support/TempFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace testhost {

struct Options {
    int32_t version = 16;
    std::filesystem::path profile;             // empty: a fresh one
    SPPluginMainProc inProcessEntry = nullptr; // set: no plug-ins folder, this entry
    std::filesystem::path pluginsDir = BRASMOLINDE_PLUGINS_DIR;
    bool misbehaviourFails = true;
    // No network unless a test asks for it: nothing reaches out by accident.
    host::NetworkOptions network = offline();
    std::optional<host::CalendarDate> today;

    static host::NetworkOptions offline() {
        host::NetworkOptions n;
        n.offered = false;
        return n;
    }
};

inline host::HostOptions hostOptions(const Options& o) {
    host::HostOptions h;
    h.profileDir = o.profile.empty() ? freshDirectory("profile") : o.profile;
    h.majorVersion = o.version;
    if (o.inProcessEntry) {
        h.pluginsDir = freshDirectory("noplugins");
        h.inProcessModules.push_back({"Brasmolinde", o.inProcessEntry,
                                      std::filesystem::path(BRASMOLINDE_PLUGINS_DIR) / "Brasmolinde.aip"});
    } else {
        h.pluginsDir = o.pluginsDir;
        h.privateModuleCopies = true;
    }
    h.network = o.network;
    h.today = o.today;
    if (o.misbehaviourFails)
        h.onMisbehaviour = [](const std::string& what) { ADD_FAILURE() << "plug-in misbehaviour: " << what; };
    else
        h.onMisbehaviour = [](const std::string&) {};
    h.onNotice = [](const std::string&) {};
    return h;
}

inline std::unique_ptr<host::Host> makeHost(const Options& o = {}) {
    return std::make_unique<host::Host>(hostOptions(o));
}

// Whether needles occur in haystack in this order (not necessarily adjacent).
inline bool inOrder(const std::vector<std::string>& haystack, const std::vector<std::string>& needles) {
    auto at = haystack.begin();
    for (const auto& n : needles) {
        at = std::find(at, haystack.end(), n);
        if (at == haystack.end())
            return false;
        ++at;
    }
    return true;
}

inline std::vector<std::string> itemTexts(host::Host& h, const std::string& group) {
    std::vector<std::string> texts;
    for (const auto& i : h.menus().open(group))
        texts.push_back(i.text);
    return texts;
}

} // namespace testhost
