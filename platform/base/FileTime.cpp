/*
 * Converts between Unix times and FILETIME ticks by shifting the epoch and scaling to
 * 100-nanosecond units.
 */
#include "platform/base/FileTime.h"

namespace yrel::platform {

FILETIME FileTimeFromUnix(const struct timespec& time) {
  constexpr ULONGLONG kSecondsFrom1601To1970 = 11644473600ull;
  // Nanoseconds below 100 are dropped: 1 s and 250 ns after the 1970 epoch give 116444736010000002
  // ticks.
  ULONGLONG ticks = (static_cast<ULONGLONG>(time.tv_sec) + kSecondsFrom1601To1970) * 10'000'000ull +
                    static_cast<ULONGLONG>(time.tv_nsec) / 100;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

struct timespec UnixFromFileTime(const FILETIME& time) {
  constexpr long long kSecondsFrom1601To1970 = 11644473600ll;
  ULONGLONG ticks = static_cast<ULONGLONG>(time.dwLowDateTime) | static_cast<ULONGLONG>(time.dwHighDateTime) << 32;
  struct timespec unix {};
  // The signed subtraction lets dates before 1970 come out negative: 0 ticks give -11644473600
  // seconds.
  unix.tv_sec = static_cast<time_t>(static_cast<long long>(ticks / 10'000'000ull) - kSecondsFrom1601To1970);
  unix.tv_nsec = static_cast<long>((ticks % 10'000'000ull) * 100);
  return unix;
}

}  // namespace yrel::platform
