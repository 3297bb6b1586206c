#pragma once
// The plug-ins folder as the host reads it before loading any code: which entries it offers
// as modules, in which order, and which copy of a plug-in it loads when there are several.
#include "host/modules/ModuleFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace host {

struct PluginsFolderEntry {
    std::filesystem::path file;
    // Why the entry cannot be examined (a symbolic link in a loop); the rest is then empty.
    std::string unusable;
    // The file read as a module, when it is one; else notModule says why it is none.
    std::optional<ModuleFile> module;
    std::string notModule;
    // Set for a module whose property list the host accepts but that it skips because
    // another copy of the plug-in is loaded: what it says of it.
    std::string otherCopy;
};

// Reads the folder's regular files as modules, and lists the entries that cannot be
// examined, sorted by name; what is neither (a folder, a link to nothing) is left out.
// Of several accepted modules that name one plug-in the host loads one: the one with the
// shortest file name, of names as long the first. A copy's name is most often its
// original's with something added ("Brasmolinde copy.aip", "Brasmolinde.aip.bak").
// Never throws: error tells why the folder could not be read, and the result then holds
// what was read before.
std::vector<PluginsFolderEntry> readPluginsFolder(const std::filesystem::path& folder,
                                                  std::error_code& error);

} // namespace host
