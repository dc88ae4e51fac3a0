#pragma once
// How the simulated detection chain turns the specimen's photons into a
// channel's sample values, as the hardware server drives it:
//
// - the detector's high voltage (its supply's DAC register on the CAN bus,
//   output volts = DAC volts x 125) scales the mean photons by the gain law
//   of the detector's record, (volts / calibration gain) ^ alpha, relative
//   to the gain at the supplies' power-on register (kReferenceRegister,
//   200 V, where the detectors stand when a scan sets no gain); no
//   voltage, no signal. The photons are
//   then drawn with Poisson statistics;
// - the video amplifier (C_SET_VIDEO_GAIN / C_SET_VIDEO_OFFSET per track and
//   channel) multiplies a sample by 10 ^ (gain value / 4095) after adding
//   its offset: each offset step below 2047 (the amplifier's zero) adds one
//   12-bit unit (a sixteenth of a photon), each step above takes one away;
// - the result is clipped to the 12-bit range.
#include <cstdint>

namespace yrel::instrument {

class SpecimenDetection {
 public:
  static constexpr long kReferenceRegister = 655;  // the supplies' DACs at power-on
  static constexpr int kOffsetZero = 2047;
  static constexpr uint32_t kFullScale = 4095;  // 12-bit units
  static constexpr uint32_t kUnitsPerPhoton = 16;

  // The supply's output volts for a DAC register value of a detector's supply.
  static double SupplyVolts(long dacRegister);
  // The DAC register value that gives the supply's output volts.
  static long DacRegister(double volts);
  // The detector gain on a video input at a high voltage relative to the
  // gain at the reference register (an input with no detector: 1).
  static double DetectorGain(int input, double volts);
  // The CAN register of the supply's DAC that feeds the detector on a
  // video input (node 'A', "CV"); -1 without one.
  static int SupplyRegister(int input);
  // The same for the spectral detector (every output alike).
  static double SpectralGain(double volts);
  static int SpectralSupplyRegister();
  static double AmplifierGain(int gainValue);
  static double OffsetUnits(int offsetValue);
  // One sample's 12-bit units from its photon count.
  static uint32_t Units(uint32_t photons, double amplifierGain, double offsetUnits);
  // The same in another sample width: units per photon and full scale
  // (the offset's units scaled alike).
  static uint32_t Units(uint32_t photons, double amplifierGain, double offsetUnits, double unitsPerPhoton,
                        uint32_t fullScale);
};

}  // namespace yrel::instrument
