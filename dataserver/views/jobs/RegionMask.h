#pragma once
// The bit mask of one overlay region as the region jobs keep it: rows of
// (width + 31) / 32 words over its bounding rectangle.
#include <vector>

#include "platform/base/WinTypes.h"

class CVectorOverlay;

struct JobRegionMask {
  std::vector<DWORD> bits;  // empty: the region encloses no pixel
  RECT bounds{};
  bool SameAs(const JobRegionMask& other) const;
};

// Scan kinds whose image rows are planes (x-z data).
bool IsVerticalSectionKind(int kind);
// Line scans (kinds 2 and 8) and series of a single line: their image is
// the x-t section, whose rows are time points.
bool IsTimeImageSection(int kind, int lines, int planes, int times);
// Element `index`'s mask inside the boundary, rows scaled by the aspect.
JobRegionMask MakeRegionMask(const CVectorOverlay& overlay, int index, const RECT& boundary, double aspect);
