#pragma once
// CDspSimulator: the grab engine of an electronics unit object that runs as
// a simulation. It produces ramp images (a vertical ramp in channel 1, a
// horizontal ramp moving 8 pixels per frame in the others) and a photon-count
// stream of two detectors, paced by the host clock, and keeps its own frame
// timestamps. Owned by the electronics unit object; one lock held by every
// operation (pacing sleeps included, so a status query waits at most one
// piece period of about 50 ms).
#include <cstdint>
#include <vector>

#include "hardware/link/DspEventBuffer.h"
#include "platform/base/CriticalSection.h"

namespace yrel::hardware {

class CDspSimulator {
 public:
  CDspSimulator();
  ~CDspSimulator();
  CDspSimulator(const CDspSimulator&) = delete;
  CDspSimulator& operator=(const CDspSimulator&) = delete;

  void SetRate(double bytesPerSecond);
  bool StartScan(int64_t totalBytes, int64_t timePointBytes, double rate, int bits, int pixelsPerLine,
                 int linesPerFrame, int rawPositions, int channels);
  bool StartCounts(double rateA, double rateB);
  void Stop();
  bool IsRunning() const;
  bool NextPiece(uint8_t** data, uint32_t* bytes, uint32_t* timestamps);
  DspTimestampBuffer& Timestamps() { return timestamps_; }
  // The count table (in the order it was built) and its duration in ticks of 100 ns.
  const std::vector<uint16_t>& CountTable() const { return table_; }
  uint32_t CountTableTicks() const { return tableTicks_; }

 private:
  bool NextScanPiece(uint8_t** data, uint32_t* bytes, uint32_t* timestamps);
  bool NextCountPiece(uint8_t** data, uint32_t* bytes);

  mutable CRITICAL_SECTION lock_;
  bool fcsRunning_ = false, scanRunning_ = false;
  int bits_ = 8, pixels_ = 512, lines_ = 512, rawPositions_ = 600, channels_ = 1;
  int64_t rowsPerTimePoint_ = 1;
  double rate_ = 750000.0;
  int lineCounter_ = 0, patternOffset_ = 0;
  int64_t rowsSinceTimestamp_ = 0;
  double simulatedTime_ = 0;
  std::vector<uint8_t> pattern_, output_;
  DspTimestampBuffer timestamps_;
  int64_t remaining_ = 0;
  uint32_t random_ = 0;
  uint32_t tableTicks_ = 0;
  double elapsedMs_ = 0;
  double startMs_ = 0;
  std::vector<uint16_t> counts_, table_;
};

}  // namespace yrel::hardware
