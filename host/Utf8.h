#pragma once
// UTF-8 as the whole host reads it: what its suites accept, what a person types, how its
// readers count characters and encode the ones they decode.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace host::utf8 {

// Whether the text is whole characters: each lead byte followed by as many continuation
// bytes as it announces. False for a stray continuation byte, a lead byte of 0xF8 or
// above, or a character cut short.
bool isValid(std::string_view text);

// The length in bytes that a character beginning with this byte has: 1 to 4; 1 for a
// byte that begins no character (which isValid then refuses).
size_t sequenceLength(unsigned char lead);

// Whether the byte continues a character rather than beginning one.
inline bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Appends the code point's bytes; the caller keeps it at or below 0x10FFFF.
void append(std::string& out, uint32_t codePoint);

} // namespace host::utf8
