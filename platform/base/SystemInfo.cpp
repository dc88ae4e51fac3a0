/*
 * Answers Win32 queries about processors, address range and memory from sysconf and sysinfo. The
 * older memory call is a wrapper that runs the extended one and copies its result.
 */
#include "platform/base/SystemInfo.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstring>

#include "platform/base/LastError.h"

using namespace yrel::platform;

namespace {

constexpr ULONGLONG kUserAddressSpace = 0x00007FFFFFFF0000ull;

}  // namespace

// A null pointer is ignored. Clearing the structure first leaves the fields not set below, such as
// the processor revision, at zero.
void GetSystemInfo(LPSYSTEM_INFO systemInfo) {
  if (!systemInfo) return;
  memset(systemInfo, 0, sizeof *systemInfo);
  systemInfo->u.s.wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
  systemInfo->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
  systemInfo->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(kAllocationGranularity));
  systemInfo->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(static_cast<uintptr_t>(kUserAddressSpace - 1));
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf gives -1 on failure; at least one processor is reported, which also keeps the shift
  // below valid.
  if (processors < 1) processors = 1;
  systemInfo->dwNumberOfProcessors = static_cast<DWORD>(processors);
  // One bit per processor: 8 give (1 << 8) - 1 = 0xFF. From 64 on all bits are set, because
  // shifting a 64-bit value by 64 is undefined; the processor count itself is not capped.
  systemInfo->dwActiveProcessorMask =
      processors >= 64 ? ~DWORD_PTR{0} : ((DWORD_PTR{1} << processors) - 1);
  systemInfo->dwProcessorType = PROCESSOR_AMD_X8664;
  systemInfo->dwAllocationGranularity = kAllocationGranularity;
  systemInfo->wProcessorLevel = 6;
}

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX buffer) {
  if (!buffer || buffer->dwLength != sizeof(MEMORYSTATUSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct sysinfo info {};
  if (sysinfo(&info) != 0) {
    SetLastErrorFromErrno();
    return FALSE;
  }
  // sysinfo counts memory in units of mem_unit bytes; a unit of 0 is taken as 1.
  const ULONGLONG unit = info.mem_unit ? info.mem_unit : 1;
  buffer->ullTotalPhys = info.totalram * unit;
  buffer->ullAvailPhys = (info.freeram + info.bufferram) * unit;
  // The page file figures are physical memory plus swap, not swap alone.
  buffer->ullTotalPageFile = (info.totalram + info.totalswap) * unit;
  buffer->ullAvailPageFile = (info.freeram + info.bufferram + info.freeswap) * unit;
  buffer->ullTotalVirtual = kUserAddressSpace;
  buffer->ullAvailVirtual = kUserAddressSpace;
  buffer->ullAvailExtendedVirtual = 0;
  // Percentage in use: with 16 GiB in total and 4 available, 100 - 400 / 16 = 75. The test avoids
  // dividing by zero.
  buffer->dwMemoryLoad = buffer->ullTotalPhys
                             ? static_cast<DWORD>(100 - (buffer->ullAvailPhys * 100) / buffer->ullTotalPhys)
                             : 0;
  return TRUE;
}

// The caller's dwLength is not checked, unlike in the extended call. If that call fails, the
// buffer stays unchanged and only the last error tells.
void GlobalMemoryStatus(LPMEMORYSTATUS buffer) {
  if (!buffer) return;
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return;
  buffer->dwLength = sizeof *buffer;
  buffer->dwMemoryLoad = status.dwMemoryLoad;
  buffer->dwTotalPhys = static_cast<SIZE_T>(status.ullTotalPhys);
  buffer->dwAvailPhys = static_cast<SIZE_T>(status.ullAvailPhys);
  buffer->dwTotalPageFile = static_cast<SIZE_T>(status.ullTotalPageFile);
  buffer->dwAvailPageFile = static_cast<SIZE_T>(status.ullAvailPageFile);
  buffer->dwTotalVirtual = static_cast<SIZE_T>(status.ullTotalVirtual);
  buffer->dwAvailVirtual = static_cast<SIZE_T>(status.ullAvailVirtual);
}
