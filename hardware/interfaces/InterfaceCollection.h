#pragma once
// The boot's interfaces step: creates the interface objects of table "Ketra
// Interfaces" into the interface registry, initialises them, and deletes
// them at shutdown. Its automation (IInterfaces) answers for the registry.
// Unknown kinds are reported. Boot and main thread.
#include <memory>

#include "hardware/core/BootCollection.h"
#include "hardware/interfaces/InterfacesOle.h"

namespace yrel::hardware {

class InterfaceCollection : public BootCollection {
 public:
  InterfaceCollection();
  std::string Name() const override { return "Ketra Interfaces"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override;
  IDispatch* Dispatch() override { return collection_->GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override;
  CKqvObject* FindObjectByIndex(long index) override;
  long ReadNumOfObjects() override;

 private:
  std::unique_ptr<CInterfacesOle> collection_;
};

}  // namespace yrel::hardware
