#pragma once
// Copying a grabbed frame into plane 0, time point 0 of a store channel: the
// frame and the store's frame are centred on one another, the larger one is
// cropped around its centre and the rest of each store line, and the lines
// above and below, are zero.
#include <cstddef>

#include "dataserver/image/ImageMemoryManager.h"
#include "platform/base/WinTypes.h"

class CImageDataStore;

struct GrabFrame {
  const BYTE* data = nullptr;  // first sample of the first line
  int width = 0, height = 0;   // samples, lines
  size_t pitch = 0;            // bytes from one line to the next
  int bytesPerSample = 1;
};

// The offsets of a centred copy of `from` samples into `to` samples: the
// first source and target index and the count.
struct CentredSpan {
  int source = 0, target = 0, count = 0;
};
CentredSpan CentreSpan(int from, int to);

// The store must be locked by the caller (root and geometry from LockData).
// FALSE when the channel has no plane or the sample sizes differ.
BOOL CopyGrabFrame(ImageWord* root, const CImageGeometry& geometry, int channel, const GrabFrame& frame);
