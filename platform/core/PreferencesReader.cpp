// Reads the preferences file's text. The format is JSON with the old reader's quirks, which
// files on users' disks depend on: CRs are not part of the text (a file may end its lines
// with LF, CR LF or CR CR LF, and an LF inside a string reads as CR LF), true, false and null
// in any case, numbers of digits and points only, and no escape but \" in strings and keys.
#include "platform/core/PrefTree.h"

#include <charconv>
#include <limits>
#include <system_error>

namespace hdi::core::detail {

namespace {

constexpr int kEnd = -1;

class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {
        // A byte-order mark that an editor put in front is not text.
        if (bytes_.starts_with("\xEF\xBB\xBF"))
            pos_ = 3;
        skipCarriageReturns();
    }

    PrefParseResult parse(PrefValue& out) {
        skipSpace();
        if (peek() == kEnd)
            return locate(PrefParseStatus::emptyText, pos_);
        if (!parseValue(out, 0))
            return result_;
        skipSpace();
        if (peek() != kEnd) // a closer without its opener, or anything else after the root
            return locate(PrefParseStatus::unexpectedCharacter, pos_);
        if (out.kind != PrefKind::object)
            return locate(PrefParseStatus::rootNotObject, 0);
        return locate(PrefParseStatus::ok, pos_);
    }

  private:
    std::string_view bytes_;
    size_t pos_ = 0; // always on a byte that is not a CR, or at the end
    PrefParseResult result_;
    bool closed_ = false; // set by afterItem when it took the closer

    int peek() const { return pos_ < bytes_.size() ? static_cast<unsigned char>(bytes_[pos_]) : kEnd; }

    void skipCarriageReturns() {
        while (pos_ < bytes_.size() && bytes_[pos_] == '\r')
            ++pos_;
    }

    void advance() {
        ++pos_;
        skipCarriageReturns();
    }

    void skipSpace() {
        for (int c = peek(); c == ' ' || c == '\t' || c == '\n'; c = peek())
            advance();
    }

    // Records where and why reading stopped; false, so that callers can return it.
    bool fail(PrefParseStatus status) { return fail(status, pos_); }
    bool fail(PrefParseStatus status, size_t offset) {
        locate(status, offset);
        return false;
    }

    PrefParseResult locate(PrefParseStatus status, size_t offset) {
        result_.status = status;
        result_.offset = offset;
        result_.line = 1;
        size_t lineStart = 0;
        for (size_t i = 0; i < offset && i < bytes_.size(); ++i)
            if (bytes_[i] == '\n') {
                ++result_.line;
                lineStart = i + 1;
            }
        result_.column = offset - lineStart + 1;
        return result_;
    }

    bool parseValue(PrefValue& out, int depth) {
        switch (peek()) {
        case kEnd:
            return fail(PrefParseStatus::unexpectedEnd);
        case '{':
            return parseObject(out, depth + 1);
        case '[':
            return parseArray(out, depth + 1);
        case '"':
            out.kind = PrefKind::string;
            return parseString(out.text);
        case '-':
        case '.':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return parseNumber(out);
        case 't':
        case 'T':
            out.kind = PrefKind::boolean;
            out.boolean = true;
            return parseLiteral("true");
        case 'f':
        case 'F':
            out.kind = PrefKind::boolean;
            out.boolean = false;
            return parseLiteral("false");
        case 'n':
        case 'N':
            out.kind = PrefKind::null;
            return parseLiteral("null");
        default:
            return fail(PrefParseStatus::unexpectedCharacter);
        }
    }

    bool parseLiteral(std::string_view word) {
        for (char expected : word) {
            int c = peek();
            if (c == kEnd || (c | 0x20) != expected)
                return fail(PrefParseStatus::badLiteral);
            advance();
        }
        return true;
    }

    // From the opening quote to the next quote that does not follow a backslash; a backslash
    // and a quote stand for a quote, every other byte for itself. "Follow" is decided on the
    // file's bytes, so a CR between a final backslash and the closing quote (which the
    // writer puts there, and which no earlier writer ever produced) lets a string end in a
    // backslash.
    bool parseString(std::string& out) {
        advance(); // the opening quote
        for (;;) {
            int c = peek();
            if (c == kEnd)
                return fail(PrefParseStatus::unexpectedEnd);
            if (c == '"') {
                advance();
                return true;
            }
            if (c == '\\' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '"') {
                out.push_back('"');
                ++pos_;
                advance();
            } else if (c == '\n') {
                out.append("\r\n"); // lines are joined again with CR LF
                advance();
            } else {
                out.push_back(static_cast<char>(c));
                advance();
            }
        }
    }

    // An optional minus and then digits and points: an integer without a point, a double
    // with one. An integer too large for 64 bits reads as a double (the writer prints huge
    // doubles without a point), and a double too large for a double as the largest one.
    bool parseNumber(PrefValue& out) {
        const size_t start = pos_;
        std::string digits;
        if (peek() == '-') {
            digits.push_back('-');
            advance();
        }
        bool point = false;
        bool anyDigit = false;
        bool nonZeroBeforePoint = false;
        for (int c = peek(); (c >= '0' && c <= '9') || c == '.'; c = peek()) {
            if (c == '.') {
                if (point)
                    return fail(PrefParseStatus::badNumber);
                point = true;
            } else {
                anyDigit = true;
                nonZeroBeforePoint = nonZeroBeforePoint || (!point && c != '0');
            }
            digits.push_back(static_cast<char>(c));
            advance();
        }
        if (!anyDigit)
            return fail(PrefParseStatus::badNumber, start);
        const char* first = digits.data();
        const char* last = first + digits.size();
        if (!point) {
            int64_t integer = 0;
            auto [end, error] = std::from_chars(first, last, integer);
            if (error == std::errc() && end == last) {
                out.kind = PrefKind::integer;
                out.integer = integer;
                return true;
            }
        }
        double real = 0.0;
        auto [end, error] = std::from_chars(first, last, real, std::chars_format::fixed);
        if (error == std::errc::result_out_of_range) {
            const bool negative = digits.front() == '-';
            if (nonZeroBeforePoint)
                real = negative ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
            else
                real = negative ? -0.0 : 0.0;
        } else if (error != std::errc() || end != last) {
            return fail(PrefParseStatus::badNumber, start);
        }
        out.kind = PrefKind::real;
        out.real = real;
        return true;
    }

    bool parseObject(PrefValue& out, int depth) {
        if (depth > kMaxPrefNesting)
            return fail(PrefParseStatus::tooDeep);
        out.kind = PrefKind::object;
        advance(); // {
        skipSpace();
        if (peek() == '}') {
            advance();
            return true;
        }
        for (;;) {
            if (peek() != '"')
                return fail(peek() == kEnd ? PrefParseStatus::unexpectedEnd
                                           : PrefParseStatus::unexpectedCharacter);
            std::string key;
            if (!parseString(key))
                return false;
            skipSpace();
            if (peek() != ':')
                return fail(peek() == kEnd ? PrefParseStatus::unexpectedEnd
                                           : PrefParseStatus::unexpectedCharacter);
            advance();
            skipSpace();
            auto value = std::make_unique<PrefValue>();
            if (!parseValue(*value, depth))
                return false;
            // The first of duplicate keys wins; later ones are read and dropped.
            out.members.try_emplace(std::move(key), std::move(value));
            if (!afterItem('}'))
                return false;
            if (closed_)
                return true;
        }
    }

    bool parseArray(PrefValue& out, int depth) {
        if (depth > kMaxPrefNesting)
            return fail(PrefParseStatus::tooDeep);
        out.kind = PrefKind::array;
        advance(); // [
        skipSpace();
        if (peek() == ']') {
            advance();
            return true;
        }
        for (;;) {
            auto value = std::make_unique<PrefValue>();
            if (!parseValue(*value, depth))
                return false;
            out.elements.push_back(std::move(value));
            if (!afterItem(']'))
                return false;
            if (closed_)
                return true;
            if (peek() == ']') // a comma right before the closer
                return fail(PrefParseStatus::unexpectedCharacter);
        }
    }

    // After a member or element: a comma and more, or the closer. Sets closed_ on the closer.
    bool afterItem(char closer) {
        closed_ = false;
        skipSpace();
        int c = peek();
        if (c == ',') {
            advance();
            skipSpace();
            return true;
        }
        if (c == closer) {
            advance();
            closed_ = true;
            return true;
        }
        return fail(c == kEnd ? PrefParseStatus::unexpectedEnd : PrefParseStatus::unexpectedCharacter);
    }
};

} // namespace

PrefParseResult parsePrefText(std::string_view bytes, PrefValue& out) {
    return Reader(bytes).parse(out);
}

} // namespace hdi::core::detail
