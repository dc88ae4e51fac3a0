#pragma once
// The boot's firmware parameter step (table "Ketra Firmware Parameters"):
// makes the parameters of the two firmware parameter kinds, starts each
// (it reads its value from the node) and deletes them at shutdown. Its
// automation is the collection object's IFirmwareParameter.
#include "hardware/core/BootCollection.h"
#include "hardware/interfaces/FirmwareParameterOle.h"

namespace yrel::hardware {

class FirmwareParametersBoot : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Firmware Parameters"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CFirmwareParameterOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CFirmwareParameterOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CFirmwareParameterOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CFirmwareParameterOle::Devices().Count(); }

 private:
  CFirmwareParameterOle collection_;
};

}  // namespace yrel::hardware
