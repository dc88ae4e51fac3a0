#pragma once
// CInterpolateCbDialog ("Interpolate Brightness and Contrast"): per
// channel a brightness and contrast at a start and an end image of a Z
// stack, interpolated by the engine for the images between. One channel
// button per channel of the source and "All" (which sets every channel to
// the channels' mean). Modeless only; life as every calculation dialog.
#include "dataserver/calc/InterpolateCbParameters.h"
#include "dataserver/operations/CalculationDialog.h"

class CInterpolateCbDialog : public CCalculationDialog {
  DECLARE_DYNAMIC(CInterpolateCbDialog)
 public:
  static constexpr UINT kTemplate = 3092;
  enum Control : int {
    kStartImageSlider = 2400,
    kStartImageEdit = 2401,
    kStartImageSpin = 2402,
    kFirstButton = 2403,
    kStartBrightnessEdit = 2405,
    kStartContrastEdit = 2408,
    kEndImageSlider = 2410,
    kEndImageEdit = 2411,
    kEndImageSpin = 2412,
    kLastButton = 2413,
    kEndBrightnessEdit = 2415,
    kEndContrastEdit = 2418,
    kFirstChannelButton = 2420,
    kAllButton = 2452,
    kOverwriteCheck = 2453,
    kIgnoreOutsideCheck = 2454,
    kPreviewStart = 2455,
    kPreviewEnd = 2456,
    kInterpolationGroup = 2457,
  };
  static constexpr int kChannelButtons = 32;

  CInterpolateCbDialog();

  CInterpolateCbParameters& Parameters() { return m_parameters; }
  int GetSelectedChannel() const { return m_selected; }
  int GetStartImage() const { return m_startImage; }
  int GetEndImage() const { return m_endImage; }
  double GetShown(CInterpolateCbParameters::Value value) const { return m_shown[value]; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnRecordingsChanged() override;
  void OnSource1Changed() override;
  void UpdatePreviewControls() override;
  int GetPreviewPlaneCount() override;
  int GetPreviewTimeCount() override { return GetSourceTimeCount(1, FALSE); }
  void SaveSettings() override { m_parameters.SaveToProfile(); }
  CRecordingDocument* Calculate() override;
  CRecordingDocument* CalculatePreview(CCalculationDescriptor& preview) override;
  void RefreshRanges();
  void LayoutChannelButtons();

 protected:
  void OnBoundValueChanged(int editId) override;

 private:
  void SelectChannel(int channel);
  void StoreIndices();
  void PaintChannelButton(const DRAWITEMSTRUCT* item);

  CInterpolateCbParameters m_parameters;
  int m_startImage = 1, m_endImage = 1;
  double m_shown[CInterpolateCbParameters::kValues] = {0.5, 0.5, 0.5, 0.5};
  int m_selected = -1;  // -1: All
  int m_channelCount = 0;
};
