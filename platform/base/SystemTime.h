#pragma once
// The calendar time of the system: the local time and UTC, to the
// millisecond. Any thread. (The calendar is not the replaceable clock of
// Clock.h, which measures durations.)
#include "platform/base/WinTypes.h"

VOID GetLocalTime(LPSYSTEMTIME time);
VOID GetSystemTime(LPSYSTEMTIME time);
