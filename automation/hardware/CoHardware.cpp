/*
 * Hands out a new automation object for each request, choosing the device kind by number. Create
 * builds and binds the root, Bind stores the borrowed drivers, and every device member calls Make,
 * which finds the table row and lets it build the object from those drivers. Bind has to come
 * before the members are used, because until then the drivers are empty.
 */
#include "automation/hardware/CoHardware.h"

#include "automation/core/KqvModuleState.h"

// The class name is set after the base's own pass, so the base cannot overwrite it.
void CoHardware::Initialize() {
  CKqvInterface::Initialize();
  m_strInterfaceClass = "CoHardware";
  owner_ = nullptr;
  drivers_ = {};
}

// The pointers are borrowed, so they are dropped without a release; Make then passes empty drivers
// until Bind is called again.
void CoHardware::Reset() {
  CKqvInterface::Reset();
  owner_ = nullptr;
  drivers_ = {};
}

BOOL CoHardware::Bind(CKqvInterface* owner, CKqvProxy<IHardware>* hardwareObjects, CKqvProxy<IDarvo>* darvo) {
  // Only the owner is required. A null owner changes nothing, while a null hardwareObjects or
  // darvo is stored and reaches the row's make function as it is.
  if (!owner) return FALSE;
  owner_ = owner;
  m_pBound = owner;
  drivers_.hardwareObjects = hardwareObjects;
  drivers_.darvoDocument = darvo;
  m_bInterfaceConnected = TRUE;
  return TRUE;
}

IKqvHardware* CoHardware::Create(CKqvInterface* owner, CKqvProxy<IHardware>* hardwareObjects,
                                 CKqvProxy<IDarvo>* darvo) {
  CComObject<CoHardware>* object = nullptr;
  if (FAILED(CComObject<CoHardware>::CreateInstance(&object)) || !object) return nullptr;
  // CreateInstance leaves the count at 0. This call makes it 1, so the Release after a failed Bind
  // destroys the object, and on success the caller owns that one reference.
  object->AddRef();
  if (!object->Bind(owner, hardwareObjects, darvo)) {
    object->Release();
    return nullptr;
  }
  return object;
}

HRESULT CoHardware::Make(DISPID dispid, IDispatch** object) {
  CKqvModuleScope scope;
  if (!object) return E_INVALIDARG;
  *object = nullptr;
  const CHardwareObjectRow* row = FindHardwareObjectRow(dispid);
  // S_FALSE passes a SUCCEEDED test, so a client must check the returned pointer for null.
  if (!row || !row->make) return S_FALSE;
  try {
    return row->make(drivers_, object);
  } catch (CException* e) {
    // An MFC exception caught by pointer is freed with Delete.
    e->Delete();
  } catch (...) {
  }
  *object = nullptr;
  // The row may have written the pointer before it raised, so it is cleared again; no exception
  // crosses the COM boundary.
  return S_FALSE;
}

// The numbers from here on must match the rows of the table: KetraCameras asks for row 19, and a
// wrong number would still compile, since every kind is returned as IDispatch.
STDMETHODIMP CoHardware::KetraFilterSets(IDispatch** object) { return Make(1, object); }
STDMETHODIMP CoHardware::KetraObjectiveRevolver(IDispatch** object) { return Make(2, object); }
STDMETHODIMP CoHardware::KetraAmplifiers(IDispatch** object) { return Make(3, object); }
STDMETHODIMP CoHardware::KetraPinholes(IDispatch** object) { return Make(4, object); }
STDMETHODIMP CoHardware::KetraScancontrol(IDispatch** object) { return Make(5, object); }
STDMETHODIMP CoHardware::KetraFocus(IDispatch** object) { return Make(6, object); }
STDMETHODIMP CoHardware::KetraCollimators(IDispatch** object) { return Make(7, object); }
STDMETHODIMP CoHardware::KetraLamps(IDispatch** object) { return Make(8, object); }
STDMETHODIMP CoHardware::KetraLasers(IDispatch** object) { return Make(9, object); }
STDMETHODIMP CoHardware::KetraPmts(IDispatch** object) { return Make(10, object); }
STDMETHODIMP CoHardware::KetraServos(IDispatch** object) { return Make(11, object); }
STDMETHODIMP CoHardware::KetraShutters(IDispatch** object) { return Make(12, object); }
STDMETHODIMP CoHardware::KetraStages(IDispatch** object) { return Make(13, object); }
STDMETHODIMP CoHardware::KetraIntegrators(IDispatch** object) { return Make(14, object); }
STDMETHODIMP CoHardware::KetraLaserLines(IDispatch** object) { return Make(15, object); }
STDMETHODIMP CoHardware::KetraTriggers(IDispatch** object) { return Make(16, object); }
STDMETHODIMP CoHardware::KetraZfin(IDispatch** object) { return Make(17, object); }
STDMETHODIMP CoHardware::AomDrv(IDispatch** object) { return Make(18, object); }
STDMETHODIMP CoHardware::KetraCameras(IDispatch** object) { return Make(19, object); }
