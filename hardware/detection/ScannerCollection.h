#pragma once
// The boot's scanner step (table "Ketra Scanners"): makes the scanners of
// kind "Galvo", starts them in name order and deletes them at shutdown.
// Its automation is the collection object's IScanner.
#include "hardware/core/BootCollection.h"
#include "hardware/detection/ScannerOle.h"

namespace yrel::hardware {

class ScannerCollection : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Scanners"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CScannerOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CScannerOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CScannerOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CScannerOle::Devices().Count(); }

 private:
  CScannerOle collection_;
};

}  // namespace yrel::hardware
