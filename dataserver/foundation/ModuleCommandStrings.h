#pragma once
// The data server's command prompts (ids 2000 to 2999): "prompt\ntitle".
#include "platform/base/WinTypes.h"

// The prompt of command `id`, or null (static storage).
const char* FindCommandString(UINT id);
