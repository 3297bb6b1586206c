#include "host/svg/EncodingCheck.h"

#include "host/svg/InputError.h"
#include "host/svg/SvgText.h"

#include <cstring>

namespace host {

namespace {

struct Compression {
    std::string_view magic; // the bytes a file of the kind begins with
    std::string_view then;  // the bytes of which one follows the magic; empty when none need to
    const char* kind;
    const char* tool; // what unpacks it
};

constexpr Compression kCompressions[] = {
    {"\x1F\x8B", "", "gzip, as an .svgz drawing is", "gunzip"},
    {"BZh", "123456789", "bzip2", "bunzip2"}, // the digit is the block size
    {{"\xFD\x37zXZ\0", 6}, "", "xz", "unxz"},
    {"\x28\xB5\x2F\xFD", "", "zstd", "unzstd"},
    {"PK\x03\x04", "", "zip", "unzip"},
    {"PK\x05\x06", "", "zip", "unzip"}, // an empty archive
};

// UTF-16's byte-order marks. UTF-32's begin with a NUL among the first four bytes, as UTF-16
// and UTF-32 text without a mark does.
constexpr std::string_view kUtf16Marks[] = {"\xFE\xFF", "\xFF\xFE"};

const char* const kNotUtf8 = "not UTF-8 text: only UTF-8 drawings can be read";

// Whether bytes begin with the kind's mark.
bool marks(const Compression& c, std::string_view bytes) {
    return bytes.starts_with(c.magic) &&
           (c.then.empty() ||
            (bytes.size() > c.magic.size() && c.then.find(bytes[c.magic.size()]) != std::string_view::npos));
}

// Whether bytes are too few to tell: all of them begin the mark, but not all of it is there.
bool mayBecome(std::string_view magic, size_t length, std::string_view bytes) {
    return bytes.size() < length && magic.starts_with(bytes.substr(0, magic.size()));
}

[[noreturn]] void fail(const std::string& file, std::string_view bytes, size_t offset, const char* message) {
    const TextPosition at = positionOf(bytes, offset);
    throw InputError(file, at.line, at.column, message);
}

} // namespace

bool EncodingCheck::judgeFirstBytes(std::string_view bytes, bool whole) const {
    for (const Compression& c : kCompressions)
        if (marks(c, bytes))
            throw InputError(file_, 0, 0,
                             std::string("compressed (") + c.kind + "): unpack it first, e.g. with " +
                                 c.tool + ", and give the SVG it holds");
    for (std::string_view mark : kUtf16Marks)
        if (bytes.starts_with(mark))
            fail(file_, bytes, 0, kNotUtf8);
    if (whole)
        return true;
    for (const Compression& c : kCompressions)
        if (mayBecome(c.magic, c.magic.size() + (c.then.empty() ? 0 : 1), bytes))
            return false;
    for (std::string_view mark : kUtf16Marks)
        if (mayBecome(mark, mark.size(), bytes))
            return false;
    return true;
}

void EncodingCheck::more(std::string_view bytes) {
    check(bytes, false);
}

void EncodingCheck::check(std::string_view bytes, bool whole) {
    // What the first bytes prove is said as soon as they are there, however few (a writer
    // may send two and wait); while they may still become a mark, the rest waits too.
    if (!firstBytesJudged_) {
        if (!judgeFirstBytes(bytes, whole))
            return;
        firstBytesJudged_ = true;
    }
    if (const void* nul = std::memchr(bytes.data() + checked_, '\0', bytes.size() - checked_)) {
        const auto at = size_t(static_cast<const char*>(nul) - bytes.data());
        // Among the first four bytes: UTF-16 or UTF-32 text, which has NULs there.
        fail(file_, bytes, at < 4 ? 0 : at, at < 4 ? kNotUtf8 : "not well-formed XML: a NUL character");
    }
    checked_ = bytes.size();
}

void EncodingCheck::end(std::string_view bytes) {
    check(bytes, true);
}

void checkEncoding(std::string_view bytes, const std::string& file) {
    EncodingCheck(file).end(bytes);
}

} // namespace host
