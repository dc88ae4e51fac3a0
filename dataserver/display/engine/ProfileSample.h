#pragma once
// One sample of a channel at (x, y, z, t) for the profile workers, reading
// only the sample's bytes of a swapped line. Under the store's lock.
#include <cstring>

#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMemoryManager.h"

// Maps `width` bytes of the sample; calls use(bytes). False when a swapped
// sample cannot be mapped.
template <class Use>
bool WithProfileSample(ImageWord* root, int channel, const int at[4], int width, Use use) {
  using M = CImageMemoryManager;
  ImageWord* lines = M::Child(M::Child(M::Child(root, channel), at[3]), at[2]);
  CMappedViewCache* file = M::SwapFileOf(lines);
  if (!file) {
    use(reinterpret_cast<const BYTE*>(lines[at[1]]) + static_cast<size_t>(at[0]) * width);
    return true;
  }
  void* p = nullptr;
  const UINT view = file->MapRange(lines[at[1]] + static_cast<UINT_PTR>(at[0]) * width, width, FALSE, &p, 0);
  if (!view) return false;
  use(static_cast<const BYTE*>(p));
  file->ReleaseRange(view, FALSE);
  return true;
}

// The byte of an 8-bit channel or the low 12 bits of a 12-bit one.
inline bool ReadProfileSample(ImageWord* root, int channel, int type, const int at[4], int* value) {
  const int w = type == kImageType8Bit ? 1 : 2;
  return WithProfileSample(root, channel, at, w, [&](const BYTE* data) {
    WORD s = 0;
    std::memcpy(&s, data, w);
    *value = w == 1 ? data[0] : s & 0xFFF;
  });
}

// The 32-bit float of a float channel.
inline bool ReadProfileFloat(ImageWord* root, int channel, const int at[4], double* value) {
  return WithProfileSample(root, channel, at, 4, [&](const BYTE* data) {
    float f;
    std::memcpy(&f, data, 4);
    *value = f;
  });
}
