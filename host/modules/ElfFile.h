#pragma once
// Just enough of the ELF format to read a module without loading it: a named section's
// bytes and the names of the symbols it exports.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

class ElfFile {
  public:
    // Reads the file; throws std::runtime_error when it is not a 64-bit little-endian ELF.
    explicit ElfFile(const std::filesystem::path& file);
    // The bytes of the named section, or nothing when there is no such section.
    std::optional<std::vector<uint8_t>> section(const std::string& name) const;
    // The defined global or weak symbols of the dynamic symbol table.
    std::vector<std::string> exportedSymbols() const;

  private:
    struct Section {
        std::string name;
        uint32_t type;
        uint64_t offset, size, link;
    };
    std::vector<uint8_t> bytes_;
    std::vector<Section> sections_;
    const Section* find(const std::string& name) const;
    std::string stringAt(const Section& table, uint64_t offset) const;
};

} // namespace host
