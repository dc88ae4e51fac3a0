#pragma once
// The calendar the date functions and Format share: English month and day
// names and week days counted from a chosen first day.
#include "platform/base/WinTypes.h"

namespace yrel::vba::basic {

inline const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
inline const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days from the week's first day (1 Sunday ... 7 Saturday) to a day's serial.
inline int WeekdayFrom(double day, LONG first) {
  const long long d = static_cast<long long>(day);
  const int weekday = static_cast<int>(((d + 6) % 7 + 7) % 7);  // 0 for Sunday; serial 1 is a Sunday
  return (weekday - (first - 1) + 7) % 7;
}

}  // namespace yrel::vba::basic
