#pragma once
// The boot's laser step (table "Ketra Lasers"): makes the lasers of the
// laser kinds, starts them in name order, and at shutdown switches them
// off or to standby as their columns say, warns about every laser still
// running or cooling, and releases them. Its automation is the collection
// object's ILaser.
#include "hardware/core/BootCollection.h"
#include "hardware/light/LaserOle.h"

namespace yrel::hardware {

class LasersBoot : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Lasers"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override;
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CLaserOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CLaserOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CLaserOle::Devices().Count(); }

  // The shutdown warning for the lasers listed (empty when none is) and
  // whether one is cooling, naming the listed lasers from `namedFrom` on.
  static std::string WarningText(const std::vector<std::string>& running, bool cooling, size_t namedFrom = 0);

 private:
  // Shows the warning dialog (a message box when it cannot be made).
  static void Warn(const std::vector<CLaserColl*>& lasers, const std::vector<std::string>& names, bool cooling);

  CLaserOle collection_;
  bool dummyBoot_ = true;
};

}  // namespace yrel::hardware
