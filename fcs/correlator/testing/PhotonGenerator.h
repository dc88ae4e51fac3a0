#pragma once
// Photon streams of a known sample for the correlator's tests: the simulated
// unit's FcsSpecimen seen by one detector (molecules diffusing through a
// Gaussian focus, plus Poisson background), Poisson photons alone, and their
// photon words. Deterministic for a given seed; single-threaded.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace correlix::testing {

struct SampleParameters {
  double meanNumber = 1.0;        // N: mean molecules in the effective focal volume
  double diffusionTime = 100e-6;  // tau_D = w0^2 / (4 D), seconds
  double structure = 5.0;         // S = z0 / w0
  double countRate = 100e3;       // mean detected photons per second from the molecules
  double background = 0.0;        // background photons per second
  double tickFrequency = 20e6;    // Hz
  double duration = 1.0;          // seconds
  uint64_t seed = 1;
};

class PhotonGenerator {
 public:
  // Photon times in ticks (strictly increasing, at most one per tick).
  static std::vector<uint64_t> Generate(const SampleParameters& sample);
  // Poisson photons only, at `rate` per second.
  static std::vector<uint64_t> Poisson(double rate, double duration, double tickFrequency, uint64_t seed);
  // The unit's 16-bit words for the two channels' photons (either may be empty).
  static std::vector<uint16_t> Encode(const std::vector<uint64_t>& channel1, const std::vector<uint64_t>& channel2);
  // Intervals between successive photons, the first from tick 0.
  static std::vector<uint32_t> Intervals(const std::vector<uint64_t>& times);
  // G(tau) of the sample, background included.
  static double ExpectedCurve(const SampleParameters& sample, double tau);
};

}  // namespace correlix::testing
