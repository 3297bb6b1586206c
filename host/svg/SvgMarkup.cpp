/*
 * Finds the offsets of XML elements in raw text without building a tree. scanStartTag reads one
 * start tag into offsets, and collects attribute offsets only when asked to. readStartTag exposes
 * it with attributes. elementExtent uses it to walk forward, counting the nesting depth of tags
 * until the matching end tag, and skipping comments, CDATA, processing instructions and other
 * declarations whole. Any malformed or unterminated construct gives nullopt.
 */
#include "host/svg/SvgMarkup.h"

#include <cstdint>

namespace host {

namespace {
bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

size_t skipXmlSpace(std::string_view text, size_t pos) {
    while (pos < text.size() && isXmlSpace(text[pos]))
        ++pos;
    return pos;
}

// substr clamps at the end of the text, so a prefix that runs past the end compares unequal.
bool startsWith(std::string_view text, size_t pos, std::string_view prefix) {
    return text.substr(pos, prefix.size()) == prefix;
}

// Past the end of a construct that ends with terminator, or npos.
size_t pastTerminator(std::string_view text, size_t from, std::string_view terminator) {
    const size_t at = text.find(terminator, from);
    return at == std::string_view::npos ? at : at + terminator.size();
}
} // namespace

namespace {
// readStartTag, with the attributes collected only when asked for: finding where an
// element ends (for every element a join removes) needs no list of them.
std::optional<StartTag> scanStartTag(std::string_view text, size_t offset, bool collect) {
    // The offset must point at '<'. An empty name, as in "< a>" or "<>", is rejected.
    if (offset >= text.size() || text[offset] != '<')
        return std::nullopt;
    StartTag tag{};
    size_t pos = offset + 1;
    tag.nameBegin = pos;
    while (pos < text.size() && !isXmlSpace(text[pos]) && text[pos] != '/' && text[pos] != '>')
        ++pos;
    tag.nameEnd = pos;
    if (tag.nameEnd == tag.nameBegin)
        return std::nullopt;
    while (true) {
        // spaceBegin serves two purposes: it is the attribute's begin, so begin covers the white
        // space before the attribute, and it shows whether any separation was present at all.
        const size_t spaceBegin = pos;
        pos = skipXmlSpace(text, pos);
        if (pos >= text.size())
            return std::nullopt;
        if (text[pos] == '>') {
            tag.end = pos + 1;
            tag.selfClosing = false;
            return tag;
        }
        if (text[pos] == '/') {
            if (pos + 1 >= text.size() || text[pos + 1] != '>')
                return std::nullopt;
            tag.end = pos + 2;
            tag.selfClosing = true;
            return tag;
        }
        // Example: in <a b="1"c="2">, pos still equals spaceBegin at c, so the tag is rejected.
        if (pos == spaceBegin)
            return std::nullopt; // attributes are separated by white space
        MarkupAttribute a{};
        a.begin = spaceBegin;
        a.nameBegin = pos;
        while (pos < text.size() && !isXmlSpace(text[pos]) && text[pos] != '=' && text[pos] != '>' &&
               text[pos] != '/')
            ++pos;
        a.nameEnd = pos;
        pos = skipXmlSpace(text, pos);
        if (a.nameEnd == a.nameBegin || pos >= text.size() || text[pos] != '=')
            return std::nullopt;
        pos = skipXmlSpace(text, pos + 1);
        // The value ends at the next matching quote. A '>' or the other quote inside it does not
        // end the tag.
        if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\''))
            return std::nullopt;
        const char quote = text[pos];
        a.valueBegin = pos + 1;
        const size_t close = text.find(quote, a.valueBegin);
        if (close == std::string_view::npos)
            return std::nullopt;
        a.valueEnd = close;
        a.end = close + 1;
        pos = a.end;
        // Without collect, attributes are still checked fully and then dropped.
        if (collect)
            tag.attributes.push_back(a);
    }
}
} // namespace

std::optional<StartTag> readStartTag(std::string_view text, size_t offset) {
    return scanStartTag(text, offset, true);
}

std::optional<ElementExtent> elementExtent(std::string_view text, size_t offset) {
    const auto tag = scanStartTag(text, offset, false);
    if (!tag)
        return std::nullopt;
    // A self-closing element has no end tag. Its extent ends at the tag, with SIZE_MAX in place of
    // the end tag's position.
    if (tag->selfClosing)
        return ElementExtent{tag->end, SIZE_MAX};
    // depth counts open elements only; end tag names are never compared with start tag names.
    size_t depth = 1;
    size_t pos = tag->end;
    while (true) {
        const size_t lt = text.find('<', pos);
        if (lt == std::string_view::npos)
            return std::nullopt;
        // These constructs are skipped whole, so a '<' inside a comment, CDATA or processing
        // instruction is not taken as a tag.
        if (startsWith(text, lt, "<!--")) {
            pos = pastTerminator(text, lt + 4, "-->");
        } else if (startsWith(text, lt, "<![CDATA[")) {
            pos = pastTerminator(text, lt + 9, "]]>");
        } else if (startsWith(text, lt, "<?")) {
            pos = pastTerminator(text, lt + 2, "?>");
        } else if (startsWith(text, lt, "</")) {
            pos = pastTerminator(text, lt + 2, ">");
            if (pos != std::string_view::npos && --depth == 0)
                return ElementExtent{pos, lt};
        } else if (startsWith(text, lt, "<!")) {
            pos = pastTerminator(text, lt + 2, ">");
        } else {
            // A malformed nested start tag makes the whole outer element unreadable.
            const auto inner = scanStartTag(text, lt, false);
            if (!inner)
                return std::nullopt;
            if (!inner->selfClosing)
                ++depth;
            pos = inner->end;
        }
        // An unterminated comment, CDATA section, instruction or tag leaves pos at npos, so no
        // extent is given.
        if (pos == std::string_view::npos)
            return std::nullopt;
    }
}

} // namespace host
