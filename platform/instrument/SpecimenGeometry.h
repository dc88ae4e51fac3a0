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

  // Where the simulated devices hold the specimen now: the focal plane
  // (the focus drive's position times its step size) and the stage's
  // offset in field fractions.
  struct Placement {
    double focusZ = 0;          // micrometres
    double shiftX = 0, shiftY = 0;  // field fractions the specimen moved
  };
  static Placement FromDevices();
};

}  // namespace yrel::instrument
