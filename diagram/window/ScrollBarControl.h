#pragma once
// CScrollBarControl: a system scroll bar inside a library window, with a
// logical range (minimum inclusive, maximum exclusive, page, position) that
// may exceed the 16 bits of the system control: the control shows the
// range divided by d = ceil(range / 32768), so positions read back are
// multiples of d from the minimum.
//
// Owner: the view; its window procedure gets the bar's WM_HSCROLL and
// WM_VSCROLL. Threads: the parent window's thread; no locks.
#include "diagram/window/ControlWindow.h"

class CScrollBarControl : public CControlWindow {
 public:
  CScrollBarControl();

  // Applies the stored range to a new control; the window goes again when
  // that fails.
  HRESULT CreateHandle() override;
  // Brought into order (minimum < maximum, 1 <= page <= range, position
  // within [minimum, maximum - page]); the control is touched only when a
  // value changed. S_OK.
  HRESULT SetRange(LONG minimum, LONG maximum, LONG page, LONG position);
  // The stored values; with a window the position is read from it (and
  // stored). 0x80100001 when the system cannot say.
  HRESULT GetRange(LONG* minimum, LONG* maximum, LONG* page, LONG* position);

  // Set by the owner before the window is made.
  bool m_vertical = true;

  static int GetVerticalScrollBarWidth();
  static int GetHorizontalScrollBarHeight();

 private:
  LONG Divisor() const;
  HRESULT Apply();

  LONG m_minimum = 0, m_maximum = 1, m_page = 1, m_position = 0;
};
