#pragma once
// CPrintDialogBar ("Print"), beside the print preview: the print commands
// (print, printer setup, status information, arrange) and the enlargement
// of the image on the paper (0.25 to 10, a slider in steps of 1/16 beside
// a read-only field), enabled by the preview.
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only.
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"
#include "platform/afx/Edit.h"
#include "platform/afx/SliderCtrl.h"

enum : int {
  kCmdPrintStart = 2533,
  kCmdPrintSetup = 2534,
  kCmdPrintInfo = 2529,
  kCmdPrintArrange = 2527,
  kEnlargementSliderId = 1773,
  kEnlargementEditId = 1772,
};

// The bar's title, a string of the module (the print document's title too).
inline constexpr UINT kPrintBarTitle = 4031;  // "Print"

class CPrintDialogBar : public CDialogBarWithPipes, private CDialogBarControlHelper::IValueConversion {
  DECLARE_DYNCREATE(CPrintDialogBar)
 public:
  CPrintDialogBar();
  ~CPrintDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  void SetEnlargement(double enlargement);
  double GetEnlargement() const { return m_enlargement; }
  void SetEnlargementEnabled(BOOL on);
  BOOL IsInfoShown() const { return m_toolbar.IsButtonDown(kCmdPrintInfo); }
  void SetInfoShown(BOOL on) { m_toolbar.PressButton(kCmdPrintInfo, on); }

  CKqvToolbarControl m_toolbar;
  CSliderCtrl m_slider;
  CEdit m_edit;
  CBarTitle m_title{kPrintBarTitle};
  RECT m_toolbarRect{}, m_sliderRect{}, m_editRect{};

 protected:
  void OnEmpty() {}
  // The enlargement field beside the print preview only shows the value
  // (the slider sets it); a bar of its own may let it be typed.
  virtual DWORD EnlargementEditStyle() const { return ES_READONLY | ES_CENTER; }
  DECLARE_MESSAGE_MAP()

 private:
  double ControlToValue(int controlId, double position) override;
  double ValueToControl(int controlId, double value) override;
  void ApplyEnabled();

  double m_enlargement = 1.0;
  BOOL m_enlargementEnabled = FALSE;
  SIZE m_editSize{};
};
