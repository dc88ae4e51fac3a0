#pragma once
// CStageCldDlg: the stage panel of the stage control window (dialog
// template 224): a drawing area, the current position, five buttons in a
// cross, "Manual", the XY step slider and the list of marks (empty at the
// start).
//
// Owner: itself (deletes itself when its window goes). Threads: the host's
// main thread.
#include "automation/tools/KqvDialogs.h"

class CStageCldDlg : public CKqvChildDialog {
 public:
  // Makes the panel at once inside parent.
  explicit CStageCldDlg(HWND parent);
  BOOL Created() const { return m_hWnd != nullptr; }
  BOOL OnInitDialog() override;

 protected:
  void PostNcDestroy() override { delete this; }
};
