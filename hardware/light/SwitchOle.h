#pragma once
// CSwitchOle: the switch kind with its automation face ISwitch; as an
// object of its own, the collection's. The switches live in Devices(), the
// process-wide switch registry.
#include "hardware/interfaces/NamedDevices.h"
#include "hardware/light/SwitchColl.h"
#include "platform/com/Dispatch.h"

namespace yrel::hardware {

class SwitchDispatch;

class CSwitchOle : public CSwitchColl {
 public:
  explicit CSwitchOle(std::string className = "CSwitchColl");
  ~CSwitchOle() override;
  CSwitchOle(const CSwitchOle&) = delete;
  CSwitchOle& operator=(const CSwitchOle&) = delete;

  IDispatch* GetDispatch() const;
  static NamedDevices<CSwitchOle>& Devices();

 private:
  SwitchDispatch* dispatch_ = nullptr;  // one reference held
};

}  // namespace yrel::hardware
