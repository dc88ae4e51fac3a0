#pragma once
// The synthetic specimen the simulated unit scans: fluorescent beads of the
// green dye on a regular lattice at known heights and a ring of the red dye
// in one plane (SpecimenGeometry), on the detectors' dark counts. What a
// channel sees of each dye follows its detector's window and the laser
// lines its track lights (SpecimenSpectra), its gain and offset
// (SpecimenDetection); the dyes bleach where a scan lights them
// (SpecimenBleaching). Photon counts follow Poisson statistics drawn from a
// counter-based generator keyed by frame, line, pixel and channel, so a
// scan gives the same image whatever the transfer chunking; the unit keys
// each scan's frames apart, so that every scan has noise of its own.
// Coordinates are fractions of the full scan field (0..1), the focal plane
// in micrometres; in the plane z = 0 a bead at its height and the ring have
// their full density.
#include <array>
#include <cstdint>

#include "platform/instrument/SpecimenGeometry.h"
#include "platform/instrument/SpecimenSpectra.h"

namespace yrel::instrument {

class Specimen {
 public:
  static constexpr int kBeadsPerSide = SpecimenGeometry::kBeadsPerSide;
  static constexpr double kBeadSigma = SpecimenGeometry::kBeadSigma;
  static constexpr double kRingRadius = SpecimenGeometry::kRingRadius;
  static constexpr double kRingWidth = SpecimenGeometry::kRingWidth;
  static constexpr double kBackground = 2.0;  // dark counts per sample at the reference gain

  using PerDye = std::array<double, SpecimenSpectra::kDyes>;

  // What a channel sees: mean photons per sample at full density of each
  // dye, and its dark counts.
  struct Sight {
    PerDye dye{};
    double dark = kBackground;
  };
  // The detector on a video input lit by one line at a power (the AOTF's
  // transmission, 0..1), at the reference gain.
  static Sight Through(int input, double nm, double power);
  // A detector looking through a window under one line, at the reference gain.
  static Sight Through(const SpecimenSpectra::Window& window, double nm, double power);
  // What a channel sees before anything is set: the detector on input
  // channel % 2 under 488 nm at the reference power (channel 0 green, 1 red).
  static Sight Reference(int channel);

  // Centre of bead i (0 .. kBeadsPerSide^2 - 1), field fractions.
  static double BeadX(int i);
  static double BeadY(int i);

  // Brightness at the centre of a bead and of the ring in its plane for a
  // channel at the reference settings (mean photons above the dark counts).
  static double BeadPeak(int channel) { return Reference(channel).dye[SpecimenSpectra::kGreen]; }
  static double RingPeak(int channel) { return Reference(channel).dye[SpecimenSpectra::kRed]; }

  // The density of each dye at a field position with the focal plane at z
  // (1 at a bead's centre and on the ring's line in their planes).
  static PerDye Density(double x, double y, double z);

  // Mean photons per sample a channel sees at a field position with the
  // focal plane at z, where `bright` of each dye is still unbleached.
  static double MeanPhotons(double x, double y, double z, const Sight& sight, const PerDye& bright = {1.0, 1.0});
  // The same from the densities there.
  static double MeanPhotons(const PerDye& density, const Sight& sight, const PerDye& bright);
  static double MeanPhotons(double x, double y, double z, int channel) {
    return MeanPhotons(x, y, z, Reference(channel));
  }
  // The same in the plane z = 0.
  static double MeanPhotons(double x, double y, int channel) { return MeanPhotons(x, y, 0.0, channel); }

  // One Poisson draw with the given mean, keyed by (frame, line, pixel, channel).
  static uint32_t Photons(double mean, uint64_t frame, uint64_t line, uint32_t pixel, uint32_t channel);
};

}  // namespace yrel::instrument
