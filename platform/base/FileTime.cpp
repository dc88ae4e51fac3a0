#include "platform/base/FileTime.h"

namespace yrel::platform {

FILETIME FileTimeFromUnix(const struct timespec& time) {
  constexpr ULONGLONG kSecondsFrom1601To1970 = 11644473600ull;
  ULONGLONG ticks = (static_cast<ULONGLONG>(time.tv_sec) + kSecondsFrom1601To1970) * 10'000'000ull +
                    static_cast<ULONGLONG>(time.tv_nsec) / 100;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace yrel::platform
