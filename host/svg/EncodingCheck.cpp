#include "host/svg/EncodingCheck.h"

#include "host/svg/InputError.h"
#include "host/svg/SvgText.h"

#include <cstring>

namespace host {

namespace {

struct Compression {
    std::string_view magic; // the bytes a file of the kind begins with
    const char* kind;
    const char* tool; // what unpacks it
};

constexpr Compression kCompressions[] = {
    {"\x1F\x8B", "gzip, as an .svgz drawing is", "gunzip"},
    {"BZh", "bzip2", "bunzip2"},
    {{"\xFD\x37zXZ\0", 6}, "xz", "unxz"},
    {"\x28\xB5\x2F\xFD", "zstd", "unzstd"},
    {"PK\x03\x04", "zip", "unzip"},
    {"PK\x05\x06", "zip", "unzip"}, // an empty archive
};

// Enough to tell every kind above, and the four bytes that tell UTF-16 and UTF-32.
constexpr size_t kFirstBytes = 6;

[[noreturn]] void fail(const std::string& file, std::string_view bytes, size_t offset, const char* message) {
    const TextPosition at = positionOf(bytes, offset);
    throw InputError(file, at.line, at.column, message);
}

} // namespace

void EncodingCheck::judgeFirstBytes(std::string_view bytes) const {
    for (const Compression& c : kCompressions)
        if (bytes.starts_with(c.magic))
            throw InputError(file_, 0, 0,
                             std::string("compressed (") + c.kind + "): unpack it first, e.g. with " +
                                 c.tool + ", and give the SVG it holds");
    // A NUL among the first four bytes is UTF-16 or UTF-32 text without a byte-order mark,
    // or the mark of UTF-32 big-endian.
    const bool utf16Bom = bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE");
    if (utf16Bom || std::memchr(bytes.data(), '\0', bytes.size() < 4 ? bytes.size() : 4))
        fail(file_, bytes, 0, "not UTF-8 text: only UTF-8 drawings can be read");
}

void EncodingCheck::more(std::string_view bytes) {
    if (!firstBytesJudged_) {
        if (bytes.size() < kFirstBytes)
            return;
        judgeFirstBytes(bytes);
        firstBytesJudged_ = true;
    }
    if (const void* nul = std::memchr(bytes.data() + checked_, '\0', bytes.size() - checked_))
        fail(file_, bytes, size_t(static_cast<const char*>(nul) - bytes.data()),
             "not well-formed XML: a NUL character");
    checked_ = bytes.size();
}

void EncodingCheck::end(std::string_view bytes) {
    if (!firstBytesJudged_) {
        judgeFirstBytes(bytes);
        firstBytesJudged_ = true;
    }
    more(bytes);
}

void checkEncoding(std::string_view bytes, const std::string& file) {
    EncodingCheck(file).end(bytes);
}

} // namespace host
