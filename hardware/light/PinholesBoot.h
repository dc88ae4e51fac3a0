#pragma once
// The boot's pinhole step (table "Ketra Pinholes"): makes the pinholes,
// starts them in name order and deletes them at shutdown. Its automation
// is the collection object's IPinhole.
#include "hardware/core/BootCollection.h"
#include "hardware/light/PinholeOle.h"

namespace yrel::hardware {

class PinholesBoot : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Pinholes"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CPinholeOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CPinholeOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CPinholeOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CPinholeOle::Devices().Count(); }
  // Writes the named pinhole's status text into its "Status".
  bool WriteFieldsToDatabase(const std::string& name);

 private:
  CPinholeOle collection_;
};

}  // namespace yrel::hardware
