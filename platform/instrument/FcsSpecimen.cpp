#include "platform/instrument/FcsSpecimen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace yrel::instrument {
namespace {

// splitmix64: a counter-based stream, cheap and with every bit usable.
class Random {
 public:
  explicit Random(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // In [0, 1).
  double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
  uint32_t Poisson(double mean) {
    if (mean <= 0) return 0;
    if (mean < 30) {
      const double limit = std::exp(-mean);
      uint32_t k = 0;
      double p = Uniform();
      while (p > limit) {
        ++k;
        p *= Uniform();
      }
      return k;
    }
    const double u1 = std::max(Uniform(), 1e-300), u2 = Uniform();
    const double n = std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
    const double v = std::floor(mean + std::sqrt(mean) * n + 0.5);
    return v < 0 ? 0 : uint32_t(v);
  }

 private:
  uint64_t s_;
};

// Box half sizes in focus radii: 4 w0 laterally, 4 z0 axially; a fixed
// number M of molecules in it lowers the correlation by 1/M (0.5 % for
// N = 2), and a smaller box would bend the curve towards shorter times.
constexpr double kHalfLateral = 4;
constexpr double kHalfAxialRadii = 4;
// Molecules beyond these squared distances (in radii) add less than 1e-4 of
// the centre's intensity and are not summed.
constexpr double kCutoff = 4.5;

}  // namespace

struct FcsSpecimen::State {
  explicit State(const FcsSample& s, double frequency)
      : motion(s.seed), photons(s.seed ^ 0x5DEECE66Dull), background{Random(s.seed ^ 0xB6ull), Random(s.seed ^ 0xB7ull)} {
    const double z0 = std::max(s.structure, 1e-3);
    halfZ = kHalfAxialRadii * z0;
    const double boxVolume = 8 * kHalfLateral * kHalfLateral * halfZ;
    const double effectiveVolume = std::pow(std::numbers::pi, 1.5) * z0;
    const int molecules = std::max(1, int(std::lround(std::max(s.meanNumber, 0.0) * boxVolume / effectiveVolume)));
    const double meanProfile = std::pow(std::numbers::pi / 2, 1.5) * z0 / boxVolume;
    const double bright = s.tripletTime > 0 ? std::clamp(1 - s.tripletFraction, 1e-6, 1.0) : 1.0;
    ticksPerStep = std::max<uint64_t>(1, uint64_t(std::llround(s.diffusionTime / 20 * frequency)));
    dt = double(ticksPerStep) / frequency;
    // Photons per second of one molecule at the focus centre.
    brightness = s.countRate / (molecules * meanProfile * bright);
    step = std::sqrt(dt / (2 * std::max(s.diffusionTime, 1e-12)));
    inverseZ2 = 1 / (z0 * z0);
    axialCutoff = kCutoff * z0 * z0;
    if (s.tripletTime > 0) {
      const double relax = 1 - std::exp(-dt / s.tripletTime);
      toDark = std::clamp(s.tripletFraction, 0.0, 1.0) * relax;
      toBright = (1 - std::clamp(s.tripletFraction, 0.0, 1.0)) * relax;
    }
    split = std::clamp(s.splitRatio, 0.0, 1.0);
    delayTicks = uint64_t(std::llround(std::max(s.delay, 0.0) * frequency));
    for (int d = 0; d < 2; ++d) rate[d] = std::max(s.background[d], 0.0) / frequency;  // per tick
    x.resize(size_t(molecules));
    y.resize(x.size());
    z.resize(x.size());
    dark.assign(x.size(), 0);
    for (size_t m = 0; m < x.size(); ++m) {
      x[m] = (2 * motion.Uniform() - 1) * kHalfLateral;
      y[m] = (2 * motion.Uniform() - 1) * kHalfLateral;
      z[m] = (2 * motion.Uniform() - 1) * halfZ;
      if (toDark > 0) dark[m] = motion.Uniform() < s.tripletFraction ? 1 : 0;
    }
    for (int d = 0; d < 2; ++d) NextBackground(d);
  }

  void NextBackground(int d) {
    if (rate[d] <= 0) {
      nextBackground[d] = INFINITY;
      return;
    }
    nextBackground[d] += -std::log(1 - background[d].Uniform()) / rate[d];
  }

  Random motion, photons, background[2];
  uint64_t ticksPerStep = 1, stepped = 0;
  double dt = 0, brightness = 0, step = 0, halfZ = 0, inverseZ2 = 0, axialCutoff = 0;
  double toDark = 0, toBright = 0, split = 0.5;
  uint64_t delayTicks = 0;  // of detector 2's molecule photons
  double rate[2] = {0, 0};
  double nextBackground[2] = {0, 0};  // ticks
  std::vector<double> x, y, z;
  std::vector<uint8_t> dark;
  std::vector<uint64_t> scratch[2];
  std::deque<uint64_t> molecular[2];  // photons made, not yet handed out
  uint64_t lastOut[2] = {0, 0};
};

FcsSpecimen::FcsSpecimen(const FcsSample& sample, double tickFrequency)
    : sample_(sample), state_(std::make_unique<State>(sample, tickFrequency)) {}

FcsSpecimen::~FcsSpecimen() = default;

void FcsSpecimen::Step(bool lit) {
  State& s = *state_;
  const double halfX = kHalfLateral, halfZ = s.halfZ, d = s.step;
  auto wrap = [](double v, double half) { return v > half ? v - 2 * half : v < -half ? v + 2 * half : v; };
  double intensity = 0;
  const size_t n = s.x.size();
  // Near-normal steps without branches: each axis takes the sum of four
  // random bytes (mean 510, variance 4 x (256^2 - 1) / 12), scaled to the step.
  const double scale = d / std::sqrt(4 * (65536.0 - 1) / 12);
  auto sum4 = [](uint64_t v) { return double((v & 0xFF) + (v >> 8 & 0xFF) + (v >> 16 & 0xFF) + (v >> 24 & 0xFF)) - 510; };
  for (size_t m = 0; m < n; ++m) {
    const uint64_t a = s.motion.Next(), b = s.motion.Next();
    s.x[m] = wrap(s.x[m] + scale * sum4(a), halfX);
    s.y[m] = wrap(s.y[m] + scale * sum4(a >> 32), halfX);
    s.z[m] = wrap(s.z[m] + scale * sum4(b), halfZ);
    if (s.toDark > 0) {
      const double u = s.motion.Uniform();
      if (s.dark[m])
        s.dark[m] = u < s.toBright ? 0 : 1;
      else
        s.dark[m] = u < s.toDark ? 1 : 0;
    }
    if (!lit || s.dark[m]) continue;
    const double r2 = s.x[m] * s.x[m] + s.y[m] * s.y[m], z2 = s.z[m] * s.z[m];
    if (r2 < kCutoff && z2 < s.axialCutoff) intensity += std::exp(-2 * r2 - 2 * z2 * s.inverseZ2);
  }
  const uint64_t start = s.stepped;
  s.stepped += s.ticksPerStep;
  if (!lit) return;
  const uint32_t count = s.photons.Poisson(intensity * s.brightness * s.dt);
  s.scratch[0].clear();
  s.scratch[1].clear();
  for (uint32_t k = 0; k < count; ++k) {
    const uint64_t t = start + 1 + uint64_t(s.photons.Uniform() * double(s.ticksPerStep));
    if (s.photons.Uniform() < s.split) s.scratch[0].push_back(t);
    else s.scratch[1].push_back(t + s.delayTicks);
  }
  for (int c = 0; c < 2; ++c) {
    std::sort(s.scratch[c].begin(), s.scratch[c].end());
    s.molecular[c].insert(s.molecular[c].end(), s.scratch[c].begin(), s.scratch[c].end());
  }
}

void FcsSpecimen::Advance(uint64_t until, bool lit, std::vector<uint64_t>* detector1,
                          std::vector<uint64_t>* detector2) {
  State& s = *state_;
  if (until <= tick_) return;
  while (s.stepped < until) Step(lit);
  std::vector<uint64_t>* out[2] = {detector1, detector2};
  for (int c = 0; c < 2; ++c) {
    std::deque<uint64_t>& molecular = s.molecular[c];
    auto emit = [&](uint64_t t) {
      if (t <= s.lastOut[c]) return;  // one photon per tick
      s.lastOut[c] = t;
      if (out[c]) out[c]->push_back(t);
    };
    for (;;) {
      const uint64_t m = molecular.empty() ? UINT64_MAX : molecular.front();
      const double b = s.nextBackground[c];
      const uint64_t bt = b >= double(until) ? UINT64_MAX : uint64_t(b) + 1;
      const uint64_t next = std::min(m, bt);
      if (next > until) break;
      if (m <= bt) {
        molecular.pop_front();
      } else {
        s.NextBackground(c);
      }
      emit(next);
    }
  }
  tick_ = until;
}

double FcsSpecimen::ExpectedCurve(const FcsSample& p, double tau, int a, int b) {
  auto share = [&p](int detector) {
    const double molecules = p.countRate * (detector == 1 ? p.splitRatio : 1 - p.splitRatio);
    const double all = molecules + p.background[detector == 1 ? 0 : 1];
    return all > 0 ? molecules / all : 0.0;
  };
  const double td = p.diffusionTime;
  // Detector 2 lags by the delay: 1 with 2 sees the molecules' own lag tau
  // - delay, 2 with 1 tau + delay; the terms are even in it.
  const double lag = std::fabs(a == b ? tau : a == 1 ? tau - p.delay : tau + p.delay);
  double triplet = 1;
  if (p.tripletTime > 0 && p.tripletFraction > 0 && p.tripletFraction < 1)
    triplet += p.tripletFraction / (1 - p.tripletFraction) * std::exp(-lag / p.tripletTime);
  const double diffusion = 1 / ((1 + lag / td) * std::sqrt(1 + lag / (p.structure * p.structure * td)));
  return 1 + share(a) * share(b) / p.meanNumber * triplet * diffusion;
}

void FcsWordEncoder::Add(const std::vector<uint64_t>& detector1, const std::vector<uint64_t>& detector2) {
  pending_[0].insert(pending_[0].end(), detector1.begin(), detector1.end());
  pending_[1].insert(pending_[1].end(), detector2.begin(), detector2.end());
}

bool FcsWordEncoder::Next(uint64_t until, std::vector<uint16_t>& words) {
  const uint64_t a = pending_[0].empty() ? UINT64_MAX : pending_[0].front();
  const uint64_t b = pending_[1].empty() ? UINT64_MAX : pending_[1].front();
  const uint64_t next = std::min(a, b);
  if (next == UINT64_MAX) {
    // No photon known up to `until`: whole empty words as far as they go.
    if (until == UINT64_MAX || last_ + 258 > until) return false;
    words.push_back(255);
    last_ += 258;
    return true;
  }
  const uint64_t gap = next > last_ ? next - last_ : 1;
  if (gap > 255) {
    // An empty word advances T + 3 ticks; it stops short of the next photon.
    const uint64_t t = std::min<uint64_t>(255, gap - 4);
    words.push_back(uint16_t(t));
    last_ += t + 3;
    return true;
  }
  const uint64_t first = last_ + gap;
  if (until != UINT64_MAX && first + 3 > until) return false;  // later photons may share the word
  uint16_t pattern = 0;
  for (int slot = 0; slot < 4; ++slot)
    for (int c = 0; c < 2; ++c)
      while (!pending_[c].empty() && pending_[c].front() <= first + uint64_t(slot)) {
        if (pending_[c].front() == first + uint64_t(slot)) pattern |= uint16_t(1u << (2 * slot + c));
        pending_[c].pop_front();
      }
  words.push_back(uint16_t(gap | uint64_t(pattern) << 8));
  last_ = first + 3;
  return true;
}

void FcsWordEncoder::Emit(uint64_t until, std::vector<uint16_t>& words) {
  while (Next(until, words)) {
  }
}

void FcsWordEncoder::Flush(std::vector<uint16_t>& words) {
  while ((!pending_[0].empty() || !pending_[1].empty()) && Next(UINT64_MAX, words)) {
  }
}

}  // namespace yrel::instrument
