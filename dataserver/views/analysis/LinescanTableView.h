#pragma once
// CLinescanTableView: the lower pane of the line-scan view: one row per
// sample of the scanned line of the shown repetition: the pixel, the
// position along the line in micrometres and the value of every
// switched-on channel.
//
// Threads: the user-interface thread, except OnScanProgress, which may come
// from the scan's thread: it refills the intensity columns inside the update
// bracket and only invalidates; painting reads the columns inside the
// bracket too.
//
// Ownership: created by CRecordingViewLinescan, hidden at first; replaces
// its painter whole at every build.
#include "dataserver/views/analysis/MeasurementTableView.h"

class CRecordingViewLinescan;

class CLinescanTableView : public CMeasurementTableView {
  DECLARE_DYNCREATE(CLinescanTableView)
 public:
  CLinescanTableView() = default;

  void SetOwner(CRecordingViewLinescan* owner) { m_owner = owner; }
  int GetTimePosition() const { return m_time; }
  BOOL BuildTable(BOOL silent);
  void Rebuild();
  BOOL ReloadColumns();

  void OnInitialUpdate() override;
  void OnScanProgress(IBackgroundJob* job) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CRecordingViewLinescan* m_owner = nullptr;
  unsigned m_lastA = 0, m_lastB = 0;
  int m_time = 0;
};
