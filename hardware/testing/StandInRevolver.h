#pragma once
// A stand-in for the objective revolver "OBJREV" of "Ketra ObjectivRevolvers"
// while that device is another subsystem's: its automation object answers
// pItem("OBJREV"), lPositionCount, pCurrentObjective and
// pObjectiveByPosition with the objectives the test gives (magnification,
// NA, immersion index, "ID Potential", UV fitness), under the DISPIDs of
// IObjRev and IObjective. Adopt it into the system object; a test changes
// the current position at will. One thread at a time.
#include <string>
#include <vector>

#include "hardware/core/BootCollection.h"

namespace yrel::hardware::testing {

class StandInRevolver : public BootCollection {
 public:
  struct Objective {
    double magnification = 10, aperture = 0.3, refraction = 1.0;
    std::string idPotential = "440320";
    long uvFitness = 1;
  };

  explicit StandInRevolver(std::vector<Objective> objectives, long current = 1);
  ~StandInRevolver() override;

  std::string Name() const override { return "Ketra ObjectivRevolvers"; }
  void CreateObjects(BootContext&) override {}
  void DeleteCollection() override {}
  IDispatch* Dispatch() override;

  // Position from 1; 0 leaves the revolver without a current objective.
  void SetCurrent(long position) { current_ = position; }

  class Object;

 private:
  std::vector<Objective> objectives_;
  long current_;
  Object* revolver_ = nullptr;
};

}  // namespace yrel::hardware::testing
