/*
 * Blocks come from the C heap; a request for 0 bytes takes 1, so null means failure.
 */
#include "platform/base/LocalMemory.h"

#include <cstdlib>

#include "platform/base/LastError.h"

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  void* block = (flags & LMEM_ZEROINIT) ? calloc(bytes ? bytes : 1, 1) : malloc(bytes ? bytes : 1);
  if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

HLOCAL LocalFree(HLOCAL memory) {
  free(memory);
  return nullptr;
}
