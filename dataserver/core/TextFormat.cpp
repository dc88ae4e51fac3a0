#include "dataserver/core/TextFormat.h"

#include <cstdio>

namespace darvo {

// Until the platform's Windows-rule formatter is in place this is the C
// library's; callers depend only on the -1-on-truncation contract.
int VFormatBounded(char* buffer, size_t size, const char* format, va_list args) {
  const int written = std::vsnprintf(buffer, size, format, args);
  if (written < 0 || static_cast<size_t>(written) >= size) return -1;
  return written;
}

}  // namespace darvo
