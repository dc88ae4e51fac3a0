#pragma once
// The user cut: drops whole blocks between cut times given in seconds since
// the measurement start (start, end, start, end, ...), telling the stages at
// each cut end. Owned by a module; the feeding thread only.
#include <vector>

#include "fcs/correlator/core/BlockFilter.h"

namespace correlix {

class UserCut : public BlockFilter {
 public:
  UserCut(CutListener* owner, bool cross) : owner_(owner), cross_(cross) {}

  HRESULT Process(const IntervalBlock& block) override;
  HRESULT GetOutput(IntervalBlock* block) override;
  HRESULT Reset() override;

  void SetFrequency(float hertz) { frequency_ = hertz; }
  void SetCutTimes(const double* seconds, uint32_t count) { times_.assign(seconds, seconds + count); }
  const std::vector<double>& CutTimes() const { return times_; }

 private:
  CutListener* owner_;
  bool cross_;
  float frequency_ = 14745600.0f;
  std::vector<double> times_;
  uint64_t timeA_ = 0, timeB_ = 0;
  size_t next_ = 0;
  std::vector<uint32_t> a_, b_;
};

}  // namespace correlix
