#pragma once
// The strokes the button pictures are drawn with: filled and framed
// rectangles, lines, discs, rings and polygons in one colour each.
//
// Stateless; any thread that may use GDI.
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

inline constexpr COLORREF kPictureInk = RGB(0, 0, 0), kPicturePaper = RGB(255, 255, 255),
                          kPictureGrey = RGB(128, 128, 128);

// Fills the whole picture with the key colour the toolbar control masks.
void PictureClear(HDC dc, int width, int height);

void PictureFill(HDC dc, int left, int top, int right, int bottom, COLORREF color);
void PictureFrame(HDC dc, int left, int top, int right, int bottom, COLORREF color);
void PictureLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF color);
void PictureDisc(HDC dc, int left, int top, int right, int bottom, COLORREF fill, COLORREF edge);
void PictureRing(HDC dc, int left, int top, int right, int bottom, COLORREF edge);
void PictureShape(HDC dc, const POINT* points, int count, COLORREF fill, COLORREF edge);
// A diagram's left and bottom axes, the origin at the lower left.
void PictureAxes(HDC dc);
