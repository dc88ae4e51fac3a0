/*
 * Runs the picking of a time range in another window as a small state machine. BeginPick notes the
 * row and captures the mouse, WindowProc turns the captured click into a window for PickWindow,
 * and PickWindow either connects to the document behind it or gives up. EndPick fetches the marked
 * range and takes back what PickWindow changed. A row of -1 means that no pick is running; a row
 * without a target means that the click is still awaited.
 */
#include "fcs/display/app/RangePickDialog.h"

#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/app/FcsRangeTarget.h"
#include "platform/afx/Document.h"
#include "platform/win/Controls.h"
#include "platform/win/InputState.h"

CRangePickDialog::CRangePickDialog(UINT templateId, CWnd* parent, CDocTemplate* documents)
    : CExtendedDialog(templateId, parent), m_documents(documents) {}

INT_PTR CRangePickDialog::DoModal() {
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

void CRangePickDialog::BeginPick(int row) {
  if (row < 0 || row >= kRanges) return;
  m_pickingRow = row;
  m_pickedWindow = nullptr;
  m_target = nullptr;
  // The row's own button stays enabled, since pressing it again is what ends the pick.
  for (int other = 0; other < kRanges; ++other)
    if (int button = SelectButtonOfRow(other); button && other != row)
      ::EnableWindow(::GetDlgItem(m_hWnd, button), FALSE);
  if (m_hWnd) SetCapture(m_hWnd);
}

BOOL CRangePickDialog::PickWindow(HWND clicked) {
  if (!IsPicking()) return FALSE;
  if (GetCapture() == m_hWnd) ReleaseCapture();
  // Rebuilt for each click, so that documents opened or closed since the last pick are taken into
  // account.
  m_windows.Rebuild(m_documents);
  auto* target = dynamic_cast<IFcsRangeTarget*>(m_windows.GetEntryDocument(m_windows.FindEntryByWindow(clicked)));
  if (!target || !target->AcceptsRanges()) {
    // A click elsewhere ends picking.
    m_pickingRow = -1;
    for (int row = 0; row < kRanges; ++row)
      if (int button = SelectButtonOfRow(row)) {
        ::SendMessageA(::GetDlgItem(m_hWnd, button), BM_SETCHECK, BST_UNCHECKED, 0);
        ::EnableWindow(::GetDlgItem(m_hWnd, button), TRUE);
      }
    return FALSE;
  }
  // The modal dialog disabled the document's frame with the rest of the
  // program: the user marks the range there, so it takes input again and
  // comes to the top until the pick ends.
  m_pickedWindow = ::GetAncestor(clicked, GA_ROOT);
  if (!m_pickedWindow) m_pickedWindow = clicked;
  // Remembered so that EndPick disables only a frame that was disabled before the pick.
  m_pickedWasDisabled = !::IsWindowEnabled(m_pickedWindow);
  ::EnableWindow(m_pickedWindow, TRUE);
  ::SetWindowPos(m_pickedWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  m_target = target;
  ReadRanges();
  target->SetSelectionRanges(m_ranges, kRanges);
  target->ShowSelectionRanges(TRUE);
  return TRUE;
}

void CRangePickDialog::EndPick() {
  const int row = m_pickingRow;
  m_pickingRow = -1;
  // The dialog owns the input again: the picked frame is disabled again as
  // the modal run had it.
  const BOOL alive = m_pickedWindow && ::IsWindow(m_pickedWindow);
  if (alive && m_pickedWasDisabled) ::EnableWindow(m_pickedWindow, FALSE);
  // A frame destroyed during the pick may have taken its document along, so the target is not
  // called then. Without a marked range the row keeps its values; with one, row 3 gets elements 6
  // and 7.
  if (m_target && row >= 0 && (alive || !m_pickedWindow)) {
    double start = 0, end = 0;
    if (m_target->GetSelectedRange(start, end)) {
      m_ranges[2 * row] = start;
      m_ranges[2 * row + 1] = end;
      ShowPickedRange(row);
    }
    m_target->ShowSelectionRanges(FALSE);
  }
  m_target = nullptr;
  m_pickedWindow = nullptr;
  m_pickedWasDisabled = FALSE;
  for (int other = 0; other < kRanges; ++other)
    if (int button = SelectButtonOfRow(other)) ::EnableWindow(::GetDlgItem(m_hWnd, button), TRUE);
}

LRESULT CRangePickDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN && IsPicking() && !m_target && GetCapture() == m_hWnd) {
    // A captured click can lie left of or above the dialog, so the coordinates are signed: 0xFFF6
    // has to become -10, not 65526.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::ClientToScreen(m_hWnd, &point);
    PickWindow(::WindowFromPoint(point));
    return 0;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    for (int row = 0; row < kRanges; ++row) {
      if (SelectButtonOfRow(row) != LOWORD(wParam)) continue;
      // The button's check state tells the first press, which starts a pick, from the second,
      // which ends it.
      const bool checked = ::SendMessageA(reinterpret_cast<HWND>(lParam), BM_GETCHECK, 0, 0) == BST_CHECKED;
      if (checked) BeginPick(row);
      else EndPick();
      return 0;
    }
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
