/*
 * Turns a recording's scan regions into an overlay in image coordinates, and serialises that
 * overlay for the table bar.
 */
#include "dataserver/views/analysis/ScanRegionsInImage.h"

#include <cstdlib>
#include <new>

#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/toolbars/measure/RoiTableDialogBar.h"

CVectorOverlay* CopyScanRegionsInImage(COleRecording* recording) {
  CVectorOverlay* regions = recording ? recording->GetRoiOverlay() : nullptr;
  if (!regions) return nullptr;
  const long dx = recording->GetRoiFrameLeft(), dy = recording->GetRoiFrameTop();
  auto* copy = new (std::nothrow) CVectorOverlay;
  // With the frame's corner at (40, 25), a point at (50, 30) ends up at (10, 5).
  if (copy && copy->CopyFrom(regions) &&
      ((dx == 0 && dy == 0) || copy->MoveElement(-1, static_cast<int>(-dx), static_cast<int>(-dy))))
    return copy;
  if (copy) copy->Release();
  return nullptr;
}

void GiveScanRegionsTo(CRoiTableDialogBar* bar, COleRecording* recording) {
  if (!bar) return;
  // Clearing first means that a failure further down leaves an empty line, not the regions of an
  // earlier recording.
  bar->SetScanRoiList(nullptr, 0);
  CVectorOverlay* moved = CopyScanRegionsInImage(recording);
  int size = 0;
  BYTE* block = moved ? moved->SaveToBuffer(size) : nullptr;
  if (moved) moved->Release();
  if (block && size > 0) bar->SetScanRoiList(block, static_cast<size_t>(size));
  else std::free(block);
}
