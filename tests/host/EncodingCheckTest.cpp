// A drawing's bytes checked before they are parsed: compressed files of each kind, text that
// is not UTF-8 and NUL characters, with the same verdict however the bytes arrive.
#include "host/svg/EncodingCheck.h"
#include "host/document/DocumentStore.h"
#include "host/svg/InputError.h"
#include "host/svg/SvgReader.h"
#include "support/Bytes.h"
#include "support/TempFolders.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// bzip2's mark is "BZh" and the block size's digit: text that begins "BZh" without one was
// refused as bzip2, where it is read as any other text is.
TEST(EncodingCheck, TextBeginningAsBzip2sMarkIsReadAsText) {
    const std::filesystem::path file = testhost::freshDirectory("bzh") / "drawing.svg";
    struct Case {
        std::string bytes;
        std::string message; // after the file's name; "" when it reads
        const char* why;
    } cases[] = {
        {"BZh", ":1:3: not well-formed XML: no document element found", "the magic alone"},
        {"BZh<svg xmlns=\"http://www.w3.org/2000/svg\">",
         ":1:43: not well-formed XML: start-end tags mismatch", "a drawing cut short"},
        {"BZh0<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
         ":1:1: not well-formed XML: text outside the root element",
         "a digit that is no block size, then a drawing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(verdict([&] { readSvg(c.bytes, "test.svg"); }),
                  c.message.empty() ? "" : "test.svg" + c.message);
        testhost::writeBytes(file, c.bytes);
        DocumentStore store;
        EXPECT_EQ(verdict([&] { store.open(file); }), c.message.empty() ? "" : file.string() + c.message);
    }
}

// The first bytes are judged as soon as they tell, and every NUL where it comes: whatever
// the chunks, the verdict is that of the whole, said once the bytes that prove it are there.
// The first bytes were judged only once six had come, so that a writer that sent fewer and
// waited was answered only when it closed; and text beginning "BZh" was named bzip2.
TEST(EncodingCheck, BytesInChunksGetTheVerdictOfTheWhole) {
    const std::string notUtf8 = "test.svg:1:1: not UTF-8 text: only UTF-8 drawings can be read";
    const std::string gzip =
        "test.svg: compressed (gzip, as an .svgz drawing is): unpack it first, e.g. with "
        "gunzip, and give the SVG it holds";
    const std::string xz =
        "test.svg: compressed (xz): unpack it first, e.g. with unxz, and give the SVG it holds";
    const std::string bzip2 =
        "test.svg: compressed (bzip2): unpack it first, e.g. with bunzip2, and give the SVG it holds";
    const std::string zip =
        "test.svg: compressed (zip): unpack it first, e.g. with unzip, and give the SVG it holds";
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
        {"BZh", "", "bzip2's magic without the block size's digit"},
        {"BZh9", bzip2, "bzip2's magic and the block size's digit"},
        {"BZh1", bzip2, "the smallest block size"},
        {"BZh0", "", "a digit that is no block size"},
        {"BZh<svg/>", "", "text that begins as bzip2's magic does"},
        {"PK\x03", "", "less than zip's magic"},
        {"PK\x05\x06", zip, "an empty zip archive's magic alone"},
        {std::string("\xFD\x37zXZ", 5), "", "xz's magic without its NUL"},
        {std::string("\xFD\x37zXZ\0", 6), xz, "xz's magic"},
        {std::string("\0", 1), notUtf8, "a NUL alone"},
        {std::string("<sv\0g/>", 7), notUtf8, "a NUL as the fourth byte"},
        {std::string("<svg\0/>", 7), nulAt("1:5"), "a NUL as the fifth byte"},
        {"\xFE", "", "a byte of UTF-16's byte-order mark alone"},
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
            // Said before the end: a writer that sends these bytes may wait long before it
            // closes, and what they prove needs nothing more.
            const std::string said = verdict([&] {
                for (size_t at = chunk; at < c.bytes.size(); at += chunk)
                    check.more(std::string_view(c.bytes).substr(0, at));
                check.more(c.bytes);
            });
            EXPECT_EQ(said, c.verdict) << "in chunks of " << chunk << ", before the end";
            if (said.empty()) {
                EXPECT_EQ(verdict([&] { check.end(c.bytes); }), "")
                    << "in chunks of " << chunk << ", at the end";
            }
        }
    }
}

// A FIFO's writer that sent a compressed file's mark or a NUL and waited was answered only
// when it closed: the first bytes were judged once six had come.
TEST(EncodingCheck, AWriterThatSendsWhatIsNoDrawingAndWaitsIsAnswered) {
    const std::filesystem::path dir = testhost::freshDirectory("stalls");
    const std::string fifo = (dir / "drawing.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string notUtf8 = ":1:1: not UTF-8 text: only UTF-8 drawings can be read";
    struct Case {
        std::string sent;    // and the writer waits
        std::string message; // after the file's name
        const char* why;
    } cases[] = {
        {"\x1F\x8B",
         ": compressed (gzip, as an .svgz drawing is): unpack it first, e.g. with gunzip, and give the SVG "
         "it holds",
         "gzip's magic"},
        {"BZh9", ": compressed (bzip2): unpack it first, e.g. with bunzip2, and give the SVG it holds",
         "bzip2's magic"},
        {std::string("\0", 1), notUtf8, "a NUL"},
        {std::string("<\0", 2), notUtf8, "a NUL as the second byte"},
        {"\xFF\xFE", notUtf8, "UTF-16's byte-order mark"},
        {std::string("<svg\0", 5), ":1:5: not well-formed XML: a NUL character", "a NUL after a tag's start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The test holds the FIFO open for writing, with the bytes in it, until the store
        // answers; should it not, a cancel ends its wait after a while.
        const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(::write(writer, c.sent.data(), c.sent.size()), ssize_t(c.sent.size()));
        int cancelPipe[2];
        ASSERT_EQ(::pipe2(cancelPipe, O_CLOEXEC), 0);
        std::mutex lock;
        std::condition_variable answeredChanged;
        bool answered = false;
        std::thread watchdog([&] {
            std::unique_lock guard(lock);
            if (!answeredChanged.wait_for(guard, std::chrono::seconds(30), [&] { return answered; }))
                (void)!::write(cancelPipe[1], "x", 1);
        });
        DocumentStore store;
        store.cancel.fd = cancelPipe[0];
        std::string said;
        try {
            said = verdict([&] { store.open(fifo); });
        } catch (const Cancelled&) {
            said = "no answer while the writer waited";
        }
        {
            std::lock_guard guard(lock);
            answered = true;
        }
        answeredChanged.notify_one();
        watchdog.join();
        ::close(writer);
        ::close(cancelPipe[0]);
        ::close(cancelPipe[1]);
        EXPECT_EQ(said, fifo + c.message);
        EXPECT_EQ(store.count(), 0u);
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
