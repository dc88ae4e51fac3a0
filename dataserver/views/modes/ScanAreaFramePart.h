#pragma once
// The XY view's side of its document's scan-area target: the session shows
// the next scan's field on the view's crop frame, or ends the crop.
#include "dataserver/document/ScanAreaTarget.h"

class CRecordingViewXY;

struct CScanAreaFramePart final : IScanAreaFrameView {
  explicit CScanAreaFramePart(CRecordingViewXY& view) : m_view(view) {}
  BOOL SetFrameFromScan(double rotation, double ox, double oy, double width, double height) override;
  BOOL ResetFrame() override;
  CRecordingViewXY& m_view;
};
