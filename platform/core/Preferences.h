#pragma once
// The preferences store: one owning document (Preferences) read from and written to the
// preferences file, and cheap handles into it. Handles may be empty; every operation on an
// empty handle is safe and gives the kind's empty value. A handle keeps the values it
// points at alive, so it never dangles, even after its document was replaced.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace hdi::core {

namespace detail {
struct PrefValue;
} // namespace detail

// What a value in the document is. Integers and doubles are kept apart: a number read
// without a point stays an integer until something stores a double into it.
enum class PrefKind { null, boolean, integer, real, string, array, object };

// Nesting of objects and arrays deeper than this counts as unparsable text, so that no file
// can exhaust the stack of the reader, the writer or the destructor.
inline constexpr int kMaxPrefNesting = 512;

enum class PrefParseStatus {
    ok,
    fileNotRead,         // missing or unreadable file, read as empty text
    emptyText,           // nothing but white space
    unexpectedEnd,       // an object, array or string not closed
    unexpectedCharacter, // a character no rule allows here (a stray closer, a missing comma...)
    badLiteral,          // a misspelt true, false or null
    badNumber,           // a minus or point without digits, or two points
    tooDeep,             // nested deeper than kMaxPrefNesting
    rootNotObject        // well formed, but the text is not an object
};

// Where and why the reader stopped. Offsets count the file's bytes; line and column are
// 1-based, a line ends at each LF and the column counts bytes.
struct PrefParseResult {
    PrefParseStatus status = PrefParseStatus::ok;
    size_t offset = 0;
    size_t line = 1;
    size_t column = 1;

    explicit operator bool() const { return status == PrefParseStatus::ok; }
    // A short English text for the status, never null.
    const char* description() const;
};

// Receives the writer's bytes, in order, in pieces of any size.
class PrefByteSink {
  public:
    virtual void write(std::string_view bytes) = 0;
    virtual ~PrefByteSink() = default;
};

// A sink that collects the bytes in memory.
class PrefStringSink : public PrefByteSink {
  public:
    void write(std::string_view bytes) override { bytes_.append(bytes); }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// A read-only view of any value of the document. An empty node (no value) answers every
// read with the caller's default, kind() null and size() 0.
class PrefNode {
  public:
    PrefNode() = default;
    explicit operator bool() const { return value_ != nullptr; }
    bool empty() const { return value_ == nullptr; }

    PrefKind kind() const;
    // The member of an object under key; an empty node when there is none or this is no object.
    PrefNode member(std::string_view key) const;
    // The element of an array at index; an empty node when out of range or this is no array.
    PrefNode element(size_t index) const;
    // Members of an object or elements of an array; 0 for anything else.
    size_t size() const;

    // Typed reads: the caller's default when the value is of another kind. asInt rounds a
    // double (half away from zero, clamped to the 64-bit range); asDouble converts an integer.
    bool asBool(bool fallback) const;
    int64_t asInt(int64_t fallback) const;
    double asDouble(double fallback) const;
    std::string asString(std::string_view fallback) const;

  private:
    friend class Preferences;
    explicit PrefNode(std::shared_ptr<detail::PrefValue> value) : value_(std::move(value)) {}
    std::shared_ptr<detail::PrefValue> value_;
};

// A number preference. Bound to nothing it reads 0 and ignores writes.
class NumberPref {
  public:
    NumberPref() = default;
    bool isBound() const { return value_ != nullptr; }
    // Whether the value is held as an integer (false when bound to nothing).
    bool isInteger() const;

    // The number as a double; an integer is converted.
    double doubleValue() const;
    // The number as an integer; a double goes to the nearest integer, a half away from zero,
    // clamped to the 64-bit range.
    int64_t intValue() const;
    // Makes the value a double. NaN is stored as 0, an infinity as the largest finite double
    // of its sign, so the file never holds a number it cannot read back.
    void setDoubleValue(double value);
    // Makes the value an integer.
    void setIntValue(int64_t value);

  private:
    friend class Preferences;
    std::shared_ptr<detail::PrefValue> value_;
};

// A boolean preference. Bound to nothing it reads false and ignores writes.
class BoolPref {
  public:
    BoolPref() = default;
    bool isBound() const { return value_ != nullptr; }
    bool value() const;
    void setValue(bool value);

  private:
    friend class Preferences;
    std::shared_ptr<detail::PrefValue> value_;
};

// A string preference (UTF-8 bytes). Bound to nothing it reads empty text and ignores writes.
class StringPref {
  public:
    StringPref() = default;
    bool isBound() const { return value_ != nullptr; }
    std::string value() const;
    void setValue(const std::string& value);

  private:
    friend class Preferences;
    std::shared_ptr<detail::PrefValue> value_;
};

// Appended to the preferences file's path to name the copy of a file that could not be
// read, which persistPreferences keeps beside it before replacing it.
inline constexpr std::string_view kUnreadablePrefsSuffix = ".unreadable";

// The document wrapper. Built bound to no document; loading binds it. The document's root is
// an object whose member "Prefs" is an object holding every preference.
class Preferences {
  public:
    Preferences();
    Preferences(Preferences&&) noexcept;
    Preferences& operator=(Preferences&&) noexcept;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    ~Preferences();

    bool isBound() const { return root_ != nullptr; }

    // Binds this wrapper to a document read from the text, replacing any earlier document.
    // Never fails on content: unparsable text gives a new document, and the result tells
    // where and why reading stopped. "SaveCount", "__vn" and "__vs" are added to "Prefs"
    // when missing. Throws only std::bad_alloc.
    PrefParseResult loadText(std::string_view text);
    // The same for the file at the UTF-8 path; a missing or unreadable file reads as empty
    // text (status fileNotRead). The bytes of a file whose text could not be parsed (and
    // was not just white space) are held until the new document is written over it.
    PrefParseResult loadFile(const std::string& path);

    // Binds out to the number under key in "Prefs"; adds a double (or an integer) with the
    // default when the key is missing; binds out to a detached value with the default when
    // the key holds another kind, leaving the stored value untouched. True in these cases;
    // false, out untouched, when no document is bound.
    bool getOrCreateDoublePref(std::string_view key, double defaultValue, NumberPref& out);
    bool getOrCreateIntPref(std::string_view key, int64_t defaultValue, NumberPref& out);
    // The same for a boolean and a string.
    bool getOrCreateBoolPref(std::string_view key, bool defaultValue, BoolPref& out);
    bool getOrCreateStringPref(std::string_view key, std::string_view defaultValue, StringPref& out);

    // The root object and the "Prefs" object; empty nodes when no document is bound.
    PrefNode root() const;
    PrefNode prefs() const;

    // Writes the document's text to the sink, in the file's layout, without touching
    // "SaveCount". False, and nothing written, when no document is bound.
    bool save(PrefByteSink& sink) const;

    // Raises "SaveCount" by one (it stays raised even when the write fails), then replaces
    // the file at the UTF-8 path with the document's text: the text goes to a temporary file
    // beside it that is renamed over the old one. False when no document is bound or any
    // step fails; the old file is then left as it was.
    // When the document is new because the file at this path could not be parsed, the
    // file's bytes as they were read are first kept beside it, under its name followed by
    // kUnreadablePrefsSuffix (replacing an earlier copy), until a write succeeds. Keeping
    // them is best effort: a folder that takes no new file gets the preferences without
    // the copy, and the result tells only of the preferences.
    bool persistPreferences(const std::string& path);

  private:
    std::shared_ptr<detail::PrefValue> root_;
    // The file that loadFile could not parse, and its bytes; empty when there is none.
    std::string unreadablePath_;
    std::string unreadableBytes_;
};

// Reads the file at the UTF-8 path into a new document and binds prefs to it. True whatever
// the file holds or whether it exists; false, prefs untouched, only when no document could
// be made at all (out of memory).
bool loadPreferencesFile(const std::string& path, Preferences& prefs);

} // namespace hdi::core
