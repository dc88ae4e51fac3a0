#pragma once
// The boot's high-resolution focus step (table "Ketra ZFIN"): makes the
// drives by kind, starts them, and releases them at shutdown. Its
// automation is the collection object's IHighResFoc. Boot thread.
#include <memory>

#include "hardware/core/BootCollection.h"
#include "hardware/microscope/HighResFoc.h"

namespace yrel::hardware {

class HighResFocBoot : public BootCollection {
 public:
  std::string Name() const override { return CHighResFocColl::kTable; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override;
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CHighResFocOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CHighResFocOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CHighResFocOle::Devices().Count(); }

  // The drive class of a hardware kind; null for a kind that is none.
  static std::unique_ptr<CHighResFoc> MakeDevice(long kind);

 private:
  CHighResFocOle collection_;
};

}  // namespace yrel::hardware
