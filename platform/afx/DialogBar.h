#pragma once
// A control bar made from a dialog resource: its controls sit on the frame's
// edge and their commands go through the frame to the view and document.
#include "platform/afx/ControlBar.h"

class CDialogBar : public CControlBar {
  DECLARE_DYNAMIC(CDialogBar)
 public:
  BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
  BOOL Create(CWnd* parent, LPCSTR templateName, UINT style, UINT id);
  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
};
