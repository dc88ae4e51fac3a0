#pragma once
// CExtractChannelsRecord: what the colocalisation view hands the
// colocalisation extraction (image operation 23): the two source channels,
// the two lower thresholds (8-bit values) and the scatter-diagram mask, a
// table of 65536 bytes indexed by value one + 256 x value two whose non-zero
// entries exclude a pair. A plain value filled by the view.
#include <cstdint>
#include <vector>

#include "platform/base/WinTypes.h"

struct CExtractChannelsRecord {
  static constexpr size_t kTableBytes = 65536;

  std::int32_t channelOne = 0;
  std::int32_t channelTwo = 0;
  std::int32_t thresholdOne = 0;
  std::int32_t thresholdTwo = 0;
  BYTE flag = 0;
  std::vector<BYTE> table;
};
