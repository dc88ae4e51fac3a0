#pragma once
// Where the synthetic specimen's structures lie: beads on a regular lattice
// in the field at four known heights, a ring in the plane z = 0, each seen
// through an axial point-spread function of known width, and where the
// simulated devices place the specimen under the objective (the focus
// drive's position sets the focal plane, the stage's the field's origin).
//
// Units: lateral positions are fractions of the full scan field (0..1),
// heights and the focal plane micrometres (up is positive). Stateless; the
// device readings take the CAN gateway's lock.
namespace yrel::instrument {

class SpecimenGeometry {
 public:
  static constexpr int kBeadsPerSide = 4;
  static constexpr double kBeadSigma = 0.012;  // field fractions
  static constexpr double kRingRadius = 0.3;   // field fractions
  static constexpr double kRingWidth = 0.01;   // field fractions
  static constexpr double kRingHeight = 0.0;   // micrometres
  // The heights beads take (micrometres): every 2 x 2 block of the lattice
  // holds one of each, its lower right bead in the plane z = 0.
  static constexpr double kBeadHeights[4] = {0.0, 1.5, 3.0, 4.5};
  // Standard deviation of the axial point-spread function (micrometres).
  static constexpr double kAxialSigma = 0.6;
  // The field's width at the object (micrometres): a stage move of this
  // length shifts the field by its width.
  static constexpr double kFieldMicrometres = 230.0;

  // Centre of bead i (0 .. kBeadsPerSide^2 - 1): field fractions, micrometres.
  static double BeadX(int i);
  static double BeadY(int i);
  static double BeadZ(int i);
  // The axial point-spread function at a distance from the focal plane
  // (1 in the plane).
  static double Axial(double dz);

  // The detection pinholes, one before each of the first video inputs
  // (input k behind "PH<k+1>"): aligned at their X and Y drives' power-on
  // values, they pass a share exp(-r^2 / (2 kPinholeSigma^2)) of the
  // specimen's light at an offset of r drive values (dark counts pass whole).
  static constexpr int kPinholes = 4;
  static constexpr double kPinholeSigma = 100.0;  // drive values
  static double PinholePass(double dx, double dy);

  // Where the simulated devices hold the specimen now: the focal plane
  // (the focus drive's position times its step size), the stage's
  // offset in field fractions and what each pinhole passes.
  struct Placement {
    double focusZ = 0;          // micrometres
    double shiftX = 0, shiftY = 0;  // field fractions the specimen moved
    double pinholePass[kPinholes] = {1.0, 1.0, 1.0, 1.0};
    // The share of the specimen's light reaching a video input.
    double PassOf(int input) const { return input >= 0 && input < kPinholes ? pinholePass[input] : 1.0; }
  };
  static Placement FromDevices();
};

}  // namespace yrel::instrument
