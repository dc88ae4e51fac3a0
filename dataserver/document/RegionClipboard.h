#pragma once
// CRegionClipboard: the region of the last copy or cut of an image window:
// its mask, rectangle and the pixels of every channel under it, ready to be
// pasted. Put replaces what it held.
//
// Ownership: one per view manager. Threads: the user-interface thread.
#include "dataserver/document/RegionPixelBlock.h"

class CRegionClipboard {
 public:
  void Put(RegionMask mask, RegionPixelBlock pixels) {
    m_mask = std::move(mask);
    m_pixels = std::move(pixels);
  }
  BOOL HasContent() const { return !m_mask.Empty() && !m_pixels.Empty(); }
  const RegionMask& GetMask() const { return m_mask; }
  const RegionPixelBlock& GetPixels() const { return m_pixels; }
  void Clear() {
    m_mask.Free();
    m_pixels.Free();
  }

 private:
  RegionMask m_mask;
  RegionPixelBlock m_pixels;
};
