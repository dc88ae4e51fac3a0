/*
 * Paints the cells of a fixed-colour popup palette and turns the chosen index into a colour for
 * the owner to read.
 */
#include "dataserver/toolbars/controls/ColorPalette.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/controls/ColorSwatchBitmap.h"

IMPLEMENT_DYNAMIC(CColorPalette, CPopupPalette)

const COLORREF CColorPalette::kColors[kColorCount] = {
    RGB(255, 255, 0), RGB(192, 192, 0),   RGB(0, 255, 0),     RGB(0, 192, 0),     RGB(0, 128, 0),
    RGB(255, 0, 0),   RGB(192, 0, 0),     RGB(128, 0, 0),     RGB(128, 0, 128),   RGB(255, 0, 255),
    RGB(0, 255, 255), RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(0, 0, 192),     RGB(0, 0, 128),
    RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64), RGB(0, 0, 0),
};

void CColorPalette::DrawItem(HDC dc, const RECT& cell, BOOL pushed, BOOL focus, int index) {
  RECT swatch = cell;
  // The margin of 6 on each side leaves a 28 by 18 swatch in a 40 by 30 cell.
  InflateRect(&swatch, -6, -6);
  HBITMAP bitmap = CreateColorSwatchDib(RECT{0, 0, swatch.right - swatch.left, swatch.bottom - swatch.top},
                                        kColors[index], FALSE);
  DrawButtonFace(m_hWnd, dc, cell, "", RGB(0, 0, 0), bitmap, 0, 0, focus, pushed, 1);
  if (bitmap) DeleteObject(bitmap);
}

// Stores the colour before the base class closes the palette, so it is ready when the owner asks.
// An index out of range keeps the earlier colour.
void CColorPalette::CloseWithChoice() {
  if (m_chosen >= 0 && m_chosen < kColorCount) m_chosenColor = kColors[m_chosen];
  CPopupPalette::CloseWithChoice();
}
