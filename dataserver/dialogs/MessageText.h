#pragma once
// The lines of a message text as the message dialogs measure and draw them:
// a line ends at "\n" or "\r", a pair "\r\n" or "\n\r" is one break, and an
// empty line is as high as one blank. Both use the font selected in hdc.
#include "platform/win/gdi/WinGdi.h"

// Width of the widest line and the sum of the line heights; false when the
// context cannot measure.
bool MeasureMessageText(HDC hdc, const char* text, int* width, int* height);
// Draws the lines one below the other from (x, y) in the context's colours and mode.
bool DrawMessageText(HDC hdc, const char* text, int x, int y);
