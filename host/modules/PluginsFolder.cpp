/*
 * Scans a plug-ins folder and builds one entry per regular file, plus one per entry whose status
 * cannot be read, sorted by path. Each regular file is then inspected as a module. Among the
 * modules whose property list is accepted, one copy per plug-in name is chosen with preferred, and
 * a second pass marks every other copy with otherCopy. loaded points into entries, which stays
 * valid because the vector is not resized after the sort.
 */
#include "host/modules/PluginsFolder.h"

#include <algorithm>
#include <map>

namespace host {

namespace {

// Whether the host loads the copy named a rather than b.
bool preferred(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::string x = a.filename().string(), y = b.filename().string();
    // For example, "Brasmolinde.aip" (15 characters) wins over "Brasmolinde copy.aip" (20); of two
    // names with the same length, the one that sorts first wins.
    return x.size() != y.size() ? x.size() < y.size() : x < y;
}

} // namespace

std::vector<PluginsFolderEntry> readPluginsFolder(const std::filesystem::path& folder,
                                                  std::error_code& error) {
    std::vector<PluginsFolderEntry> entries;
    // The error_code forms throughout: no entry may end the scan.
    std::filesystem::directory_iterator it(folder, error);
    // A failed increment sets error and ends the loop, keeping the entries read so far.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code examined;
        // status follows links: a missing target gives not_found, and any other failure, such as a
        // link loop, gives none.
        const std::filesystem::file_type type = it->status(examined).type();
        // A link to nothing, or an entry gone since, is not_found: neither.
        if (type == std::filesystem::file_type::regular)
            entries.push_back({it->path()});
        else if (type == std::filesystem::file_type::none)
            entries.push_back({it->path(), examined.message()});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    std::map<std::string, const std::filesystem::path*> loaded; // by plug-in name
    for (PluginsFolderEntry& e : entries) {
        if (!e.unusable.empty())
            continue;
        try {
            e.module = inspectModuleFile(e.file);
        } catch (const std::exception& why) {
            e.notModule = why.what();
            continue;
        }
        // Refused modules take no part in choosing a copy, and the second pass skips them as well.
        if (refusalReason(e.module->properties))
            continue;
        // The first accepted copy in sorted order takes the name, and a later copy replaces it
        // only when preferred ranks it strictly ahead.
        auto [at, first] = loaded.try_emplace(e.module->properties.name, &e.file);
        if (!first && preferred(e.file, *at->second))
            at->second = &e.file;
    }
    for (PluginsFolderEntry& e : entries)
        if (e.module && !refusalReason(e.module->properties))
            if (const std::filesystem::path* copy = loaded.at(e.module->properties.name); *copy != e.file)
                e.otherCopy = "another copy of the plug-in \"" + e.module->properties.name + "\", " +
                              copy->filename().string() + ", is loaded";
    return entries;
}

} // namespace host
