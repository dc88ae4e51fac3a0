#pragma once
// CRecordingViewSplitTimeImages: a time image per channel, each channel
// alone, and a last one with all channels, with separators between them:
// side by side when time runs down, stacked when it runs across.
#include "dataserver/views/modes/RecordingViewTimeImages.h"

class CRecordingViewSplitTimeImages : public CRecordingViewTimeImages {
 public:
  // Channel count + 1; 0 without data.
  int GetImageCellCount() const override;
  // Cell i below the last shows channel i alone; the last all channels.
  BOOL SelectImageCell(int index) override;

 protected:
  CRecordingViewSplitTimeImages(DWORD modeWord, BOOL timeVertical);
  void ChooseLayout(int n, int w, int h, int* columns, int* rows) const override;
};
