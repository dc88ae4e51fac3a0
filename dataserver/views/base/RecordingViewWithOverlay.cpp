#include "dataserver/views/base/RecordingViewWithOverlay.h"

#include <algorithm>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/toolbars/bars/OverlayDialogBar.h"
#include "dataserver/views/base/RegionPaste.h"
#include "platform/win/VirtualKeys.h"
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

namespace {

struct DrawingButton {
  UINT command;
  int kind;
};

// The overlay bar's drawing-mode buttons and the element kinds they draw.
constexpr DrawingButton kDrawingButtons[] = {
    {2439, 1}, {2415, 2},  {2435, 3},  {2414, 4},  {2434, 5},  {2413, 6},  {2433, 7},
    {2419, 8}, {2411, 9},  {2437, 10}, {2422, 11}, {2438, 14}, {2436, 16},
};

bool IsTwoCornerKind(int kind) { return kind >= 8 && kind <= 11; }

}  // namespace

int CRecordingViewWithOverlay::DrawingKindOfCommand(UINT command) {
  for (const DrawingButton& button : kDrawingButtons)
    if (button.command == command) return button.kind;
  return 0;
}

BOOL CRecordingViewWithOverlay::EnableOverlayEditing(int kind) {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  m_drawingKind = kind;
  m_drawing = FALSE;
  if (!display || !store) return FALSE;
  display->SetDrawingMode(store, kind);
  return TRUE;
}

BOOL CRecordingViewWithOverlay::DeleteElements() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  DisplayOverlayRef overlay = display && store ? display->GetImageOverlay(store, FALSE) : DisplayOverlayRef();
  if (!overlay || overlay->GetElementCount() == 0) return FALSE;
  overlay->RemoveAllElements();
  OnOverlayChanged();
  return TRUE;
}

void CRecordingViewWithOverlay::ResetControlBars(int mouseMode) {
  CRecordingViewWithZoom::ResetControlBars(mouseMode);
  if (mouseMode != kDrawingMouseMode && mouseMode != 4 && m_drawingKind) EnableOverlayEditing(0);
}

void CRecordingViewWithOverlay::OnOverlayChanged() {
  if (CImageDisplay* display = GetBoundDisplay()) display->InvalidateAllBitmaps(display);
  if (CRecordingDocument* document = GetRecordingDocument()) document->SetModifiedFlag(TRUE);
  UpdateRegionButtons();
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CRecordingViewWithOverlay::OnDrawPress(POINT pt) {
  if (GetMouseMode() != kDrawingMouseMode || !IsTwoCornerKind(m_drawingKind)) return;
  RECT image{};
  if (!CalcImageRect(&image) || !::PtInRect(&image, pt) || MapPointToImageCell(&m_drawStart, pt) < 0) return;
  m_drawing = TRUE;
  ::SetCapture(m_hWnd);
}

void CRecordingViewWithOverlay::OnDrawRelease(POINT pt) {
  if (!m_drawing) return;
  m_drawing = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  POINT end{};
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  SIZE size{};
  if (!display || !store || !GetImageSize(&size) || MapPointToImageCell(&end, pt) < 0) return;
  end.x = std::clamp<LONG>(end.x, 0, size.cx - 1), end.y = std::clamp<LONG>(end.y, 0, size.cy - 1);
  if (end.x == m_drawStart.x && end.y == m_drawStart.y) return;
  const DisplayOverlayPoint corners[2] = {{static_cast<double>(m_drawStart.x), static_cast<double>(m_drawStart.y)},
                                          {static_cast<double>(end.x), static_cast<double>(end.y)}};
  BeginUpdate();
  const int added = display->AddElement(store, m_drawingKind, corners, 2);
  EndUpdate();
  if (added >= 0) OnOverlayChanged();
}

LRESULT CRecordingViewWithOverlay::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
    const LRESULT result = CRecordingViewWithZoom::WindowProc(message, wParam, lParam);
    if (message == WM_LBUTTONDOWN) OnDrawPress(pt);
    else OnDrawRelease(pt);
    return result;
  }
  if (message == WM_KEYDOWN && wParam == VK_DELETE) {
    DeleteElements();
    return 0;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == 0) {
    if (const int kind = DrawingKindOfCommand(LOWORD(wParam))) {
      ResetControlBars(kDrawingMouseMode);
      EnableOverlayEditing(kind);
      return 0;
    }
    switch (LOWORD(wParam)) {
      case kDeleteElements:
        ResetControlBars(kDrawingMouseMode);
        DeleteElements();
        return 0;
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
