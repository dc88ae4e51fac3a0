/*
 * Runs two dialogs around the FCS hardware: a confirmation that shows the focus range, and a
 * window that starts a position scan and follows it. The scan window starts the scan while it
 * opens, then reads running state and progress from the controller on each timer tick and shows
 * them. When it is destroyed, the last state it read decides whether the controller is told to
 * stop. A short-lived driver object wraps the stored controller pointer wherever a call is made.
 */
#include "fcs/display/ui/FcsHardwareDialogs.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsModuleResources.h"
#include "fcs/display/data/FcsMessages.h"
#include "fcs/display/objects/FcsControllerDriver.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "platform/base/Clock.h"
#include "platform/base/SystemTime.h"
#include "platform/com/OleDate.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

using yrel::fcs::CFcsControllerDriver;
namespace dispid = yrel::fcs;

namespace {

constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollPeriodMs = 100;

void SetNumber(HWND dialog, int id, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  ::SetDlgItemTextA(dialog, id, text);
}

double GetNumber(HWND dialog, int id, double fallback) {
  char text[64] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  return end != text ? value : fallback;
}

std::string GetText(HWND dialog, int id) {
  char text[512] = {};
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

}  // namespace

CFcsZScanWarningDialog::CFcsZScanWarningDialog(CWnd* parent, double start, double end)
    : CExtendedDialog(IDD_FCS_DRIVE_INITIALIZATION, parent), m_start(start), m_end(end) {}

CFcsZScanWarningDialog::~CFcsZScanWarningDialog() {
  // WM_SETFONT does not hand over ownership, so the font must outlive the controls that draw with
  // it and is deleted here.
  if (m_font) DeleteObject(m_font);
}

INT_PTR CFcsZScanWarningDialog::DoModal() {
  // Lives until the modal run returns, so it also covers the string loading in OnInitDialog.
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

BOOL CFcsZScanWarningDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  CSafeString range, warning;
  m_font = CreateFontByName("MS Sans Serif", 14);
  // The range is converted from metres to millimetres: 0.0012 is shown as 1.2. The steps run in
  // order and the first failure ends the dialog with IDCANCEL, so a warning that could not be
  // shown counts as a refusal and never as consent to move the focus drive.
  if (!m_font || !range.FormatResource(IDS_FCS_Z_SCAN_RANGE, m_start * 1000, m_end * 1000) ||
      !warning.LoadString(IDS_FCS_Z_SCAN_COLLISION) || !::SetDlgItemTextA(m_hWnd, 1800, range) ||
      !::SetDlgItemTextA(m_hWnd, 1801, warning)) {
    ReportMessage(kMsgFcsLowOnMemory);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  ::SendDlgItemMessageA(m_hWnd, 1800, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
  ::SendDlgItemMessageA(m_hWnd, 1801, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
  return TRUE;
}

// ---- the running position scan ----

CPositionScanDialog::CPositionScanDialog(IDispatch* controller, int kind, const char* title, int channel,
                                         int points[2], const double start[2], const double step[2], CWnd* parent)
    : CExtendedDialog(IDD_FCS_POSITION_SCAN, parent),
      m_controller(controller),
      m_kind(kind),
      m_channel(channel),
      m_points{points[0], points[1]},
      m_start{start[0], start[1]},
      m_step{step[0], step[1]} {
  m_title.Assign(title);
}

INT_PTR CPositionScanDialog::DoModal() {
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

BOOL CPositionScanDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  ::SetWindowTextA(m_hWnd, m_title);
  CFcsControllerDriver controller(m_controller);
  BOOL started = FALSE;
  // The controller takes the position of the last point, not a length, hence one step fewer than
  // points: 11 points from 0 with a step of 0.5 end at 5. An axis with a single point ends where
  // it starts.
  const double end[2] = {m_start[0] + (m_points[0] - 1) * m_step[0], m_start[1] + (m_points[1] - 1) * m_step[1]};
  controller.CallBool(dispid::kDispStartXYZScan,
                      {CComVariant(LONG(m_kind)), CComVariant(LONG(m_channel)), CComVariant(LONG(m_points[0])),
                       CComVariant(LONG(m_points[1])), CComVariant(m_start[0]), CComVariant(m_start[1]),
                       CComVariant(end[0]), CComVariant(end[1])},
                      started);
  // Keeps the start's answer in case the first poll fails to read the state.
  m_running = started;
  ::SetTimer(m_hWnd, kPollTimer, kPollPeriodMs, nullptr);
  // Fills the progress text at once instead of leaving it blank until the first tick.
  Poll();
  return TRUE;
}

// A failed call leaves the previous value in place, so a brief communication error neither resets
// the progress nor makes a running scan look finished, which would keep it from being stopped on
// closing.
void CPositionScanDialog::Poll() {
  CFcsControllerDriver controller(m_controller);
  BOOL running = FALSE;
  LONG progress = 0;
  if (SUCCEEDED(controller.CallBool(dispid::kDispIsXYZScanRunning, {CComVariant(LONG(m_kind))}, running))) m_running = running;
  if (SUCCEEDED(controller.CallLong(dispid::kDispGetXYZScanProgress, {CComVariant(LONG(m_kind))}, progress)))
    m_progress = progress;
  CSafeString text;
  // The total is the product of both axes, 10 by 20 points giving 200, so a one-axis scan needs a
  // count of 1 for the other axis.
  text.FormatResource(IDS_FCS_SCAN_PROGRESS, long(m_progress), long(m_points[0] * m_points[1]));
  if (m_hWnd) ::SetDlgItemTextA(m_hWnd, 1001, text);
}

LRESULT CPositionScanDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kPollTimer) {
    Poll();
    return 0;
  }
  if (message == WM_DESTROY) {
    ::KillTimer(m_hWnd, kPollTimer);
    // The flag can be one poll old, so a scan that ended since the last tick still gets the stop
    // call.
    if (m_running) CFcsControllerDriver(m_controller).Call(dispid::kDispStopMeasure, {});
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
