#pragma once
// CCalibrationGraphDialog ("Calibration Curve"): the modeless window of
// the ion concentration dialog that shows its calibration: one red curve
// per calibration region and the titration points used as black crosses over
// a light grey grid, concentration against intensity (or ratio for a
// ratiometric dye).
//
// Owner: embedded in the ion concentration dialog; its window lives from
// the first ShowCurve until closed or until the owner ends. The main thread.
#include <memory>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/topography/Diagram.h"

class CIonConcentrationParameters;

class CCalibrationGraphDialog : public CExtendedDialog {
  DECLARE_DYNAMIC(CCalibrationGraphDialog)
 public:
  static constexpr UINT kTemplate = 3143;
  static constexpr int kCurveArea = 3670;
  static constexpr COLORREF kGridColour = RGB(0xCF, 0xCF, 0xCF);

  explicit CCalibrationGraphDialog(CWnd* parent = nullptr);
  ~CCalibrationGraphDialog() override;

  // Rebuilds the diagram from the set; repaints the open window, or opens it.
  void ShowCurve(const CIonConcentrationParameters& set);
  // Replaces the diagram by the set's; FALSE (no diagram) without a set or
  // when its graph cannot be computed.
  BOOL BuildGraph(const CIonConcentrationParameters* set);
  const CDiagram* GetDiagram() const { return m_diagram.get(); }
  BOOL IsOpen() const { return m_hWnd && ::IsWindow(m_hWnd); }
  // Two sunken frames, then the diagram inside (button face without one).
  void DrawCurveArea(HDC dc, const RECT& area) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::unique_ptr<CDiagram> m_diagram;
};
