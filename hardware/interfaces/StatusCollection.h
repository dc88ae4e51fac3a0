#pragma once
// The boot's status step (table "Ketra Status"): makes the status objects
// of kind "Status", starts them in name order and deletes them at shutdown
// (taking them off the update thread). Its automation is the collection
// object's IStatus.
#include "hardware/core/BootCollection.h"
#include "hardware/interfaces/StatusOle.h"

namespace yrel::hardware {

class StatusCollection : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Status"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CStatusOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CStatusOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CStatusOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CStatusOle::Devices().Count(); }

 private:
  CStatusOle collection_;
};

}  // namespace yrel::hardware
