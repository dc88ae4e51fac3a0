#pragma once
// The synthetic specimen the simulated unit scans: fluorescent beads on a
// regular lattice at known heights and a ring in one plane (SpecimenGeometry),
// on a dim background, seen by up to sixteen detection channels (four tracks
// of four) with their own brightness. Photon counts follow Poisson statistics drawn from a
// counter-based generator keyed by frame, line, pixel and channel, so the
// same scan always gives the same image whatever the transfer chunking.
// Coordinates are fractions of the full scan field (0..1), the focal plane
// in micrometres; in the plane z = 0 a bead at its height and the ring show
// their full brightness.
#include <cstdint>

#include "platform/instrument/SpecimenGeometry.h"

namespace yrel::instrument {

class Specimen {
 public:
  static constexpr int kBeadsPerSide = SpecimenGeometry::kBeadsPerSide;
  static constexpr double kBeadSigma = SpecimenGeometry::kBeadSigma;
  static constexpr double kRingRadius = SpecimenGeometry::kRingRadius;
  static constexpr double kRingWidth = SpecimenGeometry::kRingWidth;
  static constexpr double kBackground = 2.0;   // mean photons per sample
  static constexpr int kChannels = 16;         // channel numbers wrap at this

  // Centre of bead i (0 .. kBeadsPerSide^2 - 1), field fractions.
  static double BeadX(int i);
  static double BeadY(int i);

  // Brightness at the centre of a bead and of the ring in its plane for a
  // channel (mean photons per sample above the background).
  static double BeadPeak(int channel);
  static double RingPeak(int channel);

  // Mean photons per sample at a field position for a channel, with the
  // focal plane at z (micrometres).
  static double MeanPhotons(double x, double y, double z, int channel);
  // The same in the plane z = 0.
  static double MeanPhotons(double x, double y, int channel) { return MeanPhotons(x, y, 0.0, channel); }

  // One Poisson draw with the given mean, keyed by (frame, line, pixel, channel).
  static uint32_t Photons(double mean, uint64_t frame, uint64_t line, uint32_t pixel, uint32_t channel);
};

}  // namespace yrel::instrument
