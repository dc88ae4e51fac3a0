#pragma once
// The boot's lamp step (table "Ketra Lamps"): makes the halogen lamps and
// the arc lamp's supply, starts them and, at shutdown, hands every lamp
// back to local control before it goes. Its automation is the collection
// object's ILamp.
#include "hardware/core/BootCollection.h"
#include "hardware/light/LampOle.h"

namespace yrel::hardware {

class LampsBoot : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Lamps"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override;
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CLampOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CLampOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CLampOle::Devices().Count(); }

 private:
  CLampOle collection_;
};

}  // namespace yrel::hardware
