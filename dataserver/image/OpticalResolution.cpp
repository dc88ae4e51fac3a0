#include "dataserver/image/OpticalResolution.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/parameters/OleDataChannel.h"
#include "dataserver/parameters/OleDetectionChannel.h"
#include "dataserver/parameters/OleDetectionChannels.h"
#include "dataserver/parameters/OleIlluminationChannel.h"
#include "dataserver/parameters/OleIlluminationChannels.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/parameters/OleTrack.h"

namespace {

constexpr double kOil = 1.518, kWater = 1.333, kGlycerol = 1.46, kAir = 1.0;

// A word of the name, compared ignoring case, standing alone.
bool HasWord(const char* name, const char* word) {
  const size_t n = std::strlen(word);
  for (const char* p = name; *p; ++p) {
    if (strncasecmp(p, word, n) != 0) continue;
    const bool before = p == name || !std::isalpha(static_cast<unsigned char>(p[-1]));
    const bool after = !std::isalpha(static_cast<unsigned char>(p[n]));
    if (before && after) return true;
  }
  return false;
}

// Wavelengths may come in nanometres (the spectral ranges) or metres.
double Metres(double wavelength) { return wavelength > 1e-4 ? wavelength * 1e-9 : wavelength; }

// The confocal mean wavelength of excitation and emission.
double MeanWavelength(double excitation, double emission) {
  return std::sqrt(2.0) * excitation * emission / std::sqrt(excitation * excitation + emission * emission);
}

// Weight of the wide-pinhole regime: 0 up to 0.25 Airy units, 1 from one.
double WideWeight(double airyUnits) { return std::clamp((airyUnits - 0.25) / 0.75, 0.0, 1.0); }

}  // namespace

BOOL COpticalResolution::ParseObjective(const char* name, double* magnification, double* aperture, double* index) {
  if (!name || !magnification || !aperture || !index) return FALSE;
  // "<magnification>x/<aperture>": the last such pair of the name.
  const char* pair = nullptr;
  for (const char* p = name; *p; ++p)
    if ((*p == 'x' || *p == 'X') && p[1] == '/' && p > name && std::isdigit(static_cast<unsigned char>(p[-1])))
      pair = p;
  if (!pair) return FALSE;
  const char* start = pair;
  while (start > name && (std::isdigit(static_cast<unsigned char>(start[-1])) || start[-1] == '.')) --start;
  const double m = std::strtod(start, nullptr);
  char* end = nullptr;
  const double na = std::strtod(pair + 2, &end);
  if (end == pair + 2 || !(m > 0) || !(na > 0) || !std::isfinite(m) || !std::isfinite(na)) return FALSE;
  double n = HasWord(name, "Oil")                                ? kOil
             : HasWord(name, "W") || HasWord(name, "Water")      ? kWater
             : HasWord(name, "Glyc") || HasWord(name, "Glycerol") ? kGlycerol
                                                                 : kAir;
  if (na >= n && na < kOil) n = kOil;  // an immersion the name leaves out
  if (na >= n) return FALSE;
  *magnification = m, *aperture = na, *index = n;
  return TRUE;
}

// The confocal fluorescence formulas of the usual wave-optical treatment
// (Wilhelm et al., "Confocal laser scanning microscopy: optical image
// formation and electronic signal processing"), FWHM in the specimen:
//   pinhole of 1 Airy unit or more (geometric-optical confocality):
//     axial   = sqrt((0.88 lem / (n - sqrt(n^2 - NA^2)))^2 + (sqrt(2) n PH / NA)^2)
//     lateral = 0.51 lex / NA
//   pinhole below 0.25 Airy units (wave-optical confocality):
//     axial   = 0.64 l / (n - sqrt(n^2 - NA^2)),  lateral = 0.37 l / NA,
//     l = sqrt(2) lex lem / sqrt(lex^2 + lem^2)
// with one Airy unit = 1.22 lex / NA and PH the pinhole projected into the
// specimen; between the two regimes the value is interpolated linearly in
// Airy units.
double COpticalResolution::AxialFwhm(double aperture, double index, double excitation, double emission,
                                     double pinhole) {
  if (!(aperture > 0) || !(index > aperture) || !(excitation > 0) || !(emission > 0) || pinhole < 0) return 0;
  const double depth = index - std::sqrt(index * index - aperture * aperture);
  const double wide = std::hypot(0.88 * emission / depth, std::sqrt(2.0) * index * pinhole / aperture);
  const double point = 0.64 * MeanWavelength(excitation, emission) / depth;
  const double w = WideWeight(pinhole / (1.22 * excitation / aperture));
  return point + w * (wide - point);
}

double COpticalResolution::LateralFwhm(double aperture, double excitation, double emission, double pinhole) {
  if (!(aperture > 0) || !(excitation > 0) || !(emission > 0) || pinhole < 0) return 0;
  const double wide = 0.51 * excitation / aperture;
  const double point = 0.37 * MeanWavelength(excitation, emission) / aperture;
  const double w = WideWeight(pinhole / (1.22 * excitation / aperture));
  return point + w * (wide - point);
}

BOOL COpticalResolution::Compute(int channel, CImageDataStore* stack) {
  *this = COpticalResolution();
  COleRecording* recording = nullptr;
  if (!stack || !stack->GetRecording(&recording) || !recording) return FALSE;
  const BOOL ok = Compute(channel, *recording);
  recording->Release();
  if (!ok) return FALSE;
  // The store's own detection range of the channel (metres) comes from the scan.
  double start = 0, end = 0;
  stack->GetDetectionRange(channel, start, end);
  if (start > 0 && end > start) {
    emissionWavelength = Metres(0.5 * (start + end));
    axialResolution = AxialFwhm(numericalAperture, refractiveIndex, excitationWavelength, emissionWavelength,
                                pinholeDiameter);
    lateralResolution = LateralFwhm(numericalAperture, excitationWavelength, emissionWavelength, pinholeDiameter);
  }
  return axialResolution > 0;
}

BOOL COpticalResolution::Compute(int channel, COleRecording& recording) {
  *this = COpticalResolution();
  if (channel < 0) return FALSE;
  if (!ParseObjective(recording.GetAvailableObjective(), &magnification, &numericalAperture, &refractiveIndex))
    return FALSE;
  COleTrack* track = nullptr;
  COleDataChannel* data = recording.FindImageChannel(channel, &track, nullptr);
  if (!data || !track) return FALSE;
  auto* detector = static_cast<COleDetectionChannel*>(track->DetectionChannels()->FindItemByName(data->GetName()));
  // The laser line meant for this detector, else the track's first one in use.
  COleIlluminationChannels* lines = track->IlluminationChannels();
  for (long i = 0; i < lines->GetCount() && excitationWavelength <= 0; ++i) {
    auto* line = static_cast<COleIlluminationChannel*>(lines->GetItemAt(i));
    if (line && line->GetAcquire() && line->GetWavelength() > 0 && detector &&
        strcasecmp(line->GetDetectionChannelName(), detector->GetName()) == 0)
      excitationWavelength = Metres(line->GetWavelength());
  }
  for (long i = 0; i < lines->GetCount() && excitationWavelength <= 0; ++i) {
    auto* line = static_cast<COleIlluminationChannel*>(lines->GetItemAt(i));
    if (line && line->GetAcquire() && line->GetWavelength() > 0) excitationWavelength = Metres(line->GetWavelength());
  }
  if (excitationWavelength <= 0) return FALSE;
  emissionWavelength = excitationWavelength;  // no detection range: no Stokes shift counted
  if (detector) {
    const double start = detector->GetZovWavelengthStart1(), end = detector->GetZovWavelengthEnd1();
    if (start > 0 && end > start) emissionWavelength = Metres(0.5 * (start + end));
    // The diameter is kept in micrometres at the pinhole; the scan head's
    // intermediate magnification is not recorded, so the objective's alone
    // projects it into the specimen.
    const double diameter = detector->GetPinholeDiameter();
    if (diameter > 0) pinholeDiameter = diameter * 1e-6 / magnification;
  }
  airyUnits = pinholeDiameter / (1.22 * excitationWavelength / numericalAperture);
  axialResolution =
      AxialFwhm(numericalAperture, refractiveIndex, excitationWavelength, emissionWavelength, pinholeDiameter);
  lateralResolution = LateralFwhm(numericalAperture, excitationWavelength, emissionWavelength, pinholeDiameter);
  return axialResolution > 0;
}
