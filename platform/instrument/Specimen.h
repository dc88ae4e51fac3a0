#pragma once
// The synthetic specimen the simulated unit scans: fluorescent beads on a
// regular lattice and a ring, on a dim background, seen by up to eight
// detection channels with their own brightness. Photon counts follow Poisson
// statistics drawn from a counter-based generator keyed by frame, line, pixel
// and channel, so the same scan always gives the same image whatever the
// transfer chunking. Coordinates are fractions of the full scan field (0..1).
#include <cstdint>

namespace yrel::instrument {

class Specimen {
 public:
  static constexpr int kBeadsPerSide = 4;
  static constexpr double kBeadSigma = 0.012;  // field fractions
  static constexpr double kRingRadius = 0.3;
  static constexpr double kRingWidth = 0.01;
  static constexpr double kBackground = 2.0;   // mean photons per sample

  // Centre of bead i (0 .. kBeadsPerSide^2 - 1), field fractions.
  static double BeadX(int i);
  static double BeadY(int i);

  // Mean photons per sample at a field position for a channel.
  static double MeanPhotons(double x, double y, int channel);

  // One Poisson draw with the given mean, keyed by (frame, line, pixel, channel).
  static uint32_t Photons(double mean, uint64_t frame, uint64_t line, uint32_t pixel, uint32_t channel);
};

}  // namespace yrel::instrument
