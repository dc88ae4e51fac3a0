// The specimen's colour, detection and bleaching: what the dyes give each
// detector's window, how the detection chain scales and clips the counts,
// and how a scanned band bleaches and recovers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/instrument/Specimen.h"
#include "platform/instrument/SpecimenBleaching.h"
#include "platform/instrument/SpecimenDetection.h"
#include "platform/instrument/SpecimenSpectra.h"

namespace yrel::instrument {
namespace {

using S = SpecimenSpectra;

TEST(SpecimenSpectraTest, EachEmissionSpectrumPeaksAtItsDyeAndItsSharesAddUp) {
  for (int dye : {S::kGreen, S::kRed}) {
    SCOPED_TRACE("dye " + std::to_string(dye));
    double total = 0, brightest = 0, peakNm = 0;
    for (double nm = 300; nm < 900; nm += 0.5) {
      const double e = S::Emission(dye, nm);
      total += e * 0.5;
      if (e > brightest) brightest = e, peakNm = nm;
    }
    EXPECT_NEAR(total, 1.0, 1e-6);
    EXPECT_NEAR(peakNm, S::Of(dye).emissionPeak, 0.5);
    // The share in a window is the spectrum summed over it.
    for (const S::Window& w : {S::DetectorWindow(0), S::DetectorWindow(1), S::Window{450, 480}}) {
      double sum = 0;
      for (double nm = w.low + 0.05; nm < w.high; nm += 0.1) sum += S::Emission(dye, nm) * 0.1;
      EXPECT_NEAR(S::EmissionShare(dye, w.low, w.high), sum, 1e-4) << w.low << "-" << w.high << " nm";
    }
    EXPECT_EQ(S::EmissionShare(dye, 0, 0), 0.0) << "an input without a detector";
  }
}

// The channels a scan sees before anything is set are today's: the beads
// bright in channel 0, the ring in channel 1, each bleeding into the other
// channel only as far as the emission reaches into its window.
TEST(SpecimenSpectraTest, TheReferenceChannelsSeeTheirDyeAndTheOtherDyesTail) {
  EXPECT_NEAR(Specimen::BeadPeak(0), 180.0, 1.0);
  EXPECT_NEAR(Specimen::RingPeak(1), 110.0, 1.0);
  for (int dye : {S::kGreen, S::kRed}) {
    const int own = dye == S::kGreen ? 0 : 1, other = 1 - own;
    const double bleed = Specimen::Reference(other).dye[size_t(dye)] / Specimen::Reference(own).dye[size_t(dye)];
    const S::Window ownWindow = S::DetectorWindow(own), otherWindow = S::DetectorWindow(other);
    EXPECT_NEAR(bleed,
                S::EmissionShare(dye, otherWindow.low, otherWindow.high) /
                    S::EmissionShare(dye, ownWindow.low, ownWindow.high),
                1e-12);
    EXPECT_GT(bleed, 0.01);
    EXPECT_LT(bleed, 0.2);
  }
  // Power scales the signal; a line far from the excitation gives little.
  EXPECT_NEAR(Specimen::Through(0, 488, 2 * S::kReferencePower).dye[S::kGreen], 2 * Specimen::BeadPeak(0), 1e-9);
  EXPECT_LT(Specimen::Through(0, 633, S::kReferencePower).dye[S::kGreen], 0.01 * Specimen::BeadPeak(0));
  EXPECT_GT(Specimen::Through(1, 543, S::kReferencePower).dye[S::kRed], 4 * Specimen::RingPeak(1));
}

TEST(SpecimenDetectionTest, GainRaisesTheCountsOffsetShiftsTheFloorAndTheRangeClips) {
  // The detector gain: 1 at the supplies' power-on voltage, none without
  // voltage, rising with it.
  const double reference = SpecimenDetection::SupplyVolts(SpecimenDetection::kReferenceRegister);
  EXPECT_NEAR(reference, 200.0, 0.5);
  EXPECT_DOUBLE_EQ(SpecimenDetection::DetectorGain(0, reference), 1.0);
  EXPECT_EQ(SpecimenDetection::DetectorGain(0, 0.0), 0.0);
  double last = 0;
  for (long reg = 512; reg <= 4095; reg += 512) {
    const double gain = SpecimenDetection::DetectorGain(1, SpecimenDetection::SupplyVolts(reg));
    EXPECT_GT(gain, last) << reg;
    last = gain;
  }
  EXPECT_EQ(SpecimenDetection::DacRegister(reference), SpecimenDetection::kReferenceRegister);
  struct Case {
    uint32_t photons;
    int gainValue, offsetValue;
    uint32_t units;
  } cases[] = {
      {10, 0, 2047, 160},      // the amplifier's zero: sixteen units a photon
      {10, 0, 2000, 207},      // below the zero: the floor rises
      {0, 0, 2100, 0},         // above it: clipped at zero
      {10, 4095, 2047, 1600},  // full gain: ten times
      {300, 0, 2047, 4095},    // the 12-bit range
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpecimenDetection::Units(c.photons, SpecimenDetection::AmplifierGain(c.gainValue),
                                       SpecimenDetection::OffsetUnits(c.offsetValue)),
              c.units)
        << c.photons << " photons, gain " << c.gainValue << ", offset " << c.offsetValue;
}

// A band swept for a time bleaches the cells inside it by the dose, leaves
// the rest, and recovers with the time constant.
TEST(SpecimenBleachingTest, ASweptBandBleachesByItsDoseAndRecovers) {
  SpecimenBleaching bleaching;
  EXPECT_FALSE(bleaching.Active());
  bleaching.Expose({1.0, 1.0}, 1.0, 0, 1, 0, 1, 0.0);
  EXPECT_EQ(bleaching.Survival(S::kGreen, 0.5, 0.5, 0.0), 1.0) << "no rate, no bleaching";

  constexpr double kRate = 2.0, kRecovery = 5.0;
  bleaching.SetRate(kRate, kRecovery);
  // A frame of 64 lines over the middle quarter (zoom 2), 0.01 s each,
  // exciting the green dye fully and the red one by a tenth.
  for (int line = 0; line < 64; ++line) {
    const double v0 = 0.25 + 0.5 * line / 64, v1 = v0 + 0.5 / 64;
    bleaching.Expose({1.0, 0.1}, 0.01, 0.25, 0.75, v0, v1, 0.01 * line);
  }
  // Each line leaves excitation x 0.01 s / (0.5 x 1/128) of the field: in
  // all, the frame's 0.64 s times the zoom squared, when the line that
  // holds the cell's centre passed.
  const double dose = 0.64 * 4;
  auto passed = [](double v) {
    const double centre = (std::floor(v * SpecimenBleaching::kCells) + 0.5) / SpecimenBleaching::kCells;
    return 0.01 * std::floor((centre - 0.25) * 128);
  };
  EXPECT_NEAR(bleaching.Survival(S::kGreen, 0.5, 0.5, passed(0.5)), std::exp(-kRate * dose), 1e-9);
  EXPECT_NEAR(bleaching.Survival(S::kRed, 0.3, 0.7, passed(0.7)), std::exp(-kRate * dose * 0.1), 1e-9);
  EXPECT_EQ(bleaching.Survival(S::kGreen, 0.1, 0.5, 1.0), 1.0) << "outside the band";
  EXPECT_EQ(bleaching.Survival(S::kGreen, 0.5, 0.9, 1.0), 1.0) << "outside the band";
  // The bleached share recovers as exp(-t / 5 s) from when its line passed.
  const double lost = 1 - std::exp(-kRate * dose);
  for (double after : {1.0, 5.0, 20.0})
    EXPECT_NEAR(bleaching.Survival(S::kGreen, 0.5, 0.5, passed(0.5) + after), 1 - lost * std::exp(-after / kRecovery),
                1e-9)
        << after << " s later";
  // Without a rate nothing bleaches further, and the rest still recovers.
  bleaching.SetRate(0, kRecovery);
  bleaching.Expose({1.0, 1.0}, 1.0, 0, 1, 0, 1, passed(0.5) + 5.0);
  EXPECT_NEAR(bleaching.Survival(S::kGreen, 0.5, 0.5, passed(0.5) + 5.0), 1 - lost * std::exp(-1.0), 1e-9);
  bleaching.Restore();
  EXPECT_EQ(bleaching.Survival(S::kGreen, 0.5, 0.5, 1.0), 1.0);
}

}  // namespace
}  // namespace yrel::instrument
