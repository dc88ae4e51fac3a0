#pragma once
// The creation table of the hardware root: one row per member of
// IKqvHardware, in DISPID order, naming how the member's new automation
// object is made and bound. A row without a maker (an object not built yet)
// makes the member answer S_FALSE with no object. Adding a device object is
// one row in HardwareObjectTable.cpp.
//
// Threads: the host's main thread.
#include "automation/core/DarvoProxies.h"
#include "automation/core/KetraProxies.h"
#include "platform/afx/Exception.h"
#include "platform/atl/AtlBase.h"

// The drivers a new object may be bound with (not owned; either may be null).
struct CHardwareDrivers {
  CKqvProxy<IHardware>* hardwareObjects = nullptr;
  CKqvProxy<IDarvo>* darvoDocument = nullptr;
};

// Makes one object: S_OK with *object (one reference for the caller), the
// creation's or the interface query's failure, or S_FALSE with no object
// when it cannot be bound.
using HardwareObjectMaker = HRESULT (*)(const CHardwareDrivers& drivers, IDispatch** object);

struct CHardwareObjectRow {
  DISPID dispid;
  const char* member;
  HardwareObjectMaker make;  // null: not built
};

// The row of a member of IKqvHardware, or null.
const CHardwareObjectRow* FindHardwareObjectRow(DISPID dispid);

// The maker of an automation class Co answering interface I, bound with
// Co::Attach(driver) where driver is the drivers' member named by Driver
// (the hardware objects, the data server's document), or Co::Attach() for
// an object bound with nothing.
template <class Co, class I>
HRESULT MakeHardwareObject(IDispatch** object, BOOL (*bind)(Co&, const CHardwareDrivers&),
                           const CHardwareDrivers& drivers) {
  *object = nullptr;
  CComObject<Co>* made = nullptr;
  HRESULT hr = CComObject<Co>::CreateInstance(&made);
  if (FAILED(hr) || !made) return FAILED(hr) ? hr : E_OUTOFMEMORY;
  made->AddRef();
  I* face = nullptr;
  hr = made->QueryInterface(__uuidof(I), reinterpret_cast<void**>(&face));
  if (FAILED(hr)) {
    made->Release();
    return hr;
  }
  BOOL bound = FALSE;
  try {
    bound = bind(*made, drivers);
  } catch (CException* e) {
    e->Delete();  // a server that fails to hand out its object binds nothing
  }
  made->Release();
  if (!bound) {
    face->Release();
    return S_FALSE;
  }
  *object = face;
  return S_OK;
}
