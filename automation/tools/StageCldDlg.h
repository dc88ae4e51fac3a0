#pragma once
// CStageCldDlg: the stage panel of the stage control window (dialog
// template 224): a drawing area, the current position (read again twice a
// second while the panel is open), five buttons in a cross, "Manual", the
// XY step slider and the list of marks (empty at the start).
//
// Owner: itself (deletes itself when its window goes). Threads: the host's
// main thread.
#include "automation/tools/KqvDialogs.h"

class CKetraStages;

class CStageCldDlg : public CKqvChildDialog {
 public:
  static constexpr UINT_PTR kPositionTimer = 1;
  static constexpr UINT kPositionTimerMs = 500;

  // Makes the panel at once inside parent, showing the selected stage of
  // stages (kept, not owned; it outlives the window).
  CStageCldDlg(HWND parent, CKetraStages* stages);
  BOOL Created() const { return m_hWnd != nullptr; }
  BOOL OnInitDialog() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override { delete this; }

 private:
  void ShowPosition();
  CKetraStages* stages_;
};
