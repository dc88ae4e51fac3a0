#pragma once
// A device's sub-address column: blanks do not count; a text with an 'x'
// is hexadecimal ("0x1F" 31), one under 3 characters decimal ("12"), any
// other binary ("101" 5).
#include <string>

namespace yrel::hardware {

int ParseSubAddressText(const std::string& text);

}  // namespace yrel::hardware
