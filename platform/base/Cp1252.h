#pragma once
// Windows-1252 at file boundaries: formats that store single-byte text ("µ"
// as byte 0xB5) are read and written through this pair, while the system
// keeps UTF-8 in memory.
#include <string>
#include <string_view>

namespace yrel::platform {

// Every byte has a character: the five bytes 1252 leaves unassigned (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same value.
std::string Cp1252ToUtf8(std::string_view bytes);

// Characters without a Windows-1252 byte, and invalid UTF-8, become "?";
// *lossy (when given) tells whether that happened.
std::string Utf8ToCp1252(std::string_view text, bool* lossy = nullptr);

}  // namespace yrel::platform
