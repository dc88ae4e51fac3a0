#include "fcs/correlator/testing/PhotonGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace correlix::testing {
namespace {

class Random {
 public:
  explicit Random(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Normal() {
    if (spare_) {
      spare_ = false;
      return saved_;
    }
    double u = 0, v = 0, s = 0;
    do {
      u = 2 * Uniform() - 1;
      v = 2 * Uniform() - 1;
      s = u * u + v * v;
    } while (s >= 1 || s == 0);
    const double m = std::sqrt(-2 * std::log(s) / s);
    saved_ = v * m;
    spare_ = true;
    return u * m;
  }
  int Poisson(double mean) {
    const double limit = std::exp(-mean);
    int k = 0;
    double p = Uniform();
    while (p > limit) {
      ++k;
      p *= Uniform();
    }
    return k;
  }

 private:
  uint64_t s_;
  bool spare_ = false;
  double saved_ = 0;
};

void Deduplicate(std::vector<uint64_t>& times) {
  std::sort(times.begin(), times.end());
  times.erase(std::unique(times.begin(), times.end()), times.end());
  if (!times.empty() && times.front() == 0) times.erase(times.begin());
}

}  // namespace

std::vector<uint64_t> PhotonGenerator::Poisson(double rate, double duration, double f, uint64_t seed) {
  Random rng(seed);
  std::vector<uint64_t> times;
  times.reserve(static_cast<size_t>(rate * duration * 1.1) + 16);
  double t = 0;
  for (;;) {
    t += -std::log(1 - rng.Uniform()) / rate;
    if (t >= duration) break;
    times.push_back(static_cast<uint64_t>(t * f) + 1);
  }
  Deduplicate(times);
  return times;
}

std::vector<uint64_t> PhotonGenerator::Generate(const SampleParameters& p) {
  // Lengths in units of w0. The box holds a fixed number M of molecules, which
  // lowers the correlation by 1/M; 4 radii each way keep that near 1 %.
  const double z0 = p.structure;
  const double halfX = 4, halfZ = 4 * z0;
  const double boxVolume = 8 * halfX * halfX * halfZ;
  const double effectiveVolume = std::pow(std::numbers::pi, 1.5) * z0;
  const int molecules = std::max(1, static_cast<int>(std::lround(p.meanNumber * boxVolume / effectiveVolume)));
  // Mean summed profile per molecule in the box is (pi/2)^1.5 z0 / box volume.
  const double meanProfile = std::pow(std::numbers::pi / 2, 1.5) * z0 / boxVolume;
  const double brightness = p.countRate / (molecules * meanProfile);  // photons per second at the centre
  const double dt = p.diffusionTime / 20;
  const double stepSigma = std::sqrt(2 * (1.0 / (4 * p.diffusionTime)) * dt);  // per axis, in w0
  Random rng(p.seed);
  std::vector<double> x(molecules), y(molecules), z(molecules);
  for (int m = 0; m < molecules; ++m) {
    x[m] = (2 * rng.Uniform() - 1) * halfX;
    y[m] = (2 * rng.Uniform() - 1) * halfX;
    z[m] = (2 * rng.Uniform() - 1) * halfZ;
  }
  auto wrap = [](double v, double half) {
    if (v > half) return v - 2 * half;
    if (v < -half) return v + 2 * half;
    return v;
  };
  std::vector<uint64_t> times;
  times.reserve(static_cast<size_t>((p.countRate + p.background) * p.duration * 1.2) + 16);
  const long steps = static_cast<long>(p.duration / dt);
  const double ticksPerStep = dt * p.tickFrequency;
  for (long s = 0; s < steps; ++s) {
    double intensity = 0;
    for (int m = 0; m < molecules; ++m) {
      x[m] = wrap(x[m] + stepSigma * rng.Normal(), halfX);
      y[m] = wrap(y[m] + stepSigma * rng.Normal(), halfX);
      z[m] = wrap(z[m] + stepSigma * rng.Normal(), halfZ);
      intensity += std::exp(-2 * (x[m] * x[m] + y[m] * y[m]) - 2 * z[m] * z[m] / (z0 * z0));
    }
    const int photons = rng.Poisson(intensity * brightness * dt);
    for (int k = 0; k < photons; ++k)
      times.push_back(static_cast<uint64_t>((s + rng.Uniform()) * ticksPerStep) + 1);
  }
  if (p.background > 0) {
    const auto bg = Poisson(p.background, steps * dt, p.tickFrequency, p.seed ^ 0xB6ull);
    times.insert(times.end(), bg.begin(), bg.end());
  }
  Deduplicate(times);
  return times;
}

std::vector<uint16_t> PhotonGenerator::Encode(const std::vector<uint64_t>& c1, const std::vector<uint64_t>& c2) {
  std::vector<uint16_t> words;
  words.reserve(c1.size() + c2.size() + 16);
  size_t i = 0, j = 0;
  uint64_t last = 0;  // tick of the previous word's last slot
  while (i < c1.size() || j < c2.size()) {
    const uint64_t next = std::min(i < c1.size() ? c1[i] : UINT64_MAX, j < c2.size() ? c2[j] : UINT64_MAX);
    const uint64_t gap = next - last;
    if (gap > 255) {
      // An empty word advances T + 3 ticks; stop short of the next photon.
      const uint64_t t = std::min<uint64_t>(255, gap - 4);
      words.push_back(static_cast<uint16_t>(t));
      last += t + 3;
      continue;
    }
    const uint64_t first = last + gap;
    uint16_t pattern = 0;
    for (int slot = 0; slot < 4; ++slot) {
      if (i < c1.size() && c1[i] == first + slot) {
        pattern |= 1u << (2 * slot);
        ++i;
      }
      if (j < c2.size() && c2[j] == first + slot) {
        pattern |= 1u << (2 * slot + 1);
        ++j;
      }
    }
    words.push_back(static_cast<uint16_t>(gap | (pattern << 8)));
    last = first + 3;
  }
  return words;
}

std::vector<uint32_t> PhotonGenerator::Intervals(const std::vector<uint64_t>& times) {
  std::vector<uint32_t> out(times.size());
  uint64_t previous = 0;
  for (size_t k = 0; k < times.size(); ++k) {
    out[k] = static_cast<uint32_t>(times[k] - previous);
    previous = times[k];
  }
  return out;
}

double PhotonGenerator::ExpectedCurve(const SampleParameters& p, double tau) {
  const double share = p.countRate / (p.countRate + p.background);
  const double td = p.diffusionTime;
  return 1 + share * share / p.meanNumber / ((1 + tau / td) * std::sqrt(1 + tau / (p.structure * p.structure * td)));
}

}  // namespace correlix::testing
