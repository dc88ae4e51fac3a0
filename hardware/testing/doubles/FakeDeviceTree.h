#pragma once
// The device tree of the hardware server double: the collection an IHardware
// member hands out, built from the double's device tables.
#include "hardware/testing/doubles/FakeHardwareServer.h"

namespace yrel::hardware::testing {

// A new collection object (one reference) for the IHardware member, or the
// member's injected failure; E_NOINTERFACE for a kind the double lacks.
HRESULT FakeCollection(FakeHardwareServer& server, const char* member, IDispatch** out);

}  // namespace yrel::hardware::testing
