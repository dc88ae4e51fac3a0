/*
 * Maps the buffers of one result set, finds a single record's arrays in them, and adds two helpers
 * that work on plain values. Open leaves either the whole set mapped with its dimensions stored,
 * or nothing; Locate builds on that when it turns four indexes into pointers. The lock holds off
 * Open and Close, while the private CloseAll does not look at it, so its callers test the lock
 * first.
 */
#include "hardware/fcs/FcsResultBuffers.h"

#include <cmath>
#include <cstring>

namespace yrel::hardware {

bool CFcsResultBuffers::Open(const FcsResultSetDimensions& d, const std::string& timeName,
                             const std::string& valueName, const std::string& cutDataName,
                             const std::string& usageName, const std::string& cutSectionsName) {
  if (locked_) return false;
  CloseAll();
  time_ = std::make_unique<CNamedMapping>();
  value_ = std::make_unique<CNamedMapping>();
  // Without a name the pointer stays null, which is how HasCutData and Locate tell that the set
  // has no cut data.
  if (!cutDataName.empty()) cutData_ = std::make_unique<CNamedMapping>();
  usage_ = std::make_unique<CNamedMapping>();
  cutSections_ = std::make_unique<CNamedMapping>();
  const int64_t arrays = d.ArrayBytes(), cells = d.CellBytes();
  // The sizes are tested before the casts to unsigned, and the chain stops at the first mapping
  // that fails.
  const bool opened = arrays > 0 && cells > 0 && time_->Open(timeName, uint64_t(arrays)) &&
                      value_->Open(valueName, uint64_t(arrays)) &&
                      (!cutData_ || cutData_->Open(cutDataName, uint64_t(arrays))) &&
                      usage_->Open(usageName, uint64_t(cells)) && cutSections_->Open(cutSectionsName, uint64_t(cells));
  if (!opened) {
    CloseAll();
    return false;
  }
  std::memset(usage_->View(), 0, size_t(cells));
  std::memset(cutSections_->View(), 0, size_t(cells));
  dimensions_ = d;
  return true;
}

bool CFcsResultBuffers::Locate(int32_t c, int32_t k, int32_t p, int32_t q, FcsRecord* out) const {
  if (!time_ || !value_ || !usage_ || !cutSections_ || !time_->View() || !value_->View() || !usage_->View() ||
      !cutSections_->View())
    return false;
  const int64_t r = dimensions_.Record(c, k, p, q);
  if (r < 0) return false;
  const size_t s = size_t(dimensions_.size);
  // Time, value and cut data hold a full array per record, usage and cut sections one number: with
  // a size of 100, record 3 starts at point 300 but has usage entry 3.
  out->time = static_cast<double*>(time_->View()) + size_t(r) * s;
  out->value = static_cast<double*>(value_->View()) + size_t(r) * s;
  out->cutData = cutData_ && cutData_->View() ? static_cast<double*>(cutData_->View()) + size_t(r) * s : nullptr;
  out->usage = static_cast<int32_t*>(usage_->View()) + r;
  out->cutSections = static_cast<int32_t*>(cutSections_->View()) + r;
  return true;
}

void CFcsResultBuffers::Close() {
  if (!locked_) CloseAll();
}

void CFcsResultBuffers::CloseAll() {
  time_.reset();
  value_.reset();
  cutData_.reset();
  usage_.reset();
  cutSections_.reset();
  dimensions_ = FcsResultSetDimensions();
}

// With times 0 to 5 s in steps of 1 s and a cut from 2.5 to 3.5 s, points 2, 3 and 4 are marked:
// one before the start, the one inside and one after it.
void MarkCutSections(const double* time, int32_t n, const double* cuts, size_t cutValues, double* cutData) {
  for (int32_t i = 0; i < n; ++i) cutData[i] = kFcsPointNotCut;
  if (n <= 0 || cutValues < 2) return;
  // An odd last value has no partner and is ignored. Each pair searches from the first point, so
  // the cuts may come in any order.
  for (size_t pair = 0; pair + 1 < cutValues; pair += 2) {
    const double start = cuts[pair], end = cuts[pair + 1];
    // The negated test lets a NaN start run to the end, where the pair is skipped.
    int32_t j = 0;
    while (j < n && !(start <= time[j])) ++j;
    if (j == n) continue;  // begins after the last point
    cutData[j > 0 ? j - 1 : 0] = kFcsPointCut;
    for (; j < n && end >= time[j]; ++j) {
      cutData[j] = kFcsPointCut;
      if (j + 1 < n) cutData[j + 1] = kFcsPointCut;
    }
  }
  // An end point goes back to uncut and its neighbour carries the mark, so the rectangle's edge
  // lies inside the trace. With a single point there is no neighbour to use.
  if (n > 1 && cutData[0] > 0) {
    cutData[0] = kFcsPointNotCut;
    cutData[1] = kFcsPointCut;
  }
  if (n > 1 && cutData[n - 1] > 0) {
    cutData[n - 1] = kFcsPointNotCut;
    cutData[n - 2] = kFcsPointCut;
  }
}

// The curve is an exponential term times two weighted diffusion terms, scaled by 1 / n. The
// weights a1 and a2 add up to 1, so lag 0 gives 1 / (n * (1 - t)), about 0.899 for the cross
// constants.
double SimulatedCorrelation(double tau, bool cross, long channelA) {
  struct Constants {
    double n, t, tauT, s, a1, tau1, a2;
  };
  static constexpr Constants kCross{1.677948221, 0.337061724, 2.699e-06, 10.817588454, 0, 1e-06, 1};
  static constexpr Constants kChannel2{1.084567983, 0.159929871, 1.963e-06, 7.533074692, 0.373902814, 1e-06,
                                       0.626097186};
  static constexpr Constants kOther{0.674677438, 0.452140258, 9.05e-07, 6.440495259, 0.150998539, 5.5e-06,
                                    0.849001461};
  const Constants& k = cross ? kCross : channelA == 2 ? kChannel2 : kOther;
  constexpr double kTau2 = 0.000229968;
  const double s2 = k.s * k.s;
  const double x2 = tau * 4348.431086064148;  // tau / tau2
  const double diffusion1 = k.a1 / ((1 + tau / k.tau1) * std::sqrt(1 + tau / (s2 * k.tau1)));
  const double diffusion2 = k.a2 / ((1 + x2) * std::sqrt(1 + tau / (s2 * kTau2)));
  return (1 / k.n) * (1 + k.t / (1 - k.t) * std::exp(-tau / k.tauT)) * (diffusion1 + diffusion2);
}

}  // namespace yrel::hardware
