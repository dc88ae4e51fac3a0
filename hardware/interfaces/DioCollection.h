#pragma once
// The boot's digital port step (table "Ketra DIOs"): makes the ports of
// kind "DIO", starts them in name order (each writes its "Output") and
// deletes them at shutdown. Its automation is the collection object's IDIO.
#include "hardware/core/BootCollection.h"
#include "hardware/interfaces/DioOle.h"

namespace yrel::hardware {

class DioCollection : public BootCollection {
 public:
  std::string Name() const override { return "Ketra DIOs"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CDIOOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CDIOOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CDIOOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CDIOOle::Devices().Count(); }

 private:
  CDIOOle collection_;
};

}  // namespace yrel::hardware
