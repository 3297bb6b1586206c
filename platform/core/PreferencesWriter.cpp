// Writes the preferences file's text in the exact layout that earlier versions wrote: tabs
// for depth, CR CR LF line ends, no line end after the root, members in byte order of their
// keys, numbers in fixed point with 15 decimals and the trailing zeros and point removed.
#include "platform/core/PrefTree.h"

#include <charconv>
#include <string>

namespace hdi::core::detail {

namespace {

constexpr std::string_view kLineEnd = "\r\r\n";

class Writer {
  public:
    explicit Writer(PrefByteSink& sink) : sink_(sink) {}

    void value(const PrefValue& v, int depth) {
        switch (v.kind) {
        case PrefKind::null:
            put("null");
            break;
        case PrefKind::boolean:
            put(v.boolean ? "true" : "false");
            break;
        case PrefKind::integer:
            number(static_cast<double>(v.integer));
            break;
        case PrefKind::real:
            number(v.real);
            break;
        case PrefKind::string:
            quoted(v.text);
            break;
        case PrefKind::array:
            open(depth, '[');
            for (size_t i = 0; i < v.elements.size(); ++i) {
                indent(depth + 1);
                value(*v.elements[i], depth + 1);
                if (i + 1 < v.elements.size())
                    put(",");
                put(kLineEnd);
            }
            close(depth, ']', v.elements.empty());
            break;
        case PrefKind::object: {
            open(depth, '{');
            size_t left = v.members.size();
            for (const auto& [key, member] : v.members) {
                indent(depth + 1);
                quoted(key);
                put(":");
                value(*member, depth + 1);
                if (--left > 0)
                    put(",");
                put(kLineEnd);
            }
            close(depth, '}', v.members.empty());
            break;
        }
        }
    }

  private:
    PrefByteSink& sink_;

    void put(std::string_view bytes) { sink_.write(bytes); }

    void indent(int depth) {
        for (int i = 0; i < depth; ++i)
            put("\t");
    }

    // A container other than the root starts on a line of its own.
    void open(int depth, char opener) {
        if (depth > 0) {
            put(kLineEnd);
            indent(depth);
        }
        put(std::string_view(&opener, 1));
        put(kLineEnd);
    }

    // An empty container still gets the line end that follows the last member.
    void close(int depth, char closer, bool empty) {
        if (empty)
            put(kLineEnd);
        indent(depth);
        put(std::string_view(&closer, 1));
    }

    // "%.15lf" without the trailing zeros and point. The printing does not depend on the
    // process's locale, so the point is always a full stop.
    void number(double n) {
        char text[512]; // the largest double needs 309 digits, a sign, a point and 15 decimals
        auto [end, error] =
            std::to_chars(text, text + sizeof text, finiteOrClamped(n), std::chars_format::fixed, 15);
        if (error != std::errc()) {
            put("0");
            return;
        }
        std::string_view printed(text, static_cast<size_t>(end - text));
        while (printed.ends_with('0'))
            printed.remove_suffix(1);
        if (printed.ends_with('.'))
            printed.remove_suffix(1);
        put(printed);
    }

    // A backslash goes before every quote. Keys are treated like strings, so that a key read
    // with a quote in it is written back readable. A text that ends in a backslash gets a
    // CR before its closing quote, which the reader drops and which keeps the backslash
    // from escaping the quote; no other text is written differently for it.
    void quoted(std::string_view text) {
        put("\"");
        size_t from = 0;
        for (size_t at = text.find('"'); at != std::string_view::npos; at = text.find('"', from)) {
            put(text.substr(from, at - from));
            put("\\\"");
            from = at + 1;
        }
        put(text.substr(from));
        if (text.ends_with('\\'))
            put("\r");
        put("\"");
    }
};

} // namespace

void writePrefText(const PrefValue& root, PrefByteSink& sink) {
    Writer(sink).value(root, 0);
}

} // namespace hdi::core::detail
