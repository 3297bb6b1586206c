#pragma once
// Finding the pieces of an element in the text of a well-formed document, so that the
// writer can replace exactly those bytes and leave every other byte as it was read.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace host {

struct MarkupAttribute {
    size_t begin; // the white space before the name: removing [begin, end) removes it cleanly
    size_t nameBegin;
    size_t nameEnd;
    size_t valueBegin; // inside the quotes
    size_t valueEnd;
    size_t end; // past the closing quote
};

struct StartTag {
    size_t nameBegin;
    size_t nameEnd;
    std::vector<MarkupAttribute> attributes;
    size_t end; // past its '>'
    bool selfClosing;
};

// The start tag whose '<' is at offset; empty when there is none there.
std::optional<StartTag> readStartTag(std::string_view text, size_t offset);

struct ElementExtent {
    size_t end;         // past the element's last '>'
    size_t endTagBegin; // the '<' of its end tag; SIZE_MAX for an empty-element tag
};

// Where the element whose '<' is at offset ends; empty when the text is not well-formed.
std::optional<ElementExtent> elementExtent(std::string_view text, size_t offset);

} // namespace host
