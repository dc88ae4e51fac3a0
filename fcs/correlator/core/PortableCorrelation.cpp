/*
 * Feeds each block of photons to a linear and a multiple-tau correlator and merges their results
 * into one curve of lag times and values. The frequency must be set before AllocateCurve sizes the
 * curve; Process then fills it and GetCurve copies it out. A new mode or frequency only clears
 * configured_, and the next block with photons rebuilds both correlators. Process, Reset and
 * GetCurve hold the same mutex, so a reader never sees a half-written curve.
 */
#include "fcs/correlator/core/PortableCorrelation.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "interfaces/correlator/Correlix.h"

namespace correlix {

uint32_t PortableCorrelation::LinearChannels() const {
  // The product in double precision, not rounded back to single.
  const double product = static_cast<double>(threshold_) * static_cast<double>(frequency_);
  // The cast truncates: 1e-6f lies just below 1e-6, so at 15 MHz the product is 14.99999996 and
  // gives 14 channels, where single precision would round to 15.
  const uint32_t n = static_cast<uint32_t>(product);
  return n == 0 ? 1 : n;
}

void PortableCorrelation::Configure() {
  const uint32_t n = LinearChannels();
  linear_.Configure(n, cross_);
  multipleTau_.Configure(n, steps_, cross_);
  configured_ = true;
}

HRESULT PortableCorrelation::SetCrossCorrelation(bool cross) {
  std::lock_guard<std::mutex> hold(lock_);
  cross_ = cross;
  // Both parts start afresh with the next block: the photons that the linear
  // part keeps pending in one mode mean nothing in the other.
  configured_ = false;
  return S_OK;
}

HRESULT PortableCorrelation::SetMultipleTauSteps(int steps) {
  if (steps < 0 || steps > 100) return CORRELIX_E_MULTIPLE_TAU_STEPS;
  std::lock_guard<std::mutex> hold(lock_);
  steps_ = steps;
  // Only the multiple-tau part is rebuilt: the linear counters stay.
  if (configured_) {
    try {
      multipleTau_.Configure(linear_.Channels(), steps_, cross_);
    } catch (const std::bad_alloc&) {
      // With the flag cleared, the next block sets up both parts again.
      configured_ = false;
      return E_OUTOFMEMORY;
    }
  }
  return S_OK;
}

HRESULT PortableCorrelation::SetMultipleTauThreshold(float seconds) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(seconds <= 0.01f)) return CORRELIX_E_MULTIPLE_TAU_THRESHOLD;
  std::lock_guard<std::mutex> hold(lock_);
  // The channel count follows from the threshold: fixed once counters exist.
  if (!linear_.Counters().empty()) return CORRELIX_E_FATAL;
  threshold_ = seconds;
  return S_OK;
}

HRESULT PortableCorrelation::SetBaseLineCorrection(bool on) {
  baseLine_ = on;
  return S_OK;
}

HRESULT PortableCorrelation::SetOscillatorFrequency(float hertz) {
  std::lock_guard<std::mutex> hold(lock_);
  frequency_ = hertz;
  configured_ = false;
  return S_OK;
}

HRESULT PortableCorrelation::GetCurveSize(uint32_t* points) {
  if (frequency_ == 0.0f) return CORRELIX_E_OSCILLATOR_FREQUENCY;
  // The first stage adds four points and each later one two, less the point shared with the linear
  // part: 100 channels and 3 steps give 100 + 8 - 1 = 107.
  const uint32_t n = LinearChannels();
  *points = steps_ > 0 ? n + (2 * steps_ + 2) - 1 : n;
  return S_OK;
}

HRESULT PortableCorrelation::AllocateCurve() {
  uint32_t size = 0;
  const HRESULT hr = GetCurveSize(&size);
  if (FAILED(hr)) return hr;
  std::lock_guard<std::mutex> hold(lock_);
  try {
    // An unchanged size keeps the curve already shown.
    if (lagTimes_.size() != size) {
      lagTimes_.assign(size, 0.0);
      values_.assign(size, 0.0);
      valid_ = 0;
    }
  } catch (const std::bad_alloc&) {
    // Both are emptied together, since the other methods test only lagTimes_ before using either.
    lagTimes_.clear();
    values_.clear();
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT PortableCorrelation::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  std::fill(lagTimes_.begin(), lagTimes_.end(), 0.0);
  std::fill(values_.begin(), values_.end(), 0.0);
  valid_ = 0;
  if (frequency_ != 0.0f && threshold_ > 0.0f) {
    Configure();
  } else {
    linear_.Clear();
    multipleTau_.Clear();
  }
  return S_OK;
}

HRESULT PortableCorrelation::Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) {
  if (countA == 0 && countB == 0) return S_OK;
  if (frequency_ == 0.0f) return CORRELIX_E_OSCILLATOR_FREQUENCY;
  std::lock_guard<std::mutex> hold(lock_);
  try {
    if (!configured_) Configure();
    if (!cross_) countB = 0;
    linear_.Process(a, countA, b, countB);
    multipleTau_.Process(a, countA, b, countB);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // The photons are already counted here, so a curve allocated later still includes them.
  if (lagTimes_.empty()) return E_INVALIDARG;
  Assemble();
  return S_OK;
}

void PortableCorrelation::Assemble() {
  const uint32_t n = linear_.Channels();
  const double f = frequency_;
  const size_t size = lagTimes_.size();
  // Scales pair counts so that uncorrelated photons give about 1: with 1000 ticks and 50 photons
  // on each side, 2.5 pairs are expected per lag, and norm is 0.4.
  const long double norm =
      linear_.PhotonsA() && linear_.PhotonsB()
          ? static_cast<long double>(linear_.Time()) / (static_cast<long double>(linear_.PhotonsA()) * linear_.PhotonsB())
          : 0.0L;
  const auto& counters = linear_.Counters();
  // Counter d (pairs at d ticks) is shown at (d + 1) ticks, so that the last
  // linear channel lies at N ticks, where the first multiple-tau one replaces it.
  for (uint32_t d = 0; d < n && d < size; ++d) {
    lagTimes_[d] = (d + 1) / f;
    values_[d] = static_cast<double>(norm * counters[d]);
  }
  const int valid = multipleTau_.ValidStages();
  size_t at = n - 1;
  const auto& stages = multipleTau_.Stages();
  for (int s = 0; s < valid; ++s) {
    const double width = std::ldexp(static_cast<double>(n), s) / f;
    // Points 0 and 1 of a later stage fall on lags the stage before already gave. With n = 100,
    // stage 0 lies at 100, 200, 300 and 400 ticks, and stage 1 adds only 600 and 800.
    for (int i = s == 0 ? 0 : 2; i < 4 && at < size; ++i, ++at) {
      lagTimes_[at] = (i + 1) * width;
      values_[at] = stages[s].values[i];
    }
  }
  valid_ = static_cast<uint32_t>(std::min<size_t>(at, size));
}

HRESULT PortableCorrelation::GetCurve(double* lagTimes, double* values, uint32_t capacity, uint32_t* valid) {
  std::lock_guard<std::mutex> hold(lock_);
  if (lagTimes_.empty()) return E_POINTER;
  // Points beyond the valid ones are copied as well; *valid tells how many of those copied count.
  const size_t n = std::min<size_t>(capacity, lagTimes_.size());
  std::copy(lagTimes_.begin(), lagTimes_.begin() + static_cast<std::ptrdiff_t>(n), lagTimes);
  std::copy(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(n), values);
  *valid = static_cast<uint32_t>(std::min<size_t>(valid_, n));
  return S_OK;
}

}  // namespace correlix
