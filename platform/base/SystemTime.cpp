/*
 * Fills a SYSTEMTIME from a single clock reading, so the seconds and milliseconds belong together;
 * the two public calls differ only in the conversion to local time or UTC.
 */
#include "platform/base/SystemTime.h"

#include <sys/time.h>

#include <ctime>

namespace {

void Fill(LPSYSTEMTIME time, bool local) {
  if (!time) return;
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm parts{};
  const std::time_t seconds = now.tv_sec;
  if (local) localtime_r(&seconds, &parts);
  else gmtime_r(&seconds, &parts);
  // The C library counts years from 1900 and months from 0: 124 and 1 become 2024 and 2.
  time->wYear = static_cast<WORD>(parts.tm_year + 1900);
  time->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  time->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  time->wDay = static_cast<WORD>(parts.tm_mday);
  time->wHour = static_cast<WORD>(parts.tm_hour);
  time->wMinute = static_cast<WORD>(parts.tm_min);
  time->wSecond = static_cast<WORD>(parts.tm_sec);
  time->wMilliseconds = static_cast<WORD>(now.tv_usec / 1000);
}

}  // namespace

VOID GetLocalTime(LPSYSTEMTIME time) { Fill(time, true); }

VOID GetSystemTime(LPSYSTEMTIME time) { Fill(time, false); }
