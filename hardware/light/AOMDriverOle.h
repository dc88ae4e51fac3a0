#pragma once
// CAOMDriverOle: the RF driver kind with its automation face IAOMDriver;
// as an object of its own, the collection's. The drivers live in
// Devices(), the process-wide driver registry.
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/light/AOMDriverColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class AOMDriverDispatch;

class CAOMDriverOle : public CAOMDriverColl {
 public:
  explicit CAOMDriverOle(std::string className = "CAOMDriverColl");
  ~CAOMDriverOle() override;
  CAOMDriverOle(const CAOMDriverOle&) = delete;
  CAOMDriverOle& operator=(const CAOMDriverOle&) = delete;

  IDispatch* GetDispatch() const;
  bool RebootDevice() { return Reboot(); }
  static NamedDevices<CAOMDriverOle>& Devices();

 private:
  AOMDriverDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
