/*
 * Rebuilds the range-indicator marks of one channel in the row buffer that belongs to the
 * display's current paint mode.
 */
#include "dataserver/views/analysis/ThresholdMarks.h"

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/image/ImageDataStore.h"

BOOL MarkThresholdChannel(CImageDisplay* display, CImageDataStore* store, int channel) {
  if (!display || !store || !store->HasData()) return FALSE;
  const DWORD mode = RenderParams::PaintMode(display->Parameters());
  if (mode != 0x120 && mode != 0x130) return FALSE;
  CRowBuffer* marks = display->GetRowBuffer(static_cast<int>(mode));
  if (!marks) return FALSE;
  // The channel is checked before the computation, so -1, for example, just clears the marks.
  const BOOL marked = channel >= 0 && channel < static_cast<int>(store->GetGeometry().m_nChannels) &&
                      ComputeRangeIndicator(marks, &display->Parameters(), store, channel, TRUE);
  if (!marked) marks->Clear();
  // Flagged after clearing too, since removed marks are also a change.
  marks->SetChanged(1);
  return marked;
}
