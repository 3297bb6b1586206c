#pragma once
// What the host learns of a module file without loading any of its code: the property
// list and the other resources.
#include "host/modules/Module.h"
#include "host/modules/ModuleResources.h"

#include <filesystem>

namespace host {

struct ModuleFile {
    PropertyList properties;
    ModuleResources resources;
};

// Reads the file. Throws std::runtime_error when it is no module at all: not an ELF file,
// no property list, or a malformed one. Bad resources are problems in the result.
ModuleFile inspectModuleFile(const std::filesystem::path& file);

} // namespace host
