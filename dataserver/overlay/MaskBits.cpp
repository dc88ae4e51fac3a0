/*
 * Allocates zeroed mask words; a bad_alloc from the allocation check ends like a failed calloc, in
 * null and the last error.
 */
#include "dataserver/overlay/MaskBits.h"

#include <cstdlib>
#include <new>

#include "platform/base/AllocationFaults.h"
#include "platform/base/LastError.h"

DWORD* AllocateMaskBits(size_t words) {
  DWORD* bits = nullptr;
  try {
    yrel::platform::CheckAllocation(kRegionMaskAllocation);
    // Zero words still ask for one, because calloc may answer null for zero and that would read as
    // a failure.
    bits = static_cast<DWORD*>(std::calloc(words ? words : 1, sizeof(DWORD)));
  } catch (const std::bad_alloc&) {
    bits = nullptr;
  }
  if (!bits) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return bits;
}
