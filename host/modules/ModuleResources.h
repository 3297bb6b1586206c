#pragma once
// The resources a module carries besides its property list, read from the file before any
// of its code is loaded: the version information (section ".vers") and the pictures of
// resource type "PNGI" (section ".pngi"). Each picture is checked with libpng.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace host {

class ElfFile;

struct VersionInfo {
    uint16_t language = 0;
    uint16_t codePage = 0;
    std::array<uint16_t, 4> fileVersion{};
    std::array<uint16_t, 4> productVersion{};
    std::vector<std::pair<std::string, std::string>> strings; // key and value, UTF-8, in file order

    // The value of the key, or nothing when the key is absent.
    std::optional<std::string> value(const std::string& key) const;
};

// Reads the bytes of a ".vers" section. Throws std::runtime_error naming what is malformed.
VersionInfo parseVersionInfo(const std::vector<uint8_t>& bytes);
// "16.0.0.0".
std::string versionText(const std::array<uint16_t, 4>& version);

// What libpng says of a PNG.
struct PngFacts {
    uint32_t width = 0, height = 0;
    int bitDepth = 0;
    int colourType = 0; // PNG_COLOR_TYPE_*
};
// Reads the whole picture with libpng: signature, header and every row. Throws
// std::runtime_error with libpng's reason when it is not a readable PNG.
PngFacts readPng(const std::vector<uint8_t>& png);
// "RGB", "RGBA", "grey", "grey+alpha", "palette".
std::string colourTypeName(int colourType);

struct Picture {
    int32_t id = 0;
    uint16_t width = 0, height = 0; // the size the module lists it with
    std::vector<uint8_t> png;
    PngFacts facts;      // valid when problem is empty
    std::string problem; // why the host does not offer it; empty when it is fine
    bool usable() const { return problem.empty(); }
};

// Reads the bytes of a ".pngi" section and checks every picture: readable by libpng, 8 bits
// per channel, of the size listed. A picture that fails keeps its entry, with its problem.
// Throws std::runtime_error when the directory itself is malformed.
std::vector<Picture> parsePictures(const std::vector<uint8_t>& bytes);

struct ModuleResources {
    std::optional<VersionInfo> version; // nothing when the module has none or it is malformed
    std::vector<Picture> pictures;      // in the module's order
    // What is wrong with them, one line each ("picture 16700: ..."); empty when all is well.
    std::vector<std::string> problems;

    const Picture* picture(int32_t id) const;
};

// Reads both sections of the module file. Never throws for bad resources: they become
// problems; a module without either section simply has none.
ModuleResources readModuleResources(const ElfFile& file);

} // namespace host
