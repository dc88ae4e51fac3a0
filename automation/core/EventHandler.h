#pragma once
// CEventHandler: a listener of the host's event delivery (tool dialogs, the
// tool functions, the external entry object). Plain events carry a number
// and a parameter; property events also an object name (ANSI text) and a
// property number. The base answers nothing.
//
// Owner: the listener itself; the event route does not own it. Threads:
// calls come from the host's main thread, out of its message loop.
#include "platform/com/Variant.h"

class CEventHandler {
 public:
  virtual ~CEventHandler() = default;
  virtual void OnEvent(const LONG* eventNumber, const VARIANT* parameter);
  virtual void OnPropertyEvent(const LONG* eventNumber, const char* objectName, const LONG* propertyNumber,
                               const VARIANT* parameter);
};
