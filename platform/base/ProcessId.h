#pragma once
// The calling process's id.
#include "platform/base/WinTypes.h"

DWORD GetCurrentProcessId();
