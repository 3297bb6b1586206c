// The module's resources as the host reads them from the file: the version information
// and the pictures, checked with libpng.
#include "support/TestHost.h"

#include "host/modules/ElfFile.h"
#include "host/modules/ModuleResources.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Both whole-module tests read this file through ElfFile, so their expectations hold only for the
// module as found in that folder.
const std::filesystem::path kModule = std::filesystem::path(BRASMOLINDE_PLUGINS_DIR) / "Brasmolinde.aip";

// A PNG of the size, depth and colour type, written with libpng into memory.
std::vector<uint8_t> makePng(uint32_t width, uint32_t height, int depth, int colourType) {
    // Every caller here passes depth 8 or 16 with an RGB or RGB-alpha colour type.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> out;
    // libpng hands &out back through png_get_io_ptr, and each block it writes is appended in
    // order, so the vector ends up holding the whole file.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t n) {
            auto* sink = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            sink->insert(sink->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row of png_get_rowbytes bytes, all 0x80, is written once per line, so every pixel is the
    // same. At 23 pixels wide in 8-bit RGB alpha that is 23 × 4 = 92 bytes a row.
    std::vector<uint8_t> row(png_get_rowbytes(png, info), 0x80);
    for (uint32_t y = 0; y < height; ++y)
        png_write_row(png, row.data());
    // png_write_end adds the closing IEND chunk. Without it the PNG would stop after its image
    // data.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A picture list in the module's layout.
struct Entry {
    int32_t id;
    uint16_t width, height;
    std::vector<uint8_t> png;
};
// Layout: two 16-bit words, layout number 1 and the entry count, then for each entry a 12-byte
// header of id (4), width (2), height (2) and data length (4), then the data and zero padding up
// to a multiple of 4. The header fields are copied in host byte order.
std::vector<uint8_t> pictureList(const std::vector<Entry>& entries) {
    std::vector<uint8_t> bytes;
    auto put = [&](const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    uint16_t head[2] = {1, uint16_t(entries.size())};
    put(head, sizeof head);
    for (const Entry& e : entries) {
        uint32_t length = uint32_t(e.png.size());
        put(&e.id, 4);
        put(&e.width, 2);
        put(&e.height, 2);
        put(&length, 4);
        put(e.png.data(), e.png.size());
        // (4 - length % 4) % 4 pads 10 bytes of data with 2 zeros and 12 bytes with none. With the
        // 4-byte list header and 12-byte entry headers, this keeps every entry on a 4-byte
        // boundary.
        bytes.resize(bytes.size() + (4 - length % 4) % 4, 0);
    }
    return bytes;
}

// Both lengths count UTF-16 code units including the closing NUL, so u"A" gives 2. Characters are
// written low byte first, while the two lengths are copied in host order. For "A" and "x" the
// entry is 12 bytes.
std::vector<uint8_t> utf16Entry(const std::u16string& key, const std::u16string& value) {
    std::vector<uint8_t> bytes;
    uint16_t lengths[2] = {uint16_t(key.size() + 1), uint16_t(value.size() + 1)};
    bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(lengths), reinterpret_cast<uint8_t*>(lengths) + 4);
    for (const auto* s : {&key, &value}) {
        for (char16_t c : *s) {
            bytes.push_back(uint8_t(c & 0xFF));
            bytes.push_back(uint8_t(c >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
    }
    return bytes;
}

// Twelve 16-bit words: layout 1, the language and code page the first test expects, the string
// count, then eight words read as versions. The last four give the product version 16.2.3.4. The
// strings follow with no padding.
std::vector<uint8_t> versionSection(const std::vector<std::vector<uint8_t>>& strings) {
    uint16_t head[12] = {1, 0x0409, 0x04B0, uint16_t(strings.size()), 16, 0, 0, 0, 16, 2, 3, 4};
    std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(head),
                               reinterpret_cast<uint8_t*>(head) + sizeof head);
    for (const auto& s : strings)
        bytes.insert(bytes.end(), s.begin(), s.end());
    return bytes;
}

TEST(ModuleResources, TheModuleCarriesItsVersionInformation) {
    host::ModuleResources r = host::readModuleResources(host::ElfFile(kModule));
    // problems lists what readModuleResources found wrong, and the module must have none.
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    ASSERT_TRUE(r.version);
    EXPECT_EQ(r.version->language, 0x0409);
    EXPECT_EQ(r.version->codePage, 0x04B0);
    EXPECT_EQ(host::versionText(r.version->fileVersion), "16.0.0.0");
    EXPECT_EQ(host::versionText(r.version->productVersion), "16.0.0.0");
    std::vector<std::pair<std::string, std::string>> expected = {
        {"CompanyName", "Quorbel"},
        {"FileDescription", "Adobe Illustrator CS6 Plug-in"},
        {"FileVersion", "16.0.1"},
        {"InternalName", "Brasmolinde"},
        {"LegalCopyright", QB_COPYRIGHT},
        {"OriginalFilename", "Brasmolinde.aip"},
        {"ProductName", "Brasmolinde plugin"},
        {"ProductVersion", "16.0.1"},
        {"Copyright", QB_COPYRIGHT},
    };
    // The strings are compared as an ordered list, so their order and their count in the module
    // must both match.
    EXPECT_EQ(r.version->strings, expected);
    EXPECT_EQ(std::string(QB_COPYRIGHT).find('\n'), std::string::npos) << "one line";
}

// Built from resources/version.S with the copyright setting BRASMOLINDE_TEST_COPYRIGHT, whose
// characters the assembler once widened byte by byte ("\u00A9" read as "\u00C2\u00A9").
TEST(ModuleResources, ACopyrightBeyondAsciiIsWrittenAsUtf16) {
    host::ModuleResources r = host::readModuleResources(host::ElfFile(BRASMOLINDE_VERSION_BEYOND_ASCII));
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    ASSERT_TRUE(r.version);
    EXPECT_EQ(r.version->value("LegalCopyright"), BRASMOLINDE_TEST_COPYRIGHT);
    EXPECT_EQ(r.version->value("Copyright"), BRASMOLINDE_TEST_COPYRIGHT);
    EXPECT_EQ(r.version->value("ProductName"), "Brasmolinde plugin") << "the strings after it are in place";
}

TEST(ModuleResources, TheModuleCarriesItsFivePicturesAtTheirSizes) {
    host::ModuleResources r = host::readModuleResources(host::ElfFile(kModule));
    struct Expected {
        int32_t id;
        uint32_t size[2];
        int colourType;
    };
    const Expected expected[] = {
        {16500, {300, 104}, PNG_COLOR_TYPE_RGB},     // the About banner: opaque 8-bit RGB
        {16700, {23, 23}, PNG_COLOR_TYPE_RGB_ALPHA}, // panel icon, light theme
        {16701, {46, 46}, PNG_COLOR_TYPE_RGB_ALPHA}, // the same at double resolution
        {16704, {23, 23}, PNG_COLOR_TYPE_RGB_ALPHA}, // panel icon, dark theme
        {16705, {46, 46}, PNG_COLOR_TYPE_RGB_ALPHA}, // the same at double resolution
    };
    // Exactly five pictures, compared by position, so the module's pictures must come out in the
    // ascending id order listed above.
    ASSERT_EQ(r.pictures.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const host::Picture& p = r.pictures[i];
        SCOPED_TRACE(p.id);
        EXPECT_EQ(p.id, expected[i].id);
        // problem carries the reason a picture is unusable and is printed if the check fails.
        EXPECT_TRUE(p.usable()) << p.problem;
        EXPECT_EQ(p.facts.width, expected[i].size[0]);
        EXPECT_EQ(p.facts.height, expected[i].size[1]);
        EXPECT_EQ(p.facts.bitDepth, 8);
        EXPECT_EQ(p.facts.colourType, expected[i].colourType);
    }
    // 16600 lies between the banner and the icons but is absent, so picture gives nullptr rather
    // than a neighbour.
    EXPECT_EQ(r.picture(16600), nullptr);
}

TEST(ModuleResources, EachPictureIsCheckedAgainstItsListing) {
    std::vector<uint8_t> good = makePng(23, 23, 8, PNG_COLOR_TYPE_RGB_ALPHA);
    struct Case {
        const char* why;
        Entry entry;
        std::string problem; // empty: usable
    };
    // Every case is one entry of a single list. A bad picture is reported in its own problem and
    // neither stops the others nor makes parsePictures throw. The swapped case is RGB without
    // alpha, yet only its size is reported, so no colour type is compared with the listing.
    const Case cases[] = {
        {"as listed", {1, 23, 23, good}, ""},
        {"listed larger than it is", {2, 24, 24, good}, "it is 23 x 23, not the 24 x 24 it is listed with"},
        {"listed with the sides swapped",
         {3, 23, 46, makePng(46, 23, 8, PNG_COLOR_TYPE_RGB)},
         "it is 46 x 23, not the 23 x 46 it is listed with"},
        {"16 bits per channel",
         {4, 23, 23, makePng(23, 23, 16, PNG_COLOR_TYPE_RGB)},
         "it has 16 bits per channel, not 8"},
        {"no data at all", {5, 23, 23, {}}, "its data is missing"},
        {"not a PNG",
         {6, 23, 23, {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
         "not a PNG (no PNG signature)"},
    };
    std::vector<Entry> entries;
    for (const Case& c : cases)
        entries.push_back(c.entry);
    // parsePictures gives one Picture for each entry, in list order, with the listed id.
    std::vector<host::Picture> pictures = host::parsePictures(pictureList(entries));
    ASSERT_EQ(pictures.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].why);
        EXPECT_EQ(pictures[i].id, cases[i].entry.id);
        EXPECT_EQ(pictures[i].problem, cases[i].problem);
    }
}

// libpng's reason was lost when its structures were freed before it was read: every damage
// read "libpng cannot start".
TEST(ModuleResources, ADamagedPictureIsReportedWithLibpngsReason) {
    const std::vector<uint8_t> good = makePng(23, 23, 8, PNG_COLOR_TYPE_RGB_ALPHA);
    // The image data: one IDAT chunk, a zlib stream that ends in its 4-byte checksum.
    const uint8_t tag[] = {'I', 'D', 'A', 'T'};
    // The four bytes before the chunk type hold the chunk's data length, big-endian as PNG stores
    // it.
    const auto idat = std::search(good.begin(), good.end(), std::begin(tag), std::end(tag));
    ASSERT_NE(idat, good.end());
    // dataAt is the offset of the first data byte, just after the 4-byte type.
    const long dataAt = (idat - good.begin()) + 4;
    const long dataLength =
        long(idat[-4]) << 24 | long(idat[-3]) << 16 | long(idat[-2]) << 8 | long(idat[-1]);
    // A copy of good with one byte inverted. at() throws if the offset lies outside the data.
    auto flipped = [&](long at) {
        std::vector<uint8_t> png = good;
        png.at(size_t(at)) ^= 0xFF;
        return png;
    };
    struct Case {
        const char* why;
        std::vector<uint8_t> png;
        std::string problem;
    };
    // Offset 29 is the first byte of the IHDR checksum: the 8 signature bytes, then 4 length, 4
    // type and 13 data bytes, end at 28. dataAt + dataLength - 1 is the last byte of the IDAT
    // data, inside the zlib stream's own checksum.
    const Case cases[] = {
        {"the signature alone", {good.begin(), good.begin() + 8}, "not a readable PNG: the data ends early"},
        {"cut in the image data",
         {good.begin(), good.begin() + dataAt + 4},
         "not a readable PNG: the data ends early"},
        {"the header's checksum fails", flipped(29), "not a readable PNG: IHDR: CRC error"},
        {"the image data's own checksum fails", flipped(dataAt + dataLength - 1),
         "not a readable PNG: IDAT: incorrect data check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each damaged PNG stands alone as id 7, listed at its true 23 × 23, so only the damage
        // can be reported.
        auto p = host::parsePictures(pictureList({{7, 23, 23, c.png}}));
        EXPECT_EQ(p.at(0).problem, c.problem);
    }
}

TEST(ModuleResources, AMalformedPictureListIsRefusedAtEveryTruncation) {
    std::vector<uint8_t> list = pictureList({{16700, 23, 23, makePng(23, 23, 8, PNG_COLOR_TYPE_RGB_ALPHA)}});
    // Every prefix from empty up to four bytes short of the whole must throw. The last three cuts
    // are skipped because they can fall only in padding, which is at most 3 bytes and follows
    // complete data.
    for (size_t n = 0; n + 3 < list.size(); ++n) // the last bytes are padding
        EXPECT_THROW(host::parsePictures({list.begin(), list.begin() + long(n)}), std::runtime_error) << n;
    // Two entries with id 1 get the whole list refused, unlike a bad picture. Colour type 2 is RGB
    // in PNG's numbering.
    EXPECT_THROW(
        host::parsePictures(pictureList({{1, 1, 1, makePng(1, 1, 8, 2)}, {1, 1, 1, makePng(1, 1, 8, 2)}})),
        std::runtime_error)
        << "an id twice";
    std::vector<uint8_t> unknownLayout = list;
    // The first byte belongs to the layout word, and setting it to 2 gives a layout parsePictures
    // refuses.
    unknownLayout[0] = 2;
    EXPECT_THROW(host::parsePictures(unknownLayout), std::runtime_error);
}

TEST(ModuleResources, VersionStringsAreReadAsUtf16) {
    auto info = host::parseVersionInfo(
        versionSection({utf16Entry(u"A", u"x"), utf16Entry(u"Copyright", u"\u00A9 Q \U0001F600")}));
    EXPECT_EQ(host::versionText(info.productVersion), "16.2.3.4");
    // U+1F600 takes two UTF-16 code units and is counted as two in the value's length, yet it
    // reads back as one character.
    EXPECT_EQ(info.value("Copyright"), "\u00A9 Q \U0001F600") << "a surrogate pair is one character";
    EXPECT_EQ(info.value("A"), "x");
    // An absent key gives nullopt, not an empty string.
    EXPECT_EQ(info.value("B"), std::nullopt);
}

TEST(ModuleResources, MalformedVersionInformationIsRefused) {
    std::vector<uint8_t> good = versionSection({utf16Entry(u"Key", u"Value")});
    // Every strict prefix throws, down to one that lacks only the last byte of the value's NUL, so
    // no truncation yields partial information.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(host::parseVersionInfo({good.begin(), good.begin() + long(n)}), std::runtime_error) << n;
    struct Case {
        const char* why;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> unterminated = good;
    // size - 2 is the first byte of the value's closing NUL code unit. With 'x' there, the counted
    // length no longer ends on a NUL.
    unterminated[unterminated.size() - 2] = 'x'; // the value's NUL
    const Case cases[] = {
        {"an unpaired surrogate", versionSection({utf16Entry(u"K", std::u16string(1, char16_t(0xD800)))})},
        {"a NUL inside a value", versionSection({utf16Entry(u"K", std::u16string(u"a\0b", 3))})},
        {"a value without its NUL", unterminated},
    };
    for (const Case& c : cases)
        EXPECT_THROW(host::parseVersionInfo(c.bytes), std::runtime_error) << c.why;
}

} // namespace
