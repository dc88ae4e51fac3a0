/*
 * Computes where beads lie and how light falls off with defocus or a misaligned pinhole, and reads
 * the simulated devices to place the specimen. Only FromDevices depends on the devices' current
 * state; the rest follows from the arguments and constants.
 */
#include "platform/instrument/SpecimenGeometry.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"

namespace yrel::instrument {

// Beads are numbered row by row: bead 5 is column 1, row 1, centred at 0.375 on both axes.
double SpecimenGeometry::BeadX(int i) { return (i % kBeadsPerSide + 0.5) / kBeadsPerSide; }
double SpecimenGeometry::BeadY(int i) { return (i / kBeadsPerSide + 0.5) / kBeadsPerSide; }

// Column parity picks the low bit of the height index and row parity the high one: beads 0, 1, 4
// and 5 lie at 4.5, 3.0, 1.5 and 0 micrometres.
double SpecimenGeometry::BeadZ(int i) {
  const int column = i % kBeadsPerSide, row = i / kBeadsPerSide;
  return kBeadHeights[(column + 1) % 2 + 2 * ((row + 1) % 2)];
}

double SpecimenGeometry::Axial(double dz) { return std::exp(-dz * dz / (2 * kAxialSigma * kAxialSigma)); }

// An offset of 100 on one axis alone passes about 0.61.
double SpecimenGeometry::PinholePass(double dx, double dy) {
  return std::exp(-(dx * dx + dy * dy) / (2 * kPinholeSigma * kPinholeSigma));
}

namespace {

// The drive named `name` among the pinholes' servos, or null.
const ServoEntry* PinholeServo(const std::string& name) {
  // The list is built once and never changed, so pointers into it stay valid after the return.
  static const std::vector<ServoEntry> servos = PinholeServos();
  for (const ServoEntry& servo : servos)
    if (name == servo.name) return &servo;
  return nullptr;
}

}  // namespace

SpecimenGeometry::Placement SpecimenGeometry::FromDevices() {
  Placement placement;
  CanGateway& gateway = CanGateway::Instance();
  const auto& drives = FocusDrives();
  long steps = 0, x = 0, y = 0;
  // A missing drive or failed reading leaves the default of 0, and only the first focus drive and
  // stage count.
  if (!drives.empty() && gateway.FocusPosition(drives.front().node, &steps))
    placement.focusZ = double(steps) * drives.front().stepSize;
  const auto& stages = Stages();
  if (!stages.empty() && gateway.StagePosition(stages.front().node, &x, &y)) {
    // A stage travel of 23 micrometres becomes a shift of 0.1.
    placement.shiftX = double(x) * stages.front().stepSize / kFieldMicrometres;
    placement.shiftY = double(y) * stages.front().stepSize / kFieldMicrometres;
  }
  for (int k = 0; k < kPinholes; ++k) {
    const std::string pinhole = "PH" + std::to_string(k + 1);
    const ServoEntry* drives[2] = {PinholeServo(pinhole + " X"), PinholeServo(pinhole + " Y")};
    long values[2] = {0, 0};
    // The chain stops at the first missing drive, so a null entry is not dereferenced. Unless both
    // axes are read, the pinhole keeps its full pass of 1.0.
    bool present = true;
    for (int axis = 0; axis < 2; ++axis)
      present = present && drives[axis] && gateway.ServoPosition(drives[axis]->node, drives[axis]->subAddress, &values[axis]);
    if (present)
      placement.pinholePass[k] = PinholePass(double(values[0] - drives[0]->defaultValue),
                                             double(values[1] - drives[1]->defaultValue));
  }
  return placement;
}

}  // namespace yrel::instrument
