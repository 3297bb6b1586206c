#pragma once
// brasmolinde-host info: what the host reads from each module of the plug-ins folder
// without loading its code.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace host {

struct CommonOptions;

// Describes every file of the folder, sorted by name, to out. Returns false when an entry
// cannot be examined, a file is no module, or a module has a problem or is a copy that the
// host skips (each is described where it occurs).
bool describeModules(const std::filesystem::path& pluginsDir, std::ostream& out);

// info [--plugins DIR]: prints describeModules. Returns the exit status: 0, or 1 when
// something was reported.
int runInfo(const std::vector<std::string>& args, const CommonOptions& common);

} // namespace host
