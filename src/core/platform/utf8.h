// UTF-8, the program's inner text encoding: decoding to code points and cutting a text
// at a character boundary.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace talmo::platform {

constexpr char32_t replacementCharacter = 0xFFFD;

// The code point that starts at text[position], advancing position past it. A byte that
// does not begin a well-formed sequence (overlong, surrogate, beyond U+10FFFF, truncated)
// gives U+FFFD and moves on by one byte.
char32_t nextCodePoint(std::string_view text, std::size_t& position);

// The longest prefix of at most maxBytes bytes that does not end inside a character.
std::string_view cutAtCharacter(std::string_view text, std::size_t maxBytes);

// Appends the UTF-8 form of a code point (U+FFFD for one that cannot be encoded).
void appendUtf8(std::string& out, char32_t codePoint);

// The length of the longest prefix of text that is plain ASCII (bytes below 0x80).
std::size_t asciiPrefixLength(std::string_view text);

// Replaces every NUL byte by U+FFFD: the texts are kept as C strings, which a NUL would cut.
void replaceNulBytes(std::string& text);

} // namespace talmo::platform
