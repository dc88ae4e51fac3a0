#pragma once
// CDeconvolutionChannelDialog ("2D Deconvolution"): the modal dialog with
// which the deconvolution views change the parameters of their live
// deconvolution: the "Method" page (method, restoration, iterations, auto
// stop with its logarithmic ratio slider, neighbours, sharpness, automatic
// regularization) and the "PSF" page (per channel NLO, excitation,
// emission and pinhole; the objective values). Nearest neighbour is never
// offered here. Exists only during Run; the main thread.
#include "dataserver/calc/DeconvolutionParameters.h"
#include "dataserver/dialogs/ExtendedDialog.h"

class CDeconvolutionChannelDialog : public CExtendedDialog {
  DECLARE_DYNAMIC(CDeconvolutionChannelDialog)
 public:
  static constexpr UINT kTemplate = 3077, kMethodPage = 3048, kPsfPage = 3049;
  enum Control : int {
    kTab = 3440,
    kMethodCombo = 3401,
    kRestorationSlider = 3402,
    kRestorationEdit = 3403,
    kLikelihoodCombo = 3404,
    kRegularizationCombo = 3406,
    kGradientCombo = 3408,
    kOptimizationCombo = 3410,
    kIterationsSlider = 3412,
    kIterationsEdit = 3413,
    kIterationsLabel = 3414,
    kAutoStopCheck = 3415,
    kRatioSlider = 3416,
    kRatioEdit = 3417,
    kRatioPercent = 3418,
    kNeighboursSlider = 3419,
    kNeighboursEdit = 3420,
    kNeighboursLabel = 3421,
    kSharpnessSlider = 3422,
    kSharpnessEdit = 3423,
    kSharpnessLabel = 3424,
    kAutoDetectCheck = 3425,
    kChannelCombo = 3430,
    kChannelLabel = 3431,
    kNloCheck = 3432,
    kExcitationEdit = 3433,
    kEmissionEdit = 3434,
    kPinholeEdit = 3435,
    kApertureEdit = 3436,
    kMagnificationEdit = 3437,
    kRefractiveEdit = 3438,
  };
  static constexpr int kRatioPositions = 998;

  explicit CDeconvolutionChannelDialog(CWnd* parent = nullptr);

  // 1 on "&Ok" (set receives the edited copy), else 0.
  int Run(CDeconvolutionParameters* set, BOOL psfEditable);

  CDeconvolutionParameters& Parameters() { return m_parameters; }
  int GetCurrentChannel() const { return m_channel; }
  // The auto-stop ratio slider: position 0..998 <-> ratio 1e-5..1e-2.
  static double RatioAtPosition(double position);
  static double PositionOfRatio(double ratio);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void UpdateTabControls();

 private:
  void FillMethodList();
  void OnChannelChanged();
  void OnBoundValueChanged(int editId) override;

  CDeconvolutionParameters m_parameters;
  int m_channel = 0;
  BOOL m_psfEditable = FALSE;
  BOOL m_noNearestNeighbour = TRUE;
  // The current channel's values as the PSF page shows them.
  int m_nlo = 0;
  double m_excitation = 6.33e-7, m_emission = 6.33e-7;  // metres
  double m_pinhole = 1.0;                               // Airy units
};
