#pragma once
// CPopupPalette: the base of the small popup palettes: a grid of equal
// cells that a derived class draws, opened beside an anchor and kept on the
// desktop. It follows the mouse from the opening press; a release on a cell
// chooses it; any key or the application's deactivation closes it without
// a new choice. Closing sends WM_COMMAND (its command id, its window) to the
// owner and destroys the window; the object stays with its owner.
//
// Owned by the control or bar that opened it; UI thread only.
#include "platform/afx/FrameWnd.h"

class CPopupPalette : public CMiniFrameWnd {
  DECLARE_DYNAMIC(CPopupPalette)
 public:
  CPopupPalette() = default;
  ~CPopupPalette() override;

  // Opens beside the anchor (screen coordinates); FALSE when no window.
  BOOL Open(CWnd* owner, UINT commandId, const RECT& anchor);
  virtual void DrawItem(HDC dc, const RECT& cell, BOOL pushed, BOOL focus, int index) = 0;
  virtual void CloseWithChoice();
  virtual BOOL GetItemRect(int index, RECT* out) const;
  SIZE CalcClientSize() const;
  int GetChosenIndex() const { return m_chosen; }
  void PostNcDestroy() override {}

  int m_cellWidth = 50, m_cellHeight = 30, m_spacing = 4;
  int m_columns = 5, m_hotIndex = -1, m_itemCount = 20;
  BOOL m_initialPress = TRUE;
  CWnd* m_owner = nullptr;
  UINT m_commandId = 0;
  int m_chosen = -1;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  LRESULT OnActivateApp(WPARAM active, LPARAM thread);
  LRESULT OnActivate(WPARAM state, LPARAM other);
  DECLARE_MESSAGE_MAP()

 private:
  int Columns() const;
  int CellAt(POINT point) const;
  void SetHot(int index);
  bool m_open = false;
};
