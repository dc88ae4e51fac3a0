#include "hardware/core/LightPathService.h"

#include <memory>
#include <mutex>

namespace yrel::hardware {
namespace {

std::mutex g_lock;
std::shared_ptr<const LightPathService>& Registered() {
  static auto* service = new std::shared_ptr<const LightPathService>();
  return *service;
}

}  // namespace

void RegisterLightPathService(LightPathService service) {
  std::lock_guard<std::mutex> guard(g_lock);
  Registered() = std::make_shared<const LightPathService>(std::move(service));
}

const LightPathService* FindLightPathService() {
  std::lock_guard<std::mutex> guard(g_lock);
  return Registered().get();
}

}  // namespace yrel::hardware
