// The vector mathematics library: its one class's factory, registration
// through the diagram library's own registry writer, and the unload test.
#include "diagram/module/ClassFactory.h"
#include "diagram/module/ModuleLock.h"
#include "diagram/module/RegistryWriter.h"
#include "platform/com/ServerRegistry.h"
#include "vectormath/core/Voxcalc.h"

namespace {

constexpr const char* kProgId = "Voxcalc.Voxcalc";

HRESULT UpdateVoxcalcRegistry(BOOL registering) {
  if (!registering) return UnregisterClass(CLSID_Voxcalc, kProgId, 3, 2);
  return RegisterObjectClass(CLSID_Voxcalc, kProgId, kProgId, &LIBID_VOXCALCLib, 3, 2, "Both");
}

// Ties the class ID to its factory function and its registry function. The second row, all null,
// is the end mark.
ClassObjectRow g_objectMap[] = {
    {&CLSID_Voxcalc, &CVoxcalc::CreateInstance, &UpdateVoxcalcRegistry, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

const yrel::com::TypeLibraryId kLibrary = {LIBID_VOXCALCLib, 3, 2, "Voxcalc 3.2 Type Library"};

// Its destructor runs when the library's static objects are destroyed, at unload or process exit,
// and hands the class table to ReleaseClassFactories.
struct LibraryEnd {
  ~LibraryEnd() { ReleaseClassFactories(g_objectMap); }
} g_libraryEnd;

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  return GetMapClassObject(g_objectMap, clsid, iid, object);
}

STDAPI DllCanUnloadNow() { return ModuleLockCount() == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  // The class entries go first; if they fail, that result is returned and the type library is not
  // registered.
  if (HRESULT hr = UpdateVoxcalcRegistry(TRUE); FAILED(hr)) return hr;
  return yrel::com::RegisterTypeLibrary(kLibrary, RegistryModulePath().c_str());
}

STDAPI DllUnregisterServer() {
  // Neither result is looked at, so a failure here does not keep the type library from being
  // unregistered.
  UpdateVoxcalcRegistry(FALSE);
  yrel::com::UnregisterTypeLibrary(kLibrary);
  return S_OK;
}
