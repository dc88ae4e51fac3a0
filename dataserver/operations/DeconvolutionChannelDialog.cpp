#include "dataserver/operations/DeconvolutionChannelDialog.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dataserver/foundation/MessageReporter.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

IMPLEMENT_DYNAMIC(CDeconvolutionChannelDialog, CExtendedDialog)

namespace {

using D = CDeconvolutionChannelDialog;

const char kMain[] = R"(3077 DIALOGEX 0, 0, 250, 190
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "2D Deconvolution"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "", 3440, "SysTabControl32", WS_TABSTOP, 7, 7, 236, 155
    DEFPUSHBUTTON "&Ok", 1, 130, 170, 50, 14
    PUSHBUTTON "&Cancel", 2, 193, 170, 50, 14
END
)";

const char kMethod[] = R"(3048 DIALOGEX 0, 0, 230, 140
STYLE WS_CHILD
CAPTION "Method"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Method", -1, 8, 20, 50, 8
    COMBOBOX 3401, 70, 18, 100, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT "Restoration Effect", -1, 8, 38, 60, 8
    LTEXT "Weak", -1, 70, 48, 20, 8
    CONTROL "", 3402, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 90, 36, 90, 12
    LTEXT "Strong", -1, 182, 48, 25, 8
    EDITTEXT 3403, 200, 36, 25, 12, ES_AUTOHSCROLL | NOT WS_VISIBLE
    LTEXT "Likelihood", 3405, 8, 60, 50, 8, NOT WS_VISIBLE
    COMBOBOX 3404, 70, 58, 100, 80, CBS_DROPDOWNLIST | NOT WS_VISIBLE
    LTEXT "Regularization", 3407, 8, 60, 50, 8, NOT WS_VISIBLE
    COMBOBOX 3406, 70, 58, 100, 80, CBS_DROPDOWNLIST | NOT WS_VISIBLE
    LTEXT "Gradient", 3409, 8, 60, 50, 8, NOT WS_VISIBLE
    COMBOBOX 3408, 70, 58, 100, 80, CBS_DROPDOWNLIST | NOT WS_VISIBLE
    LTEXT "Optimization", 3411, 8, 60, 50, 8, NOT WS_VISIBLE
    COMBOBOX 3410, 70, 58, 100, 80, CBS_DROPDOWNLIST | NOT WS_VISIBLE
    LTEXT "Maximum Iterations", 3414, 8, 76, 60, 8
    CONTROL "", 3412, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 70, 74, 110, 12
    EDITTEXT 3413, 200, 74, 25, 12, ES_AUTOHSCROLL | NOT WS_VISIBLE
    AUTOCHECKBOX "Auto Stop", 3415, 8, 92, 55, 10
    CONTROL "", 3416, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 70, 90, 110, 12
    EDITTEXT 3417, 200, 90, 25, 12, ES_AUTOHSCROLL | NOT WS_VISIBLE
    LTEXT "%", 3418, 183, 92, 10, 8
    LTEXT "Number of Neighbours", 3421, 8, 76, 60, 8
    CONTROL "", 3419, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 70, 74, 110, 12
    EDITTEXT 3420, 200, 74, 25, 12, ES_AUTOHSCROLL | NOT WS_VISIBLE
    LTEXT "Sharpness in Focus", 3424, 8, 92, 60, 8
    CONTROL "", 3422, "msctls_trackbar32", TBS_HORZ | TBS_NOTICKS | WS_TABSTOP, 70, 90, 110, 12
    EDITTEXT 3423, 200, 90, 25, 12, ES_AUTOHSCROLL | NOT WS_VISIBLE
    AUTOCHECKBOX "Auto detect", 3425, 8, 110, 60, 10
END
)";

const char kPsf[] = R"(3049 DIALOGEX 0, 0, 230, 140
STYLE WS_CHILD
CAPTION "PSF"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT "Channel", 3431, 8, 20, 50, 8
    COMBOBOX 3430, 70, 18, 100, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    AUTOCHECKBOX "NLO", 3432, 180, 19, 40, 10
    LTEXT "Excitation", -1, 8, 38, 50, 8
    EDITTEXT 3433, 70, 36, 40, 12, ES_AUTOHSCROLL
    LTEXT "nm", -1, 113, 38, 15, 8
    LTEXT "Emission", -1, 8, 54, 50, 8
    EDITTEXT 3434, 70, 52, 40, 12, ES_AUTOHSCROLL
    LTEXT "nm", -1, 113, 54, 15, 8
    LTEXT "Pinhole", -1, 8, 70, 50, 8
    EDITTEXT 3435, 70, 68, 40, 12, ES_AUTOHSCROLL
    LTEXT "Airy Units", -1, 113, 70, 40, 8
    LTEXT "Numerical Aperture - Objective", -1, 8, 88, 100, 8
    EDITTEXT 3436, 120, 86, 40, 12, ES_AUTOHSCROLL
    LTEXT "Magnification - Objective", -1, 8, 104, 100, 8
    EDITTEXT 3437, 120, 102, 40, 12, ES_AUTOHSCROLL
    LTEXT "Refractive Index of Immersion Fluid", -1, 8, 120, 110, 8
    EDITTEXT 3438, 120, 118, 40, 12, ES_AUTOHSCROLL
END
)";

UINT MainTemplate() {
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kMain) &&
                            yrel::platform::AddDialogScript(AfxGetResourceHandle(), kMethod) &&
                            yrel::platform::AddDialogScript(AfxGetResourceHandle(), kPsf);
  (void)added;
  return D::kTemplate;
}

const char* const kLikelihoods[] = {"Poisson", "Gauss", "Gauss (Van Cittert)", "Gauss (ICTM)",
                                    "Poisson (Richarson Lucy)"};
const char* const kRegularizations[] = {"None", "Tikhonov", "Tikhonov Miller", "Good's roughness", "Entropy prior",
                                        "Nonlinear (Wavelet)"};
const char* const kGradients[] = {"Standard (Landweber)", "Conjugate gradient (Fletcher Reeves)",
                                  "Conjugate gradient (Ribiere Polak)"};
const char* const kOptimizations[] = {"None", "Line search (Brent)", "Analytical", "Simulated annealing"};

}  // namespace

double CDeconvolutionChannelDialog::RatioAtPosition(double position) {
  return 1e-5 * std::pow(10.0, 3 * position / kRatioPositions);
}

double CDeconvolutionChannelDialog::PositionOfRatio(double ratio) {
  if (ratio <= 1e-5) return 0;
  return std::min<double>(kRatioPositions, kRatioPositions / 3.0 * std::log10(ratio / 1e-5));
}

CDeconvolutionChannelDialog::CDeconvolutionChannelDialog(CWnd* parent) : CExtendedDialog(MainTemplate(), parent) {
  // The ratio slider runs logarithmically; its binding scales the ratio by 1e5.
  m_helper.SetValueConversion(
      [](int id, double position) { return id == kRatioSlider ? RatioAtPosition(position) * 1e5 : position; },
      [](int id, double scaled) { return id == kRatioSlider ? PositionOfRatio(scaled / 1e5) : scaled; });
}

int CDeconvolutionChannelDialog::Run(CDeconvolutionParameters* set, BOOL psfEditable) {
  if (!set) return 0;
  m_helper.Reset(kTemplate);
  if (!AddTabPage(kTab, kMethodPage) || !AddTabPage(kTab, kPsfPage)) return 0;
  m_parameters.CopyFrom(*set);
  m_psfEditable = psfEditable;
  if (DoModal() != IDOK) return 0;
  set->CopyFrom(m_parameters);
  return 1;
}

BOOL CDeconvolutionChannelDialog::OnInitDialog() {
  CExtendedDialog::OnInitDialog();
  CDeconvolutionParameters& p = m_parameters;
  auto fail = [this] {
    EndDialog(-1);
    return FALSE;
  };
  if (p.channels.empty()) return fail();
  m_channel = std::clamp(m_channel, 0, static_cast<int>(p.channels.size()) - 1);
  const DeconvolutionChannelOptics& current = p.channels[static_cast<size_t>(m_channel)];
  m_nlo = current.nlo ? 1 : 0;
  m_excitation = current.excitation, m_emission = current.emission, m_pinhole = current.pinholeAiry;
  BOOL ok = AddDoubleControl(&p.restoration, kRestorationEdit, kRestorationSlider, 0, 0.01, 1, 0, 1, 0.01, 0.1);
  ok = ok && AddDoubleControl(&m_excitation, kExcitationEdit, 0, 0, 1e-9, 1e9, 3e-7, 1e-6, 1e-9, 1e-8);
  ok = ok && AddDoubleControl(&m_emission, kEmissionEdit, 0, 0, 1e-9, 1e9, 3e-7, 1e-6, 1e-9, 1e-8);
  ok = ok && AddDoubleControl(&m_pinhole, kPinholeEdit, 0, 0, 0.01, 1, 0.1, 100, 0.01, 0.1);
  ok = ok && AddDoubleControl(&p.numericalAperture, kApertureEdit, 0, 0, 0.01, 1, 0.1, 10, 0.01, 0.1);
  ok = ok && AddDoubleControl(&p.refractiveIndex, kRefractiveEdit, 0, 0, 0.001, 1, 0.1, 10, 0.001, 0.01);
  SetCheck(kNloCheck, m_nlo ? BST_CHECKED : BST_UNCHECKED);
  SetCheck(kAutoDetectCheck, p.gcv ? BST_CHECKED : BST_UNCHECKED);
  struct List {
    int id;
    const char* const* items;
    int count;
    int selected;
  } lists[] = {{kLikelihoodCombo, kLikelihoods, 5, p.likelihood},
               {kRegularizationCombo, kRegularizations, 6, p.regularization},
               {kGradientCombo, kGradients, 3, p.gradient},
               {kOptimizationCombo, kOptimizations, 4, p.optimization}};
  for (const List& list : lists) {
    ok = ok && CDialogControlHelper::ResetCombo(m_hWnd, list.id);
    for (int i = 0; ok && i < list.count; ++i)
      ok = CDialogControlHelper::AddComboString(m_hWnd, list.id, list.items[i], static_cast<DWORD_PTR>(i));
    if (ok) CDialogControlHelper::SetComboSel(m_hWnd, list.id, list.selected);
  }
  if (p.method < 0 || p.method > 2) ok = FALSE;
  if (ok) FillMethodList();
  SetCheck(kAutoStopCheck, p.autoStop ? BST_CHECKED : BST_UNCHECKED);
  ok = ok && AddIntControl(&p.maximumIterations, kIterationsEdit, kIterationsSlider, 0, 1, 1, 1, 200, 1, 10);
  ok = ok && AddDoubleControl(&p.autoStopRatio, kRatioEdit, kRatioSlider, 0, 1e-5, 100, 0, 0.01, 1e-5, 1e-4);
  ok = ok && AddIntControl(&p.numberNeighbours, kNeighboursEdit, kNeighboursSlider, 0, 1, 1, 1, 10, 1, 1);
  ok = ok && AddDoubleControl(&p.sharpness, kSharpnessEdit, kSharpnessSlider, 0, 1, 1, 0, 10, 1, 1);
  ok = ok && AddDoubleControl(&p.magnification, kMagnificationEdit, 0, 0, 1, 1, 0.1, 200, 1, 10);
  ok = ok && CDialogControlHelper::ResetCombo(m_hWnd, kChannelCombo);
  for (size_t i = 0; ok && i < p.channels.size(); ++i)
    ok = CDialogControlHelper::AddComboString(m_hWnd, kChannelCombo, p.channels[i].name.c_str(), i);
  if (!ok) return fail();
  CDialogControlHelper::SetComboSel(m_hWnd, kChannelCombo, m_channel);
  UpdateTabControls();
  OnChannelChanged();
  return TRUE;
}

void CDeconvolutionChannelDialog::FillMethodList() {
  CDeconvolutionParameters& p = m_parameters;
  if (m_noNearestNeighbour && p.method == 0) p.method = 2;
  CDialogControlHelper::ResetCombo(m_hWnd, kMethodCombo);
  if (!m_noNearestNeighbour) CDialogControlHelper::AddComboString(m_hWnd, kMethodCombo, "Nearest Neighbour", 0);
  CDialogControlHelper::AddComboString(m_hWnd, kMethodCombo, "Inverse", 2);
  CDialogControlHelper::AddComboString(m_hWnd, kMethodCombo, "Iterative", 1);
  const int count = CDialogControlHelper::GetComboCount(m_hWnd, kMethodCombo);
  for (int i = 0; i < count; ++i) {
    CDialogControlHelper::SetComboSel(m_hWnd, kMethodCombo, i);
    if (static_cast<int>(CDialogControlHelper::GetComboSelData(m_hWnd, kMethodCombo)) == p.method) return;
  }
}

void CDeconvolutionChannelDialog::UpdateTabControls() {
  const CDeconvolutionParameters& p = m_parameters;
  for (int id : {kNloCheck, kExcitationEdit, kEmissionEdit, kPinholeEdit, kApertureEdit, kMagnificationEdit,
                 kRefractiveEdit})
    SetTabPageControlEnabled(kTab, id, m_psfEditable);
  const BOOL channels = p.channels.size() > 1;
  SetTabPageControlState(kTab, kChannelCombo, channels);
  SetTabPageControlState(kTab, kChannelLabel, channels);
  SetTabPageControlEnabled(kTab, kRestorationSlider, !p.gcv);
  for (int id : {kNeighboursLabel, kNeighboursSlider, kSharpnessLabel, kSharpnessSlider})
    SetTabPageControlState(kTab, id, p.method == 0);
  SetTabPageControlState(kTab, kAutoDetectCheck, p.method != 0);
  for (int id : std::initializer_list<int>{kLikelihoodCombo, kRegularizationCombo, kGradientCombo, kOptimizationCombo,
                                           kLikelihoodCombo + 1, kRegularizationCombo + 1, kGradientCombo + 1,
                                           kOptimizationCombo + 1, kRestorationEdit, kIterationsEdit, kRatioEdit,
                                           kNeighboursEdit, kSharpnessEdit})
    SetTabPageControlState(kTab, id, FALSE);
  for (int id : {kIterationsLabel, kIterationsSlider, kAutoStopCheck, kRatioSlider, kRatioPercent})
    SetTabPageControlState(kTab, id, p.method == 1);
  ShowTabPage(kTab);
}

void CDeconvolutionChannelDialog::OnChannelChanged() {
  CDeconvolutionParameters& p = m_parameters;
  const int chosen = CDialogControlHelper::GetComboSel(m_hWnd, kChannelCombo);
  m_channel = std::clamp(chosen, 0, static_cast<int>(p.channels.size()) - 1);
  const DeconvolutionChannelOptics& current = p.channels[static_cast<size_t>(m_channel)];
  m_nlo = current.nlo ? 1 : 0;
  m_excitation = current.excitation, m_emission = current.emission, m_pinhole = current.pinholeAiry;
  for (int id : {kExcitationEdit, kEmissionEdit, kPinholeEdit, kApertureEdit, kMagnificationEdit, kRefractiveEdit})
    RefreshBinding(id);
  SetCheck(kNloCheck, m_nlo ? BST_CHECKED : BST_UNCHECKED);
}

void CDeconvolutionChannelDialog::OnBoundValueChanged(int) {
  if (m_parameters.channels.empty()) return;
  DeconvolutionChannelOptics& current = m_parameters.channels[static_cast<size_t>(m_channel)];
  current.excitation = m_excitation;
  current.emission = m_emission;
  current.pinholeAiry = m_pinhole;
}

BOOL CDeconvolutionChannelDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  CDeconvolutionParameters& p = m_parameters;
  if (code == CBN_SELCHANGE) {
    const int index = CDialogControlHelper::GetComboSel(m_hWnd, id);
    switch (id) {
      case kMethodCombo:
        p.method = static_cast<int>(CDialogControlHelper::GetComboSelData(m_hWnd, kMethodCombo));
        UpdateTabControls();
        return TRUE;
      case kLikelihoodCombo:
        if (index >= 0 && index <= 4) p.likelihood = index;
        return TRUE;
      case kRegularizationCombo:
        if (index >= 0 && index <= 5) p.regularization = index;
        return TRUE;
      case kGradientCombo:
        if (index >= 0 && index <= 2) p.gradient = index;
        return TRUE;
      case kOptimizationCombo:
        if (index >= 0 && index <= 3) p.optimization = index;
        return TRUE;
      case kChannelCombo:
        OnChannelChanged();
        return TRUE;
      default:
        break;
    }
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kNloCheck:
        m_nlo = GetCheck(kNloCheck) == BST_CHECKED ? 1 : 0;
        if (!p.channels.empty()) p.channels[static_cast<size_t>(m_channel)].nlo = m_nlo != 0;
        return TRUE;
      case kAutoStopCheck:
        p.autoStop = GetCheck(kAutoStopCheck) == BST_CHECKED ? 1 : 0;
        return TRUE;
      case kAutoDetectCheck:
        p.gcv = GetCheck(kAutoDetectCheck) == BST_CHECKED ? 1 : 0;
        UpdateTabControls();
        return TRUE;
      default:
        break;
    }
  }
  return CExtendedDialog::OnCommand(wParam, lParam);
}
