#pragma once
// The event handler a client hands to the data server: servers deliver their
// events through these two members. DISPIDs and identity are a contract.
#include "platform/com/DispatchInterface.h"

#define IEVENTINTERFACE_MEMBERS(M)                              \
  M(METHOD, 1, ThrowEvent, (LONG lEvent, VARIANT vParameter)) \
  M(METHOD, 2, ThrowObjectPropertyChanged,                      \
    (LONG lEvent, BSTR strObjectName, LONG lProperty, VARIANT vParameter))
YREL_DISPINTERFACE(IEventInterface, IEVENTINTERFACE_MEMBERS, 0xA8A9F5E6, 0x5C77, 0x11D1, 0xAA, 0x59, 0x00, 0x20, 0xAF,
                   0x39, 0x42, 0x43);
