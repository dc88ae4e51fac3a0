// The FCS display server library: its application object and the four
// entry points of an in-process COM server. "Corvisto.Document" makes one
// session root per instance.
#include <string>

#include "dataserver/foundation/ThreadsLeftRunning.h"
#include "fcs/display/app/CorvistoApp.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "fcs/display/views/FcsViewRegistry.h"
#include "interfaces/fcsdisplay/ICorvisto.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/OleLock.h"
#include "platform/base/Module.h"
#include "platform/com/ServerRegistry.h"

namespace {

const yrel::com::TypeLibraryId kLibrary = {LIBID_Corvisto, 1, 0, "Corvisto"};

// The application lives while the library is loaded; it starts on the
// thread of the first client call, which becomes the library's main thread.
CCorvistoApp* g_app = new CCorvistoApp(RUNTIME_CLASS(CFcsSessionRoot));

struct ModuleEnd {
  ~ModuleEnd() {
    if (g_app) g_app->ExitInstance();
    delete g_app;
    g_app = nullptr;
  }
} moduleEnd;

bool Started() {
  if (!g_app) return false;
  RegisterFcsViews();
  return g_app->InitInstance();
}

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!Started()) return CLASS_E_CLASSNOTAVAILABLE;
  return g_app->GetTemplateServer()->GetClassObject(clsid, iid, object);
}

STDAPI DllCanUnloadNow() {
  if (AfxOleGetLockCount() != 0) return S_FALSE;
  if (AnyThreadLeftRunning()) return S_FALSE;  // it still runs our code
  if (g_app && g_app->GetTemplateServer() && g_app->GetTemplateServer()->IsInUse()) return S_FALSE;
  return S_OK;
}

STDAPI DllRegisterServer() {
  if (!Started()) return E_FAIL;
  const std::string path = yrel::platform::ModuleFilePath(YREL_THIS_MODULE());
  if (!g_app->GetTemplateServer()->UpdateRegistry(kCorvistoProgId, kCorvistoTypeName, path.c_str())) return E_FAIL;
  if (FAILED(yrel::com::RegisterTypeLibrary(kLibrary, path.c_str()))) return E_FAIL;
  return S_OK;
}

STDAPI DllUnregisterServer() {
  if (!Started()) return E_FAIL;
  const std::string path = yrel::platform::ModuleFilePath(YREL_THIS_MODULE());
  CCorvistoTemplateServer* server = g_app->GetTemplateServer();
  server->UpdateRegistry(kCorvistoProgId, kCorvistoTypeName, path.c_str());
  const BOOL removed = server->Unregister(kCorvistoProgId);
  const HRESULT library = yrel::com::UnregisterTypeLibrary(kLibrary);
  return removed && SUCCEEDED(library) ? S_OK : E_FAIL;
}
