#pragma once
// CIonConcentrationDialog ("Ion Concentration"): the modeless image
// operation dialog that turns the intensities of a single-wavelength dye,
// or the ratio of two channels of a ratiometric dye, into ion
// concentrations. It chooses the calibration model (equation, titration
// table, unmixing, ratio) and its constants, edits the titration table six
// rows at a time, optionally subtracts a background image (source 2), and
// saves and loads calibrations as ".cal" files.
//
// Owner: the session's list of open operation dialogs (one at a time).
// Threads: the main thread.
#include "dataserver/calc/IonConcentrationParameters.h"
#include "dataserver/operations/CalculationDialog.h"
#include "dataserver/operations/CalibrationGraphDialog.h"

class CIonConcentrationDialog : public CCalculationDialog {
  DECLARE_DYNAMIC(CIonConcentrationDialog)
 public:
  static constexpr UINT kTemplate = 3141;
  static constexpr int kRows = 6;  // visible table rows
  enum Control : int {
    kSingleDyeRadio = 3501, kRatioDyeRadio, kInVitroRadio, kInSituRadio,
    kEquationRadio, kTitrationRadio, kUnmixingRadio, kRatioMethodRadio,
    kBackgroundCheck = 3509, kCurveFitCombo, kCurveFitLabel, kShowCurveButton, kLoadButton, kSaveButton,
    kSingleKdEdit = 3520, kSingleFminEdit, kSingleFmaxEdit, kRatioKdEdit, kRatioFmin2Edit, kRatioFmax1Edit,
    kRatioFmax2Edit, kRatioRminEdit, kRatioRmaxEdit,
    kConcKdLabel = 3530, kTimesLabel, kKdLabel, kKdEquals, kFminLabel, kFmaxLabel, kFminusFminLabel,
    kFmaxMinusFLabel, kFractionLine, kFmax2Label, kFmin2Label, kRminLabel, kRmaxLabel,
    kRatioFormulaTop, kRatioFormulaBottom, kRatioFormulaLine, kRatioFormulaTimes, kRatioFormulaRight,
    kRatioFormulaRightBottom, kRatioFormulaRightLine,
    kUnmixFmax1Label = 3550, kUnmixFmax2Label, kUnmixFormulaTop, kUnmixFormulaBottom, kUnmixFormulaLine,
    kUnmixFormulaTimes,
    kEquals2 = 3556, kEquals3, kEquals4, kEquals5,
    kClickMinButton = 3560, kClickMaxButton, kShowMinButton, kShowMaxButton, kRegionsLabel, kRegionsButton,
    kMinConcEdit = 3566, kMaxConcEdit, kMinConcScroll, kMaxConcScroll,
    kConcentrationHeading = 3570, kIntensityHeading, kRatioHeading, kNumberLinesLabel, kNumberLinesEdit,
    kNumberLinesSpin, kTableScroll,
    kRowUse = 3580, kRowConc = 3590, kRowValue = 3600, kRowClick = 3610, kRowShow = 3620,
    kSecondChannelLabel = 4381,
  };

  explicit CIonConcentrationDialog(CWnd* parent = nullptr);

  CIonConcentrationParameters& Parameters() { return m_parameters; }
  int GetRowOffset() const { return m_rowOffset; }
  int GetTableLines() const { return m_tableLines; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL FillChannelCombo(int comboId, int selected, CRecordingDocument* recording, BOOL isDestination,
                        BOOL allowAll) override;
  int GetPreviewPlaneCount() override { return GetSourcePlaneCount(2, TRUE); }
  int GetPreviewTimeCount() override { return GetSourceTimeCount(2, TRUE); }
  void SaveSettings() override { m_parameters.SaveToProfile(); }
  CRecordingDocument* Calculate() override;
  CRecordingDocument* CalculatePreview(CCalculationDescriptor& preview) override;

  void PlaceCalibrationButtons(bool ratiometric, int method);
  // The calibration table's rows beside its scroll bar (at initialisation).
  void LayoutTable();
  void UpdateControls();
  void LoadTableRows();
  void StoreTableRows();
  // The calibration file: the path comes from the file dialog.
  void OnSaveCalibration();
  void OnLoadCalibration();

  // ---- calibration picks ----
  // A measurement click of a pick button (its id) into a recording, with
  // the background recording when one is open.
  void OnMeasureClick(int mode, CRecordingDocument* recording, CRecordingDocument* background);
  // The calibration regions become those of the recording's shown image.
  void PickRegions(CRecordingDocument* recording);
  void UpdateRegionsLabel();
  // Shows stored calibration images: 0 minimum, 1 maximum, 2 + i table row i.
  void ShowCalibrationImage(int which);
  CRecordingDocument* GetCalibrationImageRecording() { return IsOpenRecording(m_calibrationImageId); }
  CCalibrationGraphDialog& Curve() { return m_curve; }
  // The open curve window follows the set.
  void RefreshCurve();
  // The options dialog of a measurement, answered by the test or the user.
  virtual int RunOptionsDialog(class CCalibrationOptionsDialog& options);

 protected:
  void OnBoundValueChanged(int editId) override;

 private:
  // Checks source 1, the background and their data and sets the aspect
  // ratio; FALSE when nothing can be calculated, the reason given by its
  // message code (0 without a session).
  BOOL PrepareCalculation(DWORD& refusal);
  void ReadRadioButtons();
  void ShowFromSet();
  void OnTableScroll(int code, int position);
  void OnConcentrationScroll(int editId, int code);
  BOOL AskCalibrationPath(BOOL save, CSafeString& path);
  BOOL IsPickButton(int id) const;
  void OnPickRelease(POINT screen);

  CIonConcentrationParameters m_parameters;
  CCalibrationGraphDialog m_curve{this};
  int m_tableLines = 2;
  int m_rowOffset = 0;
  double m_visibleConcentrations[kRows] = {};
  double m_visibleValues[kRows] = {};
  DWORD m_previewRefusal = 0;  // the reason last reported for a preview
  std::uint32_t m_calibrationImageId = 0;  // the recording showing calibration images
};
