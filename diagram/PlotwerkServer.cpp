// The diagram and table library: its start when it is loaded, its object
// map of creatable classes with their cached class factories, its
// registration and the unload test. The window class and the cursor set
// go with the library's module destructors when it is unloaded.
#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/classes/automation/Plotwerk.h"
#include "diagram/module/ClassFactory.h"
#include "diagram/module/ClassRegistration.h"
#include "diagram/module/ModuleLock.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/module/RegistryWriter.h"
#include "diagram/classes/automation/PlotwerkControl.h"
#include "diagram/table/YrelTable.h"
#include "diagram/table/YrelTableControl.h"
#include "interfaces/plotwerk/PlotwerkClasses.h"
#include "platform/base/Module.h"
#include "platform/com/TypeLibraryFile.h"

namespace {

template <int row>
HRESULT UpdateRow(BOOL registering) {
  return UpdateClassRegistry(kPlotwerkClasses[row], registering);
}

// Rows in the order of kPlotwerkClasses: registration, unregistration and
// lookup run in this order.
ClassObjectRow g_objectMap[] = {
    {&CLSID_Plotwerk, &CPlotwerk::CreateInstance, &UpdateRow<0>, nullptr},
    {&CLSID_PlotwerkControl, &CPlotwerkControl::CreateInstance, &UpdateRow<1>, nullptr},
    {&CLSID_YrelTable, &CYrelTable::CreateInstance, &UpdateRow<2>, nullptr},
    {&CLSID_YrelTableControl, &CYrelTableControl::CreateInstance, &UpdateRow<3>, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// The loading thread becomes the error registry's main thread. Without its
// message texts the library refuses to load.
struct LibraryStart {
  LibraryStart() {
    if (SUCCEEDED(StartPlotwerkErrors())) return;
    ShowRecordedErrors();
    yrel::platform::RefuseLibraryStart(YREL_THIS_MODULE());
  }
  ~LibraryStart() { ReleaseClassFactories(g_objectMap); }
} g_libraryStart;

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  return GetMapClassObject(g_objectMap, clsid, iid, object);
}

STDAPI DllCanUnloadNow() { return ModuleLockCount() == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  for (const ClassObjectRow* row = g_objectMap; row->clsid; ++row)
    if (HRESULT hr = row->updateRegistry(TRUE); FAILED(hr)) return hr;
  return yrel::com::RegisterModuleTypeLibrary(RegistryModulePath().c_str());
}

STDAPI DllUnregisterServer() {
  for (const ClassObjectRow* row = g_objectMap; row->clsid; ++row) row->updateRegistry(FALSE);
  yrel::com::UnregisterModuleTypeLibrary(RegistryModulePath().c_str());
  return S_OK;
}
