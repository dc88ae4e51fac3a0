/*
 * Serves the library's class factories: a lookup in the object map finds the class, its factory is
 * made on first request and cached, and the destructor releases the cache before it ends the
 * module.
 */
#include "automation/host/KqvVbaModule.h"

#include "automation/host/EventInterface.h"
#include "automation/host/ExternalInterface.h"
#include "interfaces/automation/Kqv7Vba.h"
#include "platform/base/Module.h"

namespace {

BEGIN_OBJECT_MAP(g_objectMap)
OBJECT_ENTRY(CLSID_EventInterface, CoEventInterface)
OBJECT_ENTRY(CLSID_Kqv7Application, CoExternalInterface)
END_OBJECT_MAP()

}  // namespace

CKqvVbaModule::CKqvVbaModule() { Init(g_objectMap, YREL_THIS_MODULE(), &kKqv7VbaLibrary); }

CKqvVbaModule::~CKqvVbaModule() {
  ReleaseFactories();
  Term();
}

const _ATL_OBJMAP_ENTRY* CKqvVbaModule::ObjectMap() { return g_objectMap; }

HRESULT CKqvVbaModule::GetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // The map ends at the entry with a null class id. Its index also selects the slot in
  // `factories_`, so a class added to the map needs another slot there.
  for (size_t i = 0; g_objectMap[i].clsid; ++i) {
    if (*g_objectMap[i].clsid != clsid) continue;
    std::lock_guard<std::mutex> guard(lock_);
    if (!factories_[i]) {
      HRESULT hr = g_objectMap[i].getClassObject(IID_IUnknown, reinterpret_cast<void**>(&factories_[i]));
      if (FAILED(hr)) return hr;
    }
    return factories_[i]->QueryInterface(iid, out);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

void CKqvVbaModule::ReleaseFactories() {
  std::lock_guard<std::mutex> guard(lock_);
  for (IUnknown*& factory : factories_) {
    if (factory) factory->Release();
    factory = nullptr;
  }
}
