#pragma once
// The boot's objective revolver step (table "Ketra ObjectivRevolvers"):
// makes the revolvers, gives each its objectives and favourites and starts
// it; at shutdown the revolvers are released and go. Its automation is the
// collection object's IObjRev. Boot thread.
#include "hardware/core/BootCollection.h"
#include "hardware/microscope/ObjRevOle.h"

namespace yrel::hardware {

class ObjRevBoot : public BootCollection {
 public:
  std::string Name() const override { return CObjRevColl::kTable; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override;
  // Stops the revolvers' movers, which move the focus.
  void StopActivity() override;
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CObjRevOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CObjRevOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CObjRevOle::Devices().Count(); }

 private:
  CObjRevOle collection_;
};

}  // namespace yrel::hardware
