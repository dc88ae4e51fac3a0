#pragma once
// Virtual memory: regions reserved at the allocation granularity
// (SystemInfo.h) whose pages are committed and decommitted within them.
// Reserved pages that are not committed are inaccessible; committed pages
// start zeroed; decommitted pages lose their contents.
#include "platform/base/WinTypes.h"

#define MEM_COMMIT 0x00001000
#define MEM_RESERVE 0x00002000
#define MEM_DECOMMIT 0x00004000
#define MEM_RELEASE 0x00008000
#define MEM_RESET 0x00080000
#define MEM_TOP_DOWN 0x00100000
#define MEM_LARGE_PAGES 0x20000000

// Reserves (MEM_RESERVE, at address when given, rounded down to the
// granularity) and/or commits (MEM_COMMIT, pages of an existing reservation;
// with a null address a new region is reserved for them). Protection is one
// of the PAGE_* values of FileMapping.h. Null on failure: ERROR_INVALID_ADDRESS
// for pages outside any reservation, ERROR_NOT_ENOUGH_MEMORY.
// MEM_LARGE_PAGES (with MEM_RESERVE | MEM_COMMIT, a null address and a size
// that is a multiple of GetLargePageMinimum(), else ERROR_INVALID_PARAMETER)
// places a new region on large-page boundaries and has the system back it
// with large pages where it can, each brought in by one fault.
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
// MEM_RELEASE takes a region's base and size 0; MEM_DECOMMIT any page range
// of one region (size 0: from address to the end of the region).
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);
// Changes the protection of committed pages; the previous one goes to *oldProtect.
BOOL VirtualProtect(LPVOID address, SIZE_T size, DWORD newProtect, PDWORD oldProtect);
// The size of a large page (2 MB), 0 where there are none.
SIZE_T GetLargePageMinimum();
