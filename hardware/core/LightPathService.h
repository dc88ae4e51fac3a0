#pragma once
// The light path state and the light manager, which belong to the stand's
// sliders and CAN node: the library that builds the sliders registers them
// here, and the system object calls them (IHardware's system state members,
// the slider events, the end of a threaded boot and the first shutdown).
// Without a registered service the state members answer E_NOTIMPL.
// Registered at module start; called from any thread.
#include <functional>
#include <string>

namespace yrel::hardware {

struct LightPathService {
  std::function<bool(long& state, long& kind)> getState;
  std::function<bool(long state)> setState;
  std::function<bool()> isBusy;
  std::function<bool()> getLightmanager;
  std::function<bool(bool on)> setLightmanager;
  // Whether an event of this object may change the light path state.
  std::function<bool(long event, const std::string& object)> concerns;
};

void RegisterLightPathService(LightPathService service);
// The registered service, or null.
const LightPathService* FindLightPathService();

}  // namespace yrel::hardware
