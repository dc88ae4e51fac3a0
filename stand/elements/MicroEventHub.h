#pragma once
// CMicroEventHub: the stand controller's listener list. The stand objects
// (the settings object, the element set and its elements) add themselves;
// every broadcast calls each non-null listener from the last added to the
// first, synchronously, and a listener may broadcast again from inside one.
// The hub neither copies nor owns its listeners; a listener removes itself
// before it goes.
//
// Owner: the controller root, which outlives every listener. Apartment
// thread of the stand controller.
#include "dataserver/foundation/PointerArray.h"
#include "platform/com/Variant.h"
#include "stand/elements/MicroElementEvent.h"

namespace stativo {

class CMicroElement;

class CMicroEventHub {
 public:
  CMicroEventHub() = default;
  CMicroEventHub(const CMicroEventHub&) = delete;
  CMicroEventHub& operator=(const CMicroEventHub&) = delete;

  int AddListener(CMicroElement* listener);
  void RemoveListener(CMicroElement* listener);
  int ListenerCount() const { return listeners_.GetSize(); }

  void BroadcastHardwareEvent(LONG eventNr, const VARIANT& value);
  // objectName: the device's database name in the ANSI code page, or null.
  void BroadcastHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr, const VARIANT& value);
  void BroadcastElementEvent(MicroElementEvent code, const VARIANT& value);

 private:
  template <class Call>
  void Broadcast(Call call);

  CPointerArray listeners_;
};

}  // namespace stativo
