#pragma once
// CLinscanXyDialogBar ("Line"): the bar beside the line-scan image: how the
// scan line is drawn (move, set or spline mode), its width (1 to 6) and its
// colour, both kept in the profile section "LinscanXY".
//
// Owned by the view manager (see CDialogBarWithPipes); UI thread only.
#include "dataserver/toolbars/bars/BarTitle.h"
#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "dataserver/toolbars/controls/KqvToolbarControl.h"

enum : int {
  kCmdLineMoveMode = 2548,
  kCmdLineSetMode = 2535,
  kCmdLineSplineMode = 2544,
  kCmdLineWidth = 2541,
  kCmdLineColor = 2538,
};

// The bar's title, a string of the module.
inline constexpr UINT kLineBarTitle = 3875;  // "Line"

class CLinscanXyDialogBar : public CDialogBarWithPipes {
  DECLARE_DYNCREATE(CLinscanXyDialogBar)
 public:
  CLinscanXyDialogBar() = default;
  ~CLinscanXyDialogBar() override;

  BOOL CreateToolButtons() override;
  BOOL Create(CWnd* parent, DWORD style, UINT id) override;
  CSize CalcLayout(int minWidth, int minHeight) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  BOOL IsMoveLineMode() const { return m_toolbar.IsButtonDown(kCmdLineMoveMode); }
  BOOL IsSetLineMode() const { return m_toolbar.IsButtonDown(kCmdLineSetMode); }
  BOOL IsSplineMode() const { return m_toolbar.IsButtonDown(kCmdLineSplineMode); }
  void SelectSetLineMode() { m_toolbar.PressButton(kCmdLineSetMode, TRUE); }
  void SelectMoveLineMode() { m_toolbar.PressButton(kCmdLineMoveMode, TRUE); }
  // Another tool took the mouse; the width and colour buttons are pushes.
  void ReleaseLineModes() { m_toolbar.ReleaseRadioButtons(); }
  // 0 counts as 1, values above 6 as 6.
  void SetLineWidth(int width);
  int GetLineWidth() { return m_toolbar.GetPopupSelectedIndex(kCmdLineWidth) + 1; }
  COLORREF GetLineColor() { return static_cast<COLORREF>(m_toolbar.GetPopupSelectedValue(kCmdLineColor)); }

  CKqvToolbarControl m_toolbar;
  CBarTitle m_title{kLineBarTitle};
  RECT m_toolbarRect{};

 protected:
  void OnLineWidth();
  void OnLineColor();
  void OnEmpty() {}
  DECLARE_MESSAGE_MAP()
};
