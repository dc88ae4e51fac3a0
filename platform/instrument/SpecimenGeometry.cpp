#include "platform/instrument/SpecimenGeometry.h"

#include <cmath>

#include "platform/instrument/CanGateway.h"
#include "platform/instrument/InstrumentDevices.h"

namespace yrel::instrument {

double SpecimenGeometry::BeadX(int i) { return (i % kBeadsPerSide + 0.5) / kBeadsPerSide; }
double SpecimenGeometry::BeadY(int i) { return (i / kBeadsPerSide + 0.5) / kBeadsPerSide; }

double SpecimenGeometry::BeadZ(int i) {
  const int column = i % kBeadsPerSide, row = i / kBeadsPerSide;
  return kBeadHeights[(column + 1) % 2 + 2 * ((row + 1) % 2)];
}

double SpecimenGeometry::Axial(double dz) { return std::exp(-dz * dz / (2 * kAxialSigma * kAxialSigma)); }

SpecimenGeometry::Placement SpecimenGeometry::FromDevices() {
  Placement placement;
  CanGateway& gateway = CanGateway::Instance();
  const auto& drives = FocusDrives();
  long steps = 0, x = 0, y = 0;
  if (!drives.empty() && gateway.FocusPosition(drives.front().node, &steps))
    placement.focusZ = double(steps) * drives.front().stepSize;
  const auto& stages = Stages();
  if (!stages.empty() && gateway.StagePosition(stages.front().node, &x, &y)) {
    placement.shiftX = double(x) * stages.front().stepSize / kFieldMicrometres;
    placement.shiftY = double(y) * stages.front().stepSize / kFieldMicrometres;
  }
  return placement;
}

}  // namespace yrel::instrument
