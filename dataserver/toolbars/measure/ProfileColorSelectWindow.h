#pragma once
// CProfileColorSelectWindow: the profile bar's colour choice, a narrow child
// window with 20 colours in 3 columns and a preview of the selected one at
// the top left. A click on a colour selects it and posts WM_COMMAND (control
// id, code 0, the window) to the parent; the owner reads the selected colour.
//
// Owned by the bar that creates it; UI thread only.
#include "platform/afx/Wnd.h"

class CProfileColorSelectWindow : public CWnd {
  DECLARE_DYNCREATE(CProfileColorSelectWindow)
 public:
  static constexpr int kColorCount = 20;
  static const COLORREF kColors[kColorCount];

  CProfileColorSelectWindow() = default;
  ~CProfileColorSelectWindow() override;

  BOOL CreateIn(CWnd* parent, UINT id);
  // 36 x 91.
  BOOL CalcSize(RECT* out) const;
  COLORREF GetSelectedColor() const { return kColors[m_selected]; }
  int GetSelectedIndex() const { return m_selected; }
  // Entries 0 and 1 sit right of the preview, 2 to 19 fill rows 2 to 7.
  RECT GetCellRect(int index) const;
  RECT GetPreviewRect() const;
  void PaintInto(HDC dc);

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  RECT Cell(int column, int row) const;

  int m_selected = 3;  // red
  int m_columns = 3, m_rows = 8, m_gap = 1, m_border = 2;
};
