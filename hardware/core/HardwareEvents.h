#pragma once
// Where devices raise hardware events: the system object installs itself as
// the sink and passes each event on to the documents and the advised
// clients. Without a sink events are dropped. Any thread.
#include <string>

#include "platform/com/Variant.h"

namespace yrel::hardware {

class HardwareEventSink {
 public:
  virtual void FireHardwareEvent(long event, const std::string& object, long property, const VARIANT& parameter) = 0;

 protected:
  ~HardwareEventSink() = default;
};

HardwareEventSink* SetHardwareEventSink(HardwareEventSink* sink);
// Removes the sink only while it is the installed one, so that a sink that
// goes never takes its successor's place away; true when it was removed.
bool ReleaseHardwareEventSink(HardwareEventSink* sink);
void FireHardwareEvent(long event, const std::string& object, long property, const VARIANT& parameter);

// An automation call on a device, for its length: the events the thread
// raises meanwhile go out, in order, when its outermost call has ended and
// let go of the device's lock. The sinks run under the system's event lock,
// and one that reads the device back would otherwise wait for the device's
// lock on one thread while this one, holding it, waits for the event lock.
class DeviceCallEvents {
 public:
  DeviceCallEvents();
  ~DeviceCallEvents();
  DeviceCallEvents(const DeviceCallEvents&) = delete;
  DeviceCallEvents& operator=(const DeviceCallEvents&) = delete;
};

}  // namespace yrel::hardware
