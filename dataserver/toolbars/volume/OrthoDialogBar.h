#pragma once
// COrthoDialogBar ("Orthogonal Sections"): the x, y and z positions of the
// three orthogonal sections through a stack (1-based bound values with a
// vertical slider and a field each), mouse selection of a 3D point, the 3D
// distance display, and the switches of the display's 2D deconvolution
// (kept in the profile section "DCV").
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only. The
// orthogonal-section view sets ranges and positions and reads the bound
// values (minus 1) when their commands arrive.
#include "dataserver/dialogs/NumericEdit.h"
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "platform/afx/SliderCtrl.h"

enum : int {
  kOrthoXSliderId = 2407, kOrthoYSliderId = 2408, kOrthoZSliderId = 2409,
  kOrthoXEditId = 2404, kOrthoYEditId = 2405, kOrthoZEditId = 2406,
  kCmdOrthoSelect = 4008, kCmdOrthoDistance = 4006, kCmdOrthoMark = 4007,
  kCmdOrthoDeconvolution = 1566, kCmdOrthoFast = 1567, kCmdOrthoSettings = 1568,
};

class COrthoDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(COrthoDialogBar)
 public:
  struct Axis {
    int sliderId, editId;
    const char* label;
    int value = 1;  // index + 1
    int minimum = 1, maximum = 1;
    CSliderCtrl slider;
    CNumericEdit edit;
    RECT labelRect{}, sliderRect{}, editRect{};
    Axis(int slider, int edit, const char* text) : sliderId(slider), editId(edit), label(text) {}
  };

  COrthoDialogBar();
  ~COrthoDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void SetXRange(int minimum, int maximum) { SetRange(0, minimum, maximum); }
  void SetYRange(int minimum, int maximum) { SetRange(1, minimum, maximum); }
  void SetZRange(int minimum, int maximum) { SetRange(2, minimum, maximum); }
  void SetXPos(int index) { SetPos(0, index); }
  void SetYPos(int index) { SetPos(1, index); }
  void SetZPos(int index) { SetPos(2, index); }
  // The 0-based index the views read.
  int GetIndex(int axis) const { return m_axes[axis].value - 1; }

  void SetSelectDown(BOOL down) { m_toolbarA.PressButton(kCmdOrthoSelect, down); }
  BOOL IsDistanceDown() const { return m_toolbarA.IsButtonDown(kCmdOrthoDistance); }
  // Micrometres; repaints the text only when the value changed.
  void SetDistance(double micrometres);
  double GetDistance() const { return m_distance; }
  // "3D Distance: 12.34 µm".
  std::string GetDistanceText() const;
  void SetDeconvolutionOn(BOOL on);
  BOOL IsDeconvolutionOn() const { return m_toolbarB.IsButtonDown(kCmdOrthoDeconvolution); }
  void SetFastDown(BOOL down);
  BOOL IsFastDown() const { return m_toolbarB.GetDownFlag(kCmdOrthoFast); }
  void ShowDeconvolution(BOOL show);
  int GetDistancePaints() const { return m_distancePaints; }

  Axis m_axes[3];
  CKqvToolbarControl m_toolbarA, m_toolbarB;
  CBarTitle m_title{"Orthogonal Sections"};
  RECT m_toolbarARect{}, m_toolbarBRect{}, m_distanceRect{};

 protected:
  void OnDistance();
  void OnDeconvolution();
  void OnFast();
  void OnEmpty() {}
  DECLARE_MESSAGE_MAP()

 private:
  void SetRange(int axis, int minimum, int maximum);
  void SetPos(int axis, int index);
  void PaintDistance(HDC dc);

  double m_distance = 0;  // micrometres
  SIZE m_sliderSize{27, 100}, m_editSize{}, m_distanceSize{};
  int m_distancePaints = 0;
};
