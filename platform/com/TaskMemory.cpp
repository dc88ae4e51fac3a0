/*
 * Serves COM task memory from the C heap, asking for one byte when size is 0.
 */
#include "platform/com/TaskMemory.h"

#include <cstdlib>

LPVOID CoTaskMemAlloc(SIZE_T size) { return std::malloc(size == 0 ? 1 : size); }

LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size) { return std::realloc(block, size == 0 ? 1 : size); }

void CoTaskMemFree(LPVOID block) { std::free(block); }
