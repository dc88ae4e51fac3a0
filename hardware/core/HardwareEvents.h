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

}  // namespace yrel::hardware
