#pragma once
// A memory status of a chosen physical size, for code that reads the
// system's memory status through a replaceable reader (CSurfaceSet).
#include "platform/base/SystemInfo.h"

namespace yrel::testing {

// The physical memory the reader reports, in bytes.
inline SIZE_T g_fakePhysicalMemory = 0;

inline void ReportFakePhysicalMemory(LPMEMORYSTATUS status) {
  *status = MEMORYSTATUS{};
  status->dwLength = sizeof *status;
  status->dwTotalPhys = g_fakePhysicalMemory;
  status->dwAvailPhys = g_fakePhysicalMemory / 2;
}

}  // namespace yrel::testing
