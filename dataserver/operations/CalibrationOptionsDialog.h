#pragma once
// CCalibrationOptionsDialog ("Calibration Image Selection Options"): asks
// before each calibration measurement which channel (or numerator and
// denominator for a ratiometric dye) to use, and whether to subtract the
// background and count only the regions. The channel names and the two
// choices are remembered in the profile section "IonConcentration".
//
// Owner: the caller, for one modal run. Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"

class CImageDataStore;

class CCalibrationOptionsDialog : public CExtendedDialog {
  DECLARE_DYNAMIC(CCalibrationOptionsDialog)
 public:
  static constexpr UINT kTemplate = 3142;
  enum Control : int {
    kNumeratorCombo = 3650, kNumeratorLabel, kDenominatorCombo, kDenominatorLabel, kChannelCombo, kChannelLabel,
    kSubtractBackgroundCheck, kOverlayRegionsCheck,
  };

  explicit CCalibrationOptionsDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // Set before the run, read after it.
  BOOL m_ratio = FALSE;
  BOOL m_regionsAvailable = FALSE;
  BOOL m_useRegions = FALSE;
  BOOL m_backgroundAvailable = FALSE;
  BOOL m_subtractBackground = FALSE;
  CImageDataStore* m_store = nullptr;  // not counted; outlives the run
  int m_numerator = -1, m_denominator = -1, m_channel = -1;
};
