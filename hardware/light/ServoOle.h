#pragma once
// CServoOle: the servo kind with its automation face IServo; as an object
// of its own, the collection's. The servos live in Devices(), the
// process-wide map by name.
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/light/ServoColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class ServoDispatch;

class CServoOle : public CServoColl {
 public:
  explicit CServoOle(std::string className = "CServoColl");
  ~CServoOle() override;
  CServoOle(const CServoOle&) = delete;
  CServoOle& operator=(const CServoOle&) = delete;

  IDispatch* GetDispatch() const;
  static NamedDevices<CServoOle>& Devices();

 private:
  ServoDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
