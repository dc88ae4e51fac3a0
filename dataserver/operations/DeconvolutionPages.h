#pragma once
// CDeconvolutionPages: the "Method" and "PSF" tab pages both deconvolution
// dialogs show over one CDeconvolutionParameters set: their templates, the
// bindings and lists, the method list, the control states by method and
// the values of the PSF channel being edited. The dialog forwards its
// commands; the pages answer which change happened so that the dialog can
// add its own reaction (preview, source channel).
//
// Owned by its dialog, which outlives it; the main thread.
#include "dataserver/calc/DeconvolutionParameters.h"
#include "platform/base/WinTypes.h"

class CExtendedDialog;
class CDialogControlHelper;

struct DeconvolutionPageIds {
  static constexpr UINT kMethodPage = 3048, kPsfPage = 3049;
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
};

class CDeconvolutionPages : public DeconvolutionPageIds {
 public:
  // What a forwarded command changed.
  enum Change { kNone, kMethod, kSetting, kNlo, kAutoStop, kAutoDetect, kChannel };

  CDeconvolutionPages(CExtendedDialog& dialog, CDeconvolutionParameters& set) : m_dialog(dialog), m_set(set) {}

  // Registers the two page templates once.
  static void RegisterTemplates();
  // The auto-stop ratio slider: position 0..998 <-> ratio 1e-5..1e-2.
  static double RatioAtPosition(double position);
  static double PositionOfRatio(double ratio);
  // Makes the ratio slider's binding logarithmic.
  static void InstallRatioScale(CDialogControlHelper& helper);

  // Binds every control, showing the PSF values of record `channel` (the
  // defaults without one), and fills the lists and "Channel" (nothing
  // selected yet). FALSE on a failed binding or list, or a method outside 0..2.
  BOOL Bind(int channel);
  void FillMethodList();
  // The shown state of every page control; psfEnabled for the PSF values,
  // channelShown for "Channel" and its label.
  void UpdateControls(BOOL psfEnabled, BOOL channelShown);
  // Selects the record in "Channel" and shows its values with the objective's.
  void SelectChannel(int index);
  // The record chosen in "Channel", clamped to the records; -1 without any.
  int ChosenChannel() const;
  // The values shown go into the record chosen in "Channel".
  void StoreChannelValues();
  Change OnCommand(int id, int code);

  BOOL m_noNearestNeighbour = FALSE;
  // The PSF values of the chosen record as the page shows them.
  int m_nlo = 0;
  double m_excitation = 6.33e-7, m_emission = 6.33e-7;  // metres
  double m_pinhole = 1.0;                               // Airy units

 private:
  void TakeValues(const CPsfChannelParameters& record);

  CExtendedDialog& m_dialog;
  CDeconvolutionParameters& m_set;
};
