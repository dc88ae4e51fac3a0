/*
 * Fills a palette grid with freshly drawn line samples and turns the chosen cell into a width that
 * the opener reads back.
 */
#include "dataserver/toolbars/measure/LineWidthPopup.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/toolbars/measure/LineWidthBitmap.h"

IMPLEMENT_DYNAMIC(CLineWidthPopup, CPopupPalette)

CLineWidthPopup::CLineWidthPopup() {
  m_itemCount = 6;
  m_columns = 3;
  m_cellWidth = 50;
  m_cellHeight = 20;
  m_spacing = 4;
}

BOOL CLineWidthPopup::Open(CWnd* owner, UINT commandId, int width, const RECT& anchor) {
  m_width = width;
  return CPopupPalette::Open(owner, commandId, anchor);
}

void CLineWidthPopup::DrawItem(HDC dc, const RECT& cell, BOOL pushed, BOOL focus, int index) {
  HBITMAP bitmap = CreateLineWidthBitmap(index + 1);
  DrawButtonFace(m_hWnd, dc, cell, "", RGB(0, 0, 0), bitmap, 0, 0, focus, pushed, 1);
  if (bitmap) ::DeleteObject(bitmap);
}

void CLineWidthPopup::CloseWithChoice() {
  // Cell 0 stands for width 1. When m_chosen is out of range, the width given to Open stays.
  if (m_chosen >= 0 && m_chosen < m_itemCount) m_width = m_chosen + 1;
  CPopupPalette::CloseWithChoice();
}
