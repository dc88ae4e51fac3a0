#pragma once
// UTF-8, the system's "ANSI code page": decoding, encoding and the
// case-insensitive comparison that Windows names and texts use.
#include <string>
#include <string_view>

namespace yrel::platform {

// Decodes the character that starts text[0]. Returns its length in bytes
// (1 to 4); a byte that starts no valid sequence (stray continuation byte,
// overlong form, surrogate, beyond U+10FFFF, cut short) counts as one byte
// and decodes to U+FFFD with *valid false.
size_t DecodeUtf8(std::string_view text, char32_t* codePoint, bool* valid = nullptr);

// The length of the UTF-8 character starting at text[0] (1 for an invalid byte).
size_t Utf8CharLength(std::string_view text);

// Appends the UTF-8 form of a code point (U+FFFD for a surrogate or a value
// beyond U+10FFFF).
void AppendUtf8(std::string& out, char32_t codePoint);

// The upper-case form of a code point, as name comparisons fold case.
char32_t UpperCaseOf(char32_t codePoint);

// Compares two UTF-8 texts character by character after folding case; the
// result is negative, 0 or positive. Invalid bytes compare by their value.
int CompareNoCaseUtf8(std::string_view a, std::string_view b);

inline bool EqualNoCaseUtf8(std::string_view a, std::string_view b) {
  return CompareNoCaseUtf8(a, b) == 0;
}

}  // namespace yrel::platform
