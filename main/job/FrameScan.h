#pragma once
// The imaging job as a client of the hardware server: creates the document by
// ProgID, boots the simulated instrument from the program folder's database,
// scans one frame through the electronics unit's grab buffers into an image
// store, and shuts the instrument down again.
#include "dataserver/image/ImageDataStore.h"

namespace yrel::job {

struct FrameSize {
  int samples = 128;  // pixels per line
  int lines = 128;
};

// Fills `image` (allocated here, one 8-bit channel) with one frame; false,
// logged, when any step fails.
bool ScanFrame(const FrameSize& size, CImageDataStore& image);

}  // namespace yrel::job
