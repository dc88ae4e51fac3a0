// The print sheet under the mouse: selecting, resizing and moving items,
// dragging them to other windows, dropping and pasting pictures.
#include "dataserver/views/print/PrintView.h"

#include "dataserver/formats/ClipboardRecordBlock.h"
#include "dataserver/overlay/DisplayOverlay.h"
#include "dataserver/views/print/PrintSheetGeometry.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/gdi/WinGdi.h"

void CPrintView::OnLButtonDown(UINT, CPoint point) {
  // The overlay takes the press first; drawing on it ends the press here.
  if (IDisplayOverlay* overlay = GetOverlay(); overlay && overlay->OnButtonDown(point.x, point.y)) {
    SyncOverlayState();
    if (overlay->GetCurrentElementIndex() >= 0) return;
  }
  ::SetCapture(m_hWnd);
  m_dragMode = -1;
  if (m_items.empty()) return;
  if (m_selected) {
    for (int i = 0; i < 9; ++i) {
      if (!PtInRect(&m_hitRects[i], point)) continue;
      m_downRect = m_items[0]->rect;
      m_downPoint = point;
      m_dragMode = i;
      if (m_overlay) m_overlay->CancelDrawing();  // the sheet's item takes over from the overlay
      UpdateDeleteButton();
      UpdateEnlargeControls();
      if (i < 8) return;
      break;
    }
  }
  for (int i = 0; i < GetItemCount(); ++i) {
    const RECT r = ItemOnScreen(*m_items[i]);
    if (!PtInRect(&r, point)) continue;
    BringToFront(i);
    m_downRect = m_items[0]->rect;
    m_downPoint = point;
    m_selected = TRUE;
    if (m_overlay) m_overlay->CancelDrawing();
    DrawSelectionFrame(nullptr, 0, 0);
    Invalidate(FALSE);
    UpdateDeleteButton();
    UpdateEnlargeControls();
    DragFrontItem();
    return;
  }
  m_selected = FALSE;
  m_dragMode = -1;
  UpdateDeleteButton();
  Invalidate(FALSE);
}

void CPrintView::DragFrontItem() {
  CPrintSheetItem* item = m_items[0].get();
  COleDataSource* source = item->PrepareDataSource();
  if (!source) {
    m_dragMode = 8;  // moving follows the mouse
    return;
  }
  // The item travels in the own format: onto this sheet it only moves,
  // onto another one it is copied (Ctrl) or moved.
  m_draggingOwnItem = TRUE;
  m_restoreOnCancel = TRUE;
  const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_MOVE | DROPEFFECT_COPY);
  source->Empty();
  ::ReleaseCapture();
  if (effect & DROPEFFECT_MOVE) {
    DeleteFrontItem();
  } else if (effect & DROPEFFECT_COPY) {
    m_items[0]->rect = m_downRect;
    KeepItemsOnPage();
  } else {
    if (m_restoreOnCancel) m_items[0]->rect = m_downRect;
    KeepItemsOnPage();
    DrawSelectionFrame(nullptr, 0, 0);
    Invalidate(FALSE);
    m_draggingOwnItem = FALSE;
    return;  // the selection stays
  }
  Invalidate(FALSE);
  m_selected = FALSE;
  UpdateDeleteButton();
  m_draggingOwnItem = FALSE;
}

void CPrintView::OnMouseMove(UINT flags, CPoint point) {
  if (!(flags & MK_LBUTTON)) {
    if (m_overlay && m_overlay->OnMouseMove(point.x, point.y)) SyncOverlayState();
    return;
  }
  if (m_dragMode == -1) {
    if (m_overlay && m_overlay->OnMouseDrag(point.x, point.y)) SyncOverlayState();
    return;
  }
  if (m_dragMode < 0 || m_items.empty() || IsRectEmpty(&m_items[0]->rect)) return;
  CPrintSheetItem& item = *m_items[0];
  if (m_dragMode == 8) {
    const POINT d = print_sheet::PageOffset(m_pageRect, m_physicalPage, m_downPoint, POINT{point.x, point.y});
    item.rect = m_downRect;
    OffsetRect(&item.rect, d.x, d.y);
  } else {
    print_sheet::ItemShape shape{item.rect, item.scaleX, item.scaleY, item.keepAspect != 0};
    if (!print_sheet::DragHandle(m_dragMode, POINT{point.x, point.y}, m_pageRect, m_physicalPage, shape)) return;
    item.rect = shape.rect;
    item.scaleX = shape.scaleX;
    item.scaleY = shape.scaleY;
  }
  DrawSelectionFrame(nullptr, 0, 0);
  Invalidate(FALSE);
}

void CPrintView::OnLButtonUp(UINT, CPoint point) {
  ReleaseCapture();
  if (m_dragMode == -1) {
    if (m_overlay && m_overlay->OnButtonUp(point.x, point.y)) SyncOverlayState();
  } else {
    CalcPageLayout();
    KeepItemsOnPage();
    DrawSelectionFrame(nullptr, 0, 0);
    Invalidate(FALSE);
    UpdateEnlargeControls();
  }
  m_dragMode = -1;
}

void CPrintView::OnLButtonDblClk(UINT, CPoint point) {
  if (m_overlay && m_overlay->OnButtonDoubleClick(point.x, point.y)) SyncOverlayState();
}

void CPrintView::OnRButtonDown(UINT, CPoint point) {
  if (m_overlay && m_overlay->CheckScaleBarHit(point.x, point.y)) SyncOverlayState();
}

// Commands.

void CPrintView::OnDeleteItem() {
  if (m_items.empty() || !m_selected) return;
  // The selection passes to the item that comes to the front.
  DeleteFrontItem();
  Invalidate(TRUE);
}

void CPrintView::OnPaste() {
  if (!OpenClipboard(m_hWnd)) return;
  CClipboardRecordBlock block;
  // Only the own format makes items; plain bitmaps and pictures are not taken.
  if (HANDLE data = GetClipboardData(block.GetFormat())) InsertFromData(block.GetFormat(), data, nullptr);
  CloseClipboard();
}

DROPEFFECT CPrintView::DragEffect(COleDataObject* data, DWORD keyState, CPoint point) {
  if (m_draggingOwnItem) {
    // The front item follows the pointer over its own sheet.
    if (m_items.empty() || IsRectEmpty(&m_items[0]->rect)) return DROPEFFECT_NONE;
    const POINT d = print_sheet::PageOffset(m_pageRect, m_physicalPage, m_downPoint, POINT{point.x, point.y});
    m_items[0]->rect = m_downRect;
    OffsetRect(&m_items[0]->rect, d.x, d.y);
    DrawSelectionFrame(nullptr, 0, 0);
    Invalidate(FALSE);
    return DROPEFFECT_MOVE;
  }
  CClipboardRecordBlock block;
  if (!data || !(data->IsDataAvailable(static_cast<CLIPFORMAT>(block.GetFormat())) || data->IsDataAvailable(CF_DIB) ||
                 data->IsDataAvailable(CF_METAFILEPICT)))
    return DROPEFFECT_NONE;
  // Ctrl copies; otherwise the picture moves where its source lets it go,
  // and is copied from sources that only give copies (the image windows).
  return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE | DROPEFFECT_COPY;
}

DROPEFFECT CPrintView::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) {
  return DragEffect(data, keyState, point);
}

DROPEFFECT CPrintView::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) {
  return DragEffect(data, keyState, point);
}

void CPrintView::OnDragLeave() {
  if (m_draggingOwnItem) Invalidate(FALSE);
}

BOOL CPrintView::OnDrop(COleDataObject* data, DROPEFFECT, CPoint point) {
  if (m_draggingOwnItem) {
    // Dropped on its own sheet: it stays where it was let go, and the
    // source sees no effect, so it neither deletes nor restores it.
    m_restoreOnCancel = FALSE;
    m_selected = TRUE;
    if (m_overlay) m_overlay->CancelDrawing();
    UpdateDeleteButton();
    CalcPageLayout();
    Invalidate(FALSE);
    UpdateEnlargeControls();
    return FALSE;
  }
  CClipboardRecordBlock block;
  const CLIPFORMAT format = static_cast<CLIPFORMAT>(block.GetFormat());
  // Only the own format makes items; bitmaps and metafile pictures are accepted and ignored.
  if (!data || !data->IsDataAvailable(format)) return FALSE;
  HGLOBAL global = data->GetGlobalData(format);
  if (!global) return FALSE;
  POINT at{point.x, point.y};
  const BOOL ok = InsertFromData(format, global, &at);
  GlobalFree(global);
  return ok;
}
