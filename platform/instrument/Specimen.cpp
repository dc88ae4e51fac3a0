/*
 * Gives the number of photons one sample records. Density places the beads and the ring,
 * MeanPhotons weighs that density by a channel's Sight and the unbleached shares, and Photons
 * draws a noisy count around the mean. Nothing is kept between calls, so equal arguments give
 * equal results in whatever order samples are computed.
 */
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

}  // namespace

Specimen::Sight Specimen::Through(int input, double nm, double power) {
  return Through(SpecimenSpectra::DetectorWindow(input), nm, power);
}

Specimen::Sight Specimen::Through(const SpecimenSpectra::Window& window, double nm, double power) {
  Sight sight;
  for (int dye = 0; dye < SpecimenSpectra::kDyes; ++dye)
    sight.dye[size_t(dye)] = SpecimenSpectra::Seen(dye, window, nm, power);
  return sight;
}

Specimen::Sight Specimen::Reference(int channel) {
  // Only the lowest bit counts, so channel 2 sees what channel 0 sees.
  return Through(channel & 1, SpecimenSpectra::kReferenceNm, SpecimenSpectra::kReferencePower);
}

double Specimen::BeadX(int i) { return SpecimenGeometry::BeadX(i); }
double Specimen::BeadY(int i) { return SpecimenGeometry::BeadY(i); }

Specimen::PerDye Specimen::Density(double x, double y, double z) {
  PerDye density{};
  // The lattice's spacing is far more than the beads' reach (five sigmas):
  // only the nearest bead can add to a sample.
  static_assert(1.0 / kBeadsPerSide > 10 * kBeadSigma);
  // The clamp gives x = 1.0, which would land in column 4, to column 3, and keeps positions
  // outside the field on an existing edge bead.
  const int column = std::clamp(static_cast<int>(std::floor(x * kBeadsPerSide)), 0, kBeadsPerSide - 1);
  const int row = std::clamp(static_cast<int>(std::floor(y * kBeadsPerSide)), 0, kBeadsPerSide - 1);
  const int i = row * kBeadsPerSide + column;
  const double dx = x - BeadX(i), dy = y - BeadY(i);
  const double r2 = dx * dx + dy * dy;
  // Beyond five sigmas the bell is below exp(-12.5), about 4e-6, so the density stays at its
  // initial 0.
  if (r2 < 25 * kBeadSigma * kBeadSigma)
    density[SpecimenSpectra::kGreen] = std::exp(-r2 / (2 * kBeadSigma * kBeadSigma)) *
                                       SpecimenGeometry::Axial(z - SpecimenGeometry::BeadZ(i));
  const double cx = x - 0.5, cy = y - 0.5, c2 = cx * cx + cy * cy;
  constexpr double kInner = kRingRadius - 5 * kRingWidth, kOuter = kRingRadius + 5 * kRingWidth;
  // Squared radii are compared first, so the square root is taken only between radii 0.25 and
  // 0.35.
  if (c2 > kInner * kInner && c2 < kOuter * kOuter) {
    const double dr = std::sqrt(c2) - kRingRadius;
    density[SpecimenSpectra::kRed] = std::exp(-dr * dr / (2 * kRingWidth * kRingWidth)) *
                                     SpecimenGeometry::Axial(z - SpecimenGeometry::kRingHeight);
  }
  return density;
}

double Specimen::MeanPhotons(double x, double y, double z, const Sight& sight, const PerDye& bright) {
  return MeanPhotons(Density(x, y, z), sight, bright);
}

double Specimen::MeanPhotons(const PerDye& density, const Sight& sight, const PerDye& bright) {
  double mean = sight.dark;
  // Bleaching scales the dyes alone; the dark counts are added whole.
  for (size_t dye = 0; dye < density.size(); ++dye) mean += sight.dye[dye] * density[dye] * bright[dye];
  return mean;
}

uint32_t Specimen::Photons(double mean, uint64_t frame, uint64_t line, uint32_t pixel, uint32_t channel) {
  // Pixel and channel fill separate halves of one 64-bit word, so no two pairs of them coincide
  // before mixing.
  uint64_t key = Mix(frame * 0x100000001B3ull ^ Mix(line * 0x9E3779B1ull ^ (uint64_t(pixel) << 32 | channel)));
  auto uniform = [&key]() {
    key = Mix(key);
    // The upper 53 bits fill a double's precision. The added half keeps the result above 0, which
    // the logarithm below needs.
    return (static_cast<double>(key >> 11) + 0.5) * (1.0 / 9007199254740992.0);
  };
  if (mean < 30) {
    // Multiplication method: exact for small means.
    const double limit = std::exp(-mean);
    uint32_t k = 0;
    double p = uniform();
    // Counts how many factors the product takes to fall to exp(-mean). A mean of 0 gives a limit
    // of 1, so the count is 0; the cap of 1000 bounds the loop.
    while (p > limit && k < 1000) {
      ++k;
      p *= uniform();
    }
    return k;
  }
  // Normal approximation for bright samples (Box-Muller).
  const double u1 = uniform(), u2 = uniform();
  const double n = std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  // Adding 0.5 before the floor rounds to the nearest count. The normal curve has a tail below
  // zero, which is cut off before the unsigned conversion.
  const double v = std::floor(mean + std::sqrt(mean) * n + 0.5);
  return v < 0 ? 0 : static_cast<uint32_t>(v);
}

}  // namespace yrel::instrument
