#pragma once
// The processor checks that choose accelerated pixel kernels. Both answers
// come from one query on first use and are kept for the process; any thread.
#include "platform/base/WinTypes.h"

// Nonzero when the processor reports the MMX instruction set (bit 23 of the
// feature flags of identification function 1).
int IsMmxAvailable();
// Nonzero when the system reports processor level 6.
int IsProcessorLevel6();
