#pragma once
// Creatable classes: a class derives from CComCoClass<Class, &CLSID_Class>,
// declares its registry keys with DECLARE_CLASS_REGISTRY and is listed in the
// module's object map; the module then hands out its class factory and
// writes its keys. A class that declares DECLARE_AGGREGATABLE can be made
// part of an outer object (asked for IUnknown, as COM requires); others
// answer CLASS_E_NOAGGREGATION.
#include "platform/atl/CComAggObject.h"
#include "platform/atl/CComObject.h"
#include "platform/com/ErrorInfo.h"

class CComClassFactory : public IClassFactory, public CComObjectRootEx<CComMultiThreadModel> {
 public:
  BEGIN_COM_MAP(CComClassFactory)
  COM_INTERFACE_ENTRY(IClassFactory)
  END_COM_MAP()

  STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    return creator_ ? creator_(outer, iid, out) : E_UNEXPECTED;
  }
  STDMETHOD(LockServer)(BOOL lock) override {
    if (lock) yrel::atl::LockModule();
    else yrel::atl::UnlockModule();
    return S_OK;
  }
  void SetCreator(yrel::atl::CreatorFunction creator) { creator_ = creator; }

 private:
  yrel::atl::CreatorFunction creator_ = nullptr;
};

template <class T, const CLSID* pclsid = &CLSID_NULL>
class CComCoClass {
 public:
  static const CLSID& GetObjectCLSID() { return *pclsid; }
  static constexpr bool kAggregatable = false;

  static HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) {
      if constexpr (T::kAggregatable) {
        if (iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
        CComAggObject<T>* inner = nullptr;
        HRESULT hr = CComAggObject<T>::CreateInstance(outer, &inner);
        if (FAILED(hr)) return hr;
        inner->AddRef();
        *out = static_cast<IUnknown*>(inner);
        return S_OK;
      } else {
        return CLASS_E_NOAGGREGATION;
      }
    }
    CComObject<T>* object = nullptr;
    HRESULT hr = CComObject<T>::CreateInstance(&object);
    if (FAILED(hr)) return hr;
    object->AddRef();
    hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }

  static HRESULT GetClassObject(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto* factory = new (std::nothrow) CComObjectNoLock<CComClassFactory>;
    if (!factory) return E_OUTOFMEMORY;
    factory->SetCreator(&T::CreateInstance);
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
  }

  // Without DECLARE_CLASS_REGISTRY: the CLSID and library path only.
  static HRESULT UpdateRegistry(BOOL registering) {
    return yrel::atl::UpdateClassRegistry(registering, *pclsid, nullptr, nullptr, nullptr, "Apartment");
  }

  // Sets the thread's error info and returns hr (DISP_E_EXCEPTION for 0).
  static HRESULT Error(LPCOLESTR description, REFIID iid = GUID_NULL, HRESULT hr = 0) {
    return yrel::com::ReportError(hr ? hr : DISP_E_EXCEPTION, iid, nullptr, description);
  }
};

// In a CComCoClass: the class's ProgIDs, description and threading model.
#define DECLARE_CLASS_REGISTRY(progId, versionIndependentProgId, description, threadingModel)                    \
  static HRESULT UpdateRegistry(BOOL registering) {                                                             \
    return ::yrel::atl::UpdateClassRegistry(registering, GetObjectCLSID(), progId, versionIndependentProgId,   \
                                            description, threadingModel);                                       \
  }

// In a CComCoClass: the class may be created as part of an outer object.
#define DECLARE_AGGREGATABLE(x) static constexpr bool kAggregatable = true;
