#pragma once
// Waits for a thread's end: WaitForSingleObject's answer. On the main thread
// the wait keeps delivering what other threads send it (a worker's question,
// a window it makes under one of the main thread's), so the two never wait
// on each other.
#include "platform/base/WinTypes.h"

DWORD WaitForThreadEnd(HANDLE thread, DWORD timeoutMs);
