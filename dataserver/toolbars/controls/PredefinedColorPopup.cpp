/*
 * Shows a colour source's entries as swatches on the palette base. Colours are asked from the
 * source whenever they are drawn or chosen, so it must stay usable while the popup is open.
 */
#include "dataserver/toolbars/controls/PredefinedColorPopup.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/controls/ColorSwatchBitmap.h"

IMPLEMENT_DYNAMIC(CPredefinedColorPopup, CPopupPalette)

COLORREF CPredefinedColorPopup::ColorAt(int index) {
  INT32 color = 0;
  // A failed query yields 0, which is black.
  if (!m_source.GetColor(index, reinterpret_cast<LinkWord>(&color))) return 0;
  return static_cast<COLORREF>(color);
}

BOOL CPredefinedColorPopup::Open(CWnd* owner, COLORREF current, IChannelColorLink* source, const RECT& anchor) {
  m_current = current;
  // Linked before the count is asked, because the queries go through m_source.
  m_source.m_linkA = source;
  m_chosen = -1;
  INT32 count = 0;
  if (!m_source.GetColorCount(reinterpret_cast<LinkWord>(&count)) || count < 2) return FALSE;
  m_itemCount = count;
  m_owner = owner;
  return CPopupPalette::Open(owner, kColorPopupCommand, anchor);
}

void CPredefinedColorPopup::DrawItem(HDC dc, const RECT& cell, BOOL pushed, BOOL, int index) {
  DrawToolButtonFrame(dc, cell, pushed, FALSE, FALSE);
  RECT swatch = cell;
  // The inset leaves room for the button frame: a 50 x 30 cell holds a 38 x 18 swatch.
  InflateRect(&swatch, -6, -6);
  HBITMAP bitmap =
      CreateColorSwatchDib(RECT{0, 0, swatch.right - swatch.left, swatch.bottom - swatch.top}, ColorAt(index), m_showOff);
  if (!bitmap) return;
  DrawBitmapAt(dc, bitmap, swatch.left, swatch.top);
  DeleteObject(bitmap);
}

void CPredefinedColorPopup::CloseWithChoice() {
  // Stored before the base call, whose command lets the owner read the new colour; without a
  // choice the current colour stays.
  if (m_chosen >= 0) m_current = ColorAt(m_chosen);
  CPopupPalette::CloseWithChoice();
}
