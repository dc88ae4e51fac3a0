#pragma once
// The boot's servo step (table "Ketra Servos"): makes the servos of kind
// "Servo", starts them in name order (each moves to its "Default Value")
// and releases them at shutdown (each keeps its value in "Available
// Servos"). Its automation is the collection object's IServo.
#include "hardware/core/BootCollection.h"
#include "hardware/light/ServoOle.h"

namespace yrel::hardware {

class ServosBoot : public BootCollection {
 public:
  std::string Name() const override { return "Ketra Servos"; }
  void CreateObjects(BootContext& context) override;
  void DeleteCollection() override { CServoOle::Devices().Clear(); }
  IDispatch* Dispatch() override { return collection_.GetDispatch(); }
  CKqvObject* FindObjectByName(const std::string& name) override { return CServoOle::Devices().Find(name); }
  CKqvObject* FindObjectByIndex(long index) override { return CServoOle::Devices().ByIndex(index); }
  long ReadNumOfObjects() override { return CServoOle::Devices().Count(); }

 private:
  CServoOle collection_;
};

}  // namespace yrel::hardware
