#pragma once
// The boot's high-voltage step (table "Ketra High Voltage Supplies"): makes
// the supplies of kind "HVModule1", starts them in name order (each finds
// its DAC) and deletes them at shutdown. The supplies have no automation.
#include "hardware/core/BootCollection.h"
#include "hardware/detection/HvSupplyOle.h"

namespace yrel::hardware {

class HvSupplyCollection : public BootCollection {
 public:
  std::string Name() const override { return "Ketra High Voltage Supplies"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CHVSupplyOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return nullptr; }
  CKqvObject* FindObjectByName(const std::string& name) override { return CHVSupplyOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CHVSupplyOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CHVSupplyOle::Devices().Count(); }

 private:
  CHVSupplyOle collection_;
};

}  // namespace yrel::hardware
