// The automation host library: its application object and the four entry
// points of an in-process COM server. The application starts on the thread
// of the first client call and ends when the library is unloaded.
#include "automation/core/KqvModuleState.h"
#include "automation/host/KqvVbaApp.h"
#include "platform/base/Module.h"
#include "platform/com/Com.h"

namespace {

CKqvVbaApp* g_app = new CKqvVbaApp();

// The application ends with the library; it starts again at the next use.
void EndApplication() {
  if (g_app && g_app->IsStarted()) g_app->ExitInstance();
}

struct ModuleEnd {
  ModuleEnd() { yrel::platform::AtLibraryEnd(YREL_THIS_MODULE(), &EndApplication); }
  ~ModuleEnd() {
    EndApplication();
    // At the process's end the servers this host drove (loaded after it)
    // have ended already: what the application still holds of them points
    // into freed memory, so it is not released but goes with the process.
    if (yrel::platform::IsProcessEnding()) return;
    delete g_app;
    g_app = nullptr;
  }
} moduleEnd;

bool Started() { return g_app && g_app->InitInstance(); }

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  CKqvModuleScope scope;
  if (!Started()) return CLASS_E_CLASSNOTAVAILABLE;
  const HRESULT hr = g_app->GetModule().GetClassObject(clsid, iid, object);
  if (hr != CLASS_E_CLASSNOTAVAILABLE) return hr;
  return g_app->GetTemplateServer().GetClassObject(clsid, iid, object);
}

STDAPI DllCanUnloadNow() { return g_app && !g_app->CanUnload() ? S_FALSE : S_OK; }

STDAPI DllRegisterServer() {
  CKqvModuleScope scope;
  if (!g_app) return E_FAIL;
  return g_app->GetModule().RegisterServer(TRUE);
}

STDAPI DllUnregisterServer() {
  CKqvModuleScope scope;
  if (!g_app) return E_FAIL;
  g_app->GetModule().UnregisterServer(TRUE);
  return S_OK;
}
