#pragma once
// CFirmwareParameterOle: the firmware parameter kind with its automation
// face IFirmwareParameter; as an object of its own, the collection's. The
// parameters live in Devices(), the process-wide parameter registry.
#include "hardware/interfaces/FirmwareParametersColl.h"
#include "hardware/interfaces/NamedDevices.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class FirmwareParameterDispatch;

class CFirmwareParameterOle : public CFirmwareParametersColl {
 public:
  explicit CFirmwareParameterOle(std::string className = "CFirmwareParametersColl");
  ~CFirmwareParameterOle() override;
  CFirmwareParameterOle(const CFirmwareParameterOle&) = delete;
  CFirmwareParameterOle& operator=(const CFirmwareParameterOle&) = delete;

  // Parameters have no reboot of their own; the shared dispatch asks it.
  virtual bool RebootDevice() { return false; }
  IDispatch* GetDispatch() const;
  static NamedDevices<CFirmwareParameterOle>& Devices();

 private:
  FirmwareParameterDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
