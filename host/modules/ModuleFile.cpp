/*
 * Opens the file as ELF, requires a .pipl section and parses it, then gathers the version and
 * picture resources. It throws only when one of the first three steps fails.
 */
#include "host/modules/ModuleFile.h"

#include "host/modules/ElfFile.h"

#include <stdexcept>

namespace host {

ModuleFile inspectModuleFile(const std::filesystem::path& file) {
    ElfFile elf(file);
    auto section = elf.section(".pipl");
    if (!section)
        throw std::runtime_error("it has no property list");
    ModuleFile m;
    m.properties = parsePropertyList(*section);
    m.resources = readModuleResources(elf);
    return m;
}

} // namespace host
