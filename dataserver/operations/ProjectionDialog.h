#pragma once
// CProjectionDialog: projections of a stack around one turning axis, one
// image per angle. The angles show as a fan in button 2553, in which the
// user turns them (right button), spreads them (left button on the last
// line) or turns the first line keeping the last (left button on line 0).
// Pages "Pro&jection" and "&Transparency" of tab control 2554.
#include "dataserver/calc/ProjectionParameters.h"
#include "dataserver/operations/AngleSeriesDialog.h"

class CProjectionDialog : public CAngleSeriesDialog {
  DECLARE_DYNAMIC(CProjectionDialog)
 public:
  static constexpr UINT kModelessTemplate = 3095, kModalTemplate = 3082, kProjectionPage = 3122;
  enum Control : int {
    kAxisX = 1393,
    kAxisY = 1394,
    kAxisZ = 1395,
    kFirstAngleEdit = 1847,
    kFirstAngleSpin = 1848,
    kNumberEdit = 2306,
    kNumberSpin = 2307,
    kDifferenceEdit = 1702,
    kDifferenceSpin = 1703,
    kAngles = 2553,
  };

  explicit CProjectionDialog(CWnd* parent = nullptr);

  CProjectionParameters& Parameters() { return m_parameters; }

  int RunModeless(CCalculationOperations* session) override;
  int RunModal(CCalculationOperations* session) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void SaveSettings() override { m_parameters.SaveToProfile(); }
  CRecordingDocument* Calculate() override;
  CRecordingDocument* CalculatePreview(CCalculationDescriptor& preview) override;

  void DrawAngles(HDC dc, const RECT& rect) override;
  // The angle line next to the point, -1 for none.
  int FindNearestAngleLine(POINT point) { return m_fan.FindNearestLine(point); }

 protected:
  CAngleFanControl& Fan() override { return m_fan; }
  Series AngleSeries() override {
    CProjectionParameters& p = m_parameters;
    return {&p.m_differenceAngle, &p.m_numberAngles, &p.m_singleTimeIndex, &p.m_timeIndex};
  }
  bool IsAngleEdit(int editId) const override { return editId == kFirstAngleEdit || editId == kDifferenceEdit; }

 private:
  CProjectionParameters m_parameters;
  CAngleFanControl m_fan;
};
