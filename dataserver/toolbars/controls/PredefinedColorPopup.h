#pragma once
// CPredefinedColorPopup: the popup of the colour buttons and the channel
// colour selector: a grid of swatch buttons with the session's predefined
// colours (asked through the owner's predefined-colours pipe). A choice
// becomes the current colour; closing, with or without a choice, sends
// WM_COMMAND 1471 (its window) to the owner control and destroys the window.
//
// Owned by the control that opened it (a new one per press); UI thread only.
#include "interfaces/dataserver/links/ChannelColorLink.h"
#include "platform/afx/FrameWnd.h"

inline constexpr int kColorPopupCommand = 1471;

class CPredefinedColorPopup : public CMiniFrameWnd {
  DECLARE_DYNCREATE(CPredefinedColorPopup)
 public:
  explicit CPredefinedColorPopup(BOOL showOff = FALSE) : m_showOff(showOff) {}
  ~CPredefinedColorPopup() override;

  // Opens beside the anchor (screen coordinates) with the owner's current
  // colour; FALSE (no window) when the source offers fewer than 2 colours.
  BOOL Open(CWnd* owner, COLORREF current, IChannelColorLink* source, const RECT& anchor);
  void Close();
  COLORREF GetCurrentColor() const { return m_current; }
  int GetCount() const { return m_count; }
  RECT GetCellRect(int index) const;
  COLORREF ColorAt(int index);
  void PostNcDestroy() override {}

  int m_hotIndex = -1;
  BOOL m_initialPress = TRUE;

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
  struct Source : IChannelColorLink {};
  int CellAt(POINT point) const;
  void SetHot(int index);
  void Choose(int index);

  Source m_source;
  static constexpr int kCellWidth = 50, kCellHeight = 30, kSpacing = 4;
  COLORREF m_current = static_cast<COLORREF>(-1);
  RECT m_anchor{};
  int m_columns = 5, m_count = 0;
  CWnd* m_owner = nullptr;
  BOOL m_showOff;
  bool m_open = false;
};
