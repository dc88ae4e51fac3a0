#pragma once
// Drawing helpers the dialogs, bars, views and printing code share: the
// standard fonts by name, text measuring that also works on metafiles,
// one-pixel bevels and fills, bitmap drawing and BMP file images. Each
// selects back what it selected and deletes what it created, on every path.
// Colours are COLORREF; -1 where a colour is optional means none.
#include <cstddef>

#include "platform/win/gdi/WinGdi.h"

inline constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

// The caller deletes the font; null on failure.
HFONT CreateFontByName(const char* face, int size);
// A null hdc measures on the screen; a metafile's font is measured on the
// screen; a null text measures one "C".
BOOL GetTextExtentSafe(HDC hdc, const char* text, int length, SIZE* out);
bool IsMetafileDC(HDC hdc);

BOOL Draw3dFrame(HDC hdc, const RECT& rect, BOOL sunken);
BOOL FillRectFast(HDC hdc, const RECT& rect, COLORREF color);
BOOL FillRectBrush(HDC hdc, const RECT& rect, COLORREF color);
BOOL FrameRectColor(HDC hdc, const RECT& rect, COLORREF color);
BOOL DrawLineColor(HDC hdc, int x1, int y1, int x2, int y2, int width, COLORREF color);
BOOL DrawEllipse(HDC hdc, const RECT& rect, COLORREF penColor, int penWidth, COLORREF fillColor);
BOOL FillRectAroundInner(HDC hdc, const RECT& inner, const RECT& outer, COLORREF color);
BOOL IsDarkColor(COLORREF color);

HBITMAP CopyBitmap(HBITMAP bitmap);
BOOL GetBitmapRect(HBITMAP bitmap, RECT* out);
BOOL DrawBitmapAt(HDC hdc, HBITMAP bitmap, int x, int y);
BOOL DrawBitmapCentered(HDC hdc, HBITMAP bitmap, const RECT& rect, COLORREF color);
BOOL StretchBitmap(HDC hdc, HBITMAP bitmap, const RECT& dest);
BOOL DrawBitmapFitted(HDC hdc, const RECT& rect, HBITMAP bitmap);
// A complete 24-bit BMP file in a block from malloc (the caller frees);
// null on failure. size receives its length when given.
BYTE* BitmapToBmpImage(HDC hdc, HBITMAP bitmap, std::size_t* size = nullptr);
