#pragma once
// The portable engine: a linear part with one channel per tick up to the
// threshold (N = trunc(threshold * frequency) channels) followed by a
// multiple-tau part with bins of N ticks. Owned by a correlation module;
// Process and GetCurve take the lock.
#include <mutex>
#include <vector>

#include "fcs/correlator/core/CorrBase.h"
#include "fcs/correlator/core/PortableLinearPart.h"
#include "fcs/correlator/core/PortableMultipleTau.h"

namespace correlix {

class PortableCorrelation : public CorrBase {
 public:
  HRESULT Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) override;
  HRESULT CutNotify() override { return S_OK; }
  HRESULT SetCrossCorrelation(bool cross) override;
  HRESULT SetMultipleTauSteps(int steps) override;
  HRESULT SetMultipleTauThreshold(float seconds) override;
  HRESULT GetCurve(double* lagTimes, double* values, uint32_t capacity, uint32_t* valid) override;
  HRESULT SetBaseLineCorrection(bool on) override;
  HRESULT GetCurveSize(uint32_t* points) override;
  HRESULT AllocateCurve() override;
  bool IsReady() override { return frequency_ != 0.0f && threshold_ > 0.0f; }
  HRESULT SetOscillatorFrequency(float hertz) override;
  HRESULT Reset() override;

  uint32_t LinearChannels() const;
  const PortableLinearPart& Linear() const { return linear_; }
  const PortableMultipleTau& MultipleTau() const { return multipleTau_; }

 private:
  void Configure();
  void Assemble();

  std::mutex lock_;
  float frequency_ = 0.0f;
  float threshold_ = 0.0f;
  bool cross_ = false;
  bool baseLine_ = false;
  bool configured_ = false;
  int steps_ = 0;
  PortableLinearPart linear_;
  PortableMultipleTau multipleTau_;
  std::vector<double> lagTimes_, values_;
  uint32_t valid_ = 0;
};

}  // namespace correlix
