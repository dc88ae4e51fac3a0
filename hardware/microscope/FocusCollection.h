#pragma once
// The boot's focus step (table "Ketra Focus"): makes the focus devices by
// kind into FocusDevices(), starts them, and releases them at shutdown.
// Boot thread.
#include <memory>

#include "hardware/core/BootCollection.h"
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/microscope/Focus.h"

namespace yrel::hardware {

inline NamedDevices<CFocusOle>& FocusDevices() { return CFocusOle::Devices(); }

class FocusCollection : public BootCollection {
 public:
  std::string Name() const override { return CFocusColl::kTable; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override;
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return FocusDevices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return FocusDevices().ByIndex(index); }
  long ReadNumOfObjects() override { return FocusDevices().Count(); }

  // The device class of a hardware kind; null for a kind that is no focus.
  static std::unique_ptr<CFocus> MakeDevice(int kind);

 private:
  CFocusOle collection_;
};

}  // namespace yrel::hardware
