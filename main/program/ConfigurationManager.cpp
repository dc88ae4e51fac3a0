/*
 * Gives the program its application window and carries configuration loads through the message
 * queue. StartUp posts a heap copy of the name to the calling thread, and PreTranslateMessage,
 * which the message loop must call before dispatching, takes it out, runs the load and frees the
 * copy. A load that goes through ends by requesting exit, since the dialog count is always 0. The
 * object starts with one reference and holds a module lock until its last Release.
 */
#include "main/program/ConfigurationManager.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "main/program/ServerModule.h"
#include "platform/base/Module.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WindowStyles.h"

namespace {

constexpr UINT kAppWindowCaptionId = 100;
constexpr char kAppWindowClass[] = "YrelAppWindow";

LRESULT CALLBACK AppWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

bool RegisterAppWindowClass() {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &AppWindowProc;
  windowClass.hInstance = GetModuleHandle(nullptr);
  windowClass.lpszClassName = kAppWindowClass;
  WNDCLASSEXA existing = {};
  existing.cbSize = sizeof existing;
  // Registering a name twice fails in Windows, so a class left by an earlier call counts as
  // success.
  if (GetClassInfoExA(windowClass.hInstance, kAppWindowClass, &existing)) return true;
  return RegisterClassExA(&windowClass) != 0;
}

}  // namespace

HRESULT CConfigurationManager::Create(CConfigurationManager** manager) {
  if (!manager) return E_POINTER;
  *manager = new (std::nothrow) CConfigurationManager;
  return *manager ? S_OK : E_OUTOFMEMORY;
}

CConfigurationManager::CConfigurationManager()
    : m_destroyWindowMessage(RegisterWindowMessage("YREL_DESTROY_WINDOW")),
      m_openFileMessage(RegisterWindowMessage("YREL_OPEN_FILE")),
      m_loadConfigMessage(RegisterWindowMessage("YREL_LOAD_CONFIG")) {
  Module().Lock();
}

CConfigurationManager::~CConfigurationManager() {
  if (m_appWindow) DestroyWindow(m_appWindow);
  Module().Unlock();
}

STDMETHODIMP CConfigurationManager::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown) {
    *object = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CConfigurationManager::AddRef() { return static_cast<ULONG>(++m_refs); }

STDMETHODIMP_(ULONG) CConfigurationManager::Release() {
  // The count is kept in a local because m_refs is gone after the delete.
  const LONG refs = --m_refs;
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

bool CConfigurationManager::CreateAppWindow() {
  if (m_appWindow) return true;
  char caption[101] = {};
  if (LoadString(YREL_THIS_MODULE(), kAppWindowCaptionId, caption, sizeof caption) <= 0) return false;
  if (!RegisterAppWindowClass()) return false;
  // The window has the visible style, but its place at 30000, 30000 keeps it off ordinary
  // desktops.
  m_appWindow = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_CLIENTEDGE | WS_EX_WINDOWEDGE, kAppWindowClass, caption,
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30000, 30000, 10, 10, GetDesktopWindow(), nullptr,
                                GetModuleHandle(nullptr), nullptr);
  return m_appWindow != nullptr;
}

HRESULT CConfigurationManager::StartUp(const char* configuration) {
  // A null name is posted as an empty string, so it still passes the null test in
  // LoadConfigurationByName. "abc" takes 4 bytes with its terminator.
  const size_t length = configuration ? std::strlen(configuration) : 0;
  char* copy = static_cast<char*>(std::malloc(length + 1));
  if (!copy) return E_OUTOFMEMORY;
  if (length) std::memcpy(copy, configuration, length);
  copy[length] = '\0';
  // A null window makes this a thread message, which DispatchMessage delivers to no window
  // procedure. Once posted, the copy belongs to the receiver; only a failed post frees it here.
  if (!PostMessage(nullptr, m_loadConfigMessage, 0, reinterpret_cast<LPARAM>(copy))) {
    std::free(copy);
    return E_FAIL;
  }
  return S_OK;
}

void CConfigurationManager::LoadConfigurationByName(const char* name) {
  // A load requested while one is running is dropped, not queued.
  if (m_loading) return;
  m_loading = true;
  const bool go = name && PreConfigurationLoad();
  if (go) PostConfigurationLoad();
  m_loading = false;
  // No configuration files are read yet: no dialog is open after a load.
  if (go && GetDialogCount() == 0) RequestExit();
}

BOOL CConfigurationManager::PreTranslateMessage(MSG* message) {
  if (!message) return FALSE;
  if (message->message == m_loadConfigMessage || message->message == m_openFileMessage) {
    // Both messages must carry null or a malloc block in lParam, as it is freed here. An open-file
    // message is consumed without loading anything.
    char* text = reinterpret_cast<char*>(message->lParam);
    if (message->message == m_loadConfigMessage) LoadConfigurationByName(text);
    std::free(text);
    return TRUE;
  }
  if (message->message == m_destroyWindowMessage) {
    if (message->hwnd) DestroyWindow(message->hwnd);
    // A nonzero lParam asks for the unload step, which runs after the window is destroyed.
    if (message->lParam) PostConfigurationUnload();
    return TRUE;
  }
  return FALSE;
}
