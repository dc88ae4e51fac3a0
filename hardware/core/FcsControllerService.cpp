#include "hardware/core/FcsControllerService.h"

#include "hardware/core/RegisteredService.h"

namespace yrel::hardware {

void RegisterFcsControllerService(FcsControllerService service) {
  RegisteredService<FcsControllerService>::Register(std::move(service));
}

const FcsControllerService* FindFcsControllerService() { return RegisteredService<FcsControllerService>::Find(); }

}  // namespace yrel::hardware
