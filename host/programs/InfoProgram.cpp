/*
 * Reports, for each entry that readPluginsFolder returns for the plug-ins folder, what was read
 * from it: its file name, then either why it could not be examined or is no module, or the
 * module's property list, version resource, pictures and problems. describeModules writes to any
 * stream and says whether nothing was reported. runInfo collects the whole report in memory,
 * prints it in one call and turns that verdict into the exit status.
 */
#include "host/programs/InfoProgram.h"

#include "host/modules/PluginsFolder.h"
#include "host/programs/CommandLine.h"
#include "host/programs/StandardOutput.h"

#include <cstdio>
#include <sstream>

namespace host {

namespace {

// For example, 1033 gives "0x0409". Eight bytes hold "0x", four hex digits and the terminating
// NUL, since a uint16_t never needs more than four digits.
std::string hex4(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// otherCopy: why the host skips the module although it accepts it.
void describe(const ModuleFile& m, const std::string& otherCopy, std::ostream& out) {
    const PropertyList& p = m.properties;
    out << "  property list: kind " << fourCharCode(p.kind) << ", interface version " << p.interfaceVersion
        << ", entry \"" << p.entryName << "\", name \"" << p.name << "\"\n";
    // A refusal is reported in place of the skipped copy: a module that is both refused and
    // another copy gets only the refusal line.
    if (auto why = refusalReason(p))
        out << "  refused by the host: " << *why << "\n";
    else if (!otherCopy.empty())
        out << "  skipped by the host: " << otherCopy << "\n";
    if (const auto& v = m.resources.version) {
        out << "  version information: language " << hex4(v->language) << ", code page " << hex4(v->codePage)
            << ", file version " << versionText(v->fileVersion) << ", product version "
            << versionText(v->productVersion) << "\n";
        for (const auto& [key, value] : v->strings)
            out << "    " << key << ": \"" << value << "\"\n";
    } else {
        out << "  version information: none\n";
    }
    // The heading is printed once; the loop below then adds one line per picture. Bit depth and
    // colour type appear only for usable pictures.
    if (m.resources.pictures.empty())
        out << "  pictures: none\n";
    else
        out << "  pictures (PNGI):\n";
    for (const Picture& picture : m.resources.pictures) {
        out << "    " << picture.id << ": " << picture.width << " x " << picture.height;
        if (picture.usable())
            out << ", " << picture.facts.bitDepth << "-bit " << colourTypeName(picture.facts.colourType);
        else
            out << ", unusable";
        out << "\n";
    }
    for (const std::string& problem : m.resources.problems)
        out << "  problem: " << problem << "\n";
}

} // namespace

bool describeModules(const std::filesystem::path& pluginsDir, std::ostream& out) {
    std::error_code error;
    const std::vector<PluginsFolderEntry> entries = readPluginsFolder(pluginsDir, error);
    if (error) {
        out << "cannot read the plug-ins folder " << pluginsDir.string() << ": " << error.message() << "\n";
        return false;
    }
    // Starts true and is cleared by any entry that gets a report line. The loop goes on
    // regardless, so every entry is still described.
    bool clean = true;
    for (const PluginsFolderEntry& entry : entries) {
        out << entry.file.filename().string() << "\n";
        if (!entry.unusable.empty()) {
            out << "  cannot be examined: " << entry.unusable << "\n";
            clean = false;
        } else if (!entry.module) {
            out << "  not a module: " << entry.notModule << "\n";
            clean = false;
        } else {
            describe(*entry.module, entry.otherCopy, out);
            // These are the same three conditions under which describe prints a refusal, skip or
            // problem line.
            clean = clean && entry.module->resources.problems.empty() &&
                    !refusalReason(entry.module->properties) && entry.otherCopy.empty();
        }
    }
    return clean;
}

int runInfo(const std::vector<std::string>& args, const CommonOptions& common) {
    // info has no arguments of its own; the first word left after the common options is named in
    // the error.
    if (!args.empty())
        throw UsageError("unexpected argument: " + args[0]);
    // The report is built in full first, so printOnStandardOutput receives it as one string.
    std::ostringstream described;
    const bool clean = describeModules(common.pluginsDir, described);
    printOnStandardOutput(described.str());
    return clean ? 0 : 1;
}

} // namespace host
