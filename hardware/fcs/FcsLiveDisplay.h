#pragma once
// CFcsLiveDisplay: the FCS controller's live count-rate, correlation,
// counts-per-molecule and cross-correlation displays. While any display is
// on the acquisition keeps running in count-rate mode, and every photon
// block reaches the display accumulator. Channels are detector indexes (0
// for detector 1). Part of CFcsController: the enabling members change the
// cells without the main lock (the count-rate one under a lock of its own).
#include <atomic>

#include "hardware/fcs/FcsDisplayAccumulator.h"
#include "platform/base/CriticalSection.h"

namespace yrel::hardware {

class CFcsController;

class CFcsLiveDisplay {
 public:
  explicit CFcsLiveDisplay(CFcsController& controller);
  ~CFcsLiveDisplay();
  CFcsLiveDisplay(const CFcsLiveDisplay&) = delete;
  CFcsLiveDisplay& operator=(const CFcsLiveDisplay&) = delete;

  bool EnableCountRateDetection(long channel, bool enable);
  bool EnableCorrelationDisplay(long channel, bool enable);
  bool EnableCountsPerMoleculeDisplay(long channel, bool enable);
  bool EnableCrossCorrelationDisplay(long channelA, long channelB, bool enable);
  // Starts or stops the acquisition that the displays need.
  bool UpdateDisplayAcquisition();
  void SetCountRateAverageTime(double seconds);

  bool AnyDisplayOn() { return accumulator_.AnyOn(); }
  bool DisplayUsesChannel(long channel) { return accumulator_.UsesChannel(channel); }
  void ClearLatches();
  CFcsDisplayAccumulator& Accumulator() { return accumulator_; }

 private:
  bool Finish(bool cells, const char* message);

  CFcsController& c_;
  CFcsDisplayAccumulator accumulator_;
  CRITICAL_SECTION countRateLock_;
  std::atomic<long> latches_[2] = {0, 0};
};

}  // namespace yrel::hardware
