#include "hardware/core/FormatText.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace yrel::hardware {

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text;
  if (n > 0) {
    std::vector<char> buffer(size_t(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    text.assign(buffer.data(), size_t(n));
  }
  va_end(args);
  return text;
}

}  // namespace yrel::hardware
