// The data server library: its application object and the four entry
// points of an in-process COM server. "Darvo.Document" makes one session
// root per instance.
#include <memory>
#include <string>

#include "dataserver/calc/ImageCalculationEngine.h"
#include "dataserver/display/engine/DisplayEngine.h"
#include "dataserver/foundation/ThreadsLeftRunning.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/views/window/RegisterImageWindowViews.h"
#include "interfaces/dataserver/IDarvo.h"
#include "platform/afx/OleLock.h"
#include "platform/base/Module.h"
#include "platform/com/ServerRegistry.h"

namespace {

const yrel::com::TypeLibraryId kLibrary = {LIBID_Darvo, 1, 0, "Darvo"};

// The application lives while the library is loaded; it starts on the
// thread of the first client call, which becomes the data server's main
// thread.
CDarvoSessionApp* g_app = new CDarvoSessionApp();

// The image painters draw through the display engine from the first paint on.
IDisplayRenderingEngine* const g_replacedEngine = InstallDisplayEngine();
// Image calculations run through the calculation engine from the first start on.
IImageCalculationEngine* const g_replacedCalculationEngine = InstallImageCalculationEngine();

struct ModuleEnd {
  ~ModuleEnd() {
    if (g_app) g_app->ExitInstance();
    delete g_app;
    g_app = nullptr;
  }
} moduleEnd;

bool Started() {
  // Recording windows open with the image window's views from the first one on.
  static const bool viewsRegistered = (RegisterImageWindowViews(), true);
  return viewsRegistered && g_app && g_app->InitInstance();
}

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!Started()) return CLASS_E_CLASSNOTAVAILABLE;
  return g_app->GetTemplateServer()->GetClassObject(clsid, iid, object);
}

STDAPI DllCanUnloadNow() {
  if (AfxOleGetLockCount() != 0 || GetRenderLibraryLockCount() != 0) return S_FALSE;
  if (AnyThreadLeftRunning()) return S_FALSE;  // it still runs our code
  if (g_app && g_app->GetTemplateServer() && g_app->GetTemplateServer()->IsInUse()) return S_FALSE;
  return S_OK;
}

STDAPI DllRegisterServer() {
  if (!Started()) return E_FAIL;
  const std::string path = yrel::platform::ModuleFilePath(YREL_THIS_MODULE());
  if (!g_app->GetTemplateServer()->UpdateRegistry(kDarvoDocumentProgId, kDarvoDocumentName, path.c_str()))
    AfxMessageBox("Failed to update the system registry.\nPlease try using REGEDIT.");
  if (FAILED(yrel::com::RegisterTypeLibrary(kLibrary, path.c_str()))) return E_FAIL;
  return S_OK;
}

STDAPI DllUnregisterServer() {
  if (!Started()) return E_FAIL;
  const std::string path = yrel::platform::ModuleFilePath(YREL_THIS_MODULE());
  CDarvoTemplateServer* server = g_app->GetTemplateServer();
  server->UpdateRegistry(kDarvoDocumentProgId, kDarvoDocumentName, path.c_str());
  if (!server->Unregister(kDarvoDocumentProgId)) return E_FAIL;
  if (FAILED(yrel::com::UnregisterTypeLibrary(kLibrary))) return E_FAIL;
  return S_OK;
}
