/*
 * Turns the controls of a series tool window into calls on the fan and on the derived window's
 * hooks. A change of the fan takes one path: m_fan is altered, CopyFan hands it to the series, the
 * edits concerned are refreshed, and FanChanged or FanDragged is called last. List, file and start
 * or end commands go straight to the hooks, and what is not handled here goes to the base class.
 */
#include "dataserver/volume/PositionSeriesDialog.h"

#include "dataserver/foundation/SafeString.h"
#include "dataserver/volume/SeriesFileDialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

// Paired with kQuickViews by position: button 2712 sets 16 views.
const int CPositionSeriesDialog::kQuickViewButtons[6] = {2334, 1861, 1767, 2712, 2876, 2713};
const int CPositionSeriesDialog::kQuickViews[6] = {1, 4, 8, 16, 32, 64};

void CPositionSeriesDialog::OnQuickViews(int views) {
  m_fan.SetViews(views);
  CopyFan();
  // SetViews may also have cut the difference, so both edits are refreshed.
  RefreshBinding(kViewsEdit);
  RefreshBinding(kDifferenceEdit);
  FanChanged(true);
}

void CPositionSeriesDialog::OnQuickDifference(double degrees) {
  m_fan.difference = degrees;
  CopyFan();
  RefreshBinding(kDifferenceEdit);
  FanChanged(false);
}

void CPositionSeriesDialog::OnPanorama() {
  m_fan.Panorama();
  CopyFan();
  RefreshBinding(kDifferenceEdit);
  FanChanged(false);
}

void CPositionSeriesDialog::FillPositionList() {
  if (!m_hWnd) return;
  ResetListBox(kList);
  if (!m_tabStops.empty())
    ::SendDlgItemMessageA(m_hWnd, kList, LB_SETTABSTOPS, m_tabStops.size(), reinterpret_cast<LPARAM>(m_tabStops.data()));
  for (const std::string& line : PositionLines()) AddListBoxString(kList, line.c_str());
  // A selection of -1 means none and leaves the refilled list without a mark.
  if (m_selected >= 0) SetListBoxSel(kList, m_selected);
}

BOOL CPositionSeriesDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    for (int i = 0; i < 6; ++i)
      if (id == kQuickViewButtons[i]) return OnQuickViews(kQuickViews[i]), TRUE;
    switch (id) {
      case kQuick45: OnQuickDifference(45); return TRUE;
      case kQuick18: OnQuickDifference(18); return TRUE;
      case kQuick9: OnQuickDifference(9); return TRUE;
      case kQuickPanorama: OnPanorama(); return TRUE;
      case kStart: ShowStartOrEnd(false); return TRUE;
      case kEnd: ShowStartOrEnd(true); return TRUE;
      case kAdd: AddPosition(); return TRUE;
      case kInsert: InsertPosition(); return TRUE;
      case kDelete: DeletePosition(); return TRUE;
      case kClear: ClearList(); return TRUE;
      case kApplyCommand: PostToOwner(m_applyCode); return TRUE;
      // Closing works by taking the first attachment away, not by ending a dialog.
      case IDCANCEL: SetAttachment1(nullptr); return TRUE;
      case kSave:
      case kLoad: {
        CSafeString path;
        if (AskSeriesFilePath(m_hWnd, id == kSave, m_extension, m_filter, path))
          id == kSave ? SaveFile(path) : LoadFile(path);
        return TRUE;
      }
      default: break;
    }
  }
  if (id == kList && code == LBN_SELCHANGE) {
    SelectEntry(GetListBoxSel(kList));
    return TRUE;
  }
  return CImageToolDialog::OnCommand(wParam, lParam);
}

LRESULT CPositionSeriesDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The signed casts keep coordinates negative when a captured drag leaves the window at the left
  // or top.
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The handle is null when the window's own scroll bar sends the message, which then goes to
      // the base class.
      if (const HWND control = reinterpret_cast<HWND>(lParam); control) {
        const int id = ::GetDlgCtrlID(control);
        if (id == kLogRowSlider || id == kLogRowSpin) {
          // Slider and spin hold a position, not a distance: position 10 becomes about 1.0.
          LogRowMoved(LogRowValueAt(id == kLogRowSpin ? static_cast<int>(::SendMessageA(control, UDM_GETPOS32, 0, 0))
                                                      : static_cast<int>(::SendMessageA(control, TBM_GETPOS, 0, 0))));
          return 0;
        }
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (Turning() && m_fan.BeginDrag(point, m_previewRect, message == WM_LBUTTONDOWN)) ::SetCapture(m_hWnd);
      return 0;
    case WM_MOUSEMOVE:
      // DragTo answers FALSE without a running drag, so plain mouse moves change nothing.
      if (m_fan.DragTo(point, m_previewRect)) {
        CopyFan();
        RefreshBinding(kFirstAngleEdit);
        RefreshBinding(kDifferenceEdit);
        FanDragged();
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      m_fan.EndDragIn(m_hWnd);
      return 0;
    case WM_PAINT: {
      const LRESULT result = CImageToolDialog::WindowProc(message, wParam, lParam);
      // Drawn after the base class has painted, which would otherwise cover the fan.
      m_fan.PaintPreview(m_hWnd, m_previewRect);
      return result;
    }
    default:
      break;
  }
  return CImageToolDialog::WindowProc(message, wParam, lParam);
}
