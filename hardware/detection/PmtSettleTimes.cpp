/*
 * Keeps a zero-initialised table of settle times, where Store and At clamp their indices and
 * Bucket turns a voltage into an index.
 */
#include "hardware/detection/PmtSettleTimes.h"

#include <algorithm>
#include <cmath>

namespace yrel::hardware {
namespace {

std::array<std::array<int, PmtSettleTimes::kBuckets>, PmtSettleTimes::kBuckets>& Table() {
  static std::array<std::array<int, PmtSettleTimes::kBuckets>, PmtSettleTimes::kBuckets> table{};
  return table;
}

int ClampBucket(long bucket) { return int(std::clamp(bucket, 0L, long(PmtSettleTimes::kBuckets - 1))); }

}  // namespace

void PmtSettleTimes::Clear() { Table() = {}; }

void PmtSettleTimes::Store(long startVolts, long targetVolts, long timeMs) {
  Table()[size_t(ClampBucket(startVolts / 100 - 1))][size_t(ClampBucket(targetVolts / 100 - 1))] = int(timeMs);
}

int PmtSettleTimes::At(int startBucket, int targetBucket) {
  return Table()[size_t(ClampBucket(startBucket))][size_t(ClampBucket(targetBucket))];
}

int PmtSettleTimes::Bucket(double volts) {
  const double whole = std::trunc(volts);
  if (!std::isfinite(whole)) return 0;
  // Rounds to the nearest hundred: 749 V gives bucket 6, 750 V gives 7, and 0 V shares bucket 0
  // with 100 V. The inner clamp keeps the conversion to long in range.
  return ClampBucket((long(std::clamp(whole, -1e9, 1e9)) + 50) / 100 - 1);
}

}  // namespace yrel::hardware
