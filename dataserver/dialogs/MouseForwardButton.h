#pragma once
// CMouseForwardButton: a button that, after handling its mouse presses,
// releases and moves itself, passes them on to its parent with the point in
// the parent's client coordinates, so that the dialog can follow the mouse
// over it. Attached by the dialog (SubclassDlgItem); window thread.
#include "platform/afx/Button.h"

class CMouseForwardButton : public CButton {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
