#pragma once
// CRemainingOperationsDialog: "Remaining Operations...": waits for a job
// that is still running when its document closes, with its status text and
// a progress bar (an owner-drawn button redrawn every 200 ms by the 3627
// timer). It ends with OK as soon as the job is done; Cancel ends it at
// once (the caller then stops the job).
//
// The data server has a dialog of the same name for its own jobs; this
// server's lives in its namespace, so a program may link both.
//
// Owner: the caller, for one RunModal. Threads: the main thread.
#include "dataserver/dialogs/ExtendedDialog.h"

class CFcsJob;

namespace yrel::fcs {

class CRemainingOperationsDialog : public CExtendedDialog {
 public:
  static constexpr int kStatusText = 1746, kProgressBar = 1747;

  CRemainingOperationsDialog();

  // TRUE at once for no job or a job that is done; else whether the
  // dialog ended with OK.
  BOOL RunModal(CFcsJob* job);
  // The bar: a sunken frame, button face inside, the done part dark
  // (RGB 48, 48, 48) from the left.
  static void DrawProgressBar(HDC dc, const RECT& control, double progress);
  // One tick of the timer.
  void OnTick();

  BOOL OnInitDialog() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CFcsJob* m_job = nullptr;
  UINT_PTR m_timer = 0;
};

}  // namespace yrel::fcs
