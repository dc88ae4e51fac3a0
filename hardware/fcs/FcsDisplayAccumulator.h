#pragma once
// CFcsDisplayAccumulator: the FCS live display's sums. Per detector channel
// (0 and 1) a count-rate, a correlation and a counts-per-molecule display,
// and cross-correlation displays per channel pair; each display is a few
// moving-sum cells that get one value per display interval (0.04 s of
// photon ticks). A correlator of its own correlates every interval for the
// correlation displays. Clients switch displays on and off and read
// averages; the acquisition feeds every photon block.
//
// Owned by the FCS controller. Thread-safe: one lock of its own, taken
// innermost (never held while calling out of the class, but for its own
// correlator).
#include <cstdint>
#include <mutex>
#include <vector>

#include "hardware/fcs/MovingSum.h"
#include "interfaces/correlator/Correlix.h"
#include "platform/atl/AtlBase.h"

namespace yrel::hardware {

class CFcsDisplayAccumulator {
 public:
  enum class Display { CountRate, Correlation, CountsPerMolecule };
  static constexpr double kFrequency = 2e7;
  static constexpr int64_t kIntervalTicks = 800000;  // 0.04 s

  CFcsDisplayAccumulator();
  ~CFcsDisplayAccumulator();
  CFcsDisplayAccumulator(const CFcsDisplayAccumulator&) = delete;
  CFcsDisplayAccumulator& operator=(const CFcsDisplayAccumulator&) = delete;

  bool IsOn(Display display, long channel);
  // Switches the cells of a display (made up to the channel when needed);
  // false when they cannot be made.
  bool SetOn(Display display, long channel, bool on);
  // The pair counts as off when it has no cells.
  bool IsPairOn(long channelA, long channelB);
  bool SetPairOn(long channelA, long channelB, bool on);
  bool AnyOn();
  // The count-rate, correlation or counts-per-molecule display of the
  // channel is on, or an enabled pair names it.
  bool UsesChannel(long channel);

  // Makes the display correlator's modules for the displays that are on
  // (the correlator is made on first need); false when a call fails.
  bool ConfigureCorrelator();
  // One photon block.
  void Feed(const uint16_t* words, size_t count);
  // Every cell keeps the last n intervals; the interval is 0.04 s again.
  void SetAverageIntervals(uint32_t n);
  // Frees the correlator and its buffers.
  void ReleaseCorrelator();

  double AverageCountRate(long channel);       // counts per second
  double AverageCorrelation(long channel);     // G
  double AverageCountsPerMolecule(long channel);  // (G - 1) x count rate
  double AverageCrossCorrelation(long channelA, long channelB);

 private:
  template <class T>
  struct CellArray {
    std::vector<CMovingSum<T>> cells;
    uint32_t defaultCapacity = 0;
    CMovingSum<T>* At(long i) { return i >= 0 && size_t(i) < cells.size() ? &cells[size_t(i)] : nullptr; }
    bool Ensure(long i);
    bool Append();
    void Resize(uint32_t n);
  };
  struct Weighted {  // correlation, counts per molecule, cross
    CellArray<double> value;
    CellArray<uint64_t> ticks;   // enable
    CellArray<uint64_t> counts;  // counts A for a pair
    CellArray<uint64_t> countsB; // pairs only
  };
  struct Curve {
    std::vector<double> curve, lags;
    bool Exists() const { return !curve.empty(); }
  };

  bool IsOnLocked(Display display, long channel);
  long FindPairLocked(long a, long b);
  bool AnyOnLocked();
  bool PairOnLocked(long a, long b);
  void EndInterval();
  double IntervalCorrelation(int module, Curve& curve);

  std::mutex lock_;
  CellArray<uint64_t> rateCounts_, rateTicks_;
  Weighted correlation_, perMolecule_, cross_;
  int64_t intervalTicks_ = kIntervalTicks, accumulated_ = 0;
  uint64_t piece_[2] = {0, 0};  // photons of the unfinished interval in this block
  CComPtr<IDEZArezadirid> correlator_;
  Curve curves_[3];  // channel 0, channel 1, cross
};

}  // namespace yrel::hardware
