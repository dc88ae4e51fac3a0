/*
 * Fills the dialog from the profile, keeps the members in step with the controls and writes them
 * back when the dialog closes. OnInitDialog loads before it binds or shows a value, OnOK refuses
 * to close while a range edit holds no valid number, and WindowProc saves on Cancel or destruction
 * if OK has not done so; m_saved keeps these ways from writing twice. The ten ranges live in the
 * base class's array, and the row methods move them to and from the edits listed in kRows.
 */
#include "fcs/display/app/RawDataOptionsDialog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/CorvistoResource.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"
#include "platform/win/MessageBox.h"

namespace {

constexpr int kChannel1 = 2246, kChannel2 = 2247, kDustFilterCombo = 2254, kAverageCombo = 2292;
constexpr int kDeviationSlider = 2250, kDeviationEdit = 2251, kHiddenSlider = 2249;
constexpr int kIntegrationSlider = 2252, kIntegrationEdit = 2253, kUseForNext = 2256;
constexpr int kResetRanges = 2273, kResetIntegration = 2274;
// One entry for each range: start edit, end edit, "Select >>" button. The numbers follow no order,
// so a control has to be looked up here and cannot be calculated from its row.
constexpr int kRows[10][3] = {{2267, 2268, 2306}, {2269, 2270, 2305}, {2261, 2262, 2304}, {2265, 2266, 2303},
                              {2263, 2264, 2302}, {2275, 2276, 2301}, {2278, 2280, 2300}, {2282, 2284, 2299},
                              {2286, 2288, 2298}, {2289, 2290, 2296}};
constexpr int kDeviationLabel = 2259, kStartLabel = 2271, kEndLabel = 2272;

void Show(HWND dialog, int id, bool visible) { ShowWindow(GetDlgItem(dialog, id), visible ? SW_SHOW : SW_HIDE); }

// Whether text starts with a decimal number ([sign] digits [. digits]
// [exponent]); end: just after it. strtod alone would also take "inf",
// "nan" and hexadecimal numbers.
bool DecimalNumber(const char* text, const char*& end) {
  const char* at = text;
  if (*at == '+' || *at == '-') ++at;
  const auto digits = [&at] {
    const char* first = at;
    while (*at >= '0' && *at <= '9') ++at;
    return at > first;
  };
  bool mantissa = digits();
  if (*at == '.') {
    ++at;
    // digits() has to come first: with the operands swapped, the 5 of "7.5" would not be skipped
    // and would be left over as trailing text. "7." and ".5" both count as numbers, "." alone does
    // not.
    mantissa = digits() || mantissa;
  }
  if (!mantissa) return false;
  if (*at == 'e' || *at == 'E') {
    const char* exponent = at++;
    if (*at == '+' || *at == '-') ++at;
    // "1e" ends in front of the e, which the caller then finds as trailing text and refuses.
    if (!digits()) at = exponent;
  }
  end = at;
  return true;
}

}  // namespace

CRawDataOptionsDialog::CRawDataOptionsDialog(const char* caption, CWnd* parent, CDocTemplate* documents)
    : CRangePickDialog(IDD_FCS_RAW_DATA_OPTIONS, parent, documents) {
  m_caption.Assign(caption);
}

void CRawDataOptionsDialog::LoadProfile() {
  m_channel1 = GetProfileLong(kSection, "Channel1", 1, 0, 1);
  m_channel2 = GetProfileLong(kSection, "Channel2", 0, 0, 1);
  m_dustFilter = GetProfileLong(kSection, "DustFilter", kDustOff, 0, 2);
  m_average = GetProfileLong(kSection, "Average", 1, 0, 1);
  m_thresholdHigh = GetProfileDouble(kSection, "DustFilterThresholdHighIntensity", 70.0, 0, 100);
  m_thresholdLow = GetProfileDouble(kSection, "DustFilterThresholdLowIntensity", 70.0, 0, 100);
  m_integrationTime = GetProfileDouble(kSection, "DensityHistogramIntegrationTime", 0.2, 0.01, 100);
  // Range i fills elements 2i and 2i + 1, so "DustUserFilterMax2" is read into element 5.
  for (int i = 0; i < kRanges; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "DustUserFilterMin%d", i);
    m_ranges[2 * i] = GetProfileDouble(kSection, key, 0, 0, 1e9);
    std::snprintf(key, sizeof key, "DustUserFilterMax%d", i);
    m_ranges[2 * i + 1] = GetProfileDouble(kSection, key, 0, 0, 1e9);
  }
}

void CRawDataOptionsDialog::SaveProfile() const {
  CProfileWriteBatch batch;
  WriteProfileLong(kSection, "Channel1", m_channel1);
  WriteProfileLong(kSection, "Channel2", m_channel2);
  WriteProfileLong(kSection, "DustFilter", m_dustFilter);
  WriteProfileLong(kSection, "Average", m_average);
  WriteProfileDouble(kSection, "DustFilterThresholdHighIntensity", m_thresholdHigh, 1);
  WriteProfileDouble(kSection, "DustFilterThresholdLowIntensity", m_thresholdLow, 1);
  // Two decimals, so that the smallest time (0.01) keeps its value.
  WriteProfileDouble(kSection, "DensityHistogramIntegrationTime", m_integrationTime, 2);
  for (int i = 0; i < kRanges; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "DustUserFilterMin%d", i);
    // Four decimals: 1.23457 is stored as 1.2346, while the member keeps its digits.
    WriteProfileDouble(kSection, key, m_ranges[2 * i], 4);
    std::snprintf(key, sizeof key, "DustUserFilterMax%d", i);
    WriteProfileDouble(kSection, key, m_ranges[2 * i + 1], 4);
  }
}

BOOL CRawDataOptionsDialog::OnInitDialog() {
  // A TRUE left from an earlier run would keep WindowProc from saving this one.
  m_saved = FALSE;
  LoadProfile();
  CExtendedDialog::OnInitDialog();
  ::CheckDlgButton(m_hWnd, kChannel1, m_channel1 ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, kChannel2, m_channel2 ? BST_CHECKED : BST_UNCHECKED);
  // The order has to match the DustFilter values, because the selected index is used as the mode
  // itself.
  for (const char* mode : {"Auto", "User", "Off"})
    ::SendDlgItemMessageA(m_hWnd, kDustFilterCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode));
  // m_average is an index into this list: 0 for fit results, 1 for correlation results.
  for (const char* kind : {"Average of fit results", "Average of correlation results"})
    ::SendDlgItemMessageA(m_hWnd, kAverageCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kind));
  ::SendDlgItemMessageA(m_hWnd, kDustFilterCombo, CB_SETCURSEL, m_dustFilter, 0);
  ::SendDlgItemMessageA(m_hWnd, kAverageCombo, CB_SETCURSEL, m_average, 0);
  // The slider shows the complement: a high threshold of 70 appears as a deviation of 30. The low
  // threshold has no control here and takes the same value as the high one in ReadSettings.
  m_deviation = 100.0 - m_thresholdHigh;
  AddDoubleControl(&m_deviation, kDeviationEdit, kDeviationSlider, 0, 1.0, 1.0, 0, 100, 1, 10);
  AddDoubleControl(&m_integrationTime, kIntegrationEdit, kIntegrationSlider, 0, 0.01, 1.0, 0.01, 100, 0.01, 1);
  ::SendDlgItemMessageA(m_hWnd, kHiddenSlider, TBM_SETPOS, TRUE, static_cast<LPARAM>(m_thresholdHigh));
  for (int row = 0; row < kRanges; ++row) ShowRange(row);
  ApplyVisibility();
  ::SetWindowTextA(m_hWnd, m_caption);
  // The files' reading waits for it: it comes up in front of their windows.
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ::SetForegroundWindow(m_hWnd);
  return TRUE;
}

// Shows the deviation controls for "Auto", the range controls for "User" and neither for "Off".
// Hidden edits keep their text, so switching modes loses no input.
void CRawDataOptionsDialog::ApplyVisibility() {
  const bool automatic = m_dustFilter == kDustAuto, user = m_dustFilter == kDustUser;
  for (int id : {kDeviationSlider, kDeviationEdit, kDeviationLabel}) Show(m_hWnd, id, automatic);
  for (int id : {kStartLabel, kEndLabel, kResetRanges}) Show(m_hWnd, id, user);
  for (const auto& row : kRows)
    for (int id : row) Show(m_hWnd, id, user);
}

// The 0 for a row outside the table means "no button" to the base class.
int CRawDataOptionsDialog::SelectButtonOfRow(int row) const { return row >= 0 && row < kRanges ? kRows[row][2] : 0; }

void CRawDataOptionsDialog::WriteRange(int row, bool picked) {
  char text[64];
  for (int side = 0; side < 2; ++side) {
    // Stored values with all their digits; a picked range to 10 µs.
    if (picked) std::snprintf(text, sizeof text, "%.5f", m_ranges[2 * row + side]);
    else std::snprintf(text, sizeof text, "%.*g", 15, m_ranges[2 * row + side]);
    ::SetDlgItemTextA(m_hWnd, kRows[row][side], text);
  }
}

void CRawDataOptionsDialog::ShowRange(int row) { WriteRange(row, false); }

void CRawDataOptionsDialog::ShowPickedRange(int row) { WriteRange(row, true); }

// Returns FALSE and leaves value untouched unless the edit holds one decimal number with nothing
// but spaces or tabs around it. An empty edit is refused too.
BOOL CRawDataOptionsDialog::ReadRangeEdit(int id, double& value) {
  char text[32] = {};
  ::GetDlgItemTextA(m_hWnd, id, text, sizeof text);
  const char* start = text;
  while (*start == ' ' || *start == '\t') ++start;
  const char* end = nullptr;
  if (!DecimalNumber(start, end)) return FALSE;
  const double read = std::strtod(start, nullptr);
  while (*end == ' ' || *end == '\t') ++end;
  // strtod also returns 0 for a number too small to represent, so a zero counts only when the text
  // begins with the digit 0: "0" and "0.0" pass, "-0" does not.
  if (*end != '\0' || (read == 0 && *start != '0')) return FALSE;
  value = read;
  return TRUE;
}

// An edit that holds no valid number leaves its range value as it was, so a pick can go on while
// some row is half typed.
void CRawDataOptionsDialog::ReadRanges() {
  for (int row = 0; row < kRanges; ++row)
    for (int side = 0; side < 2; ++side) ReadRangeEdit(kRows[row][side], m_ranges[2 * row + side]);
}

void CRawDataOptionsDialog::OnOK() {
  for (int row = 0; row < kRanges; ++row) {
    for (int side = 0; side < 2; ++side) {
      // The first bad edit gets the message and the focus, and returning before the base class's
      // OnOK keeps the dialog open. Values read before it are already in the ranges.
      if (ReadRangeEdit(kRows[row][side], m_ranges[2 * row + side])) continue;
      ::MessageBoxA(m_hWnd, "Please insert a valid number", m_caption, MB_OK);
      ::SetFocus(GetDlgItem(kRows[row][side])->GetSafeHwnd());
      return;
    }
  }
  ReadSettings();
  m_useForNextFiles = ::IsDlgButtonChecked(m_hWnd, kUseForNext) == BST_CHECKED;
  SaveProfile();
  // Set before the dialog closes, because WM_DESTROY would otherwise save again.
  m_saved = TRUE;
  CExtendedDialog::OnOK();
}

void CRawDataOptionsDialog::ReadSettings() {
  m_dustFilter = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kDustFilterCombo, CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL returns CB_ERR, which is -1, when nothing is selected.
  if (m_dustFilter < 0) m_dustFilter = kDustOff;
  m_thresholdHigh = m_thresholdLow = 100.0 - m_deviation;
  m_channel1 = ::IsDlgButtonChecked(m_hWnd, kChannel1) == BST_CHECKED;
  m_channel2 = ::IsDlgButtonChecked(m_hWnd, kChannel2) == BST_CHECKED;
}

LRESULT CRawDataOptionsDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // OK and Cancel alike keep what the controls show: on Cancel before the
  // bound values go back to their first ones.
  const bool cancel = message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED;
  // WM_DESTROY covers the closings that do not come from the Cancel button. It arrives while the
  // child controls still exist, so ReadSettings can still ask them.
  if ((cancel || message == WM_DESTROY) && !m_saved) {
    if (IsPicking()) {
      // Ended before SaveProfile, so that the marked range is among the values written.
      EndPick();
      // The picked document settles its selection before the values go.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ReadSettings();
    SaveProfile();
    m_saved = TRUE;
  }
  if (message == WM_COMMAND) {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kDustFilterCombo && code == CBN_SELCHANGE) {
      m_dustFilter = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kDustFilterCombo, CB_GETCURSEL, 0, 0));
      ApplyVisibility();
      return 0;
    }
    if (id == kAverageCombo && code == CBN_SELCHANGE) {
      m_average = static_cast<int>(::SendDlgItemMessageA(m_hWnd, kAverageCombo, CB_GETCURSEL, 0, 0));
      return 0;
    }
    if (id == kResetRanges && code == BN_CLICKED) {
      for (double& value : m_ranges) value = 0;
      for (int row = 0; row < kRanges; ++row) ShowRange(row);
      return 0;
    }
    if (id == kResetIntegration && code == BN_CLICKED) {
      m_integrationTime = 0.2;
      // Changing the member alone would leave the old number in the edit.
      RefreshBinding(kIntegrationEdit);
      return 0;
    }
  }
  return CRangePickDialog::WindowProc(message, wParam, lParam);
}
