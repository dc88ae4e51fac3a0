#pragma once
// COfflineRatioDialog: the ratio of two source channels after one of three
// formulas, each with its coefficients; also offers the first-images option.
// Life as every calculation dialog (CalculationDialog.h).
#include "dataserver/calc/RatioParameters.h"
#include "dataserver/operations/CalculationDialog.h"

class COfflineRatioDialog : public CCalculationDialog {
  DECLARE_DYNAMIC(COfflineRatioDialog)
 public:
  static constexpr UINT kModelessTemplate = 3093, kModalTemplate = 3080;
  static constexpr int kTypeRadio[3] = {2574, 2575, 2576};
  // The edit fields of the fourteen coefficients, in the set's order.
  static constexpr int kCoefficientEdit[CRatioParameters::kCoefficients] = {2560, 2561, 2562, 2563, 2564, 2565, 2566,
                                                                             2567, 2568, 2569, 2570, 2571, 2572, 2573};

  explicit COfflineRatioDialog(CWnd* parent = nullptr);

  CRatioParameters& Parameters() { return m_parameters; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int GetPreviewTimeCount() override { return GetSourceTimeCount(2, TRUE); }
  int GetPreviewPlaneCount() override { return GetSourcePlaneCount(2, TRUE); }
  void SaveSettings() override { m_parameters.SaveToProfile(); }
  CRecordingDocument* Calculate() override;
  CRecordingDocument* CalculatePreview(CCalculationDescriptor& preview) override;

 protected:
  void OnBoundValueChanged(int editId) override;

 private:
  CRatioParameters m_parameters;
};
