#pragma once
// The correlation engine a module drives (stage 0 of its chain). Two engines
// exist, chosen per module by EngineChoice; both keep a lock so the curve can
// be read while another thread processes blocks.
#include "fcs/correlator/core/ChainStage.h"

namespace correlix {

class CorrBase : public ChainStage {
 public:
  virtual HRESULT SetCrossCorrelation(bool cross) = 0;
  virtual HRESULT SetMultipleTauSteps(int steps) = 0;
  virtual HRESULT SetMultipleTauThreshold(float seconds) = 0;
  // Copies at most `capacity` points (lag times in seconds, values) and
  // reports the number of valid points.
  virtual HRESULT GetCurve(double* lagTimes, double* values, uint32_t capacity, uint32_t* valid) = 0;
  virtual HRESULT SetBaseLineCorrection(bool on) = 0;
  virtual HRESULT GetCurveSize(uint32_t* points) = 0;
  virtual HRESULT AllocateCurve() = 0;
  virtual bool IsReady() = 0;
  virtual HRESULT SetOscillatorFrequency(float hertz) = 0;
  virtual HRESULT Reset() = 0;
  // True when Process will succeed on this block (barring a failing
  // allocation); false when it may refuse it or cannot tell.
  virtual bool Accepts(const uint32_t*, uint32_t, const uint32_t*, uint32_t) { return false; }
  // Lets the next two Process calls with this block share it between two
  // threads (false: the block is not shared, one call processes it).
  virtual bool ShareNext(const uint32_t*, uint32_t, const uint32_t*, uint32_t) { return false; }
};

}  // namespace correlix
