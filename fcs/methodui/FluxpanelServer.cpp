// The method-development interface's library: its application object (the
// profile under the company key, hosting of outside controls) and the four
// entry points of an in-process COM server with the one class
// "Fluxpanel.Document".
#include <new>
#include <string>

#include "fcs/methodui/dialogs/HostedDialog.h"
#include "fcs/methodui/document/FcsDoc.h"
#include "fcs/methodui/link/FluxpanelModule.h"
#include "interfaces/fcsmethodui/IFluxpanelDocument.h"
#include "platform/afx/AppSlot.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/ModelessDialogHook.h"
#include "platform/afx/OleControlSite.h"
#include "platform/afx/OleLock.h"
#include "platform/afx/OleTemplateServer.h"
#include "platform/afx/WinApp.h"
#include "platform/base/Module.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WindowsHooks.h"

namespace {

// Runs an in-process COM server whose application object lives beside the host's own. That object
// is built when the library loads, but its setup waits for the first call that needs it: the class
// object, registration and unregistration entry points go through Started(), while the unload
// query only looks at counts. Teardown comes with the destruction of the library's static objects.
constexpr char kTypeName[] = "Fluxpanel.Document";

// A library's application: the host's stays the process's application.
class CFluxpanelApp : public CWinApp {
 public:
  explicit CFluxpanelApp(CWinApp* previous) : CWinApp("Fluxpanel") {
    // Puts the host's application back as the current one after the base constructor has run;
    // without a host application there is nothing to restore.
    if (previous) AfxRestoreApp(previous);
  }

  BOOL InitInstance() override {
    // Repeat calls stop here, so the template is added and the hook set only once.
    if (m_started) return TRUE;
    SetRegistryKey("Gorm Kvist Pelm GmbH");
    m_pszProfileName = "Fluxpanel";
    AfxEnableControlContainer();
    m_template = new CMultiDocTemplate(0, RUNTIME_CLASS(FcsDoc), nullptr, nullptr);
    AddDocTemplate(m_template);
    m_server.ConnectTemplate(CLSID_FluxpanelDocument, m_template, TRUE);
    SetFluxpanelApp(this);
    // Keys and mouse messages of the host's queue reach an active dialog
    // of this module first.
    m_hook = SetWindowsHookExA(WH_GETMESSAGE, &HookMessages, nullptr, GetCurrentThreadId());
    m_started = true;
    return TRUE;
  }
  int ExitInstance() override {
    // The hook goes first, while this object and its code still exist for the callback to use.
    if (m_hook) UnhookWindowsHookEx(m_hook);
    m_hook = nullptr;
    SetFluxpanelApp(nullptr);
    return CWinApp::ExitInstance();
  }
  static LRESULT CALLBACK HookMessages(int code, WPARAM wParam, LPARAM lParam);
  COleTemplateServer& Server() { return m_server; }

 private:
  bool m_started = false;
  HHOOK m_hook = nullptr;
  CMultiDocTemplate* m_template = nullptr;
  COleTemplateServer m_server;
};

CFluxpanelApp* g_app = new CFluxpanelApp(AfxGetApp());

// Declared after g_app, and cleans up through it when the library's statics are destroyed.
struct ModuleEnd {
  ~ModuleEnd() {
    if (g_app) g_app->ExitInstance();
    delete g_app;
    g_app = nullptr;
  }
} moduleEnd;

bool Started() { return g_app && g_app->InitInstance(); }

LRESULT CALLBACK CFluxpanelApp::HookMessages(int code, WPARAM wParam, LPARAM lParam) {
  MSG* msg = reinterpret_cast<MSG*>(lParam);
  // A message the dialog takes ends here and is not passed to the next hook.
  if (ModelessDialogHook(code, wParam, msg, CHostedDialog::ActiveDialog(), g_app)) return 0;
  // A nonzero answer from the next hook blanks the message, so the host's loop dispatches only
  // WM_NULL.
  if (CallNextHookEx(g_app ? g_app->m_hook : nullptr, code, wParam, lParam) && msg) msg->message = WM_NULL;
  return 0;
}

}  // namespace

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!Started()) return CLASS_E_CLASSNOTAVAILABLE;
  return g_app->Server().GetClassObject(clsid, iid, object);
}

STDAPI DllCanUnloadNow() {
  // Either an outstanding lock or a server in use keeps the library loaded.
  if (AfxOleGetLockCount() != 0) return S_FALSE;
  if (g_app && g_app->Server().IsInUse()) return S_FALSE;
  return S_OK;
}

STDAPI DllRegisterServer() {
  // Registration needs the full setup too, since ConnectTemplate gives the server its class id.
  if (!Started()) return E_FAIL;
  const std::string path = yrel::platform::ModuleFilePath(YREL_THIS_MODULE());
  return g_app->Server().UpdateRegistry(kFluxpanelDocumentProgId, kTypeName, path.c_str()) ? S_OK : E_FAIL;
}

STDAPI DllUnregisterServer() {
  if (!Started()) return E_FAIL;
  return g_app->Server().Unregister(kFluxpanelDocumentProgId) ? S_OK : E_FAIL;
}
