#pragma once
// FILETIME: 100-nanosecond ticks since 1 January 1601 (UTC).
#include <ctime>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

FILETIME FileTimeFromUnix(const struct timespec& time);
struct timespec UnixFromFileTime(const FILETIME& time);

}  // namespace yrel::platform
