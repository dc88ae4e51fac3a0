#pragma once
// The width and height of a text of one or more lines (lines broken at
// "\n", a "\r" before it ignored) in the font of a device context: the
// widest line and the lines' heights together.
#include "platform/base/WinTypes.h"

SIZE GetTextExtentMultiLine(HDC dc, const char* text);
