#pragma once
// A device call that the hardware server refuses leaves the access layer as
// CHardwareComError; for the set-up that is a failed operation.
#include "scan/hardware/HardwareComError.h"

namespace yrel::scan {

template <class Body>
auto DeviceGuard(Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const CHardwareComError&) {
    return 0;
  }
}

}  // namespace yrel::scan
