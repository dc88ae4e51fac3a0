#pragma once
// Critical sections: recursive locks of one process, without time-outs.
// InitializeCriticalSection makes the lock state the record points to and
// DeleteCriticalSection frees it; only the owner leaves. A spin count makes
// Enter try that many times before it blocks.
#include "platform/base/WinTypes.h"

namespace yrel::platform {
struct CriticalSectionState;
}

typedef struct _CRITICAL_SECTION {
  yrel::platform::CriticalSectionState* State;  // null until initialised
  DWORD SpinCount;                              // tries before blocking
} CRITICAL_SECTION, *LPCRITICAL_SECTION, *PCRITICAL_SECTION;

VOID InitializeCriticalSection(LPCRITICAL_SECTION section);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
VOID EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
VOID LeaveCriticalSection(LPCRITICAL_SECTION section);
VOID DeleteCriticalSection(LPCRITICAL_SECTION section);

namespace yrel::platform {
// The owner's thread id (0 when free) and its recursion depth, for checks.
DWORD CriticalSectionOwner(const CRITICAL_SECTION* section);
LONG CriticalSectionRecursion(const CRITICAL_SECTION* section);
}  // namespace yrel::platform
