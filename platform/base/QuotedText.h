#pragma once
// The backslash escapes of a quoted resource-script text: \n \t \r \a \\ \"
// and the byte escapes \ooo (octal) and \xhh (hex). A byte escape of 0x80 or
// more names a Windows-1252 character ("\265" is "µ") and is kept as its UTF-8
// form, as every text is in memory.
#include <cstddef>
#include <string>

namespace yrel::platform {

// text[i] is the character after a backslash; appends what the escape stands
// for to out and returns the index after the escape. An unknown escape stands
// for its own character.
size_t ReadTextEscape(const std::string& text, size_t i, std::string& out);

}  // namespace yrel::platform
