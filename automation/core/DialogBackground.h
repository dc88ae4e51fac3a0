#pragma once
// The background every dialog of the host draws: its client area filled
// with the pattern of the host's background bitmap.
#include "platform/base/WinTypes.h"

void DrawDialogBackground(HWND dialog, HDC dc);
