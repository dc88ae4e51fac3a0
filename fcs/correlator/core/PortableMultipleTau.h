#pragma once
// Multiple-tau part of the portable engine: bins of N ticks, four to a block;
// stage 0 reports lags of 1 to 4 bins, every further stage (bins twice as
// wide) lags 3 and 4. Owned by PortableCorrelation, under its lock.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace correlix {

class PortableMultipleTau {
 public:
  struct Stage {
    double acc[4] = {};
    double historyA[4] = {}, historyB[4] = {};
    double sumA = 0, sumB = 0;
    double blocks = 0;  // K: blocks processed after the first
    bool started = false;
    bool pair = false;
    double values[4] = {};
  };

  void Configure(uint32_t binTicks, int stages, bool cross);
  void Clear();
  void Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB);
  // Stages with K > 0, from stage 0 on.
  int ValidStages() const;
  const std::vector<Stage>& Stages() const { return stages_; }

 private:
  void Bin(const uint32_t* intervals, uint32_t count, uint64_t& clock, uint64_t& binEnd, uint32_t& inBin,
           std::vector<double>& done);
  void Feed(size_t stage, const double* a, const double* b);

  uint32_t binTicks_ = 1;
  bool cross_ = false;
  std::vector<Stage> stages_;
  uint64_t clockA_ = 0, clockB_ = 0, endA_ = 0, endB_ = 0;
  uint32_t inBinA_ = 0, inBinB_ = 0;
  std::vector<double> binsA_, binsB_;  // completed bins not yet handed to stage 0
};

}  // namespace correlix
