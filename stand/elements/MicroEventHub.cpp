/*
 * Passes hardware and element events to the registered listeners through one shared walk,
 * Broadcast, which the three public broadcasts give the handler to call. Event values go by
 * reference and are used only while the broadcast runs.
 */
#include "stand/elements/MicroEventHub.h"

#include "stand/elements/MicroElement.h"

namespace stativo {

int CMicroEventHub::AddListener(CMicroElement* listener) { return listeners_.Add(listener); }

void CMicroEventHub::RemoveListener(CMicroElement* listener) {
  // Walking down keeps the unvisited indexes valid after RemoveAt. Every entry of the listener
  // goes, and an unknown listener changes nothing.
  for (int i = listeners_.GetSize() - 1; i >= 0; --i) {
    if (listeners_.GetAt(i) == listener) listeners_.RemoveAt(i);
  }
}

template <class Call>
void CMicroEventHub::Broadcast(Call call) {
  // By index, so a listener that removes itself or broadcasts inside the
  // call leaves the walk valid.
  for (int i = listeners_.GetSize() - 1; i >= 0; --i) {
    // The list can shrink inside a call: if it falls from 5 to 3 entries while i is 4, index 3 is
    // skipped.
    if (i >= listeners_.GetSize()) continue;
    auto* listener = static_cast<CMicroElement*>(listeners_.GetAt(i));
    if (listener) call(listener);
  }
}

void CMicroEventHub::BroadcastHardwareEvent(LONG eventNr, const VARIANT& value) {
  Broadcast([&](CMicroElement* listener) { listener->OnHardwareEvent(eventNr, value); });
}

void CMicroEventHub::BroadcastHardwarePropertyEvent(LONG eventNr, const char* objectName, LONG propertyNr,
                                                    const VARIANT& value) {
  Broadcast([&](CMicroElement* listener) {
    listener->OnHardwarePropertyEvent(eventNr, objectName, propertyNr, value);
  });
}

void CMicroEventHub::BroadcastElementEvent(MicroElementEvent code, const VARIANT& value) {
  Broadcast([&](CMicroElement* listener) { listener->OnElementEvent(code, value); });
}

}  // namespace stativo
