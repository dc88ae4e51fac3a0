#pragma once
// CStereoImageDialog: stereo pairs of a stack, one left and one right view
// per viewing angle, as a red/green image of one channel or as split
// images. The angles show in the same fan as the projection's, a red and a
// green line per pair. Pages "Pro&jection" and "&Transparency".
#include "dataserver/calc/StereoImageParameters.h"
#include "dataserver/operations/AngleSeriesDialog.h"

class CStereoImageDialog : public CAngleSeriesDialog {
  DECLARE_DYNAMIC(CStereoImageDialog)
 public:
  static constexpr UINT kModelessTemplate = 3098, kModalTemplate = 3083, kStereoPage = 3133;
  enum Control : int {
    kRedGreen = 2832,
    kSplit = 2833,
    kBasicEdit = 1433,
    kBasicSpin = 1434,
    kRightLeftEdit = 2601,
    kRightLeftSpin = 2602,
    kNumberEdit = 2304,
    kNumberSpin = 2305,
    kDifferenceEdit = 1702,
    kDifferenceSpin = 1703,
    kChannelLabel = 1466,
  };
  static constexpr COLORREF kRightColour = RGB(127, 0, 0), kLeftColour = RGB(0, 127, 0);

  explicit CStereoImageDialog(CWnd* parent = nullptr);

  CStereoImageParameters& Parameters() { return m_parameters; }

  int RunModeless(CCalculationOperations* session) override { return RunWithPage(session, false, kStereoPage); }
  int RunModal(CCalculationOperations* session) override { return RunWithPage(session, true, kStereoPage); }
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void SaveSettings() override { m_parameters.SaveToProfile(); }
  CRecordingDocument* Calculate() override;
  CRecordingDocument* CalculatePreview(CCalculationDescriptor& preview) override;
  void DrawAngles(HDC dc, const RECT& rect) override;

 protected:
  CAngleFanControl& Fan() override { return m_fan; }
  Series AngleSeries() override {
    CStereoImageParameters& p = m_parameters;
    return {&p.m_differenceAngle, &p.m_numberAngles, &p.m_singleTimeIndex, &p.m_timeIndex};
  }
  bool IsAngleEdit(int editId) const override {
    return editId == kBasicEdit || editId == kDifferenceEdit || editId == kRightLeftEdit;
  }

 private:
  void ShowChannelBox();

  CStereoImageParameters m_parameters;
  CAngleFanControl m_fan;
};
