#pragma once
// The FCS measurement controller lives in a library of its own, which
// registers how to make one. The system object makes it at boot when the
// system has an FCS unit, tells it of light path state changes and shuts it
// down before it forgets it. Without a registered service there is no
// controller and pFcsController answers E_NOINTERFACE.
#include <functional>

#include "interfaces/hardware/IFcsController.h"

namespace yrel::hardware {

struct FcsControllerService {
  // A new controller holding one reference for the caller, or null.
  std::function<IFcsController*()> create;
  // Stops a running measurement and its worker threads and frees its buffers.
  std::function<void(IFcsController*)> shutdown;
  // The derived light path state changed to this one.
  std::function<void(IFcsController*, long state)> stateChanged;
};

void RegisterFcsControllerService(FcsControllerService service);
// The registered service, or null.
const FcsControllerService* FindFcsControllerService();

}  // namespace yrel::hardware
