#include "dataserver/views/analysis/ScanRegionsInImage.h"

#include <new>

#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/parameters/OleRecording.h"

CVectorOverlay* CopyScanRegionsInImage(COleRecording* recording) {
  CVectorOverlay* regions = recording ? recording->GetRoiOverlay() : nullptr;
  if (!regions) return nullptr;
  const long dx = recording->GetRoiFrameLeft(), dy = recording->GetRoiFrameTop();
  auto* copy = new (std::nothrow) CVectorOverlay;
  if (copy && copy->CopyFrom(regions) &&
      ((dx == 0 && dy == 0) || copy->MoveElement(-1, static_cast<int>(-dx), static_cast<int>(-dy))))
    return copy;
  if (copy) copy->Release();
  return nullptr;
}
