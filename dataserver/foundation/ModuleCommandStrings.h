#pragma once
// The data server's command prompts (the image window's buttons and the
// menus): "prompt\ntitle".
#include "platform/base/WinTypes.h"

// The prompt of command `id`, or null (static storage).
const char* FindCommandString(UINT id);
