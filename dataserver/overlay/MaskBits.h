#pragma once
// The bits of a region mask: zeroed words from the C heap, which the mask's
// owner frees with free(). Masks answer FALSE both for no area and for a
// failed allocation; the allocation leaves ERROR_NOT_ENOUGH_MEMORY as the
// thread's last error, so that a caller that must report it can tell.
#include <cstddef>

#include "platform/base/WinTypes.h"

inline constexpr const char* kRegionMaskAllocation = "region mask";

// Null (and the last error set) when the words cannot be had.
DWORD* AllocateMaskBits(size_t words);
