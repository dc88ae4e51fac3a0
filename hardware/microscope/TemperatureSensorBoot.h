#pragma once
// The boot's temperature sensor step (table "Ketra Temperature Sensors"):
// makes the sensors of the four kinds, starts them, and releases them at
// shutdown. Its automation is the collection object's ITemperatureSensor.
// Boot thread.
#include "hardware/core/BootCollection.h"
#include "hardware/microscope/TemperatureSensorOle.h"

namespace yrel::hardware {

class TemperatureSensorBoot : public BootCollection {
 public:
  std::string Name() const override { return CTemperatureSensorColl::kTable; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override;
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CTemperatureSensorOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CTemperatureSensorOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CTemperatureSensorOle::Devices().Count(); }

 private:
  CTemperatureSensorOle collection_;
};

}  // namespace yrel::hardware
