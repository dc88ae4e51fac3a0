#pragma once
// The hatched border around a server's view active in place: it fills its
// in-place frame, the view sits inside its border, and dragging one of its
// eight handles (or the border between them) resizes the frame: on release
// the frame asks its container for the new place (COleIPFrameWnd::OnResizeChild).
//
// Ownership: a member of the in-place frame; its window is the frame's child.
// Threads: the window thread.
#include "platform/afx/ControlBar.h"

#define AFX_IDW_RESIZE_BAR 0xE803

class COleResizeBar : public CControlBar {
  DECLARE_DYNAMIC(COleResizeBar)
 public:
  static constexpr int kBorder = 4;  // pixels of the hatched border

  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_RESIZE_BAR);

 protected:
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  // The frame's rectangle in its parent's client pixels for the drag so far.
  CRect Tracked(CPoint point) const;
  DECLARE_MESSAGE_MAP()

 private:
  // Which edges the drag moves (left, top, right, bottom); none while not dragging.
  bool m_moves[4] = {false, false, false, false};
  bool m_tracking = false;
  CPoint m_start;
  CRect m_startRect;  // the frame's rectangle at the start, in its parent's client pixels
};
