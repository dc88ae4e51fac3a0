// The method-development interface's library: its application object (the
// profile under the company key, hosting of outside controls) and the four
// entry points of an in-process COM server with the one class
// "Fluxpanel.Document".
#include <new>
#include <string>

#include "fcs/methodui/document/FcsDoc.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "interfaces/fcsmethodui/IFluxpanelDocument.h"
#include "platform/afx/AppSlot.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/OleControlSite.h"
#include "platform/afx/OleLock.h"
#include "platform/afx/OleTemplateServer.h"
#include "platform/afx/WinApp.h"
#include "platform/base/Module.h"

namespace {

constexpr char kTypeName[] = "Fluxpanel.Document";

// A library's application: the host's stays the process's application.
class CFluxpanelApp : public CWinApp {
 public:
  explicit CFluxpanelApp(CWinApp* previous) : CWinApp("Fluxpanel") {
    if (previous) AfxRestoreApp(previous);
  }

  BOOL InitInstance() override {
    if (m_started) return TRUE;
    SetRegistryKey("Gorm Kvist Pelm GmbH");
    m_pszProfileName = "Fluxpanel";
    AfxEnableControlContainer();
    m_template = new CMultiDocTemplate(0, RUNTIME_CLASS(FcsDoc), nullptr, nullptr);
    AddDocTemplate(m_template);
    m_server.ConnectTemplate(CLSID_FluxpanelDocument, m_template, TRUE);
    SetFluxpanelApp(this);
    m_started = true;
    return TRUE;
  }
  int ExitInstance() override {
    SetFluxpanelApp(nullptr);
    return CWinApp::ExitInstance();
  }
  COleTemplateServer& Server() { return m_server; }

 private:
  bool m_started = false;
  CMultiDocTemplate* m_template = nullptr;
  COleTemplateServer m_server;
};

CFluxpanelApp* g_app = new CFluxpanelApp(AfxGetApp());

struct ModuleEnd {
  ~ModuleEnd() {
    if (g_app) g_app->ExitInstance();
    delete g_app;
    g_app = nullptr;
  }
} moduleEnd;

bool Started() { return g_app && g_app->InitInstance(); }

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!Started()) return CLASS_E_CLASSNOTAVAILABLE;
  return g_app->Server().GetClassObject(clsid, iid, object);
}

STDAPI DllCanUnloadNow() {
  if (AfxOleGetLockCount() != 0) return S_FALSE;
  if (g_app && g_app->Server().IsInUse()) return S_FALSE;
  return S_OK;
}

STDAPI DllRegisterServer() {
  if (!Started()) return E_FAIL;
  const std::string path = yrel::platform::ModuleFilePath(YREL_THIS_MODULE());
  return g_app->Server().UpdateRegistry(kFluxpanelDocumentProgId, kTypeName, path.c_str()) ? S_OK : E_FAIL;
}

STDAPI DllUnregisterServer() {
  if (!Started()) return E_FAIL;
  return g_app->Server().Unregister(kFluxpanelDocumentProgId) ? S_OK : E_FAIL;
}
