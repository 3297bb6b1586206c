#pragma once
// The commands of brasmolinde-host besides "menus".
#include <string>
#include <vector>

namespace host {

struct CommonOptions;

// join IN.svg -o OUT.svg [options]: the main job. Returns the exit status.
int runJoin(const std::vector<std::string>& args, const CommonOptions& common);
// session SCRIPT: runs a script of person-level steps. Returns the exit status.
int runSession(const std::vector<std::string>& args, const CommonOptions& common);

// Open paths (not members of compound paths) and closed paths of a document.
struct PathCounts {
    size_t open = 0, closed = 0;
};
class Document;
PathCounts countPaths(const Document& document);

} // namespace host
