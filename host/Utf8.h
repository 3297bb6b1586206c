#pragma once
// UTF-8 as the whole host reads it: what its suites accept, what a person types, how its
// readers count characters and encode the ones they decode.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host::utf8 {

// Whether the text is UTF-8 as RFC 3629 defines it: every character in its shortest
// form, no surrogate (U+D800 to U+DFFF) and nothing above U+10FFFF. False for a stray
// continuation byte, a byte that begins no character (0xC0, 0xC1, 0xF5 and above), a
// character cut short, an overlong form, a surrogate or a code point past U+10FFFF.
bool isValid(std::string_view text);

// The length in bytes of the valid character at the start of text, as isValid reads it;
// 0 when text is empty or does not begin with one.
size_t characterLength(std::string_view text);

// The length in bytes that a character beginning with this byte announces: 1 to 4; 1 for
// a byte that begins no character. Only characterLength says whether the character is
// valid.
size_t sequenceLength(unsigned char lead);

// Whether the byte continues a character rather than beginning one.
inline bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Appends the code point's bytes; the caller keeps it at or below 0x10FFFF.
void append(std::string& out, uint32_t codePoint);

} // namespace host::utf8
