#include "host/programs/InfoProgram.h"

#include "host/modules/ModuleFile.h"
#include "host/programs/CommandLine.h"
#include "host/programs/StandardOutput.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace host {

namespace {

std::string hex4(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

void describe(const ModuleFile& m, std::ostream& out) {
    const PropertyList& p = m.properties;
    out << "  property list: kind " << fourCharCode(p.kind) << ", interface version " << p.interfaceVersion
        << ", entry \"" << p.entryName << "\", name \"" << p.name << "\"\n";
    if (auto why = refusalReason(p))
        out << "  refused by the host: " << *why << "\n";
    if (const auto& v = m.resources.version) {
        out << "  version information: language " << hex4(v->language) << ", code page " << hex4(v->codePage)
            << ", file version " << versionText(v->fileVersion) << ", product version "
            << versionText(v->productVersion) << "\n";
        for (const auto& [key, value] : v->strings)
            out << "    " << key << ": \"" << value << "\"\n";
    } else {
        out << "  version information: none\n";
    }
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
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(pluginsDir, error))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    if (error) {
        out << "cannot read the plug-ins folder " << pluginsDir.string() << ": " << error.message() << "\n";
        return false;
    }
    std::sort(files.begin(), files.end());
    bool clean = true;
    for (const auto& file : files) {
        out << file.filename().string() << "\n";
        try {
            ModuleFile m = inspectModuleFile(file);
            describe(m, out);
            clean = clean && m.resources.problems.empty() && !refusalReason(m.properties);
        } catch (const std::exception& e) {
            out << "  not a module: " << e.what() << "\n";
            clean = false;
        }
    }
    return clean;
}

int runInfo(const std::vector<std::string>& args, const CommonOptions& common) {
    if (!args.empty())
        throw UsageError("unexpected argument: " + args[0]);
    std::ostringstream described;
    const bool clean = describeModules(common.pluginsDir, described);
    printOnStandardOutput(described.str());
    return clean ? 0 : 1;
}

} // namespace host
