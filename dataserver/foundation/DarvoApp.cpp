/*
 * Finds the application object for the module and brings boxes, texts, notifications and property
 * events to the main frame's thread as posted window messages. Heap data posted along belongs to
 * the receiver once the post succeeds; when it fails, the sending method disposes of it. A
 * worker's message box is the exception: its request lives on the worker's stack, and the worker
 * waits for the answer.
 */
#include "dataserver/foundation/DarvoApp.h"

#include <cstdio>
#include <new>

#include "dataserver/foundation/ServerMainFrame.h"
#include "platform/afx/AppSlot.h"
#include "platform/base/EventObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WinUser.h"

namespace {

// This module's library application. The foundation is linked into each
// server module, which exports nothing else, so every module has its own.
CDarvoApp* g_libraryApp = nullptr;

}  // namespace

// The constructing thread is recorded as the main thread, which DoMessageBox relies on to decide
// who may show a box directly.
CDarvoApp::CDarvoApp(const char* appName) : CWinApp(appName), m_mainThreadId(GetCurrentThreadId()) {}

CDarvoApp::CDarvoApp(const char* appName, LibraryApplication library)
    : CWinApp(appName), m_mainThreadId(GetCurrentThreadId()) {
  // The base constructor has already run, so the previous application is put back only now;
  // Current finds this one through g_libraryApp.
  if (library.previous) AfxRestoreApp(library.previous);
  g_libraryApp = this;
}

CDarvoApp::~CDarvoApp() {
  // A library application constructed later stays registered when an earlier one is destroyed.
  if (g_libraryApp == this) g_libraryApp = nullptr;
}

CDarvoApp* CDarvoApp::Current() {
  if (g_libraryApp) return g_libraryApp;
  // Gives null when the process's application is of another class.
  return dynamic_cast<CDarvoApp*>(AfxGetApp());
}

int CDarvoApp::ShowMessageBoxHere(LPCSTR text, UINT type) {
  return MessageBoxA(m_hostMainWindow, text, m_pszAppName, type);
}

int CDarvoApp::DoMessageBox(LPCSTR text, UINT type, UINT helpId) {
  (void)helpId;
  HWND frame = m_mainFrame;
  // Only a server's hidden frame answers box requests; with any other main
  // frame the window system's box answers the worker itself.
  const bool answersRequests = frame && IsWindow(frame) && dynamic_cast<CServerMainFrame*>(CWnd::FromHandlePermanent(frame));
  // The main thread must not post and wait: it would wait for a request that only it can handle.
  if (GetCurrentThreadId() == m_mainThreadId || !answersRequests) return ShowMessageBoxHere(text, type);
  // A worker's box: the main frame shows it (1028) and this thread waits.
  MessageBoxRequest request;
  request.text = text;
  request.type = type;
  request.event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!request.event) {
    MessageBoxA(nullptr, "Out of Memory", "Error", MB_OK);
    return 0;
  }
  if (!PostMessageA(frame, kMessageBoxRequestMessage, 0, reinterpret_cast<LPARAM>(&request))) {
    CloseHandle(request.event);
    return ShowMessageBoxHere(text, type);
  }
  // request is a local, so returning before the event is set would leave the main frame with a
  // dangling pointer.
  WaitForSingleObject(request.event, INFINITE);
  CloseHandle(request.event);
  return request.result;
}

BOOL CDarvoApp::PostRootNotification(void* root, LONG code) {
  HWND frame = m_mainFrame;
  if (!frame || !IsWindow(frame)) return FALSE;
  return PostMessageA(frame, kRootNotificationMessage, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(root));
}

BOOL CDarvoApp::PostPropertyEvent(void* root, LONG event, const char* name, LONG property, const VARIANT* parameter) {
  HWND frame = m_mainFrame;
  if (!frame || !IsWindow(frame)) return FALSE;
  auto* record = new (std::nothrow) PropertyEventRecord();
  if (!record) return FALSE;
  record->event = event;
  record->objectName = name ? name : "";
  record->property = property;
  // VariantCopy gives the record its own copy, so the caller may clear its parameter as soon as
  // this returns.
  if (parameter && FAILED(VariantCopy(&record->parameter, parameter))) {
    delete record;
    return FALSE;
  }
  if (!PostMessageA(frame, kPropertyEventMessage, reinterpret_cast<WPARAM>(record), reinterpret_cast<LPARAM>(root))) {
    delete record;
    return FALSE;
  }
  return TRUE;
}

HWND CDarvoApp::GetWindowToActivate() const {
  if (m_hostMainWindow && IsWindow(m_hostMainWindow)) {
    HWND popup = GetLastActivePopup(m_hostMainWindow);
    // A disabled popup ends the search with null here, whereas GetActivationTarget goes on to the
    // main frame.
    return popup && IsWindow(popup) && IsWindowEnabled(popup) ? popup : nullptr;
  }
  if (m_mainFrame && IsWindow(m_mainFrame)) return GetLastActivePopup(m_mainFrame);
  return nullptr;
}

HWND CDarvoApp::GetActivationTarget() const {
  for (HWND owner : {m_hostMainWindow, m_mainFrame}) {
    if (!owner || !IsWindow(owner)) continue;
    HWND popup = GetLastActivePopup(owner);
    if (popup && IsWindow(popup) && IsWindowEnabled(popup)) return popup;
  }
  return nullptr;
}

LRESULT CDarvoApp::TrackActiveFrame(CWnd* frame, WPARAM wParam, LPARAM lParam) {
  if (!frame) return 0;
  // A deactivation clears the record only for the frame it names, so a late one cannot erase a
  // frame activated meanwhile.
  if (LOWORD(wParam) != WA_INACTIVE)
    m_activeFrame = frame->GetSafeHwnd();
  else if (m_activeFrame == frame->GetSafeHwnd())
    m_activeFrame = nullptr;
  return frame->DefWindowProc(WM_ACTIVATE, wParam, lParam);
}

// Takes over text, which must come from new[]: OnPostedText deletes it after a successful post,
// this method otherwise.
void CDarvoApp::PostTextToMainFrame(char* text) {
  if (!text) return;
  if (m_mainFrame && IsWindow(m_mainFrame) &&
      PostMessageA(m_mainFrame, kPostedTextMessage, 0, reinterpret_cast<LPARAM>(text)))
    return;
  // Nobody will show it: keep it in the log rather than lose it.
  std::fprintf(stderr, "message: %s\n", text);
  delete[] text;
}

LRESULT OnPostedText(LPARAM lParam) {
  char* text = reinterpret_cast<char*>(lParam);
  if (!text) return 0;
  if (CDarvoApp* app = CDarvoApp::Current())
    app->DoMessageBox(text, MB_OK, 0);
  else
    std::fprintf(stderr, "message: %s\n", text);
  delete[] text;
  return 0;
}
