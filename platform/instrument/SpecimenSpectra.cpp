#include "platform/instrument/SpecimenSpectra.h"

#include <cmath>

#include "platform/instrument/InstrumentDevices.h"
#include "platform/instrument/LightDeviceRows.h"

namespace yrel::instrument {
namespace {

// Green: excited near 488 nm, emitting around 520 nm. Red: excited near
// 550 nm, emitting around 585 nm; at 488 nm it takes a fifth of its peak.
constexpr SpecimenSpectra::Spectrum kSpectra[SpecimenSpectra::kDyes] = {
    {495.0, 25.0, 520.0, 25.0, 278.0},
    {550.0, 35.0, 585.0, 30.0, 707.0},
};

// The windows of the detectors on video inputs 0 and 1 (the two internal
// channels); input 2, the transmitted-light detector, sees no fluorescence.
constexpr SpecimenSpectra::Window kWindows[SpecimenSpectra::kDetectorInputs] = {
    {500.0, 550.0}, {565.0, 700.0}, {0.0, 0.0}};

double Normal(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

}  // namespace

const SpecimenSpectra::Spectrum& SpecimenSpectra::Of(int dye) { return kSpectra[dye == kRed ? 1 : 0]; }

double SpecimenSpectra::Excitation(int dye, double nm) {
  const Spectrum& s = Of(dye);
  const double d = (nm - s.excitationPeak) / s.excitationWidth;
  return std::exp(-0.5 * d * d);
}

double SpecimenSpectra::Emission(int dye, double nm) {
  const Spectrum& s = Of(dye);
  const double d = (nm - s.emissionPeak) / s.emissionWidth;
  return std::exp(-0.5 * d * d) / (s.emissionWidth * std::sqrt(2 * M_PI));
}

double SpecimenSpectra::EmissionShare(int dye, double lowNm, double highNm) {
  if (!(highNm > lowNm)) return 0.0;
  const Spectrum& s = Of(dye);
  return Normal((highNm - s.emissionPeak) / s.emissionWidth) - Normal((lowNm - s.emissionPeak) / s.emissionWidth);
}

SpecimenSpectra::Window SpecimenSpectra::DetectorWindow(int input) {
  return input >= 0 && input < kDetectorInputs ? kWindows[input] : Window{};
}

SpecimenSpectra::Window SpecimenSpectra::SpectralWindow(int output, double centreNm) {
  if (output < 0 || output >= kSpectralOutputs) return {};
  const double low = centreNm + (output - kSpectralOutputs / 2 - 0.5) * kSpectralBandNm;
  return {low, low + kSpectralBandNm};
}

double SpecimenSpectra::AotfChannelNm(int channel) { return double(LaserLineOfAotfChannel(channel + 1)); }

double SpecimenSpectra::Seen(int dye, const Window& window, double nm, double power) {
  if (!(nm > 0) || !(power > 0)) return 0.0;
  return Of(dye).photons * Excitation(dye, nm) * (power / kReferencePower) *
         EmissionShare(dye, window.low, window.high);
}

}  // namespace yrel::instrument
