/*
 * Holds the arithmetic between a supply's register and a sample's value. Registers convert to
 * volts and volts to a gain relative to the reference register, while Units applies amplifier gain
 * and offset to a photon count already drawn. Detector and supply records are searched on each
 * call and no state is kept.
 */
#include "platform/instrument/SpecimenDetection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/instrument/InstrumentDevices.h"

namespace yrel::instrument {
namespace {

// The supplies' DACs: 12 bits over 10 V.
constexpr double kDacVolts = 10.0, kDacFullScale = 4095.0;

}  // namespace

// Register 655 gives about 1.6 DAC volts, hence about 199.9 V at the output; values outside 0 to
// 4095 are clamped.
double SpecimenDetection::SupplyVolts(long dacRegister) {
  return double(std::clamp(dacRegister, 0L, long(kDacFullScale))) * kDacVolts / kDacFullScale * kSupplyVoltsPerDacVolt;
}

// Rounds to the nearest step, so 200 V gives 655.2 and returns 655.
long SpecimenDetection::DacRegister(double volts) {
  return std::lround(std::clamp(volts / kSupplyVoltsPerDacVolt / kDacVolts, 0.0, 1.0) * kDacFullScale);
}

double SpecimenDetection::DetectorGain(int input, double volts) {
  // Detector records number their inputs from 1, the callers from 0.
  for (const DetectorEntry& detector : Detectors())
    if (detector.inputChannel == input + 1) {
      if (!(volts > 0)) return 0.0;
      return std::pow(volts / SupplyVolts(kReferenceRegister), detector.alpha);
    }
  return 1.0;
}

// Goes from input to detector, then from the detector's DAC name to the CAN entry of that name.
// The names are compared as text, and -1 means that one of the two lookups found nothing.
int SpecimenDetection::SupplyRegister(int input) {
  for (const DetectorEntry& detector : Detectors())
    if (detector.inputChannel == input + 1)
      for (const CanDeviceEntry& dac : CanDevices())
        if (std::string(dac.name) == detector.dac) return dac.subAddress;
  return -1;
}

double SpecimenDetection::SpectralGain(double volts) {
  if (!(volts > 0)) return 0.0;
  return std::pow(volts / SupplyVolts(kReferenceRegister), SpectralDetector().alpha);
}

int SpecimenDetection::SpectralSupplyRegister() {
  for (const CanDeviceEntry& dac : SpectralCanDevices())
    if (std::string(dac.name) == SpectralDetector().dac) return dac.subAddress;
  return -1;
}

// A value of 0 leaves the sample as it is and 4095 multiplies it by ten.
double SpecimenDetection::AmplifierGain(int gainValue) { return std::pow(10.0, double(gainValue) / 4095.0); }

double SpecimenDetection::OffsetUnits(int offsetValue) { return double(kOffsetZero - offsetValue); }

// With unit gain and no offset, 10 photons give 160 units and 256 photons already reach the
// ceiling of 4095. Fractions are dropped.
uint32_t SpecimenDetection::Units(uint32_t photons, double amplifierGain, double offsetUnits) {
  const double units =
      (double(std::min<uint32_t>(photons, kFullScale)) * kUnitsPerPhoton + offsetUnits) * amplifierGain;
  // Clipping comes before the conversion because a double outside the unsigned range has no
  // defined result.
  return units <= 0 ? 0u : units >= kFullScale ? kFullScale : uint32_t(units);
}

// Offsets arrive in 12-bit units and keep their worth in photons: at 256 units per photon an
// offset of 16 becomes 256, still one photon.
uint32_t SpecimenDetection::Units(uint32_t photons, double amplifierGain, double offsetUnits, double unitsPerPhoton,
                                  uint32_t fullScale) {
  const double units = (double(std::min<uint32_t>(photons, fullScale)) * unitsPerPhoton +
                        offsetUnits * unitsPerPhoton / kUnitsPerPhoton) *
                       amplifierGain;
  return units <= 0 ? 0u : units >= fullScale ? fullScale : uint32_t(units);
}

}  // namespace yrel::instrument
