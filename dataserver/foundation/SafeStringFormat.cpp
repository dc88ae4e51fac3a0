#include <cstdlib>
#include <cstring>
#include <memory>

#include "dataserver/foundation/SafeString.h"
#include "dataserver/foundation/TextFormat.h"

namespace {

// Buffers for formatting start at this many characters and grow by as many.
constexpr int kTrialStep = 100;
constexpr int kTrialLimit = 2147483546;

}  // namespace

int CSafeString::FormatV(const char* format, va_list args) {
  if (!format) return 0;
  for (long long trial = kTrialStep; trial <= kTrialLimit; trial += kTrialStep) {
    std::unique_ptr<char, decltype(&std::free)> buffer(static_cast<char*>(std::malloc(static_cast<size_t>(trial) + 1)),
                                                      &std::free);
    if (!buffer) return 0;
    va_list copy;
    va_copy(copy, args);
    const int written = darvo::VFormatBounded(buffer.get(), static_cast<size_t>(trial), format, copy);
    va_end(copy);
    if (written >= 0 && written < trial) {
      if (written == 0) {
        Empty();
        return 1;
      }
      ReplaceWith(buffer.get(), written, nullptr, 0);
      return 1;
    }
  }
  return 0;
}

int CSafeString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int ok = FormatV(format, args);
  va_end(args);
  return ok;
}

int CSafeString::AppendFormat(const char* format, ...) {
  CSafeString formatted;
  va_list args;
  va_start(args, format);
  const int ok = formatted.FormatV(format, args);
  va_end(args);
  return ok && Append(formatted) ? 1 : 0;
}
