#pragma once
// The boot's objective catalogue step (table "Potential Objective Lenses"):
// reads the entries into the catalogue's map and releases them at
// shutdown. Its automation is the catalogue object's IPotentialObjOle.
#include "hardware/core/BootCollection.h"
#include "hardware/microscope/PotentialObjOle.h"

namespace yrel::hardware {

class PotentialObjCollection : public BootCollection {
 public:
  std::string Name() const override { return CPotentialObjColl::kTable; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CPotentialObjOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return catalogue_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CPotentialObjOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CPotentialObjOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CPotentialObjOle::Devices().Count(); }

 private:
  CPotentialObjOle catalogue_;
};

}  // namespace yrel::hardware
