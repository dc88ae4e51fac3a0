#pragma once
// CAspectRatioDialogBar: the display aspect ratio of a section view, chosen
// on a slider from a fixed ascending list of ratios or typed into a field,
// a "1 : 1" button, and the buttons that switch on and set up the
// deconvolution of the section ("2D DCV", "Fast", "Settings"; "Fast" kept in
// the profile section "DCV"). The image window creates the two subclasses:
// XZ for the orthogonal sections and XT for the time line.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only.
#include <string>
#include <vector>

#include "dataserver/dialogs/NumericEdit.h"
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "platform/afx/Edit.h"
#include "platform/afx/SliderCtrl.h"

enum : int {
  kAspectRatioSliderId = 1374,
  kAspectRatioEditId = 1373,
  kCmdAspectReset = 2593,
  kCmdDeconvolution = 1566,
  kCmdFastDeconvolution = 1567,
  kCmdDeconvolutionSettings = 1568,
};

class CAspectRatioDialogBar : public CDialogBarWithPipes, private CDialogBarControlHelper::IValueConversion {
  DECLARE_DYNCREATE(CAspectRatioDialogBar)
 public:
  CAspectRatioDialogBar();
  ~CAspectRatioDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void SetRatio(double ratio);
  BOOL IsDeconvolutionEnabled() const { return m_deconvolution.IsButtonDown(kCmdDeconvolution); }
  BOOL IsFastDeconvolution() const { return m_deconvolution.GetDownFlag(kCmdFastDeconvolution); }
  void SetDeconvolutionEnabled(BOOL on);
  void SetFastDeconvolution(BOOL on);
  void ShowDeconvolutionButtons(BOOL show);
  // The slider position for a scaled ratio (ratio x 100), and back.
  int PositionOf(double scaled) const;

  double m_ratio = 1.0;  // read by the views
  CSliderCtrl m_slider;
  CNumericEdit m_edit;  // typed ratios commit on Enter or on leaving the field
  CKqvToolbarControl m_reset, m_deconvolution;
  RECT m_sliderRect{}, m_editRect{}, m_titleRect{}, m_textRect{}, m_resetRect{}, m_deconvolutionRect{};

 protected:
  // Subclasses set their constants here.
  std::vector<double> m_ratios;
  std::string m_titleText, m_ratioText;

  void OnReset();
  void OnDeconvolution();
  void OnFast();
  void OnEmpty() {}
  DECLARE_MESSAGE_MAP()

 private:
  double ControlToValue(int controlId, double position) override;
  double ValueToControl(int controlId, double value) override;
  SIZE Measure(const char* text, UINT format) const;
  void PaintTexts();
  SIZE m_deconvolutionSize{};
};

// The orthogonal sections' bar: "Z-Scan", z against xy.
class CAspectRatioDialogBarXZ : public CAspectRatioDialogBar {
  DECLARE_DYNCREATE(CAspectRatioDialogBarXZ)
 public:
  CAspectRatioDialogBarXZ();
};

// The time line's bar: t against x, no title.
class CAspectRatioDialogBarXT : public CAspectRatioDialogBar {
  DECLARE_DYNCREATE(CAspectRatioDialogBarXT)
 public:
  CAspectRatioDialogBarXT();
};
