#include "main/program/ModalHook.h"

#include <new>

#include "main/program/MainObject.h"
#include "main/host/ServerModule.h"
#include "platform/base/ProcessId.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WindowStyles.h"

HRESULT CModalHook::Create(CModalHook** hook) {
  if (!hook) return E_POINTER;
  *hook = new (std::nothrow) CModalHook;
  return *hook ? S_OK : E_OUTOFMEMORY;
}

CModalHook::CModalHook() { Module().Lock(); }

CModalHook::~CModalHook() {
  m_refs = 1 << 20;  // the engine's hand-back below may take and return references
  Hook(nullptr, nullptr);
  m_disableStack.RemoveAll();
  if (m_inner) m_inner->Release();
  m_inner = nullptr;
  Module().Unlock();
}

STDMETHODIMP CModalHook::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == __uuidof(IApcModalState)) {
    *object = static_cast<IApcModalState*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CModalHook::AddRef() { return static_cast<ULONG>(++m_refs); }

STDMETHODIMP_(ULONG) CModalHook::Release() {
  const LONG refs = --m_refs;
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

bool CModalHook::Hook(CMainObject* owner, IUnknown* engineObject) {
  GiveBack();
  if (m_engine) m_engine->Release();
  m_engine = nullptr;
  m_owner = owner;
  if (!engineObject) return true;
  if (m_inner) m_inner->Release();
  m_inner = nullptr;
  if (FAILED(engineObject->QueryInterface(__uuidof(IApcEngine), reinterpret_cast<void**>(&m_engine)))) {
    m_engine = nullptr;
    return false;
  }
  IUnknown* current = nullptr;
  if (FAILED(m_engine->GetModalState(&current)) || !current) return false;
  bool hooked = SUCCEEDED(current->QueryInterface(__uuidof(IApcModalState), reinterpret_cast<void**>(&m_inner)));
  if (!hooked) m_inner = nullptr;
  hooked = hooked && SUCCEEDED(m_engine->SetModalState(static_cast<IApcModalState*>(this)));
  current->Release();
  return hooked;
}

// The engine holds the hook while it is installed; put back what it had, so
// that the hook (and with it the program's last module lock) ends with its
// owner, not with the automation host's library, which any automation object
// still alive keeps loaded. Another object installed in front since is left.
void CModalHook::GiveBack() {
  if (!m_engine) return;
  IUnknown* current = nullptr;
  if (FAILED(m_engine->GetModalState(&current)) || !current) return;
  if (current == static_cast<IApcModalState*>(this)) m_engine->SetModalState(m_inner);
  current->Release();
}

STDMETHODIMP CModalHook::ModalSlot3(LONG argument) { return m_inner ? m_inner->ModalSlot3(argument) : E_FAIL; }
STDMETHODIMP CModalHook::ModalSlot4() { return m_inner ? m_inner->ModalSlot4() : E_FAIL; }
STDMETHODIMP CModalHook::ModalSlot7() { return m_inner ? m_inner->ModalSlot7() : E_FAIL; }

bool CModalHook::IsOfMainWindow(HWND window) const {
  if (!m_mainWindow) return false;
  HWND climb = window;
  while (climb) {
    if (climb == m_mainWindow) return true;
    HWND parent = GetParent(climb);
    if (!parent) break;
    climb = parent;
  }
  while (climb) {
    if (climb == m_mainWindow) return true;
    climb = GetWindow(climb, GW_OWNER);
  }
  return false;
}

STDMETHODIMP CModalHook::BeginModal() {
  if (!m_inner) return E_FAIL;
  CValueArray<HWND>* level = m_disableStack.InsertNewAt(m_disableStack.GetCount());
  if (!level) return E_FAIL;
  const DWORD process = GetCurrentProcessId();
  const DWORD thread = yrel::platform::CurrentQueueThreadId();
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
    DWORD windowProcess = 0;
    const DWORD windowThread = GetWindowThreadProcessId(window, &windowProcess);
    if (windowProcess != process || windowThread != thread) continue;
    if (!(GetWindowLong(window, GWL_STYLE) & WS_VISIBLE)) continue;
    if (!IsOfMainWindow(window) || !IsWindowEnabled(window)) continue;
    level->Add(window);
  }
  for (int i = level->GetCount() - 1; i >= 0; --i) {
    HWND window = level->GetAt(i);
    if (window && IsWindow(window)) EnableWindow(window, FALSE);
  }
  return m_inner->BeginModal();
}

STDMETHODIMP CModalHook::EndModal() {
  if (m_disableStack.GetCount() > 0) {
    const int top = m_disableStack.GetCount() - 1;
    if (CValueArray<HWND>* level = m_disableStack.GetAt(top)) {
      for (int i = level->GetCount() - 1; i >= 0; --i) {
        HWND window = level->GetAt(i);
        if (window && IsWindow(window)) EnableWindow(window, TRUE);
      }
    }
    m_disableStack.RemoveAt(top);
  }
  return m_inner ? m_inner->EndModal() : E_FAIL;
}

STDMETHODIMP CModalHook::PushMessageLoop(LONG, LONG* goOn) {
  if (!m_owner || !m_engine) return E_FAIL;
  IApcLoopControl* loop = nullptr;
  if (FAILED(m_engine->QueryInterface(__uuidof(IApcLoopControl), reinterpret_cast<void**>(&loop))) || !loop)
    return E_FAIL;
  for (;;) {
    LONG flag = 0;
    loop->ContinueLoop(0, &flag);
    if (flag == 0) {
      if (goOn) *goOn = 0;
      break;
    }
    if (!m_owner->PumpMessage()) break;
  }
  loop->Release();
  return S_OK;
}

STDMETHODIMP CModalHook::ReleaseInner() {
  if (m_inner) m_inner->Release();
  m_inner = nullptr;
  return S_OK;
}
