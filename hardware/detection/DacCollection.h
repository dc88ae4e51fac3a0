#pragma once
// The boot's DAC step (table "Ketra DACs"): makes the DACs, ADCs and
// spectral registers by kind into DacDevices(), starts them in name order,
// activates DigiPot table 1 on the first correction DAC, and deletes them at
// shutdown. Its automation is the collection object's IDAC. Boot thread.
#include "hardware/core/BootCollection.h"
#include "hardware/detection/DacOle.h"

namespace yrel::hardware {

class DacCollection : public BootCollection {
 public:
  DacCollection();
  std::string Name() const override { return "Ketra DACs"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override;
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override;
  CKqvObject* FindObjectByIndex(long index) override;
  long ReadNumOfObjects() override { return DacDevices().Count(); }

 private:
  CDACOle collection_;
};

}  // namespace yrel::hardware
