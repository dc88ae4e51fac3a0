#pragma once
// CPrintVbFrameWindow: the top-level frame of a print sheet when another
// program hosts the data server. Moving it remembers its centre, where the
// next first sheet opens.
//
// Ownership: made by the print document template, deleted with its window.
// Window thread only.
#include "dataserver/display/VbFrameWindow.h"

class CPrintVbFrameWindow : public CVbFrameWindow {
  DECLARE_DYNCREATE(CPrintVbFrameWindow)

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
