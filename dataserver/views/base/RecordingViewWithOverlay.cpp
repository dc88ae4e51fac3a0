#include "dataserver/views/base/RecordingViewWithOverlay.h"

#include <algorithm>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/toolbars/bars/OverlayDialogBar.h"
#include "dataserver/views/base/RegionPaste.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNAMIC(CRecordingViewWithOverlay, CRecordingViewWithZoom)

template <class Operation>
BOOL CRecordingViewWithOverlay::RunRegionOperation(Operation operation) {
  CRecordingViewManager* manager = GetViewManager();
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!manager || !display || !store) return FALSE;
  BeginUpdate();
  CRegionPaste paste(display->Parameters(), *store, manager->RegionClipboard(), manager->RegionUndoStore());
  const BOOL changed = operation(paste, *display, *store);
  if (changed) display->InvalidateAllBitmaps(display);
  EndUpdate();
  if (changed) {
    if (CRecordingDocument* document = GetRecordingDocument()) document->SetModifiedFlag(TRUE);
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  UpdateRegionButtons();
  return changed;
}

BOOL CRecordingViewWithOverlay::CopyRegion(BOOL cut) {
  BOOL copied = FALSE;
  const BOOL changed = RunRegionOperation([&](CRegionPaste& paste, CImageDisplay& display, CImageDataStore& store) {
    RegionMask mask;
    if (!display.MakeRoiMask(&mask.bits, &mask.rect, &store, -1, FALSE)) return FALSE;
    copied = paste.Copy(std::move(mask), cut);
    return (copied && cut) ? TRUE : FALSE;
  });
  return copied || changed;
}

BOOL CRecordingViewWithOverlay::PasteRegion() {
  return RunRegionOperation([&](CRegionPaste& paste, CImageDisplay&, CImageDataStore&) {
    // The first image pixel in view: the part scrolled out is skipped.
    POINT origin{};
    RECT area{};
    ::GetClientRect(m_hWnd, &area);
    MapPointToImageCell(&origin, POINT{area.left, area.top});
    return paste.Paste(std::max<LONG>(0, origin.x), std::max<LONG>(0, origin.y));
  });
}

BOOL CRecordingViewWithOverlay::UndoPaste() {
  return RunRegionOperation([](CRegionPaste& paste, CImageDisplay&, CImageDataStore&) { return paste.Undo(); });
}

BOOL CRecordingViewWithOverlay::ReapplyPaste() {
  CRecordingViewManager* manager = GetViewManager();
  if (!manager || !manager->RegionUndoStore().HasPaste()) return FALSE;
  const RECT at = manager->RegionUndoStore().GetRect();
  return RunRegionOperation([&](CRegionPaste& paste, CImageDisplay&, CImageDataStore&) {
    return paste.Follow(at.left, at.top);
  });
}

void CRecordingViewWithOverlay::SetPlanePosition(int z) {
  DisplayPosition().SetSectionZ(z);
  ReapplyPaste();
}

void CRecordingViewWithOverlay::SetTimePosition(int t) {
  DisplayPosition().SetTimeIndex(t);
  ReapplyPaste();
}

void CRecordingViewWithOverlay::UpdateRegionButtons() {
  auto* bar = GetBar<COverlayDialogBar>(kBarOverlay);
  CRecordingViewManager* manager = GetViewManager();
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!bar || !manager) return;
  BOOL closed = FALSE;
  if (display && store) {
    RegionMask probe;
    closed = display->MakeRoiMask(&probe.bits, &probe.rect, store, -1, FALSE) ? TRUE : FALSE;
  }
  bar->EnableCopyRoi(closed);
  bar->EnableCutRoi(closed);
  bar->EnablePasteRoi(manager->RegionClipboard().HasContent());
  bar->EnableUndoPaste(manager->RegionUndoStore().HasPaste());
}

LRESULT CRecordingViewWithOverlay::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == 0) {
    switch (LOWORD(wParam)) {
      case kCopyRegion:
        CopyRegion(FALSE);
        return 0;
      case kCutRegion:
        CopyRegion(TRUE);
        return 0;
      case kPasteRegion:
        PasteRegion();
        return 0;
      case kUndoPaste:
        UndoPaste();
        return 0;
      default:
        break;
    }
  }
  return CRecordingViewWithZoom::WindowProc(message, wParam, lParam);
}
