#pragma once
// Colours of the 3D library: COLORREF at every interface to the host and to
// GDI (red in the low byte, 0x00BBGGRR), 0x00RRGGBB (blue in the low byte)
// inside its 32-bit DIBs, and fractions 0..1. A colour whose top byte is not
// zero stands for the system colour COLOR_BACKGROUND: every function here
// resolves it first. Byte results are truncated towards zero after limiting.
// Free functions; any thread.
#include "platform/base/WinTypes.h"

double ColorRedFraction(COLORREF color);
double ColorGreenFraction(COLORREF color);
double ColorBlueFraction(COLORREF color);
COLORREF ResolveColor(COLORREF color);
// COLORREF to DIB order and back; top byte 0.
DWORD ColorSwapRedBlue(COLORREF color);
// Each byte times the factor, limited to 0..255, in its place.
COLORREF ScaleColor(COLORREF color, double factor);
// The same products in DIB order.
DWORD ScaleColorForDib(COLORREF color, double factor);
// Fractions limited to 0..1, times 255.
DWORD PackRgbForDib(double red, double green, double blue);
COLORREF PackRgb(double red, double green, double blue);
// Per byte wa x a + wb x b, limited to 0..255.
COLORREF BlendColors(COLORREF a, double weightA, COLORREF b, double weightB);
