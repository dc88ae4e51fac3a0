#pragma once
// CSubregionCopyRecord: the region of a strided copy between two existing
// recordings (image operation 9): source start, source stride, destination
// start, destination stride and size, each for x, y, z and t. A negative
// size means the source's whole extent; a stride of 0 counts as 1. A plain
// value filled by the caller.
#include <cstdint>

struct CSubregionCopyRecord {
  std::int32_t sourceStart[4] = {0, 0, 0, 0};
  std::int32_t sourceStride[4] = {1, 1, 1, 1};
  std::int32_t destinationStart[4] = {0, 0, 0, 0};
  std::int32_t destinationStride[4] = {1, 1, 1, 1};
  std::int32_t size[4] = {0, 0, 0, 0};
};
