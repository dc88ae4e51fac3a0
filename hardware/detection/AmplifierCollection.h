#pragma once
// The boot's amplifier step (table "Ketra Amplifier"): makes the amplifiers
// of kind "Amplifier", starts them in name order (each finds its DACs and
// sends its start values) and deletes them at shutdown. Its automation is
// the collection object's IAmplifier.
#include "hardware/core/BootCollection.h"
#include "hardware/detection/AmplifierOle.h"

namespace yrel::hardware {

class AmplifierCollection : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Amplifier"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CAmplifierOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CAmplifierOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CAmplifierOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CAmplifierOle::Devices().Count(); }

 private:
  CAmplifierOle collection_;
};

}  // namespace yrel::hardware
