/*
 * Makes photon time lists for a sample, turns them into intervals or 16-bit words, and gives the
 * curve such a sample should correlate to. Generate runs the simulated specimen, while Poisson
 * draws its own gaps from Random and cleans them with Deduplicate. Encode and Intervals take
 * either list. Nothing is kept between calls, so the seed alone decides the random part.
 */
#include "fcs/correlator/testing/PhotonGenerator.h"

#include <algorithm>
#include <cmath>

#include "platform/instrument/FcsSpecimen.h"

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
  // Keeps the top 53 bits and scales by 2^-53, so the result can be 0 but stays below 1.
  double Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
 private:
  uint64_t s_;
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
    // Inverts the exponential distribution; 1 - Uniform() lies in (0, 1], so the logarithm stays
    // finite.
    t += -std::log(1 - rng.Uniform()) / rate;
    if (t >= duration) break;
    // Adding 1 keeps tick 0 free. Photons that fall in the same tick are merged by Deduplicate.
    times.push_back(static_cast<uint64_t>(t * f) + 1);
  }
  Deduplicate(times);
  return times;
}

std::vector<uint64_t> PhotonGenerator::Generate(const SampleParameters& p) {
  // One detector behind the splitter sees every photon.
  yrel::instrument::FcsSample sample;
  sample.meanNumber = p.meanNumber;
  sample.diffusionTime = p.diffusionTime;
  sample.structure = p.structure;
  sample.countRate = p.countRate;
  sample.splitRatio = 1.0;
  sample.background[0] = p.background;
  sample.seed = p.seed;
  yrel::instrument::FcsSpecimen specimen(sample, p.tickFrequency);
  std::vector<uint64_t> times;
  times.reserve(static_cast<size_t>((p.countRate + p.background) * p.duration * 1.2) + 16);
  specimen.Advance(static_cast<uint64_t>(p.duration * p.tickFrequency), true, &times, nullptr);
  return times;
}

std::vector<uint16_t> PhotonGenerator::Encode(const std::vector<uint64_t>& c1, const std::vector<uint64_t>& c2) {
  yrel::instrument::FcsWordEncoder encoder;
  encoder.Add(c1, c2);
  std::vector<uint16_t> words;
  words.reserve(c1.size() + c2.size() + 16);
  encoder.Flush(words);
  return words;
}

std::vector<uint32_t> PhotonGenerator::Intervals(const std::vector<uint64_t>& times) {
  std::vector<uint32_t> out(times.size());
  uint64_t previous = 0;
  for (size_t k = 0; k < times.size(); ++k) {
    // Times {100, 197} give {100, 97}. Gaps must stay below 2^32 ticks to fit.
    out[k] = static_cast<uint32_t>(times[k] - previous);
    previous = times[k];
  }
  return out;
}

double PhotonGenerator::ExpectedCurve(const SampleParameters& p, double tau) {
  const double share = p.countRate / (p.countRate + p.background);
  const double td = p.diffusionTime;
  // With background equal to countRate, share is 0.5; for meanNumber 2 the curve starts at 1 +
  // 0.25 / 2 = 1.125.
  return 1 + share * share / p.meanNumber / ((1 + tau / td) * std::sqrt(1 + tau / (p.structure * p.structure * td)));
}

}  // namespace correlix::testing
