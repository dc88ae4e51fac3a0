#pragma once
// CPixelShiftDialog ("Channel Shift"): shifts the chosen channels of an
// image in place by ShiftX and ShiftY pixels, with a preview. One check box
// per channel (32 in the modeless form, 8 in the modal one); the preview
// group follows the last shown box. Life as every calculation dialog.
#include "dataserver/calc/PixelShiftParameters.h"
#include "dataserver/operations/CalculationDialog.h"

class CPixelShiftDialog : public CCalculationDialog {
  DECLARE_DYNAMIC(CPixelShiftDialog)
 public:
  static constexpr UINT kModelessTemplate = 3094, kModalTemplate = 3081;
  enum Control : int {
    kShiftXSlider = 2470,
    kShiftXEdit = 2471,
    kShiftXSpin = 2472,
    kShiftYSlider = 2473,
    kShiftYEdit = 2474,
    kShiftYSpin = 2475,
    kShiftGroup = 2476,
    kPreviewGroup = 2518,
    kFirstChannelCheck = 2480,
  };
  static constexpr int kChannelChecks = 32;

  explicit CPixelShiftDialog(CWnd* parent = nullptr);

  CPixelShiftParameters& Parameters() { return m_parameters; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSource1Changed() override;
  int GetPreviewTimeCount() override { return GetSourceTimeCount(1, FALSE); }
  int GetPreviewPlaneCount() override { return GetSourcePlaneCount(1, FALSE); }
  void SaveSettings() override { m_parameters.SaveToProfile(); }
  CRecordingDocument* Calculate() override;
  CRecordingDocument* CalculatePreview(CCalculationDescriptor& preview) override;
  // Names, shows and checks one box per channel of source 1 and moves the
  // preview group up or down to 20 pixels below the last box.
  void LayoutChannelChecks();

 protected:
  void OnBoundValueChanged(int editId) override;

 private:
  CPixelShiftParameters m_parameters;
};
