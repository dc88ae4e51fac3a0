#pragma once
// A copy of an image's channel table with one more channel that reads an
// 8-bit plane of the section's size as its samples in that section, so that
// the section renderers paint the plane as one more channel (the pair
// modes' mask). Owned by one paint; the original tree is only read, and the
// copy lives until the object ends. Every entry of the new channel leads to
// a readable line: the plane's rows, a transposed copy of the plane for
// sections with X vertical, or a line of zeros elsewhere.
#include <vector>

#include "dataserver/image/ImageGeometry.h"
#include "dataserver/image/ImageMemoryManager.h"

class CRowBuffer;

class CAppendedPlaneChannel {
 public:
  enum Result { kBuilt = 1, kUnsupportedPair = 0, kNoMemory = -1 };
  // The new channel's index is the image's channel count. Sections without
  // an X axis (pairs 4, 5, 7, 8, 10, 11) cannot take the plane.
  // `line` is the hot-spot line of sections along Z or T.
  Result Build(ImageWord* root, const CRowBuffer& plane, const CImageGeometry& geometry, int axisPair, int line);
  ImageWord* Root() const { return m_root; }

 private:
  ImageWord* NewArray(ImageWord first, ImageWord count, ImageWord next);

  std::vector<ImageWord> m_words;
  size_t m_used = 0;
  std::vector<BYTE> m_lines;  // transposed plane, then one line of zeros
  ImageWord* m_root = nullptr;
};
