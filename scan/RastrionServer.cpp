// The scan controller library: the class factory entry of its one
// registered class, "Rastrion.YrelRastrion".
#include "platform/atl/AtlBase.h"
#include "platform/base/Module.h"
#include "scan/server/YrelRastrion.h"

namespace {

CComModule _Module;

BEGIN_OBJECT_MAP(ObjectMap)
OBJECT_ENTRY(CLSID_YrelRastrion, CYrelRastrion)
END_OBJECT_MAP()

const yrel::com::TypeLibraryId kLibrary = {LIBID_RASTRIONLib, 1, 0, "Rastrion 1.0 Type Library"};

// Ties the module's set-up to the library's loading and unloading through one static object. It
// must stay below _Module, ObjectMap and kLibrary: statics of one file are built in order and
// destroyed in reverse, so Init finds them ready and Term runs before _Module is destroyed.
struct ModuleStart {
  ModuleStart() { _Module.Init(ObjectMap, YREL_THIS_MODULE(), &kLibrary); }
  ~ModuleStart() { _Module.Term(); }
} moduleStart;

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  return _Module.GetClassObject(clsid, iid, object);
}
STDAPI DllCanUnloadNow() { return _Module.DllCanUnloadNow(); }
STDAPI DllRegisterServer() { return _Module.RegisterServer(TRUE); }
STDAPI DllUnregisterServer() { return _Module.UnregisterServer(TRUE); }
