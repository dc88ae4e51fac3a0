#pragma once
// CRegionClipboard: the region of the last copy or cut of an image window:
// its mask, rectangle and the pixels of every channel under it, ready to be
// pasted. Put replaces what it held.
//
// Ownership: one per view manager, which hears of each Put (changed) and
// Clear (reset) through its measurement link. Threads: the user-interface
// thread.
#include "dataserver/document/RegionPixelBlock.h"
#include "interfaces/dataserver/links/MeasurementLink.h"

class CRegionClipboard {
 public:
  void SetNotices(IMeasurementLink* notices) { m_notices = notices; }
  void Put(RegionMask mask, RegionPixelBlock pixels) {
    m_mask = std::move(mask);
    m_pixels = std::move(pixels);
    if (m_notices) m_notices->ClipboardChanged();
  }
  BOOL HasContent() const { return !m_mask.Empty() && !m_pixels.Empty(); }
  const RegionMask& GetMask() const { return m_mask; }
  const RegionPixelBlock& GetPixels() const { return m_pixels; }
  void Clear() {
    m_mask.Free();
    m_pixels.Free();
    if (m_notices) m_notices->ClipboardReset();
  }

 private:
  RegionMask m_mask;
  RegionPixelBlock m_pixels;
  IMeasurementLink* m_notices = nullptr;  // not owned
};
