#pragma once
// CBSlider: the window wrapper of the outside slider control that the FCS
// servers' dialogs bind to their slider items. The value is the control's
// double property 11; the control's event 1 tells of a new value.
//
// Ownership: a member of its dialog, attached to the dialog's control.
// Threads: the thread of the dialog.
#include "platform/afx/Wnd.h"

class CBSlider : public CWnd {
 public:
  // Range, step and the appearance the dialogs use.
  void Setup(double minimum, double maximum, double increment);
  double GetValue() const;
  void SetValue(double value);
};
