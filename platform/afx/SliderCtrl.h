/*
 * Forwards calls as trackbar messages, so position, range and steps live in the control and no
 * copy is kept here. The window has to exist before the other members are of use.
 */
#pragma once
// A trackbar (slider). A thin wrapper: the window is the control class's own; the
// members send it its messages.
#include "platform/afx/Wnd.h"

class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, TRACKBAR_CLASS, nullptr, style | WS_CHILD, rect, parent, id);
  }
  int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
  void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
  void SetRange(int minPos, int maxPos, BOOL redraw = FALSE) {
    // The minimum goes without a redraw, so the range change is painted at most once, after both
    // ends are set.
    SendMessage(TBM_SETRANGEMIN, FALSE, minPos);
    SendMessage(TBM_SETRANGEMAX, redraw, maxPos);
  }
  int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
  int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
  // The trackbar answers with its previous page size.
  int SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
  int SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
  void SetTicFreq(int frequency) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(frequency)); }
};
