/*
 * Registers a service of three callbacks with which a controller is created, shut down and told of
 * light path states. The last two cast to CFcsController, which holds only for pointers that came
 * from create.
 */
#include "hardware/fcs/FcsControllerModule.h"

#include "hardware/core/FcsControllerService.h"
#include "hardware/fcs/FcsController.h"

namespace yrel::hardware {

void RegisterFcsController() {
  FcsControllerService service;
  service.create = []() -> IFcsController* {
    CComObject<CFcsController>* controller = nullptr;
    if (FAILED(CComObject<CFcsController>::CreateInstance(&controller)) || !controller) return nullptr;
    // CreateInstance leaves the count at zero; this reference is the caller's.
    controller->AddRef();
    return controller;
  };
  service.shutdown = [](IFcsController* controller) { static_cast<CFcsController*>(controller)->Shutdown(); };
  service.stateChanged = [](IFcsController* controller, long state) {
    static_cast<CFcsController*>(controller)->OnSystemStateChanged(state);
  };
  RegisterFcsControllerService(std::move(service));
}

}  // namespace yrel::hardware
