#include "platform/instrument/Specimen.h"

#include <algorithm>
#include <cmath>

namespace yrel::instrument {
namespace {

uint64_t Mix(uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Brightness of beads and ring per channel (photons at the centre).
constexpr double kBeadPeak[Specimen::kChannels] = {180, 70, 120, 40, 90, 60, 30, 20,
                                                   50, 150, 100, 25, 140, 35, 75, 160};
constexpr double kRingPeak[Specimen::kChannels] = {20, 110, 50, 80, 30, 40, 60, 10,
                                                   90, 15, 70, 45, 25, 100, 55, 5};

}  // namespace

double Specimen::BeadX(int i) { return SpecimenGeometry::BeadX(i); }
double Specimen::BeadY(int i) { return SpecimenGeometry::BeadY(i); }
double Specimen::BeadPeak(int channel) { return kBeadPeak[channel & (kChannels - 1)]; }
double Specimen::RingPeak(int channel) { return kRingPeak[channel & (kChannels - 1)]; }

double Specimen::MeanPhotons(double x, double y, double z, int channel) {
  const int c = channel & (kChannels - 1);
  double mean = kBackground;
  // The lattice's spacing is far more than the beads' reach (five sigmas):
  // only the nearest bead can add to a sample.
  static_assert(1.0 / kBeadsPerSide > 10 * kBeadSigma);
  const int column = std::clamp(static_cast<int>(std::floor(x * kBeadsPerSide)), 0, kBeadsPerSide - 1);
  const int row = std::clamp(static_cast<int>(std::floor(y * kBeadsPerSide)), 0, kBeadsPerSide - 1);
  const int i = row * kBeadsPerSide + column;
  const double dx = x - BeadX(i), dy = y - BeadY(i);
  const double r2 = dx * dx + dy * dy;
  if (r2 < 25 * kBeadSigma * kBeadSigma)
    mean += kBeadPeak[c] * std::exp(-r2 / (2 * kBeadSigma * kBeadSigma)) *
            SpecimenGeometry::Axial(z - SpecimenGeometry::BeadZ(i));
  const double cx = x - 0.5, cy = y - 0.5, c2 = cx * cx + cy * cy;
  constexpr double kInner = kRingRadius - 5 * kRingWidth, kOuter = kRingRadius + 5 * kRingWidth;
  if (c2 > kInner * kInner && c2 < kOuter * kOuter) {
    const double dr = std::sqrt(c2) - kRingRadius;
    mean += kRingPeak[c] * std::exp(-dr * dr / (2 * kRingWidth * kRingWidth)) *
            SpecimenGeometry::Axial(z - SpecimenGeometry::kRingHeight);
  }
  return mean;
}

uint32_t Specimen::Photons(double mean, uint64_t frame, uint64_t line, uint32_t pixel, uint32_t channel) {
  uint64_t key = Mix(frame * 0x100000001B3ull ^ Mix(line * 0x9E3779B1ull ^ (uint64_t(pixel) << 32 | channel)));
  auto uniform = [&key]() {
    key = Mix(key);
    return (static_cast<double>(key >> 11) + 0.5) * (1.0 / 9007199254740992.0);
  };
  if (mean < 30) {
    // Multiplication method: exact for small means.
    const double limit = std::exp(-mean);
    uint32_t k = 0;
    double p = uniform();
    while (p > limit && k < 1000) {
      ++k;
      p *= uniform();
    }
    return k;
  }
  // Normal approximation for bright samples (Box-Muller).
  const double u1 = uniform(), u2 = uniform();
  const double n = std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  const double v = std::floor(mean + std::sqrt(mean) * n + 0.5);
  return v < 0 ? 0 : static_cast<uint32_t>(v);
}

}  // namespace yrel::instrument
