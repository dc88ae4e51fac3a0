#pragma once
// CRemainingOperationsDialog: "Remaining Operations...", shown while the
// session waits for a job that must not be cut short: the job's name and a
// progress bar, refreshed every 200 ms; it closes itself when the job has
// finished, and "&Cancel" gives up the wait.
//
// Owner: the caller, for one RunFor. Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"

#include "interfaces/dataserver/IBackgroundJob.h"

inline constexpr UINT kRemainingOperationsTemplate = 3126;

class CRemainingOperationsDialog : public CExtendedDialog {
 public:
  static constexpr int kNameField = 1814;
  static constexpr int kProgressArea = 2551;
  static constexpr UINT_PTR kTimer = 3627;
  static constexpr UINT kTimerPeriodMs = 200;

  CRemainingOperationsDialog();

  // 1 at once for no job or a finished one; else runs the dialog and
  // answers 1 when it ended with OK.
  BOOL RunFor(IBackgroundJob* job);
  // The last RunFor could not make its window (so it waited for nothing).
  BOOL FailedToOpen() const { return m_failedToOpen; }
  // The bar's filled width inside an inner width for a progress (0 to 1).
  static int FilledWidth(double progress, int innerWidth);

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnTimerTick();
  void PaintProgress();

  IBackgroundJob* m_job = nullptr;  // not owned
  UINT_PTR m_timer = 0;
  BOOL m_failedToOpen = FALSE;
};
