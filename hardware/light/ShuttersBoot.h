#pragma once
// The boot's shutter step (table "Ketra Shutters"): makes the shutters,
// sliders, lamp shutters, filter-wheel shutters and the main shutter,
// starts them in name order and deletes them at shutdown. Its automation
// is the collection object's IShutter.
#include "hardware/core/BootCollection.h"
#include "hardware/light/ShutterOle.h"

namespace yrel::hardware {

class ShuttersBoot : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Shutters"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CShutterOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CShutterOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CShutterOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CShutterOle::Devices().Count(); }

 private:
  CShutterOle collection_;
};

}  // namespace yrel::hardware
