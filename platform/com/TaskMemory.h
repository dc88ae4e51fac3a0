#pragma once
// The COM task allocator: memory that crosses an interface (out-strings of
// StringFromCLSID, type-info records) is allocated here and freed by the
// receiver with CoTaskMemFree. Any thread.
#include "platform/base/WinTypes.h"

LPVOID CoTaskMemAlloc(SIZE_T size);
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
void CoTaskMemFree(LPVOID block);
