/*
 * Holds image planes and a one-bit mask that must agree in width and height: each setter checks
 * its input before changing anything, drops the other half if the geometry differs, then takes the
 * data by move.
 */
#include "dataserver/session/MaskTransfer.h"

int64_t CMaskTransfer::MaskRowBytes(LONG width) {
  if (width < 0) return 0;
  // Rounds up to whole 32-bit words: width 33 gives 64 / 32 * 4 = 8 bytes. The cast comes first so
  // that adding 31 cannot overflow.
  return (static_cast<int64_t>(width) + 31) / 32 * 4;
}

void CMaskTransfer::Clear() {
  m_planes.clear();
  m_types.clear();
  m_mask.clear();
  m_value1 = m_value2 = m_width = m_height = 0;
}

BOOL CMaskTransfer::SetPlanes(std::vector<Block> planes, LONG width, LONG height, LONG value1, LONG value2,
                              std::vector<LONG> types) {
  if (planes.empty() || types.size() != planes.size() || width < 0 || height < 0) return FALSE;
  const int64_t samples = static_cast<int64_t>(width) * height;
  for (size_t i = 0; i < planes.size(); ++i) {
    if (types[i] != kPlane8Bit && types[i] != kPlane16Bit) return FALSE;
    if (static_cast<int64_t>(planes[i].size()) != samples * types[i]) return FALSE;
  }
  if (!m_mask.empty() && (width != m_width || height != m_height)) Clear();
  m_planes = std::move(planes);
  m_types = std::move(types);
  m_width = width;
  m_height = height;
  m_value1 = value1;
  m_value2 = value2;
  return TRUE;
}

BOOL CMaskTransfer::SetMask(Block mask, LONG width, LONG height, LONG value1, LONG value2) {
  if (width < 0 || height < 0) return FALSE;
  if (static_cast<int64_t>(mask.size()) != MaskRowBytes(width) * height) return FALSE;
  // Clear also zeroes sizes and values, so it must precede the assignments.
  if (width != m_width || height != m_height) Clear();
  m_mask = std::move(mask);
  m_width = width;
  m_height = height;
  m_value1 = value1;
  m_value2 = value2;
  return TRUE;
}
