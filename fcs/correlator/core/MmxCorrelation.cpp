#include "fcs/correlator/core/MmxCorrelation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#endif

#include "fcs/correlator/core/MmxKernels.h"
#include "fcs/correlator/core/ModuleWorkers.h"
#include "fcs/correlator/core/VectorVariants.h"
#include "interfaces/correlator/Correlix.h"

namespace correlix {

MmxCorrelation::MmxCorrelation() = default;
MmxCorrelation::~MmxCorrelation() = default;

HRESULT MmxCorrelation::SetCrossCorrelation(bool cross) {
  cross_ = cross;
  return S_OK;
}

HRESULT MmxCorrelation::SetMultipleTauSteps(int steps) {
  if (steps < 0 || steps > 100) return CORRELIX_E_MULTIPLE_TAU_STEPS;
  steps_ = steps;
  RebuildChain();
  return S_OK;
}

void MmxCorrelation::RebuildChain() {
  std::unique_ptr<MmxTauStage> chain;
  for (int s = 0; s < steps_; ++s) chain = std::make_unique<MmxTauStage>(std::move(chain));
  chain_ = std::move(chain);
}

HRESULT MmxCorrelation::SetOscillatorFrequency(float hertz) {
  frequency_ = hertz;
  return S_OK;
}

HRESULT MmxCorrelation::GetCurveSize(uint32_t* points) {
  *points = kLinearLags + 8 * static_cast<uint32_t>(steps_);
  return S_OK;
}

void MmxCorrelation::ClearPositions() {
  writerA_ = writerB_ = reader_ = -1;
  unread_.clear();
  unreadHead_ = 0;
  backlogA_.clear();
  backlogB_.clear();
  std::fill(fine_.begin(), fine_.end(), 0);
  std::fill(coarse_.begin(), coarse_.end(), 0);
}

HRESULT MmxCorrelation::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  shared_ = false;
  std::memset(linear_, 0, sizeof linear_);
  time_ = photonsA_ = photonsB_ = advance_ = 0;
  ClearPositions();
  RebuildChain();
  return S_OK;
}

HRESULT MmxCorrelation::CutNotify() {
  std::lock_guard<std::mutex> hold(lock_);
  time_ += advance_;
  advance_ = 0;
  ClearPositions();
  if (chain_) chain_->CutNotify();
  return S_OK;
}

// The refusals of Process, and its first allocation.
bool MmxCorrelation::Accepts(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) {
  if (!a || countA == 0) return false;
  if (cross_ && (!b || countB == 0)) return false;
  std::lock_guard<std::mutex> hold(lock_);
  if (fine_.empty()) return false;
  return !(cross_ && (static_cast<int64_t>(writerA_) + a[0] >= (1ll << 31) ||
                      static_cast<int64_t>(writerB_) + b[0] >= (1ll << 31)));
}

HRESULT MmxCorrelation::Process(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) {
  bool ringing = false;
  if (shared_ && a == sharedA_ && countA == sharedCountA_) {
    // The first call runs the engine; the later one ends the sharing and
    // feeds the stages, unless the first has done so already.
    const int role = roles_.fetch_add(1, std::memory_order_acq_rel);
    if (role != 0) {
      shared_ = false;
      if (role == 1) FeedStages();
      return S_OK;
    }
    ringing = true;
  }
  // A cross block may hold one channel only (its photons wait in the
  // backlog for the other's); an auto block needs photons.
  if (cross_ ? (countA == 0 && countB == 0) || (countA && !a) || (countB && !b) : !a || countA == 0)
    return E_INVALIDARG;
  std::lock_guard<std::mutex> hold(lock_);
  // A shared block was accepted before: these refusals cannot meet it.
  if (cross_ && ((countA && static_cast<int64_t>(writerA_) + a[0] >= (1ll << 31)) ||
                 (countB && static_cast<int64_t>(writerB_) + b[0] >= (1ll << 31))))
    return E_INVALIDARG;
  try {
    if (fine_.empty()) {
      fine_.assign(kFineBins, 0);
      coarse_.assign(kFineBins / 2, 0);
    }
  } catch (const std::bad_alloc&) {
    fine_.clear();
    coarse_.clear();
    return E_OUTOFMEMORY;
  }
  readInCall_ = 0;
  ringing_ = ringing;
  try {
    if (cross_) {
      ProcessCross(a, countA, b, countB);
    } else {
      ProcessAuto(a, countA);
    }
  } catch (...) {
    if (ringing_) EndShared();
    throw;
  }
  if (ringing_) EndShared();
  time_ += advance_;
  advance_ = 0;
  photonsA_ += readInCall_;
  if (cross_) {
    photonsB_ += countB;
  } else {
    photonsB_ = photonsA_;
  }
  unread_.erase(unread_.begin(), unread_.begin() + static_cast<std::ptrdiff_t>(unreadHead_));
  unreadHead_ = 0;
  return S_OK;
}

namespace {

// Adds eight 16-bit bins to 32-bit lanes: interleaved with zeros, which
// the compiler turns into one widening load.
inline void AddWidened(Lanes32x8& sum, const uint16_t* bins) {
  Lanes16x8 v;
  std::memcpy(&v, bins, sizeof v);
  const Lanes16x8 zero = {};
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  const Lanes16x16 w = __builtin_shufflevector(v, zero, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
#else
  const Lanes16x16 w = __builtin_shufflevector(zero, v, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
#endif
  Lanes32x8 wide;
  std::memcpy(&wide, &w, sizeof wide);
  sum += wide;
}

void Flush(Lanes32x8& lo, Lanes32x8& hi, uint64_t* lin) {
  for (int k = 0; k < 8; ++k) {
    lin[k + 1] += lo[k];
    lin[k + 9] += hi[k];
  }
  lo = Lanes32x8{};
  hi = Lanes32x8{};
}

// Reads photons from `*head` while they lie before the limit: each adds the
// 16 fine bins after its own bin to the lag sums. The sums run in 32-bit
// lanes, emptied into the 64-bit totals before 65536 photons could overflow
// them. Returns the reader position.
CORRELIX_VECTOR_VARIANTS
int ReadPhotons(const uint16_t* fine, const uint32_t* unread, size_t* head, size_t end, int reader, int limit,
                uint64_t* lin, uint64_t* advance) {
  size_t h = *head;
  int64_t r = reader;
  const int64_t last = static_cast<int64_t>(limit) - 4;
  bool more = true;
  while (more && h < end) {
    Lanes32x8 lo = {}, hi = {};
    const size_t stop = std::min(end, h + 65536);
#pragma GCC unroll 4
    while (h < stop) {
      const int64_t t = r + unread[h];
      if (t >= last) {
        more = false;
        break;
      }
      // No unread photon lies more than 4 ticks before the window, so the
      // bin after t's, (t + 4) / 4, is t / 4 rounded down, plus one.
      const uint16_t* bins = fine + 1 + (t >> 2);
      AddWidened(lo, bins);
      AddWidened(hi, bins + 8);
      r = t;
      ++h;
    }
    Flush(lo, hi, lin);
  }
  *advance += static_cast<uint64_t>(r - reader);
  *head = h;
  return static_cast<int>(r);
}

}  // namespace

void MmxCorrelation::Read(int limit) {
  const size_t before = unreadHead_;
  reader_ = ReadPhotons(fine_.data(), unread_.data(), &unreadHead_, unread_.size(), reader_, limit, linear_, &advance_);
  readInCall_ += unreadHead_ - before;
}

namespace {

// A window's 1024 stage bins into the ring. The stages' thread reads them
// next: stored past this core's cache, so that writing the slot again later
// does not first fetch its lines back from there.
void StreamWindow(uint32_t* to, const uint32_t* from) {
#if defined(__x86_64__) || defined(__i386__)
  static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= 16, "ring slots are 16-byte aligned");
  for (int i = 0; i < 1024; i += 4)
    _mm_stream_si128(reinterpret_cast<__m128i*>(to + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
#else
  std::memcpy(to, from, 1024 * sizeof(uint32_t));
#endif
}

// Streamed stores are ordered by a fence of their own before the release.
void StreamFence() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_sfence();
#endif
}

}  // namespace

void MmxCorrelation::CompleteWindow() {
  // The window's bins are emptied as they are summed; the margin moves to the front.
  // The target's fine bins merged pairwise go straight into stage 0's window.
  uint16_t* fine = fine_.data();
  if (chain_) {
    uint32_t* slot = ringing_ ? RingSlot() : nullptr;
    if (slot) {
      PairSums(fine, 1024, pairs_);
      StreamWindow(slot + (cross_ ? 1024 : 0), pairs_);
      if (cross_) StreamWindow(slot, coarse_.data());
      StreamFence();
      written_.store(++ringWritten_, std::memory_order_release);
    } else {
      PairSums(fine, 1024, chain_->Input(cross_, 0, 1024));
      if (cross_) std::memcpy(chain_->Input(false, 0, 1024), coarse_.data(), 1024 * sizeof(uint32_t));
      chain_->Enter(1024, cross_);
    }
  }
  std::memcpy(fine, fine + 2048, 16 * sizeof(uint16_t));
  std::memset(fine + 16, 0, (kFineBins - 16) * sizeof(uint16_t));
  if (advance_ > 32768) {
    time_ += advance_;
    advance_ = 0;
  }
  if (cross_) {
    std::memmove(coarse_.data(), coarse_.data() + 1024, 8 * sizeof(uint32_t));
    std::fill(coarse_.begin() + 8, coarse_.end(), 0);
  }
  writerA_ -= kWindow;
  writerB_ -= kWindow;
  reader_ -= kWindow;
}

// The reader takes the photons kept from the last call first, then the
// caller's array itself up to the `written` ones.
void MmxCorrelation::ReadStraight(const uint32_t* a, size_t* next, size_t written, int limit) {
  if (unreadHead_ < unread_.size()) {
    Read(limit);
    if (unreadHead_ < unread_.size()) return;
  }
  const size_t before = *next;
  reader_ = ReadPhotons(fine_.data(), a, next, written, reader_, limit, linear_, &advance_);
  readInCall_ += *next - before;
}

// The photons written but not read yet (the last few before the writer)
// wait for the next call.
void MmxCorrelation::KeepUnread(const uint32_t* a, size_t next, size_t written) {
  if (unreadHead_ < unread_.size()) {
    unread_.insert(unread_.end(), a, a + written);
  } else {
    unread_.assign(a + next, a + written);
    unreadHead_ = 0;
  }
}

void MmxCorrelation::ProcessAuto(const uint32_t* a, uint32_t count) {
  uint32_t i = 0;
  size_t next = 0;
  for (;;) {
    uint16_t* fine = fine_.data();
    int w = writerA_;
#pragma GCC unroll 4
    while (i < count) {
      const int64_t p = static_cast<int64_t>(w) + a[i];
      if (p > kWindowEnd) break;
      // Only the first photon after a clear can lie before the window, at -1; its bin is 0.
      ++fine[std::max<int64_t>(p, 0) >> 2];
      w = static_cast<int>(p);
      ++i;
    }
    writerA_ = w;
    const bool blocked = i < count;
    ReadStraight(a, &next, i, blocked ? kWindow : writerA_ - 64);
    if (!blocked) break;
    CompleteWindow();
  }
  KeepUnread(a, next, count);
}

namespace {

// A channel's photons for this call: the caller's array itself when nothing
// waits from earlier calls (most blocks), else the waiting ones followed by it.
const uint32_t* Pending(std::vector<uint32_t>& backlog, const uint32_t* p, uint32_t count, size_t* size) {
  if (backlog.empty()) {
    *size = count;
    return p;
  }
  backlog.insert(backlog.end(), p, p + count);
  *size = backlog.size();
  return backlog.data();
}

// Keeps the photons from `used` on for the next call.
void KeepRest(std::vector<uint32_t>& backlog, const uint32_t* pending, size_t size, size_t used) {
  if (!backlog.empty()) {
    backlog.erase(backlog.begin(), backlog.begin() + static_cast<std::ptrdiff_t>(used));
  } else {
    backlog.assign(pending + used, pending + size);
  }
}

}  // namespace

void MmxCorrelation::ProcessCross(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) {
  size_t na = 0, nb = 0;
  const uint32_t* pa = Pending(backlogA_, a, countA, &na);
  const uint32_t* pb = Pending(backlogB_, b, countB, &nb);
  size_t ia = 0, ib = 0, next = 0;
  for (;;) {
    int wa = writerA_;
    uint32_t* coarse = coarse_.data();
#pragma GCC unroll 4
    while (ia < na) {
      const int64_t p = static_cast<int64_t>(wa) + pa[ia];
      if (p > kWindowEnd) break;
      ++coarse[p / 8];
      wa = static_cast<int>(p);
      ++ia;
    }
    writerA_ = wa;
    int wb = writerB_;
    uint16_t* fine = fine_.data();
#pragma GCC unroll 4
    while (ib < nb) {
      const int64_t p = static_cast<int64_t>(wb) + pb[ib];
      if (p > kWindowEnd) break;
      ++fine[p / 4];
      wb = static_cast<int>(p);
      ++ib;
    }
    writerB_ = wb;
    const bool blockedA = ia < na;
    const bool blockedB = ib < nb;
    ReadStraight(pa, &next, ia, blockedB ? kWindow : writerB_ - 64);
    // The window moves on only when both channels have data beyond it.
    if (!blockedA || !blockedB) break;
    CompleteWindow();
  }
  KeepUnread(pa, next, ia);
  KeepRest(backlogA_, pa, na, ia);
  KeepRest(backlogB_, pb, nb, ib);
}

HRESULT MmxCorrelation::GetCurve(double* lagTimes, double* values, uint32_t capacity, uint32_t* valid) {
  std::lock_guard<std::mutex> hold(lock_);
  const double tau0 = frequency_ > 1e-20f ? 4.0 / frequency_ : 0.0;
  long double b = 0;
  if (photonsA_ && photonsB_)
    b = static_cast<long double>(time_) / (static_cast<long double>(photonsA_) * photonsB_) * 0.25L;
  uint32_t n = 0;
  for (int k = 1; k <= kLinearLags && n < capacity; ++k, ++n) {
    lagTimes[n] = k * tau0;
    values[n] = static_cast<double>(b * linear_[k]);
  }
  if (chain_) chain_->Flush();
  int s = 0;
  for (const MmxTauStage* st = chain_.get(); st && st->Bins() >= 24; st = st->Next(), ++s) {
    const double unit = std::ldexp(2.0, s) * tau0;
    const long double norm = static_cast<long double>(st->SumA()) * st->SumB();
    for (int i = 0; i < 8 && n < capacity; ++i, ++n) {
      lagTimes[n] = (9 + i) * unit;
      values[n] = norm != 0 ? static_cast<double>((st->Bins() - 16) * static_cast<long double>(st->Sums()[i]) / norm)
                            : 0.0;
    }
  }
  *valid = n;
  return S_OK;
}

MmxCorrelation::Counts MmxCorrelation::RawCounts() {
  std::lock_guard<std::mutex> hold(lock_);
  Counts c{};
  std::memcpy(c.linear, linear_, sizeof linear_);
  c.time = time_;
  c.photonsA = photonsA_;
  c.photonsB = photonsB_;
  return c;
}

// In the feeding thread, before the two calls; their memory is taken here.
bool MmxCorrelation::ShareNext(const uint32_t* a, uint32_t countA, const uint32_t* b, uint32_t countB) {
  if (!cross_ || !Accepts(a, countA, b, countB)) return false;
  std::lock_guard<std::mutex> hold(lock_);
  if (!chain_) return false;
  try {
    ring_.resize(kRingWindows * kRingSlot);
  } catch (const std::bad_alloc&) {
    return false;
  }
  shared_ = true;
  sharedA_ = a;
  sharedCountA_ = countA;
  roles_.store(0, std::memory_order_relaxed);
  ringWritten_ = 0;
  written_.store(0, std::memory_order_relaxed);
  fed_.store(0, std::memory_order_relaxed);
  engineDone_.store(false, std::memory_order_relaxed);
  stagesDone_.store(false, std::memory_order_relaxed);
  return true;
}

// Waits for a free slot while the stages' call runs. Only a call that has
// come is waited for: if it has not, this one takes the stages over.
uint32_t* MmxCorrelation::RingSlot() {
  while (ringWritten_ - fed_.load(std::memory_order_acquire) >= kRingWindows) {
    int come = 1;
    if (roles_.compare_exchange_strong(come, 2, std::memory_order_acq_rel)) {
      FeedFromRing(ringWritten_);
      ringing_ = false;
      return nullptr;
    }
    SpinPause();
  }
  return ring_.data() + (ringWritten_ % kRingWindows) * kRingSlot;
}

// The windows from fed_ up to `upTo`, in order, into the stages.
void MmxCorrelation::FeedFromRing(uint64_t upTo) {
  for (uint64_t k = fed_.load(std::memory_order_relaxed); k < upTo; ++k) {
    const uint32_t* slot = ring_.data() + (k % kRingWindows) * kRingSlot;
    chain_->Feed(slot, cross_ ? slot + 1024 : slot, 1024);
    fed_.store(k + 1, std::memory_order_release);
  }
}

// The stages' call: runs until the engine's call has ended and every window is fed.
void MmxCorrelation::FeedStages() {
  try {
    for (;;) {
      const bool done = engineDone_.load(std::memory_order_acquire);
      const uint64_t written = written_.load(std::memory_order_acquire);
      if (fed_.load(std::memory_order_relaxed) < written) {
        FeedFromRing(written);
      } else if (done) {
        break;
      } else {
        SpinPause();
      }
    }
  } catch (...) {
    // The engine's call must not wait for ever; a failing allocation in the
    // stages loses their sums of this block.
  }
  stagesDone_.store(true, std::memory_order_release);
}

// The engine's call returns only when the stages have every window: the
// curve is read under the lock it holds.
void MmxCorrelation::EndShared() {
  ringing_ = false;
  engineDone_.store(true, std::memory_order_release);
  int come = 1;
  if (roles_.compare_exchange_strong(come, 2, std::memory_order_acq_rel)) {
    FeedFromRing(ringWritten_);
    return;
  }
  while (!stagesDone_.load(std::memory_order_acquire)) SpinPause();
}

}  // namespace correlix
