// The user-interface root library: its one creatable class "Frontis.YrelRoot"
// and the four entry points of an in-process server.
#include "interfaces/uiroot/Frontis.h"
#include "platform/atl/AtlBase.h"
#include "platform/base/Module.h"
#include "uiroot/root/YrelRoot.h"

namespace {

CComModule _Module;

BEGIN_OBJECT_MAP(ObjectMap)
OBJECT_ENTRY(CLSID_YrelRoot, frontis::CYrelRoot)
END_OBJECT_MAP()

const yrel::com::TypeLibraryId kLibrary = {LIBID_FRONTISLib, 1, 0, kFrontisLibraryHelp};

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
