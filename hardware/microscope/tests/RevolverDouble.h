/*
 * Stands in for a revolver in tests: the constructor feeds the base class a two-field in-memory
 * record, and the lookup lends out the objective the test placed in the owning member, returning
 * false while there is none.
 */
#pragma once
// A revolver "OBJREV" whose current objective the test sets.
#include <memory>
#include <string>

#include "hardware/microscope/ObjRevOle.h"
#include "hardware/microscope/ObjectiveOle.h"
#include "hardware/testing/MapRecord.h"

namespace yrel::hardware::testing {

class RevolverDouble : public CObjRevOle {
 public:
  RevolverDouble() { ReadCommonFields(MapRecord{{"ID Available", std::string("OBJREV")}, {"Status", std::string()}}); }
  bool ReturnCurrentObjective(CObjectiveOle*& objective) override {
    objective = current.get();
    return objective != nullptr;
  }
  // Owned here, so a pointer handed out earlier dangles once the test replaces or resets it.
  std::unique_ptr<CObjectiveOle> current;
};

}  // namespace yrel::hardware::testing
