/*
 * Turns one overlay element into a bit mask that owns its memory, and sorts image kinds into
 * vertical sections and time images.
 */
#include "dataserver/views/jobs/RegionMask.h"

#include <cstdlib>

#include "dataserver/overlay/VectorOverlay.h"

bool JobRegionMask::SameAs(const JobRegionMask& other) const {
  return bounds.left == other.bounds.left && bounds.top == other.bounds.top && bounds.right == other.bounds.right &&
         bounds.bottom == other.bounds.bottom && bits == other.bits;
}

bool IsVerticalSectionKind(int kind) { return kind == 1 || kind == 5 || kind == 9 || kind == 10; }

bool IsTimeImageSection(int kind, int lines, int planes, int times) {
  return kind == 2 || kind == 8 || (lines <= 1 && planes <= 1 && times > 1);
}

JobRegionMask MakeRegionMask(const CVectorOverlay& overlay, int index, const RECT& boundary, double aspect) {
  JobRegionMask region;
  DWORD* bits = nullptr;
  if (overlay.MakeRoiMask(&bits, &region.bounds, boundary, index, aspect, FALSE) && bits) {
    const LONG width = region.bounds.right - region.bounds.left, height = region.bounds.bottom - region.bounds.top;
    // Rows are padded to whole 32-bit words: a width of 33 takes 2 words a row, so 10 rows copy 20
    // words. Without a mask the bits stay empty, which callers can test.
    if (width > 0 && height > 0) region.bits.assign(bits, bits + static_cast<size_t>(height) * ((width + 31) / 32));
  }
  std::free(bits);
  return region;
}
