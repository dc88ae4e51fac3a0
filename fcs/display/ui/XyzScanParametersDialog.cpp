/*
 * Edits the range, step, channels and direction of a scan directly in variables of the caller.
 * RunScanParameters checks and stores the pointers, then runs the dialog; OnInitDialog binds them
 * to edit and spin controls, and later changes go through those bindings or are written by the
 * handlers. Axis data sits in arrays with the same index throughout, 0 and 1 for the stage and 2
 * for the focus. Start and end are kept in order while editing, whereas the direction is read from
 * the radio buttons on OK.
 */
#include "fcs/display/ui/XyzScanParametersDialog.h"

#include <cstdio>

#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"

using yrel::fcs::CFcsControllerDriver;
namespace dispid = yrel::fcs;

namespace {

constexpr int kChannel1 = 2293, kChannel2 = 2294, kRefresh = 4, kPiezo = 1503;
// The position in this array is the direction code stored in m_direction, so reordering it would
// change the meaning of the result.
constexpr int kDirections[6] = {2277, 2279, 2281, 2283, 2285, 2287};
// In this and the following arrays entry a belongs to axis a; the loops below depend on all of
// them using the same order.
constexpr int kCurrent[3] = {2013, 2011, 2010};
constexpr int kStartEdit[3] = {1997, 1993, 1992}, kStartSpin[3] = {9137, 9135, 9134};
constexpr int kEndEdit[3] = {2001, 1996, 1995}, kEndSpin[3] = {9142, 9140, 9139};
constexpr int kStepEdit[3] = {2014, 2000, 1999}, kStepSpin[3] = {9147, 9145, 9144};

void SetText(HWND dialog, int id, double micrometres) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", micrometres);
  ::SetDlgItemTextA(dialog, id, text);
}

}  // namespace

CFcsXyzScanParametersDialog::CFcsXyzScanParametersDialog(IDispatch* controller, BOOL piezo, CWnd* parent)
    : CExtendedDialog(IDD_FCS_XYZ_SCAN_SETUP, parent), m_controller(controller), m_piezo(piezo) {}

BOOL CFcsXyzScanParametersDialog::RunScanParameters(double* start[3], double* end[3], double* step[3],
                                                    const double range[3], const double resolution[2],
                                                    const double current[3], int* channels, BOOL freeChannels) {
  // All pointers are tested before any is stored, so a refused call leaves the members as they
  // were. The pointers are used for the whole run and must stay valid until it ends.
  for (int a = 0; a < 3; ++a)
    if (!start[a] || !end[a] || !step[a]) return FALSE;
  if (!channels) return FALSE;
  for (int a = 0; a < 3; ++a) {
    m_start[a] = start[a], m_end[a] = end[a], m_step[a] = step[a];
    m_range[a] = range[a], m_current[a] = current[a];
  }
  m_resolution[0] = resolution[0], m_resolution[1] = resolution[1];
  m_channels = channels, m_freeChannels = freeChannels;
  CFcsModuleResources resources;
  // Edits, refreshes and channel clicks write to the caller's variables at once, so FALSE after a
  // run does not mean that the values are unchanged.
  return DoModal() == IDOK;
}

BOOL CFcsXyzScanParametersDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  bool ok = m_channels != nullptr;
  // Covers a dialog started without RunScanParameters, where the pointers are still null.
  for (int a = 0; a < 3 && ok; ++a) ok = m_start[a] && m_end[a] && m_step[a];
  if (ok) {
    for (int a = 0; a < 3; ++a) SetText(m_hWnd, kCurrent[a], m_current[a] * 1e6);
    // Code 0 is channel 1, code 1 is channel 2 and code 2 is both. Unless the choice is free, a
    // channel outside the code is disabled as well as unticked.
    const int c = *m_channels;
    ::EnableWindow(::GetDlgItem(m_hWnd, kChannel1), m_freeChannels || c == 0 || c == 2);
    ::CheckDlgButton(m_hWnd, kChannel1, c == 0 || c == 2 ? BST_CHECKED : BST_UNCHECKED);
    ::EnableWindow(::GetDlgItem(m_hWnd, kChannel2), m_freeChannels || c == 1 || c == 2);
    ::CheckDlgButton(m_hWnd, kChannel2, c == 1 || c == 2 ? BST_CHECKED : BST_UNCHECKED);
    for (int a = 0; a < 3 && ok; ++a) {
      // The caller supplies a resolution for the two stage axes only; the focus axis uses fixed
      // increments.
      const double r = a < 2 ? m_resolution[a] : 1e-6;
      const double line = a < 2 ? m_resolution[a] : 1e-4, page = a < 2 ? m_resolution[a] : 1e-3;
      // Start and end are metres, shown times 1e6 and limited to plus or minus the axis range. The
      // step is already in micrometres, so its factor is 1 and its limits are 0.001 to 1000. The
      // first binding that fails ends the chain and the loop.
      ok = AddDoubleControl(m_start[a], kStartEdit[a], 0, kStartSpin[a], r, 1e6, -m_range[a], m_range[a], line, page) &&
           AddDoubleControl(m_end[a], kEndEdit[a], 0, kEndSpin[a], r, 1e6, -m_range[a], m_range[a], line, page) &&
           AddDoubleControl(m_step[a], kStepEdit[a], 0, kStepSpin[a], 0.001, 1, 0.001, 1000, 1, 10);
    }
    ::ShowWindow(::GetDlgItem(m_hWnd, kPiezo), m_piezo ? SW_SHOW : SW_HIDE);
    ShowDirection();
  }
  if (!ok) ReportMessage(kMsgFcsLowOnMemory);
  return TRUE;
}

// A direction of -1 matches no button and clears all six.
void CFcsXyzScanParametersDialog::ShowDirection() {
  for (int i = 0; i < 6; ++i)
    ::CheckDlgButton(m_hWnd, kDirections[i], i == m_direction ? BST_CHECKED : BST_UNCHECKED);
}

void CFcsXyzScanParametersDialog::OnOK() {
  // An invalid entry keeps the dialog open with the earlier m_direction untouched.
  if (!Helper().ValidateAll(this)) return;
  m_direction = -1;
  for (int i = 0; i < 6; ++i)
    if (::IsDlgButtonChecked(m_hWnd, kDirections[i]) == BST_CHECKED) m_direction = i;
  CExtendedDialog::OnOK();
}

// Keeps start <= end by moving the bound that was not edited: typing a start of 5 with an end of 3
// raises the end to 5. The binding is refreshed so that its edit field shows the new value.
void CFcsXyzScanParametersDialog::OnBoundValueChanged(int editId) {
  for (int a = 0; a < 3; ++a) {
    if (editId == kStartEdit[a] && *m_start[a] > *m_end[a]) {
      *m_end[a] = *m_start[a];
      RefreshBinding(kEndEdit[a]);
    } else if (editId == kEndEdit[a] && *m_end[a] < *m_start[a]) {
      *m_start[a] = *m_end[a];
      RefreshBinding(kStartEdit[a]);
    }
  }
}

// Moves each window to the current position and keeps its width: a window of 10..30 micrometres
// with the stage at 50 becomes 40..60. Without a controller nothing changes.
void CFcsXyzScanParametersDialog::RefreshPositions() {
  if (!m_controller) return;
  CFcsControllerDriver c(m_controller);
  BOOL ok = FALSE;
  c.CallBool(dispid::kDispGetCurrentStagePosition,
             {CFcsControllerDriver::RefTo(&m_current[0]), CFcsControllerDriver::RefTo(&m_current[1])}, ok);
  c.CallBool(dispid::kDispGetCurrentFocusPosition, {CFcsControllerDriver::RefTo(&m_current[2])}, ok);
  for (int a = 0; a < 3; ++a) {
    const double current = m_current[a] * 1e6;  // micrometres
    const double width = (*m_end[a] - *m_start[a]) * 1e6;
    *m_start[a] = (current - width / 2) * 1e-6;
    *m_end[a] = (current + width / 2) * 1e-6;
    // A window reaching below the lower limit is shifted up, not cut. With a range of 100, a
    // position of -95 and a width of 20, the window -105..-85 becomes -100..-80. The end is
    // corrected first because the shift is computed from the old start.
    if (*m_start[a] < -m_range[a]) {
      *m_end[a] += -m_range[a] - *m_start[a];
      *m_start[a] = -m_range[a];
    }
  }
  ShowPositions();
  ShowDirection();
}

// Writes the edit fields straight from the variables, in the micrometre format used at the start.
void CFcsXyzScanParametersDialog::ShowPositions() {
  for (int a = 0; a < 3; ++a) {
    SetText(m_hWnd, kCurrent[a], m_current[a] * 1e6);
    SetText(m_hWnd, kStartEdit[a], *m_start[a] * 1e6);
    SetText(m_hWnd, kEndEdit[a], *m_end[a] * 1e6);
  }
}

LRESULT CFcsXyzScanParametersDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    const int id = LOWORD(wParam);
    if (id == kRefresh) {
      RefreshPositions();
      return 0;
    }
    // The click has already toggled the box, so both states are read afresh. With neither ticked
    // the previous code stays, as there is none for "no channel". The message then continues to
    // the base class.
    if ((id == kChannel1 || id == kChannel2) && m_channels) {
      const bool one = ::IsDlgButtonChecked(m_hWnd, kChannel1) == BST_CHECKED;
      const bool two = ::IsDlgButtonChecked(m_hWnd, kChannel2) == BST_CHECKED;
      if (one && two) *m_channels = 2;
      else if (one) *m_channels = 0;
      else if (two) *m_channels = 1;
    }
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
