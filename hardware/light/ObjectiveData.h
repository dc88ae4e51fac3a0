#pragma once
// The objective data the pinholes and collimators need, read from the
// objective revolver "OBJREV" through its automation face (the revolver is
// another subsystem's device, reached through the system's directory).
// Any thread that may call the revolver.
#include <optional>
#include <string>

namespace yrel::hardware {

struct ObjectiveData {
  double magnification = 0;
  double aperture = 0;    // numerical aperture
  double refraction = 0;  // immersion medium's refractive index
  std::string idPotential;

  // Whether the system's directory holds the revolver.
  static bool RevolverExists();
  // The current objective; none without revolver or objective.
  static std::optional<ObjectiveData> Current();
  // The revolver's positions (0 without revolver) and the objective at a
  // position from 1.
  static long PositionCount();
  static std::optional<ObjectiveData> AtPosition(long position);
};

}  // namespace yrel::hardware
