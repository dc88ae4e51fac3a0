#pragma once
// Stage 2 of a module's chain: the count-rate trace of each input. A trace of
// N points always spans the whole measurement: when it fills, neighbouring
// points are added in pairs and the bin width doubles. Owned by the module's
// distributor; the update and the read-out take the stage's lock.
#include <mutex>
#include <vector>

#include "fcs/correlator/core/ChainStage.h"
#include "fcs/correlator/core/PhotonBinning.h"

namespace correlix {

class CountRateStage : public ChainStage {
 public:
  HRESULT Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) override;
  void SetFrequency(float hertz) { frequency_ = hertz; }
  void SetIntegrationTime(float seconds) { integrationTime_ = seconds; }
  float IntegrationTime() const { return integrationTime_; }
  // 0 removes the trace; else a zeroed trace of that many points.
  HRESULT SetSize(int input, uint32_t points);
  uint32_t Size(int input) const { return static_cast<uint32_t>(trace_[input].points.size()); }
  void Clear();
  // Times (s, end of each point) and mean photons per base interval; at most
  // `capacity` points; returns the number written.
  uint32_t ReadOut(int input, double* times, double* values, uint32_t capacity);

 private:
  struct Trace {
    std::vector<double> points;
    PhotonBinning binning;
    uint32_t halvings = 0;
    uint32_t filled = 0;
  };
  void Update(Trace& trace, const uint32_t* intervals, uint32_t count, uint64_t baseWidth);

  std::mutex lock_;
  float frequency_ = 14745600.0f;
  float integrationTime_ = 0.0f;
  Trace trace_[2];
};

}  // namespace correlix
