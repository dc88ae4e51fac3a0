#pragma once
// The boot's interfaces step: creates the interface objects of table "Ketra
// Interfaces" into the interface registry and deletes them at shutdown.
// Kinds whose interface objects this build does not have are skipped.
#include "hardware/core/BootCollection.h"

namespace yrel::hardware {

class InterfaceCollection : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Interfaces"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override;
  IDispatch* Dispatch() override { return nullptr; }
};

}  // namespace yrel::hardware
