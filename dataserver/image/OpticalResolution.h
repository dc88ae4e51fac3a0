#pragma once
// COpticalResolution: the optical data of one channel of a recording image,
// taken from the recording the image was scanned with (objective, laser line,
// detection range and pinhole of the channel's track), and the confocal
// resolution they give. A plain value: constructed with defaults (nothing
// known, resolutions 0), filled by Compute.
//
// Lengths are metres in the specimen (object side) unless a field says
// otherwise.
#include "platform/base/WinTypes.h"

class CImageDataStore;
class COleRecording;

class COpticalResolution {
 public:
  COpticalResolution() = default;

  // Fills the record from the stack's recording for image channel `channel`;
  // FALSE (axial 0) when the optics cannot be derived: no recording, no such
  // channel, an objective name without its aperture, no laser line.
  BOOL Compute(int channel, CImageDataStore* stack);
  BOOL Compute(int channel, COleRecording& recording);

  // Magnification, numerical aperture and immersion index from an objective
  // name of the form "<name> 40x/1.3 Oil" ("Oil", "W"/"Water", "Glyc" name
  // the immersion; none is air, or oil when the aperture exceeds 1).
  static BOOL ParseObjective(const char* name, double* magnification, double* aperture, double* index);
  // Full widths at half maximum of the confocal point-spread function (see
  // the source for the formulas); 0 for impossible optics.
  static double AxialFwhm(double aperture, double index, double excitation, double emission, double pinhole);
  static double LateralFwhm(double aperture, double excitation, double emission, double pinhole);

  double magnification = 0;
  double numericalAperture = 0;
  double refractiveIndex = 1.0;  // of the immersion medium
  double excitationWavelength = 0;  // m
  double emissionWavelength = 0;    // m
  double pinholeDiameter = 0;       // m, projected into the specimen
  double airyUnits = 0;             // the pinhole in Airy units
  double lateralResolution = 0;     // m, FWHM
  double axialResolution = 0;       // m, FWHM (0 when it cannot be derived)
};
