#pragma once
// CRecordingViewXY: the XY image view. It paints the current plane of the
// recording's main store through the shared display at the view's zoom or
// fitted to the window; while a scan writes lines it repaints only the rows
// of the lines reported.
//
// Ownership and threads: as CRecordingView.
#include "dataserver/views/base/RecordingView.h"

class CRecordingViewXY : public CRecordingView {
  DECLARE_DYNCREATE(CRecordingViewXY)
 public:
  CRecordingViewXY() = default;

  void OnDraw(CDC* dc) override;
  // The lines first..last (image lines) were written: their rows of the
  // window are repainted at once; TRUE when any row is visible.
  BOOL OnLinesWritten(int first, int last);
  // The window rows that show image lines first..last; empty without data.
  RECT GetLineRows(int first, int last) const;
};
