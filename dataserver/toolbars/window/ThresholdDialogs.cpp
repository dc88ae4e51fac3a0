/*
 * Builds four modeless tool windows from dialog scripts composed in code and keeps their numbers
 * in step with the controls. OnInitDialog binds each member to its controls; a user's change
 * arrives in OnBoundValueChanged, which restores the order of a lower and upper pair, saves to the
 * profile where there is a key, and posts a command to the owner. The setters store first and
 * touch controls only when m_hWnd is set, so they also work before the window exists. The FFT
 * cut-off is the exception: its slider and spin are logarithmic, bound to no value and moved by
 * hand.
 */
#include "dataserver/toolbars/window/ThresholdDialogs.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "platform/afx/Afx.h"
#include "platform/win/Dialogs.h"
#include "platform/win/WinUser.h"

namespace {
constexpr DWORD kMsgThresholdInitFailed = 0x03000D81u;  // "Unable to initialize the dialog box."
constexpr const char* kScatter = "Scatter";
constexpr const char* kTopography = "Topography";

// Opens a script up to and including BEGIN; the caller appends the controls and the closing END.
std::string Header(UINT id, const char* caption, int height) {
  return std::to_string(id) + " DIALOGEX 0, 0, 200, " + std::to_string(height) +
         "\nSTYLE WS_POPUP | WS_CAPTION | WS_SYSMENU\nCAPTION \"" + caption +
         "\"\nFONT 8, \"MS Sans Serif\"\nBEGIN\n";
}
// A labelled row of slider, edit and spin at y; the label's 62 units hold
// "Lower threshold :" in the dialog font.
std::string Row(const char* label, int slider, int edit, int spin, int y, bool visible = true) {
  // For the slider, edit and spin the hiding term is or-ed onto a style list. The label has no
  // such list, so it gets the term as a separate field after its rectangle.
  const std::string hidden = visible ? "" : " | NOT WS_VISIBLE";
  return "    LTEXT \"" + std::string(label) + "\", -1, 6, " + std::to_string(y + 2) + ", 62, 8" +
         (visible ? "" : ", NOT WS_VISIBLE") + "\n" +
         "    CONTROL \"\", " + std::to_string(slider) + ", \"msctls_trackbar32\", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP" +
         hidden + ", 68, " + std::to_string(y) + ", 70, 12\n" + "    EDITTEXT " + std::to_string(edit) + ", 140, " +
         std::to_string(y) + ", 36, 12, ES_AUTOHSCROLL" + hidden + "\n" + "    CONTROL \"\", " + std::to_string(spin) +
         ", \"msctls_updown32\", UDS_ARROWKEYS" + hidden + ", 176, " + std::to_string(y) + ", 9, 12\n";
}

std::string ScatterScript() {
  // Each panel's title (the channel's name, drawn in the panel font) takes
  // its top 14 units; the visible row lies below it, the hidden upper row
  // in its place.
  return Header(3140, "Intensity Threshold", 104) + "    GROUPBOX \" Channel 1\", 2009, 2, 2, 196, 38, NOT WS_VISIBLE\n" +
         Row("Lower threshold :", 4261, 4262, 4268, 18) + Row("Upper threshold :", 4260, 4263, 4270, 18, false) +
         "    GROUPBOX \"Channel 2\", 2010, 2, 44, 196, 38, NOT WS_VISIBLE\n" + Row("Lower threshold :", 4264, 4265, 4269, 60) +
         Row("Upper threshold :", 4266, 4267, 4271, 60, false) +
         "    PUSHBUTTON \"&Close\", 2, 150, 86, 46, 14\n    PUSHBUTTON \"&Set from Image ROIs\", 3, 6, 86, 80, 14\nEND\n";
}
std::string TopographyScript() {
  return Header(3136, "Intensity Threshold", 60) + Row("Lower threshold :", 2985, 2984, 2986, 6) +
         Row("Upper threshold :", 2982, 2981, 2983, 22) + "    PUSHBUTTON \"&Close\", 2, 150, 40, 46, 14\nEND\n";
}
std::string ZScript() {
  return Header(3137, "Z Threshold", 60) + Row("Lower threshold :", 2985, 2984, 2986, 6) +
         Row("Upper threshold :", 2982, 2981, 2983, 22) + "    PUSHBUTTON \"&Close\", 2, 150, 40, 46, 14\nEND\n";
}
// The two escaped bytes are the micro sign in UTF-8; the second escape ends before the m because m
// is no hex digit. The cut-off row looks like the others, but its slider 2912 and spin 2913 are
// driven by PlaceCutoffSlider and OnHScroll.
std::string FftScript() {
  return Header(3134, "FFT Filter", 76) + "    LTEXT \"Type :\", -1, 6, 8, 50, 8\n" +
         "    COMBOBOX 2987, 56, 6, 120, 60, CBS_DROPDOWNLIST | WS_TABSTOP\n" + Row("Cut off :", 2912, 2911, 2913, 24) +
         "    LTEXT \"\xC2\xB5m\", -1, 188, 26, 10, 8\n" + Row("Degree :", 2915, 2914, 2916, 40) +
         "    PUSHBUTTON \"&Close\", 2, 150, 58, 46, 14\nEND\n";
}

double Fraction(const char* section, const char* key, double fallback) {
  return GetProfileDouble(section, key, fallback, 0.0, 1.0);
}
}  // namespace

// ---- the scripted base ----

BOOL CScriptedToolDialog::Create(CWnd* owner) {
  // A handle whose window is already gone does not block a new creation.
  if ((m_hWnd && ::IsWindow(m_hWnd)) || !owner) return FALSE;
  static std::set<UINT> entered;
  // The script is composed and entered only for the first window of a template number. The set is
  // shared by all scripted dialogs, so one number must always go with one script.
  if (entered.insert(m_template).second) yrel::platform::AddDialogScript(AfxGetResourceHandle(), m_script());
  return CreateTool(m_template, owner);
}

// Returns FALSE so that OnInitDialog can return the call directly. The window is destroyed by
// then, so no control may be touched afterwards.
BOOL CScriptedToolDialog::InitFailed() {
  ReportMessage(kMsgThresholdInitFailed);
  DestroyWindow();
  return FALSE;
}

BOOL CScriptedToolDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The Close button has the number 2, which is IDCANCEL. It is answered here and not passed on,
  // so the window is kept and its bindings stay in place for the next showing.
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDCANCEL) {
    SetAttachment1(nullptr);
    return TRUE;
  }
  return CImageToolDialog::OnCommand(wParam, lParam);
}

// ---- scatter thresholds ----

CScatterThresholdDialog::CScatterThresholdDialog() : CScriptedToolDialog(3140, ScatterScript) {
  m_lower[0] = Fraction(kScatter, "IntensityThreshold1Low", 0.1);
  m_upper[0] = Fraction(kScatter, "IntensityThreshold1High", 1.0);
  m_lower[1] = Fraction(kScatter, "IntensityThreshold2Low", 0.1);
  m_upper[1] = Fraction(kScatter, "IntensityThreshold2High", 1.0);
  // A stored pair in the wrong order is mended by raising the upper value: low 0.6 with high 0.4
  // becomes 0.6 and 0.6.
  for (int c = 0; c < 2; ++c) m_upper[c] = std::max(m_upper[c], m_lower[c]);
  Recompute();
}

// Derives the intensities from the fractions, so a threshold keeps its relative place when the
// range changes. A fraction of 0.1 is 4095 * 0.1 + 1 = 410.5 in a range of 4096 and 26.5 in a
// range of 256.
void CScatterThresholdDialog::Recompute() {
  for (int c = 0; c < 2; ++c) {
    m_lowerValue[c] = Intensity(c, m_lower[c]);
    m_upperValue[c] = Intensity(c, m_upper[c]);
  }
}

BOOL CScatterThresholdDialog::OnInitDialog() {
  const BOOL result = CImageToolDialog::OnInitDialog();
  // The bindings hold the addresses of the intensity members, so code that changes one of these
  // later calls RefreshBinding with its edit's number.
  const struct {
    double* value;
    int edit, slider, spin, channel;
  } bindings[] = {{&m_lowerValue[0], 4262, 4261, 4268, 0}, {&m_upperValue[0], 4263, 4260, 4270, 0},
                  {&m_lowerValue[1], 4265, 4264, 4269, 1}, {&m_upperValue[1], 4267, 4266, 4271, 1}};
  for (const auto& b : bindings)
    if (!AddDoubleControl(b.value, b.edit, b.slider, b.spin, 1, 1, 1, m_range[b.channel], 1, 10)) return InitFailed();
  // Names given before the window existed are put in now; an empty one leaves the title from the
  // script.
  for (int c = 0; c < 2; ++c)
    if (!m_name[c].empty()) SetControlText(c == 0 ? 2009 : 2010, m_name[c].c_str());
  PlaceBesideOwner();
  return result;
}

void CScatterThresholdDialog::SetLowerThreshold(int channel, BOOL bIntensity, double value) {
  if (channel != 0 && channel != 1) return;
  if (bIntensity && m_range[channel] > 1) value /= m_range[channel] - 1;
  m_lower[channel] = value;
  m_lowerValue[channel] = Intensity(channel, value);
  if (m_hWnd)
    for (int id : {4262, 4265}) RefreshBinding(id);
}

void CScatterThresholdDialog::SetRange(int channel, int range) {
  // A range below 2 is refused because OnBoundValueChanged divides by the range less one.
  if ((channel != 0 && channel != 1) || range < 2) return;
  m_range[channel] = range;
  Recompute();
  if (!m_hWnd) return;
  for (int id : {4262, 4263}) SetBindingRange(id, 0, m_range[0]);
  for (int id : {4265, 4267}) SetBindingRange(id, 0, m_range[1]);
  for (int id : {4262, 4263, 4265, 4267}) RefreshBinding(id);
}

void CScatterThresholdDialog::SetChannelName(int channel, const char* name) {
  if (channel != 0 && channel != 1) return;
  // Null is kept as an empty name, which leaves the title on the screen as it is.
  m_name[channel] = name ? name : "";
  if (m_hWnd && !m_name[channel].empty()) {
    SetControlText(channel == 0 ? 2009 : 2010, m_name[channel].c_str());
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
}

void CScatterThresholdDialog::NotifyOwner() { PostToOwner(kNotifyCommand); }

// The value the user moved wins and pushes the other along. With lower 500 and upper moved to 300,
// lower becomes 300 too and its controls are refreshed.
void CScatterThresholdDialog::OnBoundValueChanged(int editId) {
  int channel;
  if (editId == 4263 || editId == 4262) channel = 0;
  else if (editId == 4267 || editId == 4265) channel = 1;
  else return;
  const bool upperMoved = editId == 4263 || editId == 4267;
  const int lowerId = channel == 0 ? 4262 : 4265, upperId = channel == 0 ? 4263 : 4267;
  if (upperMoved && m_upperValue[channel] < m_lowerValue[channel]) {
    m_lowerValue[channel] = m_upperValue[channel];
    RefreshBinding(lowerId);
  } else if (!upperMoved && m_upperValue[channel] < m_lowerValue[channel]) {
    m_upperValue[channel] = m_lowerValue[channel];
    RefreshBinding(upperId);
  }
  // The inverse of Intensity: 1 gives 0, the full range gives 1, and 300 in a range of 4096 gives
  // 299 / 4095, about 0.073. The fractions must follow each edit, since Recompute would otherwise
  // bring back the old thresholds at the next range change.
  const double span = m_range[channel] - 1;
  m_lower[channel] = (m_lowerValue[channel] - 1) / span;
  m_upper[channel] = (m_upperValue[channel] - 1) / span;
  WriteProfileDouble(kScatter, channel == 0 ? "IntensityThreshold1Low" : "IntensityThreshold2Low", m_lower[channel], 8);
  WriteProfileDouble(kScatter, channel == 0 ? "IntensityThreshold1High" : "IntensityThreshold2High", m_upper[channel], 8);
  NotifyOwner();
}

BOOL CScatterThresholdDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // The ROI button changes nothing here; its number is passed to the owner, which does the work.
  if (code == BN_CLICKED && id == 3) {
    PostToOwner(3);
    return TRUE;
  }
  return CScriptedToolDialog::OnCommand(wParam, lParam);
}

// ---- topography thresholds ----

CTopographyThresholdDialog::CTopographyThresholdDialog() : CScriptedToolDialog(3136, TopographyScript) {
  m_lower = Fraction(kTopography, "IntensityThresholdLow", 0.0);
  m_upper = std::max(Fraction(kTopography, "IntensityThresholdHigh", 1.0), m_lower);
  Recompute();
}

// The fractions are the source and the intensities follow. The defaults 0 and 1 give 1 and 4096 in
// the initial range.
void CTopographyThresholdDialog::Recompute() {
  m_lowerValue = (m_range - 1) * m_lower + 1;
  m_upperValue = (m_range - 1) * m_upper + 1;
}

BOOL CTopographyThresholdDialog::OnInitDialog() {
  const BOOL result = CImageToolDialog::OnInitDialog();
  if (!AddDoubleControl(&m_lowerValue, 2984, 2985, 2986, 1, 1, 1, m_range, 1, 10) ||
      !AddDoubleControl(&m_upperValue, 2981, 2982, 2983, 1, 1, 1, m_range, 1, 10))
    return InitFailed();
  PlaceBesideOwner();
  return result;
}

void CTopographyThresholdDialog::SetRange(int range) {
  // Keeps the divisor m_range - 1 in OnBoundValueChanged above zero.
  if (range < 2) return;
  m_range = range;
  Recompute();
  if (!m_hWnd) return;
  for (int id : {2984, 2981}) SetBindingRange(id, 0, range), RefreshBinding(id);
}

void CTopographyThresholdDialog::SetLowerThreshold(double fraction) {
  m_lower = fraction;
  Recompute();
  if (m_hWnd) RefreshBinding(2984);
}

void CTopographyThresholdDialog::SetUpperThreshold(double fraction) {
  m_upper = fraction;
  Recompute();
  if (m_hWnd) RefreshBinding(2981);
}

void CTopographyThresholdDialog::NotifyOwner() { PostToOwner(kNotifyCommand); }

void CTopographyThresholdDialog::OnBoundValueChanged(int editId) {
  if (editId != 2981 && editId != 2984) return;
  // As in the scatter window, the edited value stays and the other one is drawn to it.
  if (m_upperValue < m_lowerValue) {
    if (editId == 2981) m_lowerValue = m_upperValue, RefreshBinding(2984);
    else m_upperValue = m_lowerValue, RefreshBinding(2981);
  }
  // Turns the intensities back into fractions for the profile, so the saved thresholds do not
  // depend on the range of the recording.
  m_lower = (m_lowerValue - 1) / (m_range - 1);
  m_upper = (m_upperValue - 1) / (m_range - 1);
  WriteProfileDouble(kTopography, "IntensityThresholdLow", m_lower, 8);
  WriteProfileDouble(kTopography, "IntensityThresholdHigh", m_upper, 8);
  NotifyOwner();
}

// ---- z thresholds ----

CZThresholdDialog::CZThresholdDialog() : CScriptedToolDialog(3137, ZScript) {}

BOOL CZThresholdDialog::OnInitDialog() {
  const BOOL result = CImageToolDialog::OnInitDialog();
  // The members hold levels 0 to 255; this factor shows them as heights in micrometres. The
  // initial range of 0.0001 m gives 100 / 255, about 0.392 per level, so level 128 reads about
  // 50.2.
  const double scale = m_heightRange * 1e6 / 255;
  if (!AddIntControl(&m_lower, 2984, 2985, 2986, 1, scale, 0, 255, 1, 10) ||
      !AddIntControl(&m_upper, 2981, 2982, 2983, 1, scale, 0, 255, 1, 10))
    return InitFailed();
  PlaceBesideOwner();
  return result;
}

// Only the displayed heights change. The levels stay, so the same level stands for another height
// afterwards.
void CZThresholdDialog::SetHeightRange(double metres) {
  m_heightRange = metres;
  if (!m_hWnd) return;
  for (int id : {2984, 2981}) SetDisplayFactor(id, metres * 1e6 / 255), RefreshBinding(id);
}

void CZThresholdDialog::SetLowerLevel(int level) {
  m_lower = std::clamp(level, 0, 255);
  // Setting one level past the other takes the other along: lower 200 with upper 150 makes both
  // 200. Hence both fields are refreshed below.
  if (m_lower > m_upper) m_upper = m_lower;
  if (m_hWnd) RefreshBinding(2984), RefreshBinding(2981);
}

void CZThresholdDialog::SetUpperLevel(int level) {
  m_upper = std::clamp(level, 0, 255);
  if (m_upper < m_lower) m_lower = m_upper;
  if (m_hWnd) RefreshBinding(2984), RefreshBinding(2981);
}

void CZThresholdDialog::NotifyOwner() { PostToOwner(kNotifyCommand); }

// The levels are not written to the profile; they live only as long as this object.
void CZThresholdDialog::OnBoundValueChanged(int editId) {
  if (editId != 2981 && editId != 2984) return;
  if (m_upper < m_lower) {
    if (editId == 2981) m_lower = m_upper, RefreshBinding(2984);
    else m_upper = m_lower, RefreshBinding(2981);
  }
  NotifyOwner();
}

// ---- FFT filter ----

CFftFilterDialog::CFftFilterDialog() : CScriptedToolDialog(3134, FftScript) {
  m_cutoff = GetProfileDouble(kTopography, "FftCutoff", 0.001, 0.0, 1.0);
  m_degree = static_cast<int>(GetProfileLong(kTopography, "FftDegree", 1, 0, 5));
  m_highpass = static_cast<int>(GetProfileLong(kTopography, "FftHighpass", 0, 0, 1));
  m_butterworth = static_cast<int>(GetProfileLong(kTopography, "FftButterworth", 1, 0, 1));
  // A stored cut-off above the initial maximum raises the maximum, so the clamp in OnInitDialog
  // does not cut it: 0.002 m from the profile makes the maximum 0.002 m.
  m_maximumCutoff = std::max(m_maximumCutoff, m_cutoff);
}

// Each slider step multiplies the cut-off by about 1.2, which gives small values as fine a control
// as large ones. Position 0 is 1.001 micrometres and position 10 about 6.193.
double CFftFilterDialog::CutoffAt(double position) { return std::pow(1.2, position) + 0.001; }
double CFftFilterDialog::CutoffPosition(double shown) {
  // Logarithm to base 1.2; zero and negative values have none and answer 0. For 1000 micrometres
  // the result is about 37.89.
  return shown > 0 ? std::log(shown) / std::log(1.2) + 0.001 : 0.0;
}

BOOL CFftFilterDialog::OnInitDialog() {
  const BOOL result = CImageToolDialog::OnInitDialog();
  // The order of these entries is the type index that GetTypeIndex computes and SelectType
  // decodes, so it must change together with them. The combo box has no CBS_SORT, so the entries
  // stay in the order added.
  for (UINT text : {4200u, 4199u, 4198u, 4197u}) {
    CSafeString entry;
    LoadModuleString(text, entry);
    const LRESULT at = ::SendDlgItemMessageA(m_hWnd, 2987, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char*>(entry)));
    ::SendDlgItemMessageA(m_hWnd, 2987, CB_SETITEMDATA, static_cast<WPARAM>(at), text);
  }
  ::SendDlgItemMessageA(m_hWnd, 2987, CB_SETCURSEL, static_cast<WPARAM>(GetTypeIndex()), 0);
  // The lower limit is a thousandth of the maximum: 1 micrometre for 0.001 m. The value is brought
  // inside before it is bound with the same limits.
  m_cutoff = std::clamp(m_cutoff, m_maximumCutoff * 0.001, m_maximumCutoff);
  // Slider and spin are given as 0 because the binding is not used for the logarithmic pair. The
  // factor 1e6 shows metres as micrometres.
  if (!AddDoubleControl(&m_cutoff, 2911, 0, 0, 1e-9, 1e6, m_maximumCutoff * 0.001, m_maximumCutoff, 1e-9, 1e-10) ||
      !AddIntControl(&m_degree, 2914, 2915, 2916, 1, 1, 1, 5, 1, 10))
    return InitFailed();
  // Called with the present maximum for its window part: it sets the binding's range and places
  // the unbound slider and spin.
  SetMaximumCutoff(m_maximumCutoff);
  PlaceBesideOwner();
  return result;
}

void CFftFilterDialog::PlaceCutoffSlider() {
  if (!m_hWnd) return;
  // Rounding outwards lets the slider reach both limits. With a maximum of 0.001 m the positions
  // run from 0 to 38; 38 would be about 1021 micrometres, which OnHScroll clamps to 1000.
  const int low = static_cast<int>(std::floor(CutoffPosition(m_maximumCutoff * 0.001 * 1e6)));
  const int high = static_cast<int>(std::ceil(CutoffPosition(m_maximumCutoff * 1e6)));
  const int at = static_cast<int>(std::lround(CutoffPosition(m_cutoff * 1e6)));
  ::SendDlgItemMessageA(m_hWnd, 2912, TBM_SETRANGE, FALSE, MAKELPARAM(low, high));
  ::SendDlgItemMessageA(m_hWnd, 2912, TBM_SETPOS, TRUE, at);
  ::SendDlgItemMessageA(m_hWnd, 2913, UDM_SETRANGE32, low, high);
  ::SendDlgItemMessageA(m_hWnd, 2913, UDM_SETPOS32, 0, at);
}

void CFftFilterDialog::SetMaximumCutoff(double metres) {
  m_maximumCutoff = std::max(metres, 1e-8);
  // A cut-off above the new maximum comes down to it: 0.0008 m becomes 0.0005 m when the maximum
  // is set to 0.0005 m.
  if (m_cutoff > metres) m_cutoff = metres;
  if (!m_hWnd) return;
  SetBindingRange(2911, m_maximumCutoff * 0.001, metres);
  RefreshBinding(2911);
  PlaceCutoffSlider();
}

void CFftFilterDialog::SetCutoff(double metres) {
  m_cutoff = metres;
  // Refreshing the binding reaches only the edit field, so the slider and spin are placed
  // separately.
  if (m_hWnd) RefreshBinding(2911), PlaceCutoffSlider();
}

void CFftFilterDialog::SetDegree(int degree) {
  m_degree = degree;
  if (m_hWnd) RefreshBinding(2914);
}

void CFftFilterDialog::SetHighpass(int flag) {
  // Any nonzero flag becomes 1, because GetTypeIndex calculates with it.
  m_highpass = flag ? 1 : 0;
  // CB_SETCURSEL sends no CBN_SELCHANGE, so setting the type from code does not run SelectType.
  if (m_hWnd) ::SendDlgItemMessageA(m_hWnd, 2987, CB_SETCURSEL, static_cast<WPARAM>(GetTypeIndex()), 0);
}

void CFftFilterDialog::SetButterworth(int flag) {
  m_butterworth = flag ? 1 : 0;
  if (m_hWnd) ::SendDlgItemMessageA(m_hWnd, 2987, CB_SETCURSEL, static_cast<WPARAM>(GetTypeIndex()), 0);
}

void CFftFilterDialog::SelectType(int index) {
  // CB_GETCURSEL answers -1 when nothing is selected; that is dropped here.
  if (index < 0 || index > 3) return;
  // Undoes GetTypeIndex: 1 is Butterworth 0 with high-pass 1, 2 is 1 with 0, and 3 is 1 with 1.
  m_butterworth = index > 1 ? 1 : 0;
  m_highpass = index % 2;
  WriteProfileLong(kTopography, "FftHighpass", m_highpass);
  WriteProfileLong(kTopography, "FftButterworth", m_butterworth);
  NotifyOwner();
}

void CFftFilterDialog::NotifyOwner() { PostToOwner(kNotifyCommand); }

void CFftFilterDialog::OnBoundValueChanged(int editId) {
  if (editId == 2911) {
    WriteProfileDouble(kTopography, "FftCutoff", m_cutoff, 8);
    // A cut-off typed into the edit moves the slider and spin; one from the slider or spin moves
    // its partner, so the two agree.
    PlaceCutoffSlider();
  } else if (editId == 2914) {
    WriteProfileLong(kTopography, "FftDegree", m_degree);
  } else {
    return;
  }
  NotifyOwner();
}

void CFftFilterDialog::OnHScroll(UINT code, UINT position, CWnd* control) {
  // Without a control the handle is null and the scroll goes to the base class.
  const HWND hwnd = control ? control->m_hWnd : nullptr;
  const HWND slider = ::GetDlgItem(m_hWnd, 2912), spin = ::GetDlgItem(m_hWnd, 2913);
  if (hwnd && (hwnd == slider || hwnd == spin)) {
    // The position is asked from the control because the one in a scroll message has only 16 bits
    // and is valid only for the thumb codes.
    const double p = static_cast<double>(hwnd == spin ? static_cast<int>(::SendMessageA(hwnd, UDM_GETPOS32, 0, 0))
                                                      : ::SendMessageA(hwnd, TBM_GETPOS, 0, 0));
    // The scale works in micrometres, the member in metres: position 10 gives about 6.193e-6 m.
    // The clamp catches the end positions, which lie outside the limits through rounding.
    m_cutoff = std::clamp(CutoffAt(p) / 1e6, m_maximumCutoff * 0.001, m_maximumCutoff);
    RefreshBinding(2911);
    // Called directly, as no binding reports these two controls; it saves the cut-off, aligns the
    // slider and spin and tells the owner.
    OnBoundValueChanged(2911);
    return;
  }
  CImageToolDialog::OnHScroll(code, position, control);
}

LRESULT CFftFilterDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The cut-off's logarithmic slider and spin are bound to no value: their scrolls come here.
  if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam) {
    // The spin has no UDS_HORZ and therefore sends WM_VSCROLL, so both messages are led to
    // OnHScroll. A zero lParam would mean a scroll bar of the window itself, not a control.
    const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
    if (id == 2912 || id == 2913) {
      OnHScroll(LOWORD(wParam), HIWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
      return 0;
    }
  }
  return CScriptedToolDialog::WindowProc(message, wParam, lParam);
}

BOOL CFftFilterDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  // Only a choice made by the user arrives here; other commands, Close among them, go on to the
  // scripted base.
  if (id == 2987 && code == CBN_SELCHANGE) {
    SelectType(static_cast<int>(::SendDlgItemMessageA(m_hWnd, 2987, CB_GETCURSEL, 0, 0)));
    return TRUE;
  }
  return CScriptedToolDialog::OnCommand(wParam, lParam);
}
