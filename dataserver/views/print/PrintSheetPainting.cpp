/*
 * Paints the surroundings, the border and the selection marks of a paper on the screen. The
 * functions leave the paper's content alone except for DrawSelection, which inverts pixels and so
 * must be repeated with the same arguments to erase.
 */
#include "dataserver/views/print/PrintSheetPainting.h"

#include "platform/win/gdi/WinGdi.h"

namespace print_sheet {

void FillAroundPage(HDC dc, const RECT& area, const RECT& page) {
  // The side strips take the full height and the others only the page's width, so no pixel is
  // filled twice.
  const RECT strips[4] = {{area.left, area.top, page.left, area.bottom},
                          {page.left, area.top, page.right, page.top},
                          {page.right, area.top, area.right, area.bottom},
                          {page.left, page.bottom, page.right, area.bottom}};
  RECT clip{};
  GetClipBox(dc, &clip);
  for (const RECT& strip : strips) {
    RECT part{};
    if (IntersectRect(&part, &strip, &clip)) FillRect(dc, &part, GetSysColorBrush(COLOR_APPWORKSPACE));
  }
}

void DrawPageFrame(HDC dc, const RECT& p) {
  HPEN frame = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_WINDOWFRAME));
  HPEN shadow = CreatePen(PS_SOLID, 3, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(dc, frame);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, p.left, p.top, p.right, p.bottom);
  SelectObject(dc, shadow);
  MoveToEx(dc, p.right + 1, p.top + 3, nullptr);
  LineTo(dc, p.right + 1, p.bottom + 1);
  MoveToEx(dc, p.left + 3, p.bottom + 1, nullptr);
  LineTo(dc, p.right + 1, p.bottom + 1);
  // The old objects go back first, because a pen must not be deleted while it is selected.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(frame);
  DeleteObject(shadow);
}

void DrawSelection(HDC dc, const RECT& frame, const RECT hitRects[9], int dx, int dy) {
  const int rop = SetROP2(dc, R2_NOT);
  HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ brush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  // LineTo leaves out its end pixel, so each corner is inverted once and not twice.
  MoveToEx(dc, frame.left + dx, frame.top + dy, nullptr);
  LineTo(dc, frame.right + dx, frame.top + dy);
  LineTo(dc, frame.right + dx, frame.bottom + dy);
  LineTo(dc, frame.left + dx, frame.bottom + dy);
  LineTo(dc, frame.left + dx, frame.top + dy);
  for (int i = 0; i < 8; ++i) {
    // Edge handles are empty for items that keep their aspect ratio.
    if (IsRectEmpty(&hitRects[i])) continue;
    RECT r = hitRects[i];
    OffsetRect(&r, dx, dy);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
  }
  SelectObject(dc, brush);
  SelectObject(dc, pen);
  SetROP2(dc, rop);
}

}  // namespace print_sheet
