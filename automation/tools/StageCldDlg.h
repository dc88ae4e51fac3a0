#pragma once
// CStageCldDlg: the stage panel of the stage control window (dialog
// template 224): a drawing area, the current position (read again twice a
// second while the panel is open), five buttons in a cross, "Manual", the
// XY step slider and the list of marks (empty at the start). The arrows move
// the stage by the XY step (up and right towards larger Y and X), the middle
// button to its zero; "Manual" switches the stage's joystick mode; the
// slider sets the step (1 to 100 µm, kept as "LastXYStepSize"); "Add" marks
// the present position, "Remove" clears the chosen mark, and a double click
// on a mark moves the stage there. The marks are the stage's own.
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
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  static constexpr int kMinStep = 1, kMaxStep = 100;  // micrometres

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override { delete this; }

 private:
  void ShowPosition();
  void MoveBy(double dx, double dy);
  void ShowMarks();
  CKetraStages* stages_;
};
