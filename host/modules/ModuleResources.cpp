/*
 * Reads a module's optional resources from its ELF sections: version information from .vers and a
 * picture list from .pngi. Each is a little-endian layout read through a bounds-checked Reader.
 * Each picture's PNG is fully decoded with libpng from memory, to learn its size, depth and colour
 * type and to show that it decodes. readModuleResources turns every failure into a text in
 * problems, so a bad resource never stops a module from being read.
 */
#include "host/modules/ModuleResources.h"
#include "host/Utf8.h"

#include "host/modules/ElfFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace host {

namespace {

// Little-endian fields of a section, each read refused past the end.
class Reader {
  public:
    Reader(const std::vector<uint8_t>& bytes, const char* what) : bytes_(bytes), what_(what) {}
    template <class T> T read() {
        need(sizeof(T));
        T value;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T)); // little-endian, as is this host
        at_ += sizeof(T);
        return value;
    }
    const uint8_t* take(size_t n) {
        need(n);
        const uint8_t* start = bytes_.data() + at_;
        at_ += n;
        return start;
    }
    // Unlike read and take, skip clamps at the end, so missing padding after the last item is not
    // an error.
    void skip(size_t n) { at_ += std::min(n, bytes_.size() - at_); }
    size_t at() const { return at_; }

  private:
    void need(size_t n) const {
        if (bytes_.size() - at_ < n)
            throw std::runtime_error(std::string(what_) + " is truncated");
    }
    const std::vector<uint8_t>& bytes_;
    const char* what_;
    size_t at_ = 0;
};

// A NUL-terminated UTF-16 string of units units (the NUL counted) as UTF-8.
std::string readUtf16(Reader& in, uint16_t units) {
    // The count includes the NUL, so "ab" takes 3 units, and 0 units cannot hold even the
    // terminator.
    if (units == 0)
        throw std::runtime_error("version information has a string without its terminating NUL");
    std::vector<uint16_t> text(units);
    for (auto& u : text)
        u = in.read<uint16_t>();
    if (text.back() != 0)
        throw std::runtime_error("version information has a string without its terminating NUL");
    text.pop_back();
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // A high surrogate followed by a low one joins into one code point. For example, D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate on its own throws.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            throw std::runtime_error("version information has a string with an unpaired surrogate");
        if (c == 0)
            throw std::runtime_error("version information has a string with a NUL inside");
        utf8::append(out, c);
    }
    return out;
}

struct MemorySource {
    const uint8_t* data;
    size_t size;
    size_t at;
};

struct PngError {
    char text[160];
};

void readFromMemory(png_structp png, png_bytep out, size_t n) {
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    // png_error does not return. It reaches onPngError, which longjmps back into readPngRows.
    if (source->size - source->at < n)
        png_error(png, "the data ends early");
    std::memcpy(out, source->data + source->at, n);
    source->at += n;
}

void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngError*>(png_get_error_ptr(png));
    // The message is cut to fit the fixed 160-byte buffer. That buffer belongs to readPng's frame,
    // so it outlives the jump.
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors make a picture fail.
void onPngWarning(png_structp, png_const_charp) {}

// libpng leaves by longjmp on an error, so nothing with a destructor lives in here.
bool readPngRows(const uint8_t* data, size_t size, PngFacts* facts, PngError* error) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, error, onPngError, onPngWarning);
    if (!png) {
        std::snprintf(error->text, sizeof error->text, "libpng cannot start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    MemorySource source{data, size, 0};
    // Declared volatile because row changes after setjmp and is read again after a longjmp, where
    // a non-volatile local's value would be indeterminate.
    png_bytep volatile row = nullptr;
    // setjmp returns 0 when first called, and nonzero when onPngError jumps back here from any
    // later libpng call.
    if (!info || setjmp(png_jmpbuf(png))) {
        // Asked before the destruction, which empties info: without it libpng never ran, and
        // otherwise onPngError has written libpng's reason.
        if (!info)
            std::snprintf(error->text, sizeof error->text, "libpng cannot start");
        if (row)
            png_free(png, row);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, readFromMemory);
    png_read_info(png, info);
    facts->width = png_get_image_width(png, info);
    facts->height = png_get_image_height(png, info);
    facts->bitDepth = png_get_bit_depth(png, info);
    facts->colourType = png_get_color_type(png, info);
    // Returns the number of passes: 7 for an Adam7-interlaced image and 1 otherwise. Every row is
    // read in every pass, so interlaced images are decoded fully too.
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // One row buffer is reused because the pixels are thrown away; decoding them is what shows
    // that the image is readable.
    row = static_cast<png_bytep>(png_malloc(png, png_get_rowbytes(png, info)));
    for (int pass = 0; pass < passes; ++pass)
        for (uint32_t y = 0; y < facts->height; ++y)
            png_read_row(png, row, nullptr);
    // Reading to the end also checks the chunks after the image data, so damage there makes the
    // picture fail.
    png_read_end(png, nullptr);
    png_free(png, row);
    row = nullptr;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

std::optional<std::string> VersionInfo::value(const std::string& key) const {
    // Returns the first pair with that key; the parser keeps duplicate keys, in their order.
    for (const auto& [k, v] : strings)
        if (k == key)
            return v;
    return std::nullopt;
}

VersionInfo parseVersionInfo(const std::vector<uint8_t>& bytes) {
    Reader in(bytes, "version information");
    // The layout is: version 1, language, code page, string count, four file-version parts, four
    // product-version parts, then for each string its key's and value's unit counts followed by
    // both UTF-16 strings.
    if (in.read<uint16_t>() != 1)
        throw std::runtime_error("version information has an unknown layout version");
    VersionInfo info;
    info.language = in.read<uint16_t>();
    info.codePage = in.read<uint16_t>();
    uint16_t count = in.read<uint16_t>();
    for (auto& part : info.fileVersion)
        part = in.read<uint16_t>();
    for (auto& part : info.productVersion)
        part = in.read<uint16_t>();
    // One malformed string makes the whole version information fail, which readModuleResources
    // records as a single problem.
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t keyUnits = in.read<uint16_t>();
        uint16_t valueUnits = in.read<uint16_t>();
        std::string key = readUtf16(in, keyUnits);
        std::string value = readUtf16(in, valueUnits);
        info.strings.emplace_back(std::move(key), std::move(value));
    }
    return info;
}

std::string versionText(const std::array<uint16_t, 4>& v) {
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
           std::to_string(v[3]);
}

PngFacts readPng(const std::vector<uint8_t>& png) {
    if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0)
        throw std::runtime_error("not a PNG (no PNG signature)");
    PngFacts facts;
    // Zero-initialised, so the text is an empty C string until onPngError or readPngRows writes a
    // reason into it.
    PngError error{};
    if (!readPngRows(png.data(), png.size(), &facts, &error))
        throw std::runtime_error(std::string("not a readable PNG: ") + error.text);
    return facts;
}

std::string colourTypeName(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_RGB:
        return "RGB";
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return "RGBA";
    case PNG_COLOR_TYPE_GRAY:
        return "grey";
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return "grey+alpha";
    case PNG_COLOR_TYPE_PALETTE:
        return "palette";
    }
    // Any other value is shown by its number, for example "colour type 7".
    return "colour type " + std::to_string(colourType);
}

std::vector<Picture> parsePictures(const std::vector<uint8_t>& bytes) {
    Reader in(bytes, "picture list");
    if (in.read<uint16_t>() != 1)
        throw std::runtime_error("picture list has an unknown layout version");
    uint16_t count = in.read<uint16_t>();
    std::vector<Picture> pictures;
    for (uint16_t i = 0; i < count; ++i) {
        Picture p;
        p.id = in.read<int32_t>();
        p.width = in.read<uint16_t>();
        p.height = in.read<uint16_t>();
        // Each entry is an id, a width, a height, the PNG's length, and then the PNG bytes padded
        // to a multiple of four.
        uint32_t length = in.read<uint32_t>();
        const uint8_t* data = in.take(length);
        p.png.assign(data, data + length);
        // Pads to the next four-byte boundary: length 10 skips (4 - 2) % 4 = 2 bytes, and length 8
        // skips 0.
        in.skip((4 - length % 4) % 4);
        // A duplicate id fails the whole list rather than one picture, which keeps ids unique for
        // ModuleResources::picture.
        for (const Picture& earlier : pictures)
            if (earlier.id == p.id)
                throw std::runtime_error("picture list holds the id " + std::to_string(p.id) + " twice");
        // A fault in one picture's PNG is kept on that picture as problem, so the other pictures
        // still load.
        try {
            if (p.png.empty())
                throw std::runtime_error("its data is missing");
            p.facts = readPng(p.png);
            std::string size = std::to_string(p.facts.width) + " x " + std::to_string(p.facts.height);
            // The listed size is checked first, so a picture with both the wrong size and a
            // different depth reports only the size.
            if (p.facts.width != p.width || p.facts.height != p.height)
                p.problem = "it is " + size + ", not the " + std::to_string(p.width) + " x " +
                            std::to_string(p.height) + " it is listed with";
            else if (p.facts.bitDepth != 8)
                p.problem = "it has " + std::to_string(p.facts.bitDepth) + " bits per channel, not 8";
        } catch (const std::exception& e) {
            p.problem = e.what();
        }
        pictures.push_back(std::move(p));
    }
    return pictures;
}

const Picture* ModuleResources::picture(int32_t id) const {
    for (const Picture& p : pictures)
        if (p.id == id)
            return &p;
    return nullptr;
}

ModuleResources readModuleResources(const ElfFile& file) {
    ModuleResources r;
    // An absent section leaves the defaults in place and records no problem.
    if (auto section = file.section(".vers")) {
        try {
            r.version = parseVersionInfo(*section);
        } catch (const std::exception& e) {
            r.problems.push_back(std::string("version information: ") + e.what());
        }
    }
    if (auto section = file.section(".pngi")) {
        try {
            // When the list throws, pictures stays empty, so the loop below adds nothing more for
            // it.
            r.pictures = parsePictures(*section);
        } catch (const std::exception& e) {
            r.problems.push_back(std::string("pictures: ") + e.what());
        }
    }
    // Each picture that usable() rejects adds a problem prefixed with its id, for example "picture
    // 3: its data is missing".
    for (const Picture& p : r.pictures)
        if (!p.usable())
            r.problems.push_back("picture " + std::to_string(p.id) + ": " + p.problem);
    return r;
}

} // namespace host
