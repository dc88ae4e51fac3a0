// The correlator server's library entry points: class objects of the two
// creatable classes, registration and the unload test.
#include <string>

#include "fcs/correlator/ClassFactory.h"
#include "fcs/correlator/core/CorrModule.h"
#include "fcs/correlator/core/DEZArezadirid.h"
#include "platform/base/Module.h"
#include "platform/com/ServerRegistry.h"

namespace {

using correlix::ClassFactory;

template <class Object>
IUnknown* New(IUnknown* outer) {
  Object* object = Object::Create();
  if (!object) return nullptr;
  if (outer) return object->Aggregate(outer);
  return static_cast<IUnknown*>(static_cast<typename Object::Implemented*>(object));
}

struct CreatableClass {
  yrel::com::ClassRegistration registration;
  ClassFactory::Creator creator;
};

const CreatableClass kClasses[] = {
    {{CLSID_DEZArezadirid, "DEZArezadirid Class", "DEZArezadirid.DEZArezadirid.1", "DEZArezadirid.DEZArezadirid",
      "Both", &LIBID_CORRELIXLib},
     &New<correlix::DEZArezadirid>},
    {{CLSID_CorrModule, "CorrModule Class", "CorrModule.CorrModule.1", "CorrModule.CorrModule", "Both",
      &LIBID_CORRELIXLib},
     &New<correlix::CorrModule>},
};

const yrel::com::TypeLibraryId kLibrary = {LIBID_CORRELIXLib, 1, 0, "Correlix 1.0 Typbibliothek"};

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (const CreatableClass& c : kClasses) {
    if (c.registration.clsid != clsid) continue;
    ClassFactory* factory = new (std::nothrow) ClassFactory(c.creator);
    if (!factory) return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow() { return correlix::ServerInUse() ? S_FALSE : S_OK; }

STDAPI DllRegisterServer() {
  const std::string path = yrel::platform::ModuleFilePath(YREL_THIS_MODULE());
  for (const CreatableClass& c : kClasses) {
    const HRESULT hr = yrel::com::RegisterServerClass(c.registration, path.c_str());
    if (FAILED(hr)) return hr;
  }
  return yrel::com::RegisterTypeLibrary(kLibrary, path.c_str());
}

STDAPI DllUnregisterServer() {
  HRESULT result = S_OK;
  for (const CreatableClass& c : kClasses) {
    const HRESULT hr = yrel::com::UnregisterServerClass(c.registration);
    if (FAILED(hr)) result = hr;
  }
  const HRESULT hr = yrel::com::UnregisterTypeLibrary(kLibrary);
  return FAILED(hr) ? hr : result;
}
