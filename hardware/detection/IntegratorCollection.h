#pragma once
// The boot's integrator step (table "Ketra Integrators"): makes the
// integrators of kinds "Integrator", "IntegratorM" and "IntegratorZOV",
// starts them in name order and deletes them at shutdown. Its automation
// is the collection object's IIntegrator.
#include "hardware/core/BootCollection.h"
#include "hardware/detection/IntegratorOle.h"

namespace yrel::hardware {

class IntegratorCollection : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Integrators"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CIntegratorOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CIntegratorOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CIntegratorOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CIntegratorOle::Devices().Count(); }

 private:
  CIntegratorOle collection_;
};

}  // namespace yrel::hardware
