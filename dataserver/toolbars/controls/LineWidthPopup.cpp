#include "dataserver/toolbars/controls/LineWidthPopup.h"

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/GdiScopes.h"

using namespace gdi_scope;

IMPLEMENT_DYNAMIC(CLineWidthPopup, CPopupPalette)

namespace {

// A cell-sized picture of a black horizontal line `width` pixels thick on
// the button face; null on failure.
HBITMAP CreateLineBitmap(int w, int h, int width) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  bool ok;
  {
    MemoryDC dc(nullptr, bitmap);
    const int top = (h - width) / 2;
    ok = dc.ok() && FillRectFast(dc.get(), RECT{0, 0, w, h}, GetSysColor(COLOR_BTNFACE)) &&
         FillRectFast(dc.get(), RECT{2, top, w - 2, top + width}, RGB(0, 0, 0));
  }
  if (!ok) {
    DeleteObject(bitmap);
    return nullptr;
  }
  return bitmap;
}

}  // namespace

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
  HBITMAP bitmap = CreateLineBitmap(cell.right - cell.left - 12, cell.bottom - cell.top - 8, index + 1);
  DrawButtonFace(m_hWnd, dc, cell, "", RGB(0, 0, 0), bitmap, 0, 0, focus, pushed, 1);
  if (bitmap) DeleteObject(bitmap);
}

void CLineWidthPopup::CloseWithChoice() {
  if (m_chosen >= 0 && m_chosen < kWidthCount) m_lineWidth = m_chosen + 1;
  CPopupPalette::CloseWithChoice();
}
