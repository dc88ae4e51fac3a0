#pragma once
// CAngleSeriesDialog: what the dialogs that make one image per angle of a
// fan share (projections, stereo pairs): the fan in button 2553 with its
// mouse, the number of angles with its presets, the single time index and a
// preview over the angles or the time points.
#include "dataserver/operations/AngleFanControl.h"
#include "dataserver/operations/TransparencyDialog.h"

class CAngleSeriesDialog : public CTransparencyDialog {
  DECLARE_DYNAMIC(CAngleSeriesDialog)
 public:
  // The parameter fields the shared controls edit.
  struct Series {
    double* difference;
    int* number;
    int* singleTimeIndex;
    int* timeIndex;
  };

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void UpdatePreviewControls() override;
  int GetPreviewTimeCount() override;
  int GetPreviewPlaneCount() override { return *AngleSeries().number; }

  // The fan into the rectangle of a device context.
  virtual void DrawAngles(HDC dc, const RECT& rect) = 0;

 protected:
  CAngleSeriesDialog(UINT modalTemplate, CWnd* parent, UINT page, int numberEdit, int differenceEdit)
      : CTransparencyDialog(modalTemplate, parent), m_page(page), m_numberEdit(numberEdit), m_differenceEdit(differenceEdit) {}

  virtual CAngleFanControl& Fan() = 0;
  virtual Series AngleSeries() = 0;
  // An edit whose value moves the fan's lines.
  virtual bool IsAngleEdit(int editId) const = 0;
  void OnBoundValueChanged(int editId) override;

 private:
  UINT m_page;
  int m_numberEdit, m_differenceEdit;
};
