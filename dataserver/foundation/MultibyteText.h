#pragma once
// Character walking over text in the system's ANSI code page (UTF-8): the
// multibyte-aware searches of the string classes step by whole characters, so
// a match never starts inside a character.
#include <cstddef>

namespace darvo::mbcs {

// The number of bytes of the character at text (1 for a byte that starts no
// valid sequence), never reaching past end.
size_t CharSize(const char* text, const char* end);

// Whether the character at text is white space (space, tab, line breaks).
bool IsSpace(const char* text);

// Index of the first character of text (length bytes) that starts an
// occurrence of the bytes of sub (subLength bytes), or -1.
long FindText(const char* text, size_t length, const char* sub, size_t subLength);

// Whether the character at text (size bytes) is one of the characters of set.
bool IsOneOf(const char* text, size_t size, const char* set);

}  // namespace darvo::mbcs
