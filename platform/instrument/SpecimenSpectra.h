#pragma once
// The specimen's two dyes and what a detection channel sees of them: a
// green dye in the beads and a red one in the ring, each with a Gaussian
// excitation and emission spectrum. A channel's detector looks through a
// fixed spectral window; the laser lines its track lights excite each dye
// by the dye's excitation at the line times the line's power. So the green
// beads bleed into the red channel, and the red ring into the green one, as
// far as the emission spectra reach into the other window.
//
// Power is the AOTF channel's transmission, its DAC value over the full
// scale; kReferencePower is where the light chain puts 488 nm set to 10 %.
namespace yrel::instrument {

class SpecimenSpectra {
 public:
  enum Dye { kGreen = 0, kRed = 1 };
  static constexpr int kDyes = 2;

  struct Spectrum {
    double excitationPeak, excitationWidth;  // nm, standard deviation
    double emissionPeak, emissionWidth;      // nm, standard deviation
    double photons;  // mean photons per sample at full density, at the
                     // excitation peak, reference power, all emission seen
  };
  static const Spectrum& Of(int dye);

  // Relative excitation at a wavelength (1 at the peak).
  static double Excitation(int dye, double nm);
  // Emission density per nanometre (integrates to 1).
  static double Emission(int dye, double nm);
  // The share of a dye's emission between two wavelengths.
  static double EmissionShare(int dye, double lowNm, double highNm);

  // The spectral window of the detector on a video input of the unit; an
  // input without a fluorescence detector sees nothing (low == high).
  struct Window {
    double low = 0, high = 0;  // nm
  };
  static Window DetectorWindow(int input);
  static constexpr int kDetectorInputs = 3;
  // The band output i (0-31) of the spectral detector sees with its
  // grating centred on centreNm: output 16 is centred there, each next one
  // a band further.
  static Window SpectralWindow(int output, double centreNm);

  // The wavelength of the unit's AOTF channel k (the database's channel
  // k + 1; 0 when it carries no line).
  static double AotfChannelNm(int channel);
  static constexpr int kAotfChannels = 8;
  static constexpr double kReferencePower = 683.0 / 4095.0;
  static constexpr double kReferenceNm = 488.0;

  // Mean photons per sample at full density of a dye, seen through a
  // window, from a line at a power (reference power: 1).
  static double Seen(int dye, const Window& window, double nm, double power);
};

}  // namespace yrel::instrument
