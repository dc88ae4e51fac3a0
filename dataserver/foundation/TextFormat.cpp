/*
 * Hands the arguments unchanged to the platform's bounded formatter and returns its result.
 */
#include "dataserver/foundation/TextFormat.h"

#include "platform/base/WinPrintf.h"

namespace darvo {

int VFormatBounded(char* buffer, size_t size, const char* format, va_list args) {
  return yrel::platform::WinFormatBoundedV(buffer, size, format, args);
}

}  // namespace darvo
