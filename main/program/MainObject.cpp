#include "main/program/MainObject.h"

#include <cstdio>
#include <new>

#include "main/configuration/ConfigurationManager.h"
#include "main/operator/OperatorScript.h"
#include "main/program/ModalHook.h"
#include "main/host/ServerModule.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassObjects.h"
#include "platform/com/ServerRegistry.h"
#include "platform/com/Utf16.h"
#include "platform/win/MessageBox.h"

using yrel::com::BstrFromUtf8;
using yrel::com::BstrToUtf8;

namespace {

constexpr UINT kStartupFailedId = 153;

const BuiltInCommandDef<CMainObject> kMainCommands[] = {
    {.name = "CommandList",
     .id = 1,
     .GetListSize = &CMainObject::CommandListSize,
     .GetListString = &CMainObject::CommandListString},
    {.name = nullptr},
};

}  // namespace

HRESULT CMainObject::Create(CMainObject** object) {
  if (!object) return E_POINTER;
  *object = new (std::nothrow) CMainObject;
  if (!*object) return E_OUTOFMEMORY;
  if (HRESULT hr = (*object)->m_builtIn.SetUp(*object, kMainCommands, 2); FAILED(hr)) {
    (*object)->Release();
    *object = nullptr;
    return hr;
  }
  return S_OK;
}

CMainObject::CMainObject()
    : m_builtIn(static_cast<CCommandDistributor*>(this)), m_quitMessage(RegisterWindowMessage("YREL_QUIT")) {
  m_builtIn.SetRegisteredFace(ServerFace());
  Module().Lock();
}

CMainObject::~CMainObject() {
  Module().Unlock();
  ReleaseManager();
  if (m_hook) {
    m_hook->Hook(nullptr, nullptr);
    m_hook->Release();
    m_hook = nullptr;
  }
  ReleaseRoot();
  DestroyEntries();
  m_builtIn.Records().RemoveAll();
  m_builtIn.SetDistributor(nullptr);
}

void CMainObject::ReleaseRoot() {
  IYrelRoot* root = m_root;
  m_root = nullptr;
  if (root) root->Release();
}

STDMETHODIMP CMainObject::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IUnknown || iid == __uuidof(IYrelCommandDistributor)) *object = Distributor();
  else if (iid == __uuidof(IYrelCommandServer) || iid == IID_IDispatch) *object = ServerFace();
  else return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CMainObject::AddRef() { return static_cast<ULONG>(++m_refs); }

STDMETHODIMP_(ULONG) CMainObject::Release() {
  const LONG refs = --m_refs;
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

// The server face answers as the distributor does.
#define YREL_FORWARD_CALL_(name, params, args) \
  STDMETHODIMP CMainObject::name params { return CCommandDistributor::name args; }
YREL_FORWARD_CALL_(IsVisible, (LONG h, VARIANT_BOOL* v), (h, v))
YREL_FORWARD_CALL_(IsEnabled, (LONG h, VARIANT_BOOL* v), (h, v))
YREL_FORWARD_CALL_(IsChecked, (LONG h, VARIANT_BOOL* v), (h, v))
YREL_FORWARD_CALL_(GetMinimum, (LONG h, DOUBLE* v), (h, v))
YREL_FORWARD_CALL_(GetMaximum, (LONG h, DOUBLE* v), (h, v))
YREL_FORWARD_CALL_(GetListSize, (LONG h, LONG* v), (h, v))
YREL_FORWARD_CALL_(GetListString, (LONG h, LONG i, BSTR* v), (h, i, v))
YREL_FORWARD_CALL_(GetListColor, (LONG h, LONG i, OLE_COLOR* v), (h, i, v))
YREL_FORWARD_CALL_(GetDoubleValue, (LONG h, DOUBLE* v), (h, v))
YREL_FORWARD_CALL_(GetLongValue, (LONG h, LONG* v), (h, v))
YREL_FORWARD_CALL_(GetStringValue, (LONG h, BSTR* v), (h, v))
YREL_FORWARD_CALL_(GetColor, (LONG h, OLE_COLOR* v), (h, v))
YREL_FORWARD_CALL_(GetListLongValue, (LONG h, LONG i, LONG* v), (h, i, v))
YREL_FORWARD_CALL_(GetListDoubleValue, (LONG h, LONG i, DOUBLE* v), (h, i, v))
YREL_FORWARD_CALL_(GetInterface, (LONG h, IUnknown** v), (h, v))
YREL_FORWARD_CALL_(ExecuteCommand, (LONG h), (h))
YREL_FORWARD_CALL_(ExecuteListCommand, (LONG h, LONG i), (h, i))
YREL_FORWARD_CALL_(ExecuteListSelection, (LONG h, LONG i), (h, i))
YREL_FORWARD_CALL_(SetDoubleValue, (LONG h, DOUBLE v), (h, v))
YREL_FORWARD_CALL_(SetLongValue, (LONG h, LONG v), (h, v))
YREL_FORWARD_CALL_(SetStringValue, (LONG h, BSTR v), (h, v))
YREL_FORWARD_CALL_(SetColor, (LONG h, OLE_COLOR v), (h, v))
#undef YREL_FORWARD_CALL_

STDMETHODIMP CMainObject::RequestForServer(LONG handle, BSTR command) {
  return m_builtIn.RequestForServer(handle, command);
}

IYrelCommandServer* CMainObject::DirectServer(IYrelCommandServer* registered) {
  return registered == ServerFace() ? static_cast<IYrelCommandServer*>(&m_builtIn) : registered;
}

LONG CMainObject::CommandListSize(LONG) { return GetServedCount(); }

int CMainObject::CommandListString(LONG, LONG index, CSmallString& name) { return GetServedName(index, name); }

// Start-up and the loop.

HRESULT CMainObject::EnsureConfigurationManager() {
  if (m_manager) return S_OK;
  CConfigurationManager* manager = nullptr;
  if (HRESULT hr = CConfigurationManager::Create(&manager); FAILED(hr)) return hr;
  m_manager = manager;
  m_manager->SetParentLink(this);
  return S_OK;
}

HRESULT CMainObject::StartUp(const char* rootProgId, const char* configuration, const char* commandLine) {
  if (!rootProgId) return E_INVALIDARG;
  if (!m_configuration.Assign(configuration)) return E_OUTOFMEMORY;
  if (HRESULT hr = EnsureConfigurationManager(); FAILED(hr)) return hr;
  if (!m_manager->CreateAppWindow()) return E_OUTOFMEMORY;

  // The root: remote server, then local server, then in-process server.
  HRESULT hr = E_FAIL;
  const std::u16string progId = yrel::com::Utf8ToUtf16(rootProgId);
  for (DWORD context : {DWORD(CLSCTX_REMOTE_SERVER), DWORD(CLSCTX_LOCAL_SERVER), DWORD(CLSCTX_INPROC_SERVER)}) {
    CLSID clsid = {};
    hr = CLSIDFromProgID(progId.c_str(), &clsid);
    if (SUCCEEDED(hr))
      hr = CoCreateInstance(clsid, nullptr, context, __uuidof(IYrelRoot), reinterpret_cast<void**>(&m_root));
    if (SUCCEEDED(hr)) break;
    m_root = nullptr;
  }
  if (FAILED(hr)) return hr;

  IUnknown* engine = nullptr;
  BSTR line = BstrFromUtf8(commandLine ? commandLine : "");
  BSTR startup = nullptr;
  do {
    if (!line) {
      hr = E_OUTOFMEMORY;
      break;
    }
    if (FAILED(hr = m_root->SetCommandLine(line))) break;
    if (FAILED(hr = m_root->SetCommandDistributor(Distributor()))) break;
    if (m_configuration.GetLength() == 0) {
      if (FAILED(hr = m_root->GetStartupConfiguration(&startup))) break;
      if (!m_configuration.Assign(BstrToUtf8(startup).c_str())) {
        hr = E_OUTOFMEMORY;
        break;
      }
    }
    if (FAILED(hr = m_builtIn.SetDistributor(Distributor()))) break;
    if (!m_hook && FAILED(hr = CModalHook::Create(&m_hook))) {
      m_hook = nullptr;
      break;
    }
    const bool haveEngine = SUCCEEDED(m_root->GetIApc(&engine));
    m_hook->Hook(this, haveEngine ? engine : nullptr);
    if (FAILED(hr = m_manager->StartUp(m_configuration))) break;
    HWND appWindow = m_manager->GetAppWindow();
    if (FAILED(hr = m_root->SetMainWindow(reinterpret_cast<LONG_PTR>(appWindow)))) break;
    m_hook->SetMainWindow(appWindow);
    hr = S_OK;
  } while (false);
  SysFreeString(line);
  SysFreeString(startup);
  if (engine) engine->Release();
  if (FAILED(hr)) {
    // The built-in part holds the main object itself: let go, or it never ends.
    m_builtIn.SetDistributor(nullptr);
    ReleaseManager();
    ReleaseRoot();
  }
  return hr;
}

bool CMainObject::Run(const char* rootProgId, const char* configuration, const char* commandLine) {
  const HRESULT started = StartUp(rootProgId, configuration, commandLine);
  if (SUCCEEDED(started)) {
    COperatorScript operatorScript;
    operatorScript.Start();
    while (PumpMessage()) {
    }
    operatorScript.Stop();
    return true;
  }
  CSmallString text;
  if (!text.LoadString(kStartupFailedId) || text.GetLength() == 0) text.Assign("Insufficient memory!");
  std::fprintf(stderr, "yrel: the start-up failed (0x%08X)\n", static_cast<unsigned>(started));
  MessageBox(nullptr, text, nullptr, MB_OK);
  return false;
}

bool CMainObject::PumpMessage() {
  if (m_quit) return false;
  MSG message = {};
  if (m_idle && !PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE)) {
    m_idle = OnIdle();
    return true;
  }
  if (!GetMessage(&message, nullptr, 0, 0)) {
    PostQuitMessage(0);
    return false;
  }
  if (message.message == m_quitMessage) {
    m_quit = TRUE;
    return false;
  }
  if (!PreTranslateMessage(&message)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  m_idle = TRUE;
  return true;
}

bool CMainObject::PreTranslateMessage(MSG* message) {
  if (FAILED(EnsureConfigurationManager())) return false;
  if (m_root) {
    VARIANT_BOOL handled = VARIANT_FALSE;
    m_root->MessageFilter(reinterpret_cast<LONG_PTR>(message->hwnd), message->message, message->wParam, message->lParam,
                         &handled);
    if (handled) return true;
  }
  return m_manager->PreTranslateMessage(message) != FALSE;
}

bool CMainObject::OnIdle() {
  if (!m_root) return false;
  VARIANT_BOOL more = VARIANT_FALSE;
  m_root->DoIdle(&more);
  return more != VARIANT_FALSE;
}

// The manager and its dialogs go; what holds it lets go first.
void CMainObject::ReleaseManager() {
  if (!m_manager) return;
  CConfigurationManager* manager = m_manager;
  m_manager = nullptr;
  manager->LetGo();
  manager->Release();
}

// Host-link operations.

BOOL CMainObject::RequestExit() {
  m_builtIn.SetDistributor(nullptr);
  if (m_root) m_root->SetCommandDistributor(nullptr);
  ReleaseManager();
  ReleaseAllServersAndClients();
  // The flag ends the loop even when a nested loop (a modal dialog still
  // up) takes the posted message; the message wakes the loop.
  m_quit = TRUE;
  PostMessage(nullptr, m_quitMessage, 0, 0);
  return TRUE;
}

BOOL CMainObject::GetCommandDistributor(IYrelCommandDistributor** distributor) {
  if (!distributor) return FALSE;
  return SUCCEEDED(QueryInterface(__uuidof(IYrelCommandDistributor), reinterpret_cast<void**>(distributor)));
}

BOOL CMainObject::QueryShutdown() {
  if (!m_root) return TRUE;
  VARIANT_BOOL done = VARIANT_FALSE;
  if (FAILED(m_root->Shutdown(&done))) return FALSE;
  return done != VARIANT_FALSE;
}

BOOL CMainObject::PreConfigurationLoad() {
  if (!m_root) return TRUE;
  VARIANT_BOOL go = VARIANT_FALSE;
  if (FAILED(m_root->PreConfigurationLoad(&go))) return FALSE;
  return go != VARIANT_FALSE;
}

void CMainObject::PostConfigurationLoad() {
  if (m_root) m_root->PostConfigurationLoad();
}

BOOL CMainObject::PreConfigurationUnload() {
  if (!m_root) return TRUE;
  VARIANT_BOOL go = VARIANT_FALSE;
  if (FAILED(m_root->PreConfigurationUnload(&go))) return FALSE;
  return go != VARIANT_FALSE;
}

void CMainObject::PostConfigurationUnload() {
  if (m_root) m_root->PostConfigurationUnload();
}

BOOL CMainObject::GetCommandLine(CSmallString& commandLine) {
  if (!m_root) return TRUE;
  BSTR line = nullptr;
  if (FAILED(m_root->GetCommandLine(&line))) return FALSE;
  BOOL stored = TRUE;
  if (!line) commandLine.Empty();
  else stored = commandLine.Assign(BstrToUtf8(line).c_str()) ? TRUE : FALSE;
  SysFreeString(line);
  return stored;
}
