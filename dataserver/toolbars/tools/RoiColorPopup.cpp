/*
 * Shows twenty region colours in a palette of five columns and four rows and hands back the one
 * picked. Open stores the current colour before the window appears; CloseWithChoice replaces it
 * before the base closes the popup, since the owner reads it when the command arrives.
 */
#include "dataserver/toolbars/tools/RoiColorPopup.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/tools/RoiColors.h"

IMPLEMENT_DYNAMIC(CRoiColorPopup, CColorPalette)

// The colour palette's table with Auto and yellow in place of its two yellows.
const COLORREF CRoiColorPopup::kRoiColors[kColorCount] = {
    kAutoRoiColor,    RGB(255, 255, 0),   RGB(0, 255, 0),     RGB(0, 192, 0),     RGB(0, 128, 0),
    RGB(255, 0, 0),   RGB(192, 0, 0),     RGB(128, 0, 0),     RGB(128, 0, 128),   RGB(255, 0, 255),
    RGB(0, 255, 255), RGB(0, 128, 128),   RGB(0, 0, 255),     RGB(0, 0, 192),     RGB(0, 0, 128),
    RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64), RGB(0, 0, 0),
};

CRoiColorPopup::CRoiColorPopup() {
  m_cellWidth = 50;
  m_cellHeight = 30;
  m_spacing = 4;
  m_columns = 5;
  m_itemCount = kColorCount;
  SetChosenColor(kAutoRoiColor);
}

BOOL CRoiColorPopup::Open(CWnd* owner, UINT commandId, COLORREF current, const RECT& button) {
  SetChosenColor(current);
  return CPopupPalette::Open(owner, commandId, button);
}

void CRoiColorPopup::DrawItem(HDC dc, const RECT& cell, BOOL pushed, BOOL focus, int index) {
  if (index < 0 || index >= kColorCount) return;
  RECT swatch = cell;
  // A cell of 50 x 30 leaves a swatch of 38 x 18.
  InflateRect(&swatch, -6, -6);
  HBITMAP bitmap =
      CreateRoiColorSwatch(RECT{0, 0, swatch.right - swatch.left, swatch.bottom - swatch.top}, kRoiColors[index]);
  DrawButtonFace(m_hWnd, dc, cell, "", RGB(0, 0, 0), bitmap, 0, 0, focus, pushed, 1);
  if (bitmap) DeleteObject(bitmap);
}

void CRoiColorPopup::CloseWithChoice() {
  // Without a valid choice the colour given to Open stays; cell 0 stores kAutoRoiColor, which is
  // not a real colour.
  if (m_chosen >= 0 && m_chosen < kColorCount) SetChosenColor(kRoiColors[m_chosen]);
  CPopupPalette::CloseWithChoice();
}
