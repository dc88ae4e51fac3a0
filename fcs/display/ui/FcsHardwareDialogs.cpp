#include "fcs/display/ui/FcsHardwareDialogs.h"

#include <algorithm>
#include <cstdio>
#include <vector>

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

// ---- collimators ----

CCollimatorSettingsDialog::CCollimatorSettingsDialog(CWnd* parent)
    : CExtendedDialog(IDD_FCS_COLLIMATOR_SETTINGS, parent) {}

INT_PTR CCollimatorSettingsDialog::DoModal() {
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

BOOL CCollimatorSettingsDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  for (int which = 0; which < 2; ++which) {
    const Collimator& c = m_collimators[which];
    const int label = 1001 + 2 * which, edit = 1002 + 2 * which;
    ::SetDlgItemTextA(m_hWnd, label, c.caption);
    m_positions[which] = c.position;
    if (c.caption.IsEmpty()) {
      ::ShowWindow(::GetDlgItem(m_hWnd, label), SW_HIDE);
      ::ShowWindow(::GetDlgItem(m_hWnd, edit), SW_HIDE);
      continue;
    }
    AddIntControl(&m_positions[which], edit, 0, 0, 1, 1, c.minimum, c.maximum, 1, 10);
  }
  return TRUE;
}

void CCollimatorSettingsDialog::OnOK() {
  for (int which = 0; which < 2; ++which) {
    Collimator& c = m_collimators[which];
    if (c.caption.IsEmpty()) continue;
    c.position = std::clamp<LONG>(static_cast<LONG>(GetNumber(m_hWnd, 1002 + 2 * which, m_positions[which])),
                                  c.minimum, c.maximum);
  }
  CExtendedDialog::OnOK();
}

// ---- the position scan's set-up ----

CXyzScanSetupDialog::CXyzScanSetupDialog(CWnd* parent) : CExtendedDialog(IDD_FCS_XYZ_SCAN_SETUP, parent) {}

INT_PTR CXyzScanSetupDialog::DoModal() {
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

BOOL CXyzScanSetupDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  for (int axis = 0; axis < 3; ++axis) {
    SetNumber(m_hWnd, 1001 + 3 * axis, m_start[axis] * 1e6);
    SetNumber(m_hWnd, 1002 + 3 * axis, m_end[axis] * 1e6);
    SetNumber(m_hWnd, 1003 + 3 * axis, m_distance[axis]);
  }
  for (const char* type : {"X Scan", "X-Y Scan", "Y Scan", "X-Z Scan", "Z Scan", "Y-Z Scan", "X-Y"})
    ::SendDlgItemMessageA(m_hWnd, 1010, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type));
  ::SendDlgItemMessageA(m_hWnd, 1010, CB_SETCURSEL, std::clamp(m_diagramType, 0, 6), 0);
  const char* channels[] = {"Channel 1", "Channel 2", "Both"};
  for (int i = 0; i < (m_bothChannels ? 3 : 2); ++i)
    ::SendDlgItemMessageA(m_hWnd, 1011, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(channels[i]));
  ::SendDlgItemMessageA(m_hWnd, 1011, CB_SETCURSEL, std::clamp(m_channel, 0, m_bothChannels ? 2 : 1), 0);
  return TRUE;
}

void CXyzScanSetupDialog::OnOK() {
  for (int axis = 0; axis < 3; ++axis) {
    m_start[axis] = GetNumber(m_hWnd, 1001 + 3 * axis, m_start[axis] * 1e6) * 1e-6;
    m_end[axis] = GetNumber(m_hWnd, 1002 + 3 * axis, m_end[axis] * 1e6) * 1e-6;
    m_distance[axis] = std::clamp(GetNumber(m_hWnd, 1003 + 3 * axis, m_distance[axis]), 0.0, 1000.0);
  }
  m_diagramType = std::max(0, static_cast<int>(::SendDlgItemMessageA(m_hWnd, 1010, CB_GETCURSEL, 0, 0)));
  m_channel = std::max(0, static_cast<int>(::SendDlgItemMessageA(m_hWnd, 1011, CB_GETCURSEL, 0, 0)));
  CExtendedDialog::OnOK();
}

BOOL ConfirmZScan(double startZ, double endZ) {
  constexpr DWORD kCode = (kBoxKindOkCancel << 28) | kCategoryUserInput | IDS_FCS_Z_SCAN_ABOVE_FOCUS;
  return ReportMessage(kCode, startZ * 1e6, endZ * 1e6) == IDOK;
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
  const double end[2] = {m_start[0] + (m_points[0] - 1) * m_step[0], m_start[1] + (m_points[1] - 1) * m_step[1]};
  controller.CallBool(dispid::kDispStartXYZScan,
                      {CComVariant(LONG(m_kind)), CComVariant(LONG(m_channel)), CComVariant(LONG(m_points[0])),
                       CComVariant(LONG(m_points[1])), CComVariant(m_start[0]), CComVariant(m_start[1]),
                       CComVariant(end[0]), CComVariant(end[1])},
                      started);
  m_running = started;
  ::SetTimer(m_hWnd, kPollTimer, kPollPeriodMs, nullptr);
  Poll();
  return TRUE;
}

void CPositionScanDialog::Poll() {
  CFcsControllerDriver controller(m_controller);
  BOOL running = FALSE;
  LONG progress = 0;
  if (SUCCEEDED(controller.CallBool(dispid::kDispIsXYZScanRunning, {CComVariant(LONG(m_kind))}, running))) m_running = running;
  if (SUCCEEDED(controller.CallLong(dispid::kDispGetXYZScanProgress, {CComVariant(LONG(m_kind))}, progress)))
    m_progress = progress;
  CSafeString text;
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
    if (m_running) CFcsControllerDriver(m_controller).Call(dispid::kDispStopMeasure, {});
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}

// ---- the pinhole adjustment ----

CPinholeAdjustDialog::CPinholeAdjustDialog(IDispatch* controller, LONG detector, const char* axes, BOOL coarse,
                                           CWnd* parent)
    : CExtendedDialog(IDD_FCS_PINHOLE_ADJUST, parent), m_controller(controller), m_detector(detector), m_coarse(coarse) {
  m_axes.Assign(axes);
}

INT_PTR CPinholeAdjustDialog::DoModal() {
  CFcsModuleResources resources;
  return CExtendedDialog::DoModal();
}

BOOL CPinholeAdjustDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  for (int axis = 0; axis < 3; ++axis) SetNumber(m_hWnd, 1001 + axis, m_position[axis]);
  return TRUE;
}

BOOL CPinholeAdjustDialog::AdjustAxis(int axis) {
  static const char* const kAxes[3] = {"X", "Y", "Z"};
  CFcsControllerDriver controller(m_controller);
  const double step = m_coarse ? 2 * m_scanStep : m_scanStep;
  const double start = m_position[axis] - step * (m_scanPoints - 1) / 2;
  BOOL started = FALSE;
  if (FAILED(controller.CallBool(dispid::kDispStartPinholeAdjust,
                                 {CComVariant(m_detector + 1), CComVariant(kAxes[axis]), CComVariant(m_diameter),
                                  CComVariant(start), CComVariant(step), CComVariant(m_scanPoints)},
                                 started)) ||
      !started)
    return FALSE;
  // The controller measures on its own thread; the dialog waits for it.
  for (int polls = 0; polls < 600; ++polls) {
    BOOL running = FALSE;
    if (FAILED(controller.CallBool(dispid::kDispIsPinholeAdjustRunning, {}, running)) || !running) break;
    Sleep(kPollPeriodMs);
  }
  std::vector<double> data(static_cast<size_t>(m_scanPoints));
  LONG valid = 0;
  if (FAILED(controller.CallLong(dispid::kDispGetPinholeAdjustData,
                                 {CComVariant(m_scanPoints), CFcsControllerDriver::RefTo(data.data())}, valid)) ||
      valid <= 0)
    return FALSE;
  valid = std::min(valid, m_scanPoints);
  const auto best = std::max_element(data.begin(), data.begin() + valid);
  m_position[axis] = start + step * static_cast<double>(best - data.begin());
  if (m_hWnd) SetNumber(m_hWnd, 1001 + axis, m_position[axis]);
  return TRUE;
}

void CPinholeAdjustDialog::OnOK() {
  for (int axis = 0; axis < 3; ++axis) m_position[axis] = GetNumber(m_hWnd, 1001 + axis, m_position[axis]);
  CExtendedDialog::OnOK();
}

LRESULT CPinholeAdjustDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == 1004 && HIWORD(wParam) == BN_CLICKED) {
    for (int axis = 0; axis < 3; ++axis) m_position[axis] = GetNumber(m_hWnd, 1001 + axis, m_position[axis]);
    const bool all = m_axes.GetLength() >= 2;
    for (int axis = 0; axis < 3; ++axis)
      if (all || m_axes.GetAt(0) == "XYZ"[axis]) AdjustAxis(axis);
    return 0;
  }
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}

// ---- the tube slider ----

int CTubusSliderWait::CheckDone() {
  try {
    return m_parameters.IsSystemStateFcs() ? IDOK : 0;
  } catch (CFcsException* failure) {
    failure->Delete();
    return IDCANCEL;
  }
}

// ---- the count-rate display ----

CCountRateDisplay::CCountRateDisplay(IDispatch* controller)
    : CExtendedDialog(IDD_FCS_COUNT_RATE_DISPLAY, nullptr), m_controller(controller) {}

BOOL CCountRateDisplay::Show(LONG channel, BOOL show, BOOL activate) {
  if (channel < 0 || channel > 1) return FALSE;
  if (show && !m_hWnd) {
    CFcsModuleResources resources;
    if (!CreateModeless()) return FALSE;
    ::SetTimer(m_hWnd, kPollTimer, kPollPeriodMs, nullptr);
  }
  m_shown[channel] = show;
  BOOL enabled = FALSE;
  CFcsControllerDriver(m_controller)
      .CallBool(dispid::kDispEnableCountRateDetection, {CComVariant(channel), CComVariant(show != FALSE)}, enabled);
  if (m_hWnd) {
    ::ShowWindow(m_hWnd, m_shown[0] || m_shown[1] ? (activate ? SW_SHOW : SW_SHOWNOACTIVATE) : SW_HIDE);
    Poll();
  }
  return TRUE;
}

void CCountRateDisplay::Poll() {
  CFcsControllerDriver controller(m_controller);
  for (LONG channel = 0; channel < 2; ++channel) {
    if (!m_shown[channel]) continue;
    double rate = 0;
    if (SUCCEEDED(controller.CallDouble(dispid::kDispGetAverageCountRate, {CComVariant(channel)}, rate)))
      m_rates[channel] = rate;
    if (m_hWnd) {
      char text[64];
      std::snprintf(text, sizeof text, "%.1f kHz", m_rates[channel] * 1e-3);
      ::SetDlgItemTextA(m_hWnd, 1001 + channel, text);
    }
  }
}

void CCountRateDisplay::Close() {
  for (LONG channel = 0; channel < 2; ++channel)
    if (m_shown[channel]) Show(channel, FALSE, FALSE);
  if (m_hWnd) DestroyWindow();
}

LRESULT CCountRateDisplay::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kPollTimer) {
    Poll();
    return 0;
  }
  if (message == WM_DESTROY) ::KillTimer(m_hWnd, kPollTimer);
  return CExtendedDialog::WindowProc(message, wParam, lParam);
}
