#pragma once
// The boot's stage step (table "Ketra Stage"): makes the stages ("Stage",
// "Piezo Stage"), starts them, and at shutdown deletes the marks and
// releases the stages. Its automation is the collection object's IStage.
// Boot thread.
#include "hardware/core/BootCollection.h"
#include "hardware/microscope/StageOle.h"

namespace yrel::hardware {

class StageBoot : public BootCollection {
 public:
  std::string Name() const override { return CStageColl::kTable; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override;
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CStageOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CStageOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CStageOle::Devices().Count(); }

 private:
  CStageOle collection_;
};

}  // namespace yrel::hardware
