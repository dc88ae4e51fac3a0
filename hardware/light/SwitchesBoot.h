#pragma once
// The boot's switch step (table "Ketra Switches"): makes the relay and
// servo switches, starts them in name order and deletes them at shutdown.
// Its automation is the collection object's ISwitch.
#include "hardware/core/BootCollection.h"
#include "hardware/light/SwitchOle.h"

namespace yrel::hardware {

class SwitchesBoot : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Switches"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CSwitchOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CSwitchOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CSwitchOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CSwitchOle::Devices().Count(); }

 private:
  CSwitchOle collection_;
};

}  // namespace yrel::hardware
