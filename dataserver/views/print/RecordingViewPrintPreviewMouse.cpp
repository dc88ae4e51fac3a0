// The print preview under the mouse: selecting, moving and resizing items
// (they keep their order), and their property menus.
#include "dataserver/views/print/PrintProperties.h"
#include "dataserver/views/print/PrintSheetGeometry.h"
#include "dataserver/views/print/RecordingViewPrintPreview.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

BOOL CRecordingViewPrintPreview::IsHittable(int index) const {
  const Item* item = GetItem(index);
  // An index of -1 or past the end gives a null item, so callers may pass the selection unchecked.
  return item && (item->itemId != kInfoBlockId || IsPrintStatusOn());
}

void CRecordingViewPrintPreview::OnButtonDown(POINT point, bool right) {
  ::SetCapture(m_hWnd);
  m_dragMode = -1;
  bool hit = false;
  if (IsHittable(m_selectedIndex)) {
    DrawSelectionFrame(nullptr);
    // The selected item's own areas are tried before any item, so its handles work even where
    // another item covers them. The area's index becomes the drag mode: 0 to 7 resize, 8 moves.
    for (int i = 0; i < 9 && !hit; ++i) {
      if (!PtInRect(&m_hitRects[i], point)) continue;
      m_downRect = m_items[m_selectedIndex].rect;
      m_downPoint = point;
      m_dragMode = i;
      hit = true;
    }
  }
  // Ascending order finds the topmost item first, because items are drawn from the last to the
  // first.
  for (int i = 0; i < m_itemCount && !hit; ++i) {
    const RECT r = ItemOnScreen(m_items[i]);
    if (!IsHittable(i) || !PtInRect(&r, point)) continue;
    m_selectedIndex = i;
    m_downRect = m_items[i].rect;
    m_downPoint = point;
    m_dragMode = 8;
    hit = true;
    Invalidate(FALSE);
  }
  UpdatePrintBar();
  if (!right) return;
  // The menu belongs to the button's release, not to a drag.
  ::ReleaseCapture();
  // With the mode cleared, the release that follows does not lay the page out again.
  m_dragMode = -1;
  if (hit) ShowItemMenu(point);
}

void CRecordingViewPrintPreview::OnMouseMoved(UINT flags, POINT point) {
  if (!(flags & MK_LBUTTON) || m_dragMode < 0 || m_dragMode > 8 || m_selectedIndex < 0 ||
      m_selectedIndex >= m_itemCount)
    return;
  Item& item = m_items[m_selectedIndex];
  if (IsRectEmpty(&item.rect)) return;
  if (m_dragMode == 8) {
    // The offset is taken from the press point and applied to the rectangle saved there, so
    // rounding does not build up from one mouse move to the next.
    const POINT d = print_sheet::PageOffset(m_pageRect, m_physicalPage, m_downPoint, point);
    item.rect = m_downRect;
    OffsetRect(&item.rect, d.x, d.y);
  } else {
    // Resizing works on a copy; when DragHandle refuses, the item keeps its shape.
    print_sheet::ItemShape shape{item.rect, item.scaleX, item.scaleY, item.keepAspect != 0};
    if (!print_sheet::DragHandle(m_dragMode, point, m_pageRect, m_physicalPage, shape)) return;
    item.rect = shape.rect;
    item.scaleX = shape.scaleX;
    item.scaleY = shape.scaleY;
  }
  Invalidate(FALSE);
}

void CRecordingViewPrintPreview::OnButtonUp() {
  ::ReleaseCapture();
  // The mode is cleared only after this test, which needs it to tell whether a drag was under way.
  // A plain click on an item also passes and lays the page out again.
  if (m_dragMode != -1) {
    CalcPageLayout();
    Invalidate(FALSE);
    UpdatePrintBar();
  }
  m_dragMode = -1;
}

void CRecordingViewPrintPreview::ShowItemMenu(POINT point) {
  const Item* item = GetItem(m_selectedIndex);
  if (!item) return;
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  BOOL changed = FALSE;
  // The block has its own properties; the other items are handled by the source view under its own
  // item number, not the index on this page.
  if (item->itemId == kInfoBlockId)
    changed = m_infoProperties && m_infoProperties->TrackMenu(m_hWnd, screen.x, screen.y);
  else if (m_sourceView)
    changed = m_sourceView->DrawPageItem(item->itemId, this, screen.x, screen.y);
  if (changed) Invalidate(TRUE);
}
