#pragma once
// The boot's detector step (table "Ketra Point Detectors"): makes the
// detectors of kinds "Diode", "PMT Side On" and "ZOV32", fills the settle
// times from "Calibration PmtTime", starts the detectors in name order
// (each finds its supply and is switched off) and deletes them at shutdown.
// Its automation is the collection object's IPhotoDetector.
#include "hardware/core/BootCollection.h"
#include "hardware/detection/PhotoDetectorOle.h"

namespace yrel::hardware {

class PhotoDetectorCollection : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Point Detectors"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CPhotoDetectorOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CPhotoDetectorOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CPhotoDetectorOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CPhotoDetectorOle::Devices().Count(); }

 private:
  CPhotoDetectorOle collection_;
};

}  // namespace yrel::hardware
