#pragma once
// The small lexical pieces shared by the SVG readers: white space, numbers, lengths,
// character references in attribute values, places in a text, and texts as messages show
// them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace host {

// Where a reader of a small grammar (path data, transforms, point lists) stopped, as a
// byte offset into the text it was given.
struct ParseError {
    size_t offset = 0;
    std::string message;
};

// SVG's white space: space, tab, line feed, carriage return and form feed.
inline bool isSvgSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

size_t skipSpace(std::string_view text, size_t pos);

// Skips white space, then at most one comma and the white space after it. True when a
// comma was skipped, so the caller knows that something must follow.
bool skipCommaSpace(std::string_view text, size_t& pos);

// Whether a number may begin here: a digit, a sign or a point.
bool startsNumber(std::string_view text, size_t pos);

enum class NumberScan { ok, none, outOfRange };

// Reads one number of SVG's grammar at pos (sign, digits, fraction, exponent: "1e-3",
// ".5", "5.", "+2"); on ok advances pos past it. "none" when no number starts at pos,
// "outOfRange" when it overflows a double; pos is then unchanged.
NumberScan scanNumber(std::string_view text, size_t& pos, double& value);

// A length attribute in user units: a number with an optional absolute unit (px, pt, pc,
// mm, cm, in), white space around it allowed. Empty for anything else, including the
// relative units (%, em, ex) that need a viewport or a font.
std::optional<double> parseLength(std::string_view text);

// text without SVG white space at either end.
std::string_view trimSpace(std::string_view text);

// Whether two ASCII texts are equal when letter case is ignored.
bool equalsIgnoringCase(std::string_view a, std::string_view b);

// The value of a property in a style attribute ("fill:red; display:none"), trimmed and
// without "!important"; the last declaration wins. Empty when the property is not set.
std::optional<std::string_view> styleProperty(std::string_view style, std::string_view property);

// The reference at raw[pos] ('&'): a character reference (&#10; &#x41;) or one of XML's five
// predefined entities (&lt; &gt; &amp; &quot; &apos;), as its decoded text and its length in
// raw. Empty for anything else: an entity of a document type, or a '&' that begins no reference.
std::optional<std::pair<std::string, size_t>> knownReference(std::string_view raw, size_t pos);

// An attribute value as written, with its character references (&lt; &#10; &#x41; ...)
// decoded. Unknown references stay as written.
std::string decodeReferences(std::string_view raw);

// The offset in the raw value of the character at decodedOffset of its decoded form.
size_t rawOffsetOf(std::string_view raw, size_t decodedOffset);

// The most bytes of a text from a drawing that a message shows.
constexpr size_t kShownBytes = 100;

// A text from a drawing as a message shows it, and what says that it was cut.
struct PrintableText {
    std::string text; // control characters as \u{1b}, a backslash as \\, the rest as it is
    std::string cut;  // empty, or " (cut at 100 bytes of 5242880)"
};

// head: the text's first bytes, at least kShownBytes of them when there are more; length:
// the whole text's length in bytes (UINT64_MAX for that or more). Cuts at a character's
// start, at most kShownBytes in. A byte that begins no UTF-8 character shows as \x{ff}.
PrintableText printable(std::string_view head, uint64_t length);

// 1-based line and column (in characters) of a byte offset. Lines end at LF, CR or CRLF.
struct TextPosition {
    size_t line = 1;
    size_t column = 1;
};
TextPosition positionOf(std::string_view text, size_t offset);

} // namespace host
