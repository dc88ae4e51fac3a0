/*
 * Turns one histogram into a brightness range and moves a channel's settings one step towards its
 * target. A caller gets low and high from HistogramRange and passes them to the step function once
 * per pass until the record's state is finished. Detector channels first settle the gain and then
 * take two offset steps; camera channels only change their exposure. Records that are idle or
 * finished pass through the steps unchanged.
 */
#include "scan/engine/AutoBcRecord.h"

#include <algorithm>

namespace {
constexpr double kMinimumContrast = 0.2;
constexpr double kNoSignal = 0.01;
constexpr double kBackOff = 0.65;
constexpr double kSpread = 0.08;
constexpr double kLongExposure = 2.0;  // seconds
}  // namespace

BOOL HistogramRange(const DWORD* bins, int count, DWORD samples, double* low, double* high) {
  if (!bins || count < 2 || samples < 1 || !low || !high) return FALSE;
  // Sparse noise does not count: a bin needs more than its share of 0.4 % of the samples.
  const DWORD threshold = DWORD(double(samples) * 0.004 / double(count));
  int top = 0, bottom = count - 1;
  bool any = false;
  for (int i = 0; i < count; ++i)
    if (bins[i] > threshold && bins[i] >= 1) {
      if (!any) bottom = i;
      top = i;
      any = true;
    }
  // A single occupied bin would give an empty range, so it is widened by one: bin 7 becomes 6 to
  // 7, and bin 0 becomes 0 to 1.
  if (bottom >= top) {
    if (bottom > 0) bottom = top - 1;
    else top = bottom + 1;
  }
  *low = double(bottom) / double(count - 1);
  *high = double(top) / double(count - 1);
  return TRUE;
}

void ClampAutoBcExposure(CAutoBcRecord& record) {
  // std::clamp needs ordered limits; with inverted ones the exposure is left as it is.
  if (record.exposureMax >= record.exposureMin)
    record.exposure = std::clamp(record.exposure, record.exposureMin, record.exposureMax);
}

void StepAutoBcExposure(CAutoBcRecord& r, double high, bool twelveBit) {
  if (r.state < kAutoBcGain) return;
  if (high > (twelveBit ? 0.02 : 0.1)) {
    // Taking brightness as proportional to exposure, a peak at 0.5 doubles the time. The threshold
    // above also keeps the divisor away from zero.
    r.exposure /= high;
    r.state = kAutoBcFinished;
  } else {
    // An image just under its threshold reaches about half the range in either case: 0.02 x 25 =
    // 0.1 x 5 = 0.5.
    if (r.exposure < kLongExposure) r.exposure *= twelveBit ? 25.0 : 5.0;
    if (r.exposureMax >= r.exposureMin && r.exposure > r.exposureMax) {
      r.exposure = r.exposureMax;
      r.state = kAutoBcFinished;
    } else if (r.exposure > kLongExposure) {
      r.state = kAutoBcFinished;
    }
  }
  ClampAutoBcExposure(r);
}

void ClampAutoBcGain(CAutoBcRecord& record) {
  if (record.gainMax >= record.gainMin) record.gain = std::clamp(record.gain, record.gainMin, record.gainMax);
}

void StepAutoBcRecord(CAutoBcRecord& r, double L, double H, bool adjustAmplifierGain, bool spectral) {
  // The state on entry is kept because the gain step may change it below; the last step must wait
  // for a fresh histogram.
  const int entry = r.state;
  if (entry < kAutoBcGain) return;
  // For a level of 1 the upper end should land between t = 0.8 and 1.
  const double o = r.level, t = (1.0 - kMinimumContrast) * o;
  if (entry == kAutoBcGain) {
    if (t <= H && H < o) {
      r.state = kAutoBcGainDone;
    } else if (H < o && L > o / 2 && H - L < kMinimumContrast) {
      r.state = kAutoBcGainDone;
    } else if (r.backedOff && H < o) {
      // After a back-off the gain aims at the middle of the window and stops there, so it cannot
      // swing between too dark and saturated: H = 0.6 gives 0.9 / 0.6 = 1.5. This way out takes no
      // offset step.
      r.gain *= ((o + t) / 2) / H;
      r.state = kAutoBcFinished;
    } else if (H < kNoSignal) {
      // Too little signal to scale by, so the gain grows tenfold, from at least 1 because a gain
      // of 0 would never grow.
      r.gain = std::min(std::max(r.gain, 1.0) * 10, r.gainMax);
      r.backedOff = false;
    } else if (H < t) {
      r.gain *= t / H;
      r.backedOff = false;
    } else {
      r.gain *= kBackOff;
      r.backedOff = true;
    }
    ClampAutoBcGain(r);
  }
  bool offsetStep = false;
  // Reached in the pass that settles the gain, or at once by a channel that started without a
  // photomultiplier.
  if (r.state == kAutoBcGainDone) {
    r.state = kAutoBcLastStep;
    offsetStep = true;
  } else if (entry == kAutoBcLastStep) {
    if (H - L > kSpread && adjustAmplifierGain && H > 0)
      r.amplifierGain =
          std::clamp((t / H) / (1 - r.amplifierOffset / 2), r.amplifierGainMin, std::max(r.amplifierGainMin, r.amplifierGainMax));
    r.gain *= r.correction;
    ClampAutoBcGain(r);
    r.state = kAutoBcFinished;
    offsetStep = true;
  }
  if (!offsetStep) return;
  if (L > 0 && H - L > kSpread) r.amplifierOffset -= 2 * L;
  else if (L == 0) r.amplifierOffset -= 0.05;
  if (spectral) {
    r.amplifierOffset = std::min(r.amplifierOffset + 0.1, r.amplifierOffsetMax);
    r.amplifierGain = std::max(r.amplifierGain * (1 - r.amplifierOffset / 2), r.amplifierGainMin);
  }
}
