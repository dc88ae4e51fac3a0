#include "hardware/core/HardwareEvents.h"

#include <atomic>

namespace yrel::hardware {
namespace {
std::atomic<HardwareEventSink*> g_sink{nullptr};
}

HardwareEventSink* SetHardwareEventSink(HardwareEventSink* sink) { return g_sink.exchange(sink); }

bool ReleaseHardwareEventSink(HardwareEventSink* sink) { return g_sink.compare_exchange_strong(sink, nullptr); }

void FireHardwareEvent(long event, const std::string& object, long property, const VARIANT& parameter) {
  if (HardwareEventSink* sink = g_sink.load()) sink->FireHardwareEvent(event, object, property, parameter);
}

}  // namespace yrel::hardware
