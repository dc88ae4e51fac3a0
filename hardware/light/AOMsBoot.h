#pragma once
// The boot's blanking step (table "Ketra AOMs"): makes the blanking
// devices of the AOTF, filter-wheel and servo kinds, starts them in name
// order and deletes them at shutdown. They have no automation face.
#include "hardware/core/BootCollection.h"
#include "hardware/light/AOMColl.h"

namespace yrel::hardware {

class AOMsBoot : public BootCollection {
 public:
  std::string Name() const override { return "Ketra AOMs"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CAOMColl::Devices().Clear(); }
  IDispatch* Dispatch() override { return nullptr; }
  CKqvObject* FindObjectByName(const std::string& name) override { return CAOMColl::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CAOMColl::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CAOMColl::Devices().Count(); }

 private:
  CAOMColl collection_;
};

}  // namespace yrel::hardware
