#pragma once
// Whether a range of the process's memory can be read or written, asked of
// the kernel without touching the memory, so a bad pointer from outside is
// refused instead of crashing. A null pointer with a size of 0 is fine, as on
// Windows.
#include "platform/base/WinTypes.h"

// Non-zero when some byte of [pointer, pointer + size) cannot be read.
BOOL IsBadReadPtr(const void* pointer, UINT_PTR size);
// Non-zero when some byte cannot be written.
BOOL IsBadWritePtr(LPVOID pointer, UINT_PTR size);
// Non-zero when the text up to its NUL (at most max bytes) cannot be read.
BOOL IsBadStringPtrA(LPCSTR text, UINT_PTR max);
#define IsBadStringPtr IsBadStringPtrA
