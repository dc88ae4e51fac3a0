#include "automation/tools/LaserDialog.h"

#include <cmath>

#include "automation/VobrinResource.h"
#include "automation/data/DarvoRecording.h"
#include "automation/hardware/KetraLasers.h"
#include "platform/win/WinUser.h"

CLaserDialog::CLaserDialog(HWND parent, CKetraLasers* lasers, CDarvoRecording* recording,
                           std::function<void()> onGone)
    : CKqvNonModalDialog(IDD_LASERDIALOG, parent), lasers_(lasers), recording_(recording), onGone_(std::move(onGone)) {
  CreateModeless();
}

BOOL CLaserDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SendDlgItemMessageA(m_hWnd, IDC_LASER_OUTPUT, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  ::CheckRadioButton(m_hWnd, IDC_LASER_OUTPUT_MW, IDC_LASER_OUTPUT_PERCENT, IDC_LASER_OUTPUT_PERCENT);
  Refresh();
  return TRUE;
}

void CLaserDialog::Refresh() {
  if (!m_hWnd) return;
  ::SendDlgItemMessageA(m_hWnd, IDC_LASER_LIST, LB_RESETCONTENT, 0, 0);
  const LONG count = lasers_ ? lasers_->GetCount() : 0;
  for (LONG index = 0; index < count; ++index)
    if (lasers_->SelectByIndex(index)) {
      const CString name = lasers_->GetName();
      ::SendDlgItemMessageA(m_hWnd, IDC_LASER_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
    }
  // The user's choice survives a re-read; past the lasers it falls back to the first.
  if (chosen_ > count) chosen_ = 0;
  if (chosen_ < count && lasers_->SelectByIndex(chosen_))
    ::SendDlgItemMessageA(m_hWnd, IDC_LASER_LIST, LB_SETCURSEL, chosen_, 0);
  ShowSelected();
}

double CLaserDialog::PowerInUnit(int unit, double percent, double maximum) {
  switch (unit) {
    case IDC_LASER_OUTPUT_MW: return maximum * percent / 100.0;
    case IDC_LASER_OUTPUT_W: return maximum * percent / 100.0 / 1000.0;
    default: return percent;
  }
}

double CLaserDialog::PercentOfPower(int unit, double power, double maximum) {
  if (unit == IDC_LASER_OUTPUT_PERCENT) return power;
  if (maximum <= 0) return 0;
  return (unit == IDC_LASER_OUTPUT_W ? power * 1000.0 : power) * 100.0 / maximum;
}

int CLaserDialog::Unit() const {
  for (int unit : {IDC_LASER_OUTPUT_MW, IDC_LASER_OUTPUT_W})
    if (::IsDlgButtonChecked(m_hWnd, unit) == BST_CHECKED) return unit;
  return IDC_LASER_OUTPUT_PERCENT;
}

void CLaserDialog::ApplyOutput() {
  if (!recordingLaser_.IsConnected()) return;
  const LRESULT percent = ::SendDlgItemMessageA(m_hWnd, IDC_LASER_OUTPUT, TBM_GETPOS, 0, 0);
  recordingLaser_.SetPower(PowerInUnit(Unit(), static_cast<double>(percent), maximum_));
}

LRESULT CLaserDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == ::GetDlgItem(m_hWnd, IDC_LASER_OUTPUT)) {
    ApplyOutput();
    return 0;
  }
  return CKqvNonModalDialog::WindowProc(message, wParam, lParam);
}

BOOL CLaserDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_LASER_LIST && HIWORD(wParam) == LBN_SELCHANGE) {
    const LRESULT chosen = ::SendDlgItemMessageA(m_hWnd, IDC_LASER_LIST, LB_GETCURSEL, 0, 0);
    if (chosen >= 0) chosen_ = static_cast<LONG>(chosen);
    ShowSelected();
    return TRUE;
  }
  const int control = LOWORD(wParam);
  if ((control == IDC_LASER_OUTPUT_MW || control == IDC_LASER_OUTPUT_W || control == IDC_LASER_OUTPUT_PERCENT) &&
      HIWORD(wParam) == BN_CLICKED) {
    ApplyOutput();
    return TRUE;
  }
  return CKqvNonModalDialog::OnCommand(wParam, lParam);
}

void CLaserDialog::ShowSelected() {
  const LRESULT chosen = ::SendDlgItemMessageA(m_hWnd, IDC_LASER_LIST, LB_GETCURSEL, 0, 0);
  CString power, wavelength, state, current, pump;
  int output = 0;
  if (lasers_ && chosen >= 0 && lasers_->SelectByIndex(static_cast<LONG>(chosen))) {
    power.Format("%.1lf mW", lasers_->GetMaximumPower());
    wavelength.Format("%ld nm", lasers_->GetLineCount() > 0 ? lasers_->GetWaveLength(0) : 0L);
    const LONG s = lasers_->GetState();
    state = s == 1 ? "On" : s == 2 ? "Standby" : "Off";
    current.Format("%.2lf A", lasers_->GetTubeCurrent());
    pump.Format("%.1lf mW", lasers_->GetPumpPowerWatt());
    output = static_cast<int>(lasers_->GetPowerPercent() + 0.5);
    maximum_ = lasers_->GetMaximumPower();
    // The current recording's entry of this laser, when it lists one.
    recordingLaser_.Detach();
    if (IDispatch* entry = recording_ ? recording_->GetLaserByName(lasers_->GetName()) : nullptr)
      recordingLaser_.Attach(recording_->GetOwner(), entry);
    if (recordingLaser_.IsConnected())
      output = static_cast<int>(std::lround(PercentOfPower(Unit(), recordingLaser_.GetPower(), maximum_)));
  } else {
    recordingLaser_.Detach();
  }
  ::SetDlgItemTextA(m_hWnd, IDC_LASER_MAXIMUM_POWER, power);
  ::SetDlgItemTextA(m_hWnd, IDC_LASER_WAVELENGTH, wavelength);
  ::SetDlgItemTextA(m_hWnd, IDC_LASER_STATUS, state);
  ::SetDlgItemTextA(m_hWnd, IDC_LASER_TUBE_CURRENT, current);
  ::SetDlgItemTextA(m_hWnd, IDC_LASER_PUMP_POWER, pump);
  ::SendDlgItemMessageA(m_hWnd, IDC_LASER_OUTPUT, TBM_SETPOS, TRUE, output);
}

void CLaserDialog::PostNcDestroy() {
  if (onGone_) onGone_();
  delete this;
}

CLaserDialogKaltor::CLaserDialogKaltor(HWND parent, CKetraLasers* lasers, CDarvoRecording* recording,
                                       std::function<void()> onGone)
    : CLaserDialog(parent, lasers, recording, std::move(onGone)) {
  if (m_hWnd) ::SetWindowTextA(m_hWnd, "Laser Control (KALTOR)");
}
