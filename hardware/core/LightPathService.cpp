#include "hardware/core/LightPathService.h"

#include "hardware/core/RegisteredService.h"

namespace yrel::hardware {

void RegisterLightPathService(LightPathService service) {
  RegisteredService<LightPathService>::Register(std::move(service));
}

const LightPathService* FindLightPathService() { return RegisteredService<LightPathService>::Find(); }

}  // namespace yrel::hardware
