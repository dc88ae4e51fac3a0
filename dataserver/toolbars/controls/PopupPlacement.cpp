/*
 * Computes a popup position by trying the anchor's right side first and then the space below it,
 * shifting the result onto the desktop.
 */
#include "dataserver/toolbars/controls/PopupPlacement.h"

#include "platform/win/gdi/WinGdi.h"

RECT PlacePopupBeside(const RECT& anchor, SIZE size, const RECT& desktop) {
  RECT r{anchor.right, anchor.top, anchor.right + size.cx, anchor.top + size.cy};
  auto fitVertically = [&] {
    if (r.bottom > desktop.bottom) OffsetRect(&r, 0, desktop.bottom - r.bottom);
    if (r.left < desktop.left) OffsetRect(&r, desktop.left - r.left, 0);
    // Tested after the bottom, so a popup taller than the desktop keeps its top edge in view.
    if (r.top < desktop.top) OffsetRect(&r, 0, desktop.top - r.top);
  };
  fitVertically();
  if (r.right > desktop.right) {
    r = RECT{anchor.left, anchor.bottom, anchor.left + size.cx, anchor.bottom + size.cy};
    // On a desktop 800 wide, an anchor from 700 to 724 and a popup 150 wide would reach 874. Below
    // the anchor it spans 700 to 850, then shifts to 650 to 800.
    if (r.right > desktop.right) OffsetRect(&r, desktop.right - r.right, 0);
    fitVertically();
  }
  return r;
}
