#pragma once
// The boot's RF driver step (table "Ketra AOM Drivers"): makes the AA.MOD
// drivers, starts them in name order and deletes them at shutdown. Its
// automation is the collection object's IAOMDriver.
#include "hardware/core/BootCollection.h"
#include "hardware/light/AOMDriverOle.h"

namespace yrel::hardware {

class AOMDriversBoot : public BootCollection {
 public:
  std::string Name() const override { return "Ketra AOM Drivers"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CAOMDriverOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CAOMDriverOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CAOMDriverOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CAOMDriverOle::Devices().Count(); }

 private:
  CAOMDriverOle collection_;
};

}  // namespace yrel::hardware
