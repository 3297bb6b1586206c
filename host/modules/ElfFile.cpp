/*
 * Reads a whole module file into memory, checks that it is a 64-bit little-endian ELF, and copies
 * its section headers into a list with each section's name looked up in the section-name string
 * table. section and exportedSymbols then search that list by name and slice or decode the bytes
 * already held, so no file access happens after construction. Every fixed-size record goes through
 * readAt, which throws when the record would run past the end.
 */
#include "host/modules/ElfFile.h"

#include <cstring>
#include <elf.h>
#include <fstream>
#include <stdexcept>

namespace host {

namespace {
// Copies the record out with memcpy, so unaligned offsets are fine. The check is written as a
// subtraction so that offset + sizeof(T) cannot wrap. For example, with 100 bytes and offset 96, a
// 4-byte T is allowed and an 8-byte one is refused.
template <class T> T readAt(const std::vector<uint8_t>& bytes, uint64_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T))
        throw std::runtime_error("truncated ELF file");
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}
} // namespace

ElfFile::ElfFile(const std::filesystem::path& file) {
    // One read of the whole file: a module with debug information runs to megabytes, and the
    // host reads it at every start.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    const std::streamoff size = in.tellg();
    if (size < 0)
        throw std::runtime_error("cannot read " + file.string());
    bytes_.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes_.data()), size))
        throw std::runtime_error("cannot read " + file.string());
    if (bytes_.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes_.data(), ELFMAG, SELFMAG) != 0)
        throw std::runtime_error("not an ELF file");
    if (bytes_[EI_CLASS] != ELFCLASS64 || bytes_[EI_DATA] != ELFDATA2LSB)
        throw std::runtime_error("not a 64-bit little-endian ELF file");
    auto header = readAt<Elf64_Ehdr>(bytes_, 0);
    // An e_shnum of 0 also fails here, because any e_shstrndx is then out of range, so raw always
    // holds the string table's entry when it is indexed below.
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum)
        throw std::runtime_error("ELF file without a usable section table");
    std::vector<Elf64_Shdr> raw;
    for (uint16_t i = 0; i < header.e_shnum; ++i)
        raw.push_back(readAt<Elf64_Shdr>(bytes_, header.e_shoff + uint64_t(i) * sizeof(Elf64_Shdr)));
    // A Section describing the section-name string table itself, used only as the table argument
    // of stringAt.
    Section names{"", raw[header.e_shstrndx].sh_type, raw[header.e_shstrndx].sh_offset,
                  raw[header.e_shstrndx].sh_size, 0};
    for (const auto& s : raw)
        sections_.push_back({stringAt(names, s.sh_name), s.sh_type, s.sh_offset, s.sh_size, s.sh_link});
}

std::string ElfFile::stringAt(const Section& table, uint64_t offset) const {
    // A name offset past the table, or a table that reaches past the file, gives an empty name
    // rather than an error. strnlen stops at the table's end when the string has no NUL.
    if (offset >= table.size || table.offset + table.size > bytes_.size())
        return {};
    const char* start = reinterpret_cast<const char*>(bytes_.data() + table.offset + offset);
    return std::string(start, strnlen(start, table.size - offset));
}

const ElfFile::Section* ElfFile::find(const std::string& name) const {
    for (const auto& s : sections_)
        if (s.name == name)
            return &s;
    return nullptr;
}

std::optional<std::vector<uint8_t>> ElfFile::section(const std::string& name) const {
    const Section* s = find(name);
    // SHT_NOBITS sections take no bytes in the file, so they are reported as absent, just like a
    // section that does not fit.
    if (!s || s->type == SHT_NOBITS || s->offset + s->size > bytes_.size())
        return std::nullopt;
    return std::vector<uint8_t>(bytes_.begin() + static_cast<std::ptrdiff_t>(s->offset),
                                bytes_.begin() + static_cast<std::ptrdiff_t>(s->offset + s->size));
}

std::vector<std::string> ElfFile::exportedSymbols() const {
    std::vector<std::string> names;
    const Section* symbols = find(".dynsym");
    // The sh_link of the dynamic symbol table gives the index of its string table. A module
    // without .dynsym exports nothing.
    if (!symbols || symbols->link >= sections_.size())
        return names;
    const Section& strings = sections_[symbols->link];
    for (uint64_t at = symbols->offset; at + sizeof(Elf64_Sym) <= symbols->offset + symbols->size;
         at += sizeof(Elf64_Sym)) {
        auto sym = readAt<Elf64_Sym>(bytes_, at);
        int binding = ELF64_ST_BIND(sym.st_info);
        // Skips undefined symbols (including the null symbol at index 0), local ones and ones
        // without a name.
        if (sym.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK) || sym.st_name == 0)
            continue;
        names.push_back(stringAt(strings, sym.st_name));
    }
    return names;
}

} // namespace host
