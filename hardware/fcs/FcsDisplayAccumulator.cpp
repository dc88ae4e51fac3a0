/*
 * Cuts the photon word stream into intervals of fixed length and keeps moving averages of count
 * rate, correlation, counts per molecule and cross-correlation for the live display. Feed counts
 * photons and passes the words to the correlator; when an interval is full, EndInterval reads the
 * curves and pushes weighted values, from which the Average methods form their results. Displays
 * are switched on first, then ConfigureCorrelator must run so that the correlator has a module for
 * each curve they need. One mutex guards all of this; methods ending in Locked, and EndInterval,
 * expect it to be held.
 */
#include "hardware/fcs/FcsDisplayAccumulator.h"

#include <algorithm>
#include <cmath>

#include "hardware/fcs/PhotonWords.h"

namespace yrel::hardware {
namespace {

// 64 ticks at 2e7 per second are 3.2 microseconds.
constexpr float kThreshold = float(64 / 2e7);  // linear part of the display correlation, seconds
// Upper bound on the ticks asked of one ConsumeWords call, about 107 seconds at 2e7 ticks per
// second; a longer interval is taken in several steps.
constexpr int64_t kLimit = int64_t(1) << 31;

}  // namespace

// Makes index i usable by adding every cell up to it, each with room for at least one interval
// even when no average length was set. Running out of memory gives false instead of an exception.
template <class T>
bool CFcsDisplayAccumulator::CellArray<T>::Ensure(long i) {
  if (i < 0) return false;
  try {
    while (long(cells.size()) <= i) {
      cells.emplace_back();
      if (!cells.back().Resize(std::max<uint32_t>(defaultCapacity, 1))) return false;
    }
  } catch (...) {
    return false;
  }
  return true;
}

template <class T>
bool CFcsDisplayAccumulator::CellArray<T>::Append() {
  return Ensure(long(cells.size()));
}

template <class T>
void CFcsDisplayAccumulator::CellArray<T>::Resize(uint32_t n) {
  for (CMovingSum<T>& cell : cells) cell.Resize(n);
  // Kept for cells that Ensure adds later, so that they average over the same number of intervals
  // as the present ones.
  defaultCapacity = n;
}

CFcsDisplayAccumulator::CFcsDisplayAccumulator() = default;

CFcsDisplayAccumulator::~CFcsDisplayAccumulator() { ReleaseCorrelator(); }

// The ticks cell speaks for its whole group, since SetOn switches the cells of a group together.
// The public IsOn can't be called from code that holds the lock, because std::mutex is not
// recursive.
bool CFcsDisplayAccumulator::IsOnLocked(Display display, long channel) {
  CMovingSum<uint64_t>* cell = nullptr;
  switch (display) {
    case Display::CountRate: cell = rateTicks_.At(channel); break;
    case Display::Correlation: cell = correlation_.ticks.At(channel); break;
    case Display::CountsPerMolecule: cell = perMolecule_.ticks.At(channel); break;
  }
  return cell && cell->enabled;
}

bool CFcsDisplayAccumulator::IsOn(Display display, long channel) {
  std::lock_guard<std::mutex> guard(lock_);
  return IsOnLocked(display, channel);
}

bool CFcsDisplayAccumulator::SetOn(Display display, long channel, bool on) {
  std::lock_guard<std::mutex> guard(lock_);
  if (display == Display::CountRate) {
    if (!rateCounts_.Ensure(channel) || !rateTicks_.Ensure(channel)) return false;
    rateCounts_.At(channel)->enabled = rateTicks_.At(channel)->enabled = on;
    return true;
  }
  Weighted& w = display == Display::Correlation ? correlation_ : perMolecule_;
  // All cells must exist before one is switched on, so a failure here leaves the display's state
  // as it was.
  if (!w.value.Ensure(channel) || !w.ticks.Ensure(channel) || !w.counts.Ensure(channel)) return false;
  w.value.At(channel)->enabled = w.ticks.At(channel)->enabled = w.counts.At(channel)->enabled = on;
  return true;
}

// A pair is ordered: (0, 1) and (1, 0) are different entries. The first channel is the tag of the
// counts cell and the second that of the countsB cell at the same index.
long CFcsDisplayAccumulator::FindPairLocked(long a, long b) {
  for (size_t i = 0; i < cross_.counts.cells.size() && i < cross_.countsB.cells.size(); ++i)
    if (cross_.counts.cells[i].tag == a && cross_.countsB.cells[i].tag == b) return long(i);
  return -1;
}

bool CFcsDisplayAccumulator::PairOnLocked(long a, long b) {
  const long i = FindPairLocked(a, b);
  return i >= 0 && cross_.ticks.At(i) && cross_.ticks.At(i)->enabled;
}

bool CFcsDisplayAccumulator::IsPairOn(long a, long b) {
  std::lock_guard<std::mutex> guard(lock_);
  return PairOnLocked(a, b);
}

bool CFcsDisplayAccumulator::SetPairOn(long a, long b, bool on) {
  std::lock_guard<std::mutex> guard(lock_);
  long i = FindPairLocked(a, b);
  if (i < 0) {
    // A new pair goes behind the last one, and its value, ticks, counts and countsB cells share
    // that index.
    i = long(cross_.counts.cells.size());
    if (!cross_.value.Ensure(i) || !cross_.ticks.Ensure(i) || !cross_.counts.Ensure(i) || !cross_.countsB.Ensure(i))
      return false;
    cross_.counts.cells[size_t(i)].tag = a;
    cross_.countsB.cells[size_t(i)].tag = b;
  }
  cross_.value.At(i)->enabled = cross_.ticks.At(i)->enabled = on;
  cross_.counts.At(i)->enabled = cross_.countsB.At(i)->enabled = on;
  return true;
}

bool CFcsDisplayAccumulator::AnyOnLocked() {
  auto any = [](const CellArray<uint64_t>& array) {
    return std::any_of(array.cells.begin(), array.cells.end(), [](const auto& cell) { return cell.enabled; });
  };
  return any(rateTicks_) || any(correlation_.ticks) || any(perMolecule_.ticks) || any(cross_.ticks);
}

bool CFcsDisplayAccumulator::AnyOn() {
  std::lock_guard<std::mutex> guard(lock_);
  return AnyOnLocked();
}

// A channel is also in use when it is either side of a pair that is on.
bool CFcsDisplayAccumulator::UsesChannel(long c) {
  std::lock_guard<std::mutex> guard(lock_);
  if (IsOnLocked(Display::CountRate, c) || IsOnLocked(Display::Correlation, c) ||
      IsOnLocked(Display::CountsPerMolecule, c))
    return true;
  for (size_t i = 0; i < cross_.ticks.cells.size(); ++i)
    if (cross_.ticks.cells[i].enabled &&
        ((i < cross_.counts.cells.size() && cross_.counts.cells[i].tag == c) ||
         (i < cross_.countsB.cells.size() && cross_.countsB.cells[i].tag == c)))
      return true;
  return false;
}

bool CFcsDisplayAccumulator::ConfigureCorrelator() {
  std::lock_guard<std::mutex> guard(lock_);
  // Slots 0 and 1 are the autocorrelations of channels 0 and 1, slot 2 the cross-correlation of
  // the pair (0, 1). Correlation and counts per molecule of a channel share one curve.
  const bool needed[3] = {IsOnLocked(Display::Correlation, 0) || IsOnLocked(Display::CountsPerMolecule, 0),
                          IsOnLocked(Display::Correlation, 1) || IsOnLocked(Display::CountsPerMolecule, 1),
                          PairOnLocked(0, 1)};
  bool same = true;
  for (int k = 0; k < 3; ++k) same = same && curves_[k].Exists() == needed[k];
  // An unchanged set of curves leaves the running measurement alone, so repeated calls don't
  // disturb it.
  if (same) return true;
  if (correlator_) {
    correlator_->MeasurementOver();
  } else if (FAILED(correlator_.CoCreateInstance(CLSID_DEZArezadirid, nullptr, CLSCTX_INPROC_SERVER)) || !correlator_) {
    correlator_.Release();
    return false;
  }
  for (Curve& c : curves_) c = Curve();
  const int modules = int(needed[0]) + int(needed[1]) + int(needed[2]);
  if (modules == 0) return SUCCEEDED(correlator_->MeasurementStart());
  if (FAILED(correlator_->SetNumberOfCorrelationModules(modules))) return false;
  // Modules are numbered without gaps, unlike the slots: with channel 1 and the pair on, channel 1
  // has module 0 and the pair module 1. EndInterval counts in the same way, so both loops must
  // keep the slot order.
  int index = 0;
  for (int k = 0; k < 3; ++k) {
    if (!needed[k]) continue;
    CComPtr<ICorrModule> module;
    if (FAILED(correlator_->GetCorrelationModule(index++, &module)) || !module) return false;
    const bool cross = k == 2;
    // The module is told channels 1 and 2 for our 0 and 1, with 0 as the second channel of an
    // autocorrelation: slot 0 passes (1, 0), slot 1 (2, 0) and slot 2 (1, 2).
    const HRESULT init = module->Init(cross, k == 1 ? 2 : 1, cross ? 2 : 0, kThreshold, 0, 1e-4f);
    ULONG size = 0;
    if (FAILED(init) || FAILED(module->SetHardwareConfiguration(2e7f, 0, 8, 8)) ||
        FAILED(module->GetCorrelBufferSize(&size)) || size == 0)
      return false;
    try {
      curves_[k].curve.assign(size, 0.0);
      curves_[k].lags.assign(size, 0.0);
    } catch (...) {
      curves_[k] = Curve();
      return false;
    }
  }
  return SUCCEEDED(correlator_->MeasurementStart());
}

void CFcsDisplayAccumulator::ReleaseCorrelator() {
  std::lock_guard<std::mutex> guard(lock_);
  if (correlator_) correlator_->MeasurementOver();
  correlator_.Release();
  // Emptied together with the correlator; otherwise the next ConfigureCorrelator could find its
  // curves present and not create a new one.
  for (Curve& c : curves_) c = Curve();
}

// Averages curve points 4 to 15 into one value for the interval; with 10 points it takes the six
// from 4 to 9. A failed read gives NAN, which EndInterval leaves out, while a curve of four points
// or fewer gives 0.
double CFcsDisplayAccumulator::IntervalCorrelation(int index, Curve& curve) {
  CComPtr<ICorrModule> module;
  ULONG points = 0;
  if (FAILED(correlator_->GetCorrelationModule(index, &module)) || !module ||
      FAILED(module->GetCorrelationCurveBuffer(curve.lags.data(), curve.curve.data(), &points)))
    return NAN;
  // The count comes from the module, so it is held to the buffer's size before it bounds the loop.
  points = std::min<ULONG>(points, ULONG(curve.curve.size()));
  if (points <= 4) return 0;
  double sum = 0;
  int used = 0;
  for (ULONG i = 4; i < points && i <= 15; ++i, ++used) sum += curve.curve[i];
  return sum / used;
}

void CFcsDisplayAccumulator::EndInterval() {
  for (long c = 0; c < 2; ++c)
    if (IsOnLocked(Display::CountRate, c)) {
      rateCounts_.At(c)->Push(piece_[c]);
      // The ticks really consumed are pushed, not the nominal interval length.
      rateTicks_.At(c)->Push(uint64_t(accumulated_));
    }
  if (correlator_) {
    // The measurement is ended before the curves are read and started again below, so each
    // interval is correlated by itself.
    correlator_->MeasurementOver();
    double g[3] = {NAN, NAN, NAN};
    int module = 0;
    for (int k = 0; k < 3; ++k)
      if (curves_[k].Exists()) g[k] = IntervalCorrelation(module++, curves_[k]);
    // Stores g * m * mb / t rather than g, so that intervals with more photons weigh more. With g
    // 1.5, 1000 photons and 2e6 ticks it pushes 0.75, and AverageCorrelation returns 0.75 * 2e6 /
    // 1000^2 = 1.5. For a single channel mb equals m. Without ticks it pushes the neutral 1.0 with
    // zero counts.
    auto push = [this](Weighted& w, long a, double value, uint64_t photonsA, uint64_t photonsB, bool pair) {
      CMovingSum<double>* weighted = w.value.At(a);
      CMovingSum<uint64_t>* ticks = w.ticks.At(a);
      CMovingSum<uint64_t>* counts = w.counts.At(a);
      CMovingSum<uint64_t>* countsB = pair ? w.countsB.At(a) : nullptr;
      if (!weighted || !ticks || !counts || (pair && !countsB)) return;
      // The accumulator holds this interval's photons from earlier Feed calls, photonsA those of
      // the present call.
      const double m = double(counts->accumulator + photonsA);
      const double mb = pair ? double(countsB->accumulator + photonsB) : m;
      const double t = double(ticks->accumulator) + double(accumulated_);
      const double total = weighted->accumulator + value;
      weighted->PushTotal(t > 0 ? total * m * mb / t : 1.0);
      counts->PushTotal(t > 0 ? uint64_t(m) : 0);
      if (countsB) countsB->PushTotal(t > 0 ? uint64_t(mb) : 0);
      ticks->PushTotal(t > 0 ? uint64_t(t) : 0);
    };
    for (long c = 0; c < 2; ++c) {
      // A curve that was not needed or could not be read adds nothing to the averages.
      if (std::isnan(g[c])) continue;
      if (IsOnLocked(Display::Correlation, c)) push(correlation_, c, g[c], piece_[c], 0, false);
      if (IsOnLocked(Display::CountsPerMolecule, c)) push(perMolecule_, c, g[c], piece_[c], 0, false);
    }
    if (!std::isnan(g[2]) && PairOnLocked(0, 1)) push(cross_, FindPairLocked(0, 1), g[2], piece_[0], piece_[1], true);
    correlator_->MeasurementStart();
  }
  accumulated_ = 0;
  piece_[0] = piece_[1] = 0;
}

// Blocks need not match intervals: one block can finish several, and an interval can span several
// blocks. With no display on, the words are dropped and the time does not advance.
void CFcsDisplayAccumulator::Feed(const uint16_t* words, size_t count) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!AnyOnLocked()) return;
  size_t at = 0;
  while (at < count) {
    // Asking for no more than what is left of the interval makes the words split at its border, so
    // photons and raw data go to the interval they belong to.
    const int64_t limit = std::min<int64_t>(intervalTicks_ - accumulated_, kLimit);
    const FcsConsumed taken = ConsumeWords(words + at, count - at, limit);
    // Without progress the loop would never end; the rest of the block is dropped.
    if (taken.words == 0) break;
    CountPhotons(words + at, taken.words, &piece_[0], &piece_[1]);
    // The length is in bytes, two for each word.
    if (correlator_)
      correlator_->Append2RawData(reinterpret_cast<BYTE*>(const_cast<uint16_t*>(words + at)), int(2 * taken.words));
    accumulated_ += taken.ticks;
    at += taken.words;
    if (accumulated_ >= intervalTicks_) EndInterval();
  }
  // The unfinished interval's photons wait in the counts cells of every display that is on.
  for (long c = 0; c < 2; ++c) {
    if (IsOnLocked(Display::CountRate, c)) rateCounts_.At(c)->accumulator += piece_[c];
    if (IsOnLocked(Display::Correlation, c)) correlation_.counts.At(c)->accumulator += piece_[c];
    if (IsOnLocked(Display::CountsPerMolecule, c)) perMolecule_.counts.At(c)->accumulator += piece_[c];
  }
  if (PairOnLocked(0, 1)) {
    const long i = FindPairLocked(0, 1);
    cross_.counts.At(i)->accumulator += piece_[0];
    cross_.countsB.At(i)->accumulator += piece_[1];
  }
  // The photons are now in the accumulators; left here as well, they would be counted twice when
  // the interval ends. The elapsed ticks stay in accumulated_ for the next call.
  piece_[0] = piece_[1] = 0;
}

void CFcsDisplayAccumulator::SetAverageIntervals(uint32_t n) {
  std::lock_guard<std::mutex> guard(lock_);
  rateCounts_.Resize(n);
  rateTicks_.Resize(n);
  for (Weighted* w : {&correlation_, &perMolecule_, &cross_}) {
    w->value.Resize(n);
    w->ticks.Resize(n);
    w->counts.Resize(n);
    w->countsB.Resize(n);
  }
  // The interval length is set again here too, along with the number of intervals averaged.
  intervalTicks_ = kIntervalTicks;
}

// Photons per tick times ticks per second: 5000 photons in 2e6 ticks, a tenth of a second, give
// 50000 per second. Without elapsed time the rate is 0.
double CFcsDisplayAccumulator::AverageCountRate(long c) {
  std::lock_guard<std::mutex> guard(lock_);
  CMovingSum<uint64_t>* counts = rateCounts_.At(c);
  CMovingSum<uint64_t>* ticks = rateTicks_.At(c);
  const double t = ticks ? double(ticks->Average()) : 0;
  return t > 0 ? double(counts ? counts->Average() : 0) / t * kFrequency : 0;
}

double CFcsDisplayAccumulator::AverageCorrelation(long c) {
  std::lock_guard<std::mutex> guard(lock_);
  const double w = correlation_.value.At(c) ? correlation_.value.At(c)->Average() : 0;
  const double t = correlation_.ticks.At(c) ? double(correlation_.ticks.At(c)->Average()) : 0;
  const double m = correlation_.counts.At(c) ? double(correlation_.counts.At(c)->Average()) : 0;
  // Undoes the weighting of EndInterval. Without photons it gives 1.0, the value of uncorrelated
  // light.
  return m > 0 ? w * t / (m * m) : 1.0;
}

double CFcsDisplayAccumulator::AverageCountsPerMolecule(long c) {
  std::lock_guard<std::mutex> guard(lock_);
  const double w = perMolecule_.value.At(c) ? perMolecule_.value.At(c)->Average() : 0;
  const double t = perMolecule_.ticks.At(c) ? double(perMolecule_.ticks.At(c)->Average()) : 0;
  const double m = perMolecule_.counts.At(c) ? double(perMolecule_.counts.At(c)->Average()) : 0;
  // As w is g * m * m / t, this is (g - 1) times the count rate. With w 0.75, 1000 photons and 2e6
  // ticks: (0.00075 - 0.0005) * 2e7 = 5000, half of the 10000 counts per second, as g is 1.5.
  return m > 0 && t > 0 ? (w / m - m / t) * kFrequency : 0;
}

double CFcsDisplayAccumulator::AverageCrossCorrelation(long a, long b) {
  std::lock_guard<std::mutex> guard(lock_);
  const long i = FindPairLocked(a, b);
  // A pair that was never switched on gives 0, whereas a known pair lacking photons on either side
  // gives 1.0.
  if (i < 0) return 0;
  const double w = cross_.value.At(i) ? cross_.value.At(i)->Average() : 0;
  const double t = cross_.ticks.At(i) ? double(cross_.ticks.At(i)->Average()) : 0;
  const double ma = cross_.counts.At(i) ? double(cross_.counts.At(i)->Average()) : 0;
  const double mb = cross_.countsB.At(i) ? double(cross_.countsB.At(i)->Average()) : 0;
  return ma > 0 && mb > 0 ? w * t / ma / mb : 1.0;
}

}  // namespace yrel::hardware
