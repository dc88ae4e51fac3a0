#pragma once
// Movable global memory blocks, as the clipboard and data transfer hand them
// over: GlobalAlloc gives a handle, GlobalLock its bytes.
//
// Ownership: the caller frees a block with GlobalFree, unless it gave the
// block to the clipboard. Threads: any; the table is guarded inside.
#include "platform/base/WinTypes.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
// Blocks are shared within the process anyway.
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE GMEM_SHARE
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL GlobalFree(HGLOBAL block);
LPVOID GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);

namespace yrel::platform {
// A new movable block with a copy of the bytes of `block`, or null.
HGLOBAL CopyGlobalBlock(HGLOBAL block);
}  // namespace yrel::platform
