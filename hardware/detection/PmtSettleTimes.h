#pragma once
// The settle times of a detector's high voltage (milliseconds), by the
// hundred-volt buckets of the start and the target voltage (0-9), from
// table "Calibration PmtTime". One table for the process, filled when the
// detectors are made; read from the apartment thread.
#include <array>

namespace yrel::hardware {

class PmtSettleTimes {
 public:
  static constexpr int kBuckets = 10;
  static void Clear();
  // Start and target voltage of a change (volts) and its settle time; a
  // later entry of the same buckets replaces an earlier one.
  static void Store(long startVolts, long targetVolts, long timeMs);
  static int At(int startBucket, int targetBucket);
  // The nearest hundred volts of a voltage, as a bucket.
  static int Bucket(double volts);
};

}  // namespace yrel::hardware
