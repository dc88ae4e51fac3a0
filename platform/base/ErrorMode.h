#pragma once
// The process's error mode. No system box ever appears for a missing drive
// here; the mode is kept so that code which saves and restores it reads the
// value it set.
#include "platform/base/WinTypes.h"

#define SEM_FAILCRITICALERRORS 0x0001u
#define SEM_NOGPFAULTERRORBOX 0x0002u
#define SEM_NOALIGNMENTFAULTEXCEPT 0x0004u
#define SEM_NOOPENFILEERRORBOX 0x8000u

// Sets the mode and returns the previous one.
UINT SetErrorMode(UINT mode);
UINT GetErrorMode();
