#pragma once
// Fixed local memory blocks, as FormatMessage hands them out: an HLOCAL is
// the block's address.
#include "platform/base/WinTypes.h"

#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// Null with ERROR_NOT_ENOUGH_MEMORY when memory runs out.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Null on success, as on Windows.
HLOCAL LocalFree(HLOCAL memory);
