#include "platform/instrument/FcsStream.h"

#include <algorithm>
#include <cmath>

namespace yrel::instrument {
namespace {

// Command identifiers of the unit's FCS group.
constexpr int kEnter = 76, kLeave = 77, kBlockSize = 78, kStart = 79, kStop = 80, kParameter = 82, kIllumination = 83;
constexpr uint32_t kEnableA = 0x1, kEnableB = 0x2, kPower = 0x800;
constexpr int kFcsTrack = 5;
// Streams are made in pieces of this many ticks (10 ms).
constexpr uint64_t kUnpacedPiece = 200000;

}  // namespace

FcsStream::FcsStream(std::function<bool(long*, long*)> stagePosition,
                     std::function<bool(int, long*, long*, long*)> pinholePosition)
    : stagePosition_(std::move(stagePosition)), pinholePosition_(std::move(pinholePosition)) {
  if (pinholePosition_)
    for (int d = 0; d < 2; ++d) SetPinholeSpot(d, &kUnitSpots[d]);
}

FcsStream::~FcsStream() = default;

void FcsStream::Reset() {
  sample_ = FcsSample();
  places_.clear();
  entered_ = running_ = overrun_ = overrunPending_ = false;
  parameter_ = 0;
  std::fill(std::begin(lit_), std::end(lit_), false);
  produced_ = sent_ = 0;
  specimen_.reset();
  place_ = -2;
  offset_ = 0;
  encoder_ = FcsWordEncoder();
  words_.clear();
}

void FcsStream::SetSample(const FcsSample& sample) {
  sample_ = sample;
  if (place_ == -1) place_ = -2;  // the next photons come from the new sample
}

void FcsStream::SetPlaces(std::vector<Place> places) {
  places_ = std::move(places);
  place_ = -2;
}

void FcsStream::SetPinholeSpot(int detector, const PinholeSpot* spot) {
  if (detector < 0 || detector > 1) return;
  hasSpot_[detector] = spot != nullptr;
  if (spot) spots_[detector] = *spot;
}

double FcsStream::PinholePass(int detector) const {
  if (!hasSpot_[detector]) return 1.0;
  long x = 0, y = 0, z = 0;
  if (!pinholePosition_ || !pinholePosition_(detector, &x, &y, &z)) return 0.0;
  const PinholeSpot& s = spots_[detector];
  const double dx = double(x - s.x), dy = double(y - s.y), dz = double(z - s.z);
  return std::exp(-(dx * dx + dy * dy) / (2 * s.lateralSigma * s.lateralSigma) -
                  dz * dz / (2 * s.axialSigma * s.axialSigma));
}

void FcsStream::Thin(std::vector<uint64_t>& photons, double pass) {
  if (pass >= 1.0) return;
  std::bernoulli_distribution passes(std::max(pass, 0.0));
  photons.erase(std::remove_if(photons.begin(), photons.end(), [&](uint64_t) { return !passes(thinning_); }),
                photons.end());
}

bool FcsStream::Execute(int id, int32_t p0, int32_t p1, double now) {
  switch (id) {
    case kEnter:
      entered_ = true;
      return true;
    case kLeave:
      entered_ = running_ = false;
      words_.clear();
      return true;
    case kBlockSize:
      return true;
    case kStart:
      running_ = true;
      overrun_ = false;
      start_ = lastTake_ = now;
      produced_ = sent_ = 0;
      encoder_ = FcsWordEncoder();
      words_.clear();
      // The molecules go on moving; the stream's time starts again at 0.
      if (specimen_) offset_ = -int64_t(specimen_->Tick());
      return true;
    case kStop:
      running_ = false;
      return true;
    case kParameter:
      parameter_ = uint32_t(p0);
      return true;
    case kIllumination:
      if (p0 >= 0 && p0 < 8) lit_[p0] = p1 != 0;
      return true;
    default:
      return false;
  }
}

const FcsSample& FcsStream::SampleHere(int* place) const {
  *place = -1;
  long x = 0, y = 0;
  if (places_.empty() || !stagePosition_ || !stagePosition_(&x, &y)) return sample_;
  double best = INFINITY;
  for (size_t i = 0; i < places_.size(); ++i) {
    const Place& p = places_[i];
    const double dx = double(x - p.x), dy = double(y - p.y), d = std::hypot(dx, dy);
    if (d <= double(p.tolerance) && d < best) {
      best = d;
      *place = int(i);
    }
  }
  return *place < 0 ? sample_ : places_[size_t(*place)].sample;
}

void FcsStream::Produce(uint64_t until) {
  // In pieces, so that a host that takes nothing overruns with no more than the unit holds.
  while (produced_ < until) ProducePiece(std::min(until, produced_ + kUnpacedPiece));
}

void FcsStream::ProducePiece(uint64_t until) {
  int place = -1;
  const FcsSample& sample = SampleHere(&place);
  if (!specimen_ || place != place_) {
    specimen_ = std::make_unique<FcsSpecimen>(sample, kTickFrequency);
    place_ = place;
    offset_ = int64_t(produced_);
  }
  std::vector<uint64_t> d1, d2;
  const bool power = (parameter_ & kPower) != 0;
  specimen_->Advance(uint64_t(int64_t(until) - offset_), lit_[kFcsTrack], power && (parameter_ & kEnableA) ? &d1 : nullptr,
                     power && (parameter_ & kEnableB) ? &d2 : nullptr);
  Thin(d1, PinholePass(0));
  Thin(d2, PinholePass(1));
  for (uint64_t& t : d1) t = uint64_t(int64_t(t) + offset_);
  for (uint64_t& t : d2) t = uint64_t(int64_t(t) + offset_);
  encoder_.Add(d1, d2);
  std::vector<uint16_t> words;
  encoder_.Emit(until, words);
  words_.insert(words_.end(), words.begin(), words.end());
  produced_ = until;
  if (words_.size() > kCapacityWords) Overrun();
}

void FcsStream::Overrun() {
  // The words waiting in the unit are lost; the stream goes on after the gap.
  overrun_ = true;
  words_.clear();
}

size_t FcsStream::Take(double now, bool unpaced, uint16_t* out, size_t maxWords) {
  if (!running_) return 0;
  if (overrunPending_) {
    overrunPending_ = false;
    Overrun();
  }
  if (unpaced) {
    const double passed = std::max(0.0, now - lastTake_) * kTickFrequency;
    const uint64_t due = produced_ + std::max<uint64_t>(kUnpacedPiece, uint64_t(passed));
    while (words_.size() < maxWords && produced_ < due) Produce(std::min(due, produced_ + kUnpacedPiece));
    if (maxWords > 0) lastTake_ = now;
  } else {
    Produce(uint64_t(std::max(0.0, now - start_) * kTickFrequency));
  }
  const size_t n = std::min(maxWords, words_.size());
  std::copy(words_.begin(), words_.begin() + std::ptrdiff_t(n), out);
  words_.erase(words_.begin(), words_.begin() + std::ptrdiff_t(n));
  sent_ += n;
  return n;
}

uint64_t FcsStream::WaitingBytes(double now, bool unpaced) {
  if (!running_) return 0;
  // Unpaced, the words are made as the host reads: what waits is what a read left.
  if (unpaced) return 2 * uint64_t(words_.size());
  Produce(uint64_t(std::max(0.0, now - start_) * kTickFrequency));
  return 2 * uint64_t(words_.size());
}

uint32_t FcsStream::StatusWord() const {
  return (parameter_ & (kEnableA | kEnableB | kPower)) | (running_ ? kStatusRunning : 0) |
         (overrun_ ? kStatusOverrun : 0);
}

}  // namespace yrel::instrument
