// A drawing's bytes checked before they are parsed: compressed files of each kind, text that
// is not UTF-8 and NUL characters, with the same verdict however the bytes arrive.
#include "host/svg/EncodingCheck.h"
#include "host/document/DocumentStore.h"
#include "host/svg/InputError.h"
#include "host/svg/SvgReader.h"
#include "support/Bytes.h"
#include "support/TempFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace host {
namespace {

// What reading says of bytes: the message, or "" when they read.
template <typename Read> std::string verdict(Read read) {
    try {
        read();
        return "";
    } catch (const InputError& e) {
        return e.what();
    }
}

// bzip2, xz, zstd and zip files were refused for a NUL character, which says nothing of what
// to do.
TEST(EncodingCheck, ACompressedDrawingOfEachKindNamesItsKindAndTool) {
    const std::filesystem::path dir = testhost::freshDirectory("compressed");
    struct Case {
        std::string bytes; // a file's first bytes
        std::string kind, tool;
    } cases[] = {
        {std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10), "gzip, as an .svgz drawing is",
         "gunzip"},
        {std::string("BZh91AY&SY\x8C\x2B\x00\x00", 14), "bzip2", "bunzip2"},
        {std::string("\xFD\x37zXZ\x00\x00\x04\xE6\xD6\xB4\x46", 12), "xz", "unxz"},
        {std::string("\x28\xB5\x2F\xFD\x24\x05\x29\x00\x00", 9), "zstd", "unzstd"},
        {std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10), "zip", "unzip"},
        {"PK\x05\x06" + std::string(18, '\0'), "zip", "unzip"}, // an empty archive
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const std::string said = "compressed (" + c.kind + "): unpack it first, e.g. with " + c.tool +
                                 ", and give the SVG it holds";
        EXPECT_EQ(verdict([&] { readSvg(c.bytes, "test.svg"); }), "test.svg: " + said);
        const std::filesystem::path file = dir / "drawing";
        testhost::writeBytes(file, c.bytes);
        DocumentStore store;
        EXPECT_EQ(verdict([&] { store.open(file); }), file.string() + ": " + said);
    }
}

// The first bytes are judged once there are enough of them, and every NUL where it comes:
// whatever the chunks, the verdict is that of the whole.
TEST(EncodingCheck, BytesInChunksGetTheVerdictOfTheWhole) {
    const std::string notUtf8 = "test.svg:1:1: not UTF-8 text: only UTF-8 drawings can be read";
    const std::string gzip =
        "test.svg: compressed (gzip, as an .svgz drawing is): unpack it first, e.g. with "
        "gunzip, and give the SVG it holds";
    const std::string xz =
        "test.svg: compressed (xz): unpack it first, e.g. with unxz, and give the SVG it holds";
    auto nulAt = [](const char* place) {
        return std::string("test.svg:") + place + ": not well-formed XML: a NUL character";
    };
    struct Case {
        std::string bytes;
        std::string verdict;
        const char* why;
    } cases[] = {
        {"<svg/>", "", "a drawing"},
        {"", "", "nothing"},
        {"\x1F", "", "a byte of gzip's magic alone"},
        {"\x1F\x8B", gzip, "gzip's magic alone"},
        {"BZ", "", "less than bzip2's magic"},
        {std::string("\xFD\x37zXZ", 5), "", "xz's magic without its NUL"},
        {std::string("\xFD\x37zXZ\0", 6), xz, "xz's magic"},
        {std::string("\0", 1), notUtf8, "a NUL alone"},
        {std::string("<sv\0g/>", 7), notUtf8, "a NUL as the fourth byte"},
        {std::string("<svg\0/>", 7), nulAt("1:5"), "a NUL as the fifth byte"},
        {"\xFE\xFF", notUtf8, "UTF-16's byte-order mark, big-endian"},
        {std::string("\xFF\xFE<\0", 4), notUtf8, "UTF-16's byte-order mark, little-endian"},
        {std::string("\0\0\xFE\xFF", 4), notUtf8, "UTF-32's byte-order mark, big-endian"},
        {std::string("<svg>\r\n<g>\r<\xC3\xA9\0", 15), nulAt("3:3"),
         "after CRLF, CR and a two-byte character"},
        {std::string("<svg>\0\0", 7), nulAt("1:6"), "the first of two NULs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(verdict([&] { checkEncoding(c.bytes, "test.svg"); }), c.verdict);
        for (size_t chunk = 1; chunk <= c.bytes.size(); ++chunk) {
            EncodingCheck check("test.svg");
            const std::string said = verdict([&] {
                for (size_t at = chunk; at < c.bytes.size(); at += chunk)
                    check.more(std::string_view(c.bytes).substr(0, at));
                check.more(c.bytes);
                check.end(c.bytes);
            });
            EXPECT_EQ(said, c.verdict) << "in chunks of " << chunk;
        }
    }
}

// The host reads a file in chunks that it checks as they come: a NUL at either side of a
// chunk's border is found where it is.
TEST(EncodingCheck, AFileIsCheckedAcrossItsChunks) {
    const std::filesystem::path file = testhost::freshDirectory("chunks") / "drawing.svg";
    const size_t kFirstChunk = 64 * 1024, kChunk = 1024 * 1024;
    for (size_t nul : {kFirstChunk - 1, kFirstChunk, kFirstChunk + kChunk - 1, kFirstChunk + kChunk}) {
        SCOPED_TRACE(nul);
        std::string bytes = "<svg>\n" + std::string(kFirstChunk + 2 * kChunk, ' ') + "</svg>";
        bytes[nul] = '\0';
        testhost::writeBytes(file, bytes);
        DocumentStore store;
        EXPECT_EQ(verdict([&] { store.open(file); }),
                  file.string() + ":2:" + std::to_string(nul - 5) + ": not well-formed XML: a NUL character");
        EXPECT_EQ(store.count(), 0u);
    }
}

} // namespace
} // namespace host
