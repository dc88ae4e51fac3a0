/*
 * Sets up the palette base as a grid of six line widths and converts the chosen cell to a width.
 */
#include "dataserver/toolbars/controls/LineWidthPopup.h"

#include "dataserver/drawing/GdiHelpers.h"

IMPLEMENT_DYNAMIC(CLineWidthPopup, CPopupPalette)

CLineWidthPopup::CLineWidthPopup() {
  m_cellWidth = 50;
  m_cellHeight = 20;
  m_spacing = 4;
  m_columns = 3;
  m_itemCount = kWidthCount;
}

BOOL CLineWidthPopup::Open(CWnd* owner, UINT commandId, int current, const RECT& button) {
  m_lineWidth = current;
  return CPopupPalette::Open(owner, commandId, button);
}

void CLineWidthPopup::DrawItem(HDC dc, const RECT& cell, BOOL pushed, BOOL focus, int index) {
  if (index < 0 || index >= kWidthCount) return;
  DrawButtonFace(m_hWnd, dc, cell, "", RGB(0, 0, 0), nullptr, kFirstWidthPicture + index, 0, focus, pushed, 1);
}

void CLineWidthPopup::CloseWithChoice() {
  // Cells 0 to 5 become widths 1 to 6. This must precede the base call, which sends the command
  // during which the owner reads the width. Without a choice, the width passed to Open stays.
  if (m_chosen >= 0 && m_chosen < kWidthCount) m_lineWidth = m_chosen + 1;
  CPopupPalette::CloseWithChoice();
}
