#pragma once
// A view larger than its window: the document's extent (in pixels) is
// scrolled by the view's own scroll bars, and OnPrepareDC moves the
// device-context origin so OnDraw draws in document coordinates.
// Positions stay within 0 .. extent - client size; a bar whose extent fits
// in the window is at 0. Scrolling repaints the whole view.
//
// Ownership and threads: as CView.
#include "platform/afx/View.h"

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)
 public:
  static const SIZE sizeDefault;

  // Only MM_TEXT: one unit a pixel. Page and line steps default to a tenth
  // of the extent and a tenth of the page.
  void SetScrollSizes(int mapMode, SIZE total, const SIZE& page = sizeDefault, const SIZE& line = sizeDefault);
  CSize GetTotalSize() const { return m_totalLog; }
  CPoint GetScrollPosition() const;
  void ScrollToPosition(POINT position);
  void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT position, CWnd* bar);
  void OnVScroll(UINT code, UINT position, CWnd* bar);
  // Moves one bar by a scroll code; TRUE when the position changed.
  BOOL OnScroll(int bar, UINT code, UINT position);
  void UpdateBars();

  int m_nMapMode = MM_TEXT;
  CSize m_totalLog;
  CSize m_pageDev;
  CSize m_lineDev;
  DECLARE_MESSAGE_MAP()

 private:
  int Limit(int bar) const;
};
