#pragma once
// printf-style formatting into a string, for report and trace texts.
#include <string>

namespace yrel::hardware {

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace yrel::hardware
