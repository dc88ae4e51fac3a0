#pragma once
// CColorSelectWindow: a child window with a fixed grid of 21 colours and a
// preview of the selected one (the overlay bar's colour choice). A click on
// a colour selects it and posts WM_COMMAND (control id, code 0, the window)
// to the parent; the owner reads the selected colour.
//
// Owned by the bar that creates it; UI thread only.
#include "platform/afx/Wnd.h"

class CColorSelectWindow : public CWnd {
  DECLARE_DYNCREATE(CColorSelectWindow)
 public:
  static constexpr int kColorCount = 21;
  static const COLORREF kColors[kColorCount];

  CColorSelectWindow() = default;
  ~CColorSelectWindow() override;

  BOOL CreateIn(CWnd* parent, UINT id);
  // 58 x 58.
  BOOL CalcSize(RECT* out) const;
  // Selects the last entry of the colour (black too); no change when none has it.
  BOOL SelectColor(COLORREF color);
  COLORREF GetSelectedColor() const { return kColors[m_selected]; }
  int GetSelectedIndex() const { return m_selected; }
  // The cell of entry `index` and the preview in the client rectangle.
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
  int m_columns = 5, m_rows = 5, m_gap = 1, m_border = 2;
};
