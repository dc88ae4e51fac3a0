#pragma once
// The panes of the image window's status bar for a client size: text,
// progress bar and "Stop" button. The button always lies inside the bar; a
// window too narrow for everything shrinks the text pane first, then the
// progress bar.
#include "platform/win/gdi/WinGdi.h"

struct StatusBarLayout {
  RECT text{};
  RECT progress{};
  RECT stop{};
};

// textSize: the measured text (empty for no text); buttonSize: the button.
StatusBarLayout LayOutStatusBar(SIZE textSize, SIZE buttonSize, bool showProgress, bool showStop, int cx, int cy);
