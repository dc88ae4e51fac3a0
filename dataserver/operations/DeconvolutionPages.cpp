/*
 * Supplies the Method and PSF tab pages shared by the deconvolution dialogs and moves values
 * between their controls and one parameter set. Templates and the ratio scale are installed first;
 * Bind then connects the controls once the dialog window exists. Excitation, emission, pinhole and
 * NLO pass through members that hold one channel at a time, loaded by SelectChannel, while the
 * other numeric values are bound directly to the set. OnCommand stores list and check box choices
 * and returns a Change that tells the owning dialog what to refresh.
 */
#include "dataserver/operations/DeconvolutionPages.h"

#include <algorithm>
#include <cmath>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Controls.h"
#include "platform/win/Dialogs.h"

namespace {

// Rows share coordinates: the iterations and neighbours sliders both sit at y 74, the ratio and
// sharpness sliders at y 90, and the four hidden lists at y 58. UpdateControls decides which are
// shown, so a control added to a shared row needs a rule there too.
const char kMethodScript[] = R"(3048 DIALOGEX 0, 0, 230, 140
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

const char kPsfScript[] = R"(3049 DIALOGEX 0, 0, 230, 140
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

// An entry's position is the value stored in the parameter set, so reordering changes what
// existing settings mean. The sizes are repeated as counts in Bind and as last indexes in
// OnCommand, 5 and 4 for this list, and must change with it.
const char* const kLikelihoods[] = {"Poisson", "Gauss", "Gauss (Van Cittert)", "Gauss (ICTM)",
                                    "Poisson (Richarson Lucy)"};
const char* const kRegularizations[] = {"None", "Tikhonov", "Tikhonov Miller", "Good's roughness", "Entropy prior",
                                        "Nonlinear (Wavelet)"};
const char* const kGradients[] = {"Standard (Landweber)", "Conjugate gradient (Fletcher Reeves)",
                                  "Conjugate gradient (Ribiere Polak)"};
const char* const kOptimizations[] = {"None", "Line search (Brent)", "Analytical", "Simulated annealing"};

using P = CDeconvolutionPages;

}  // namespace

void CDeconvolutionPages::RegisterTemplates() {
  // The static is initialized once per process, so repeated calls add nothing. The second script
  // is not tried if the first fails, and a failure is not retried.
  static const bool added = yrel::platform::AddDialogScript(AfxGetResourceHandle(), kMethodScript) &&
                            yrel::platform::AddDialogScript(AfxGetResourceHandle(), kPsfScript);
  (void)added;
}

double CDeconvolutionPages::RatioAtPosition(double position) {
  // Spreads three decades over the slider: position 0 gives 1e-5, the middle about 3.2e-4 and the
  // end 1e-2.
  return 1e-5 * std::pow(10.0, 3 * position / kRatioPositions);
}

double CDeconvolutionPages::PositionOfRatio(double ratio) {
  // Keeps zero and negative ratios away from the logarithm. Above it, 1e-3 lies two decades over
  // 1e-5 and lands at two thirds of the range, while anything beyond 1e-2 stops at the end.
  if (ratio <= 1e-5) return 0;
  return std::min<double>(kRatioPositions, kRatioPositions / 3.0 * std::log10(ratio / 1e-5));
}

// The dialogs call this in their constructors, ahead of Bind. A ratio of 1e-3 reaches the second
// function as 100 and is divided back before the logarithm; controls other than the ratio slider
// keep their linear scale.
void CDeconvolutionPages::InstallRatioScale(CDialogControlHelper& helper) {
  // The binding scales the ratio by 1e5, so the slider's range is 0..1000.
  helper.SetValueConversion(
      [](int id, double position) { return id == kRatioSlider ? RatioAtPosition(position) * 1e5 : position; },
      [](int id, double scaled) { return id == kRatioSlider ? PositionOfRatio(scaled / 1e5) : scaled; });
}

void CDeconvolutionPages::TakeValues(const CPsfChannelParameters& record) {
  m_nlo = record.multiphoton ? 1 : 0;
  m_excitation = record.excitation, m_emission = record.emission, m_pinhole = record.pinhole;
}

// Once a binding or list fails, the later ones are skipped and FALSE is returned, on which the
// dialogs close. The bindings receive addresses inside m_set and this object, so both must outlive
// them. The channel box is filled but left without a selection, which the caller makes.
BOOL CDeconvolutionPages::Bind(int channel) {
  TakeValues(m_set.Channel(channel));
  CExtendedDialog& d = m_dialog;
  CDeconvolutionParameters& p = m_set;
  const HWND w = d.m_hWnd;
  BOOL ok = d.AddDoubleControl(&p.restoration, kRestorationEdit, kRestorationSlider, 0, 0.01, 1, 0, 1, 0.01, 0.1);
  // Wavelengths are held in metres and labelled in nm: 4.88e-7 stands for 488, and the limits 3e-7
  // and 1e-6 for 300 and 1000.
  ok = ok && d.AddDoubleControl(&m_excitation, kExcitationEdit, 0, 0, 1e-9, 1e9, 3e-7, 1e-6, 1e-9, 1e-8);
  ok = ok && d.AddDoubleControl(&m_emission, kEmissionEdit, 0, 0, 1e-9, 1e9, 3e-7, 1e-6, 1e-9, 1e-8);
  ok = ok && d.AddDoubleControl(&m_pinhole, kPinholeEdit, 0, 0, 0.01, 1, 0.1, 100, 0.01, 0.1);
  ok = ok && d.AddDoubleControl(&p.numericalAperture, kApertureEdit, 0, 0, 0.01, 1, 0.1, 10, 0.01, 0.1);
  ok = ok && d.AddDoubleControl(&p.refractiveIndex, kRefractiveEdit, 0, 0, 0.001, 1, 0.1, 10, 0.001, 0.01);
  d.SetCheck(kNloCheck, m_nlo ? BST_CHECKED : BST_UNCHECKED);
  d.SetCheck(kAutoDetectCheck, p.gcv ? BST_CHECKED : BST_UNCHECKED);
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
    ok = ok && CDialogControlHelper::ResetCombo(w, list.id);
    for (int i = 0; ok && i < list.count; ++i)
      ok = CDialogControlHelper::AddComboString(w, list.id, list.items[i], static_cast<DWORD_PTR>(i));
    if (ok) CDialogControlHelper::SetComboSel(w, list.id, list.selected);
  }
  // FillMethodList has entries for methods 0 to 2 only. Another value would match none of them and
  // leave the last one selected, so it fails the binding instead.
  if (p.method < 0 || p.method > 2) ok = FALSE;
  if (ok) FillMethodList();
  d.SetCheck(kAutoStopCheck, p.autoStop ? BST_CHECKED : BST_UNCHECKED);
  ok = ok && d.AddIntControl(&p.maximumIterations, kIterationsEdit, kIterationsSlider, 0, 1, 1, 1, 200, 1, 10);
  ok = ok && d.AddDoubleControl(&p.autoStopRatio, kRatioEdit, kRatioSlider, 0, 1e-5, 100, 0, 0.01, 1e-5, 1e-4);
  ok = ok && d.AddIntControl(&p.numberNeighbours, kNeighboursEdit, kNeighboursSlider, 0, 1, 1, 1, 10, 1, 1);
  ok = ok && d.AddDoubleControl(&p.sharpness, kSharpnessEdit, kSharpnessSlider, 0, 1, 1, 0, 10, 1, 1);
  ok = ok && d.AddDoubleControl(&p.magnification, kMagnificationEdit, 0, 0, 1, 1, 0.1, 200, 1, 10);
  ok = ok && CDialogControlHelper::ResetCombo(w, kChannelCombo);
  for (int i = 0; ok && i < p.GetCount(); ++i)
    ok = CDialogControlHelper::AddComboString(w, kChannelCombo, p.GetAt(i).name, static_cast<DWORD_PTR>(i));
  return ok;
}

// The list order differs from the method numbers, so each entry carries its number as item data.
// Method 1 is at index 2 when nearest neighbour is offered and at index 1 when it is not.
void CDeconvolutionPages::FillMethodList() {
  const HWND w = m_dialog.m_hWnd;
  CDeconvolutionParameters& p = m_set;
  // Writes to the set itself, so the method stays 2 even if a later source would allow nearest
  // neighbour again.
  if (m_noNearestNeighbour && p.method == 0) p.method = 2;
  CDialogControlHelper::ResetCombo(w, kMethodCombo);
  if (!m_noNearestNeighbour) CDialogControlHelper::AddComboString(w, kMethodCombo, "Nearest Neighbour", 0);
  CDialogControlHelper::AddComboString(w, kMethodCombo, "Inverse", 2);
  CDialogControlHelper::AddComboString(w, kMethodCombo, "Iterative", 1);
  const int count = CDialogControlHelper::GetComboCount(w, kMethodCombo);
  for (int i = 0; i < count; ++i) {
    // GetComboSelData reads the selected entry, so each one is selected in turn and the loop stops
    // with the match selected.
    CDialogControlHelper::SetComboSel(w, kMethodCombo, i);
    if (static_cast<int>(CDialogControlHelper::GetComboSelData(w, kMethodCombo)) == p.method) return;
  }
}

// Reads method and gcv from the set, so it has to run after either changes. Method 0 shows
// neighbours and sharpness, method 1 iterations and auto stop, method 2 neither group. The two
// groups occupy the same rows, so their conditions must stay exclusive.
void CDeconvolutionPages::UpdateControls(BOOL psfEnabled, BOOL channelShown) {
  CExtendedDialog& d = m_dialog;
  const CDeconvolutionParameters& p = m_set;
  for (int id : {kNloCheck, kExcitationEdit, kEmissionEdit, kPinholeEdit, kApertureEdit, kMagnificationEdit,
                 kRefractiveEdit})
    d.SetTabPageControlEnabled(kTab, id, psfEnabled);
  d.SetTabPageControlState(kTab, kChannelCombo, channelShown);
  d.SetTabPageControlState(kTab, kChannelLabel, channelShown);
  d.SetTabPageControlEnabled(kTab, kRestorationSlider, !p.gcv);
  for (int id : {kNeighboursLabel, kNeighboursSlider, kSharpnessLabel, kSharpnessSlider})
    d.SetTabPageControlState(kTab, id, p.method == 0);
  d.SetTabPageControlState(kTab, kAutoDetectCheck, p.method != 0);
  for (int id : std::initializer_list<int>{kLikelihoodCombo, kRegularizationCombo, kGradientCombo, kOptimizationCombo,
                                           kLikelihoodCombo + 1, kRegularizationCombo + 1, kGradientCombo + 1,
                                           kOptimizationCombo + 1, kRestorationEdit, kIterationsEdit, kRatioEdit,
                                           kNeighboursEdit, kSharpnessEdit})
    d.SetTabPageControlState(kTab, id, FALSE);
  for (int id : {kIterationsLabel, kIterationsSlider, kAutoStopCheck, kRatioSlider, kRatioPercent})
    d.SetTabPageControlState(kTab, id, p.method == 1);
  d.ShowTabPage(kTab);
}

int CDeconvolutionPages::ChosenChannel() const {
  if (m_set.GetCount() == 0) return -1;
  const int chosen = CDialogControlHelper::GetComboSel(m_dialog.m_hWnd, kChannelCombo);
  // A negative index, as from a box without a selection, becomes channel 0, and one past the last
  // record becomes the last.
  return std::clamp(chosen, 0, m_set.GetCount() - 1);
}

void CDeconvolutionPages::SelectChannel(int index) {
  if (m_set.GetCount() == 0) return;
  index = std::clamp(index, 0, m_set.GetCount() - 1);
  CDialogControlHelper::SetComboSel(m_dialog.m_hWnd, kChannelCombo, index);
  // The members are loaded before the refresh, which shows what they hold. The objective values
  // belong to the whole set, but are refreshed too because a new source may have changed them.
  TakeValues(m_set.GetAt(index));
  for (int id : {kExcitationEdit, kEmissionEdit, kPinholeEdit, kApertureEdit, kMagnificationEdit, kRefractiveEdit})
    m_dialog.RefreshBinding(id);
  m_dialog.SetCheck(kNloCheck, m_nlo ? BST_CHECKED : BST_UNCHECKED);
}

// Writes to the channel the box shows now, not the one the members were loaded from. A change of
// the box must therefore go through SelectChannel before the next store, or the old channel's
// wavelengths land in the new record. NLO is stored separately, by OnCommand.
void CDeconvolutionPages::StoreChannelValues() {
  const int chosen = ChosenChannel();
  if (chosen < 0) return;
  CPsfChannelParameters& record = *m_set.ElementAt(chosen);
  record.excitation = m_excitation;
  record.emission = m_emission;
  record.pinhole = m_pinhole;
}

CDeconvolutionPages::Change CDeconvolutionPages::OnCommand(int id, int code) {
  CExtendedDialog& d = m_dialog;
  CDeconvolutionParameters& p = m_set;
  const HWND w = d.m_hWnd;
  if (code == CBN_SELCHANGE) {
    const int index = CDialogControlHelper::GetComboSel(w, id);
    auto take = [index](int& field, int last) {
      // An index outside the list, such as -1 for no selection, leaves the field as it was.
      if (index >= 0 && index <= last) field = index;
      return kSetting;
    };
    switch (id) {
      case kMethodCombo:
        // Takes the item data rather than the index: without nearest neighbour, index 0 is
        // Inverse, which is method 2.
        p.method = static_cast<int>(CDialogControlHelper::GetComboSelData(w, kMethodCombo));
        return kMethod;
      case kLikelihoodCombo:
        return take(p.likelihood, 4);
      case kRegularizationCombo:
        return take(p.regularization, 5);
      case kGradientCombo:
        return take(p.gradient, 2);
      case kOptimizationCombo:
        return take(p.optimization, 3);
      case kChannelCombo:
        return kChannel;
      default:
        return kNone;
    }
  }
  if (code != BN_CLICKED) return kNone;
  // The check boxes are of the automatic kind, which toggle before they send BN_CLICKED, so this
  // is already the new state.
  const BOOL checked = d.GetCheck(id) == BST_CHECKED;
  switch (id) {
    case kNloCheck: {
      m_nlo = checked ? 1 : 0;
      const int chosen = ChosenChannel();
      if (chosen >= 0) p.SetMultiphoton(chosen, m_nlo);
      return kNlo;
    }
    case kAutoStopCheck:
      p.autoStop = checked ? 1 : 0;
      return kAutoStop;
    case kAutoDetectCheck:
      p.gcv = checked ? 1 : 0;
      return kAutoDetect;
    default:
      return kNone;
  }
}
