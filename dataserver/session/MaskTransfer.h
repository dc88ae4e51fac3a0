#pragma once
// CMaskTransfer: the session root's hand-over buffer between image windows
// and dialogs: image planes (8- or 16-bit samples, one per channel) and a
// one-bit mask of the same size, with two values handed over alongside.
// It owns what it is given; sizes are checked against the given geometry
// in 64 bits, so a plane or mask too small for it is refused and nothing
// changes.
//
// Owner: the session root. Threads: the main thread.
#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"

class CMaskTransfer {
 public:
  enum PlaneType { kPlane8Bit = 1, kPlane16Bit = 2 };
  using Block = std::vector<BYTE>;

  // Bytes of one mask row: (width + 31) / 32 × 4; 0 for a negative width.
  static int64_t MaskRowBytes(LONG width);

  void Clear();
  // TRUE unless both planes and a mask are stored.
  BOOL IsIncomplete() const { return m_planes.empty() || m_mask.empty(); }
  const Block& GetMask() const { return m_mask; }
  Block CopyMask() const { return m_mask; }
  const std::vector<Block>& GetPlanes() const { return m_planes; }
  const std::vector<LONG>& GetPlaneTypes() const { return m_types; }
  LONG GetValue1() const { return m_value1; }
  LONG GetValue2() const { return m_value2; }
  LONG GetWidth() const { return m_width; }
  LONG GetHeight() const { return m_height; }
  LONG GetPlaneCount() const { return static_cast<LONG>(m_planes.size()); }

  // One type per plane; each plane exactly width × height samples of its
  // type. Another size than a stored mask's clears the mask. FALSE (nothing
  // changed) for no planes, a type other than 1 and 2, or a wrong size.
  BOOL SetPlanes(std::vector<Block> planes, LONG width, LONG height, LONG value1, LONG value2,
                 std::vector<LONG> types);
  // The mask exactly MaskRowBytes(width) × height bytes; another size than
  // the stored one clears the planes. FALSE for negative sizes or a wrong
  // mask size.
  BOOL SetMask(Block mask, LONG width, LONG height, LONG value1, LONG value2);

 private:
  std::vector<Block> m_planes;
  std::vector<LONG> m_types;
  Block m_mask;
  LONG m_value1 = 0, m_value2 = 0, m_width = 0, m_height = 0;
};
