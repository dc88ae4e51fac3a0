#pragma once
// The debugger output. Texts written with OutputDebugString are kept in one
// process-wide log that tests read; the log keeps the latest
// kDebugOutputLimit bytes. Any thread.
#include <cstddef>
#include <string>

#include "platform/base/WinTypes.h"

VOID OutputDebugStringA(LPCSTR text);
#define OutputDebugString OutputDebugStringA

namespace yrel::platform {

constexpr size_t kDebugOutputLimit = 64 * 1024;

// Everything written since the last clear (at most the limit, oldest cut first).
std::string DebugOutputLog();
void ClearDebugOutputLog();

}  // namespace yrel::platform
