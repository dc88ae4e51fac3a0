#pragma once
// The boot's collimator step (table "Ketra Collimators"): makes the
// collimators, loads the base data of the revolver's objectives, starts
// them in name order and deletes them (and the base data) at shutdown. Its
// automation is the collection object's ICollim.
#include "hardware/core/BootCollection.h"
#include "hardware/light/CollimOle.h"

namespace yrel::hardware {

class CollimatorsBoot : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Collimators"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override;
  // Reloads the base data for the revolver's objectives.
  void RefreshObjectiveData() override;
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CCollimOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CCollimOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CCollimOle::Devices().Count(); }

 private:
  CCollimOle collection_;
};

}  // namespace yrel::hardware
