#pragma once
// CKqvEventTarget: what an open macro project offers the event delivery: the
// plain and the property form of a system event. Documents of the host's
// templates that are targets receive every delivered event.
#include "platform/com/Variant.h"

class CKqvEventTarget {
 public:
  virtual ~CKqvEventTarget() = default;
  virtual void SystemEvent(LONG eventNumber, const VARIANT& parameter) = 0;
  virtual void FullSystemEvent(LONG eventNumber, const char* objectName, LONG propertyNumber,
                               const VARIANT& parameter) = 0;
};
