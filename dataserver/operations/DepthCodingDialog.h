#pragma once
// CDepthCodingDialog: one image of a stack whose colour codes the depth of
// the visible structure, seen from the front or the rear, with threshold,
// contrast and brightness, a scale bar and a grey-level form. Pages
// "&Depth Coding" and "&Transparency" (without its brightness).
#include "dataserver/calc/DepthCodingParameters.h"
#include "dataserver/operations/TransparencyDialog.h"

class CDepthCodingDialog : public CTransparencyDialog {
  DECLARE_DYNAMIC(CDepthCodingDialog)
 public:
  static constexpr UINT kModelessTemplate = 3090, kModalTemplate = 3078, kDepthPage = 3050;
  enum Control : int {
    kFrontView = 1865,
    kRearView = 2577,
    kThresholdField = 1694,
    kThresholdBar = 1695,
    kContrastField = 1692,
    kContrastBar = 1693,
    kBrightnessField = 1690,
    kBrightnessBar = 1691,
    kScaleBar = 1696,
    kGreyLevel = 1689,
  };

  explicit CDepthCodingDialog(CWnd* parent = nullptr);

  CDepthCodingParameters& Parameters() { return m_parameters; }

  int RunModeless(CCalculationOperations* session) override { return RunWithPage(session, false, kDepthPage); }
  int RunModal(CCalculationOperations* session) override { return RunWithPage(session, true, kDepthPage); }
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void UpdatePreviewControls() override;
  void UpdateTransparencyControls() override;
  int GetPreviewTimeCount() override;
  void SaveSettings() override { m_parameters.SaveToProfile(); }
  CRecordingDocument* Calculate() override;
  CRecordingDocument* CalculatePreview(CCalculationDescriptor& preview) override;

 protected:
  void OnBoundValueChanged(int editId) override;

 private:
  CDepthCodingParameters m_parameters;
};
