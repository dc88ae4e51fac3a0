#include "hardware/core/HardwareEvents.h"

#include <atomic>
#include <memory>
#include <vector>

#include "platform/atl/AtlBase.h"

namespace yrel::hardware {
namespace {
std::atomic<HardwareEventSink*> g_sink{nullptr};

struct HeldEvent {
  long event;
  std::string object;
  long property;
  CComVariant parameter;
};
// Plain pointers, not objects: a thread_local with a destructor would keep
// this library loaded until every thread that touched it had ended.
thread_local int t_deviceCalls = 0;
thread_local std::vector<HeldEvent>* t_held = nullptr;

void Deliver(long event, const std::string& object, long property, const VARIANT& parameter) {
  if (HardwareEventSink* sink = g_sink.load()) sink->FireHardwareEvent(event, object, property, parameter);
}
}  // namespace

HardwareEventSink* SetHardwareEventSink(HardwareEventSink* sink) { return g_sink.exchange(sink); }

bool ReleaseHardwareEventSink(HardwareEventSink* sink) { return g_sink.compare_exchange_strong(sink, nullptr); }

void FireHardwareEvent(long event, const std::string& object, long property, const VARIANT& parameter) {
  if (t_deviceCalls > 0) {
    if (!t_held) t_held = new std::vector<HeldEvent>;
    t_held->push_back({event, object, property, CComVariant(parameter)});
    return;
  }
  Deliver(event, object, property, parameter);
}

DeviceCallEvents::DeviceCallEvents() { ++t_deviceCalls; }

DeviceCallEvents::~DeviceCallEvents() {
  if (--t_deviceCalls > 0) return;
  // A sink's own device calls hold and send their events inside this loop,
  // where they would have gone out had nothing been held.
  const std::unique_ptr<std::vector<HeldEvent>> held(t_held);
  t_held = nullptr;
  if (!held) return;
  for (const HeldEvent& e : *held) {
    try {
      Deliver(e.event, e.object, e.property, e.parameter);
    } catch (...) {
      // a sink's failure does not end the device call that raised the event
    }
  }
}

}  // namespace yrel::hardware
