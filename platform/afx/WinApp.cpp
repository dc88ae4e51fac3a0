/*
 * Keeps the current application object and runs its message loop, idle updates, profile access,
 * document templates and recent-file list. Constructing an application makes it current, and the
 * Afx functions reach it through one global pointer; destroying it hands that pointer back to the
 * newest one alive. Run alternates idle work with PumpMessage, which offers a message to the
 * windows concerned before dispatching it, until WM_QUIT leads to ExitInstance. Profile calls all
 * go through a location built from the registry key and profile name.
 */
#include "platform/afx/WinApp.h"

#include <algorithm>
#include <vector>

#include "platform/afx/CommandIds.h"
#include "platform/afx/RecentFileList.h"

#include "platform/afx/AppSlot.h"

#include "platform/afx/DocTemplate.h"
#include "platform/afx/FrameWnd.h"
#include "platform/registry/Profile.h"
#include "platform/win/MessageBox.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {

CWinApp* g_app = nullptr;

// Every application alive, oldest first: when the current one ends, the
// slot goes back to the newest still living rather than to none. Never
// destroyed: applications of other libraries may end after this one's statics.
std::vector<CWinApp*>& LivingApps() {
  static auto* apps = new std::vector<CWinApp*>;
  return *apps;
}

// Built anew for each call, so a change of key or profile name takes effect on the next access.
// Null names are passed on as empty strings.
yrel::platform::ProfileLocation Where(const CWinApp& app) {
  return yrel::platform::ProfileLocation{app.m_pszRegistryKey ? app.m_pszRegistryKey : "",
                                         app.m_pszProfileName ? app.m_pszProfileName : ""};
}

}  // namespace

CWinApp* AfxGetApp() { return g_app; }

// Sets the current application without touching the list of living ones, so the pointer passed
// must be alive or null.
void AfxRestoreApp(CWinApp* app) { g_app = app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

int AfxMessageBox(LPCSTR text, UINT type, UINT helpId) {
  if (g_app) return g_app->DoMessageBox(text, type, helpId);
  return ::MessageBoxA(nullptr, text, nullptr, type);
}

// The name is kept as a pointer, not copied, so the caller's string must outlive the application;
// a literal does.
CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName), m_pszProfileName(appName) {
  LivingApps().push_back(this);
  g_app = this;
}

// With A, B and C made in that order, the end of C makes B current, while the end of A leaves C
// current and just shortens the list.
CWinApp::~CWinApp() {
  for (CDocTemplate* t : templates_) delete t;
  delete m_pRecentFileList;
  auto& apps = LivingApps();
  apps.erase(std::remove(apps.begin(), apps.end(), this), apps.end());
  if (g_app == this) g_app = apps.empty() ? nullptr : apps.back();
}

// May be called again: the old list is deleted first, and 0 leaves none.
void CWinApp::LoadStdProfileSettings(UINT maxMru) {
  delete m_pRecentFileList;
  m_pRecentFileList = nullptr;
  if (!maxMru) return;
  m_pRecentFileList = new CRecentFileList(ID_FILE_MRU_FILE1, "Recent File List", "File%d", static_cast<int>(maxMru));
  m_pRecentFileList->ReadList();
}

// The list is written at once, so an entry survives even if the program does not end normally.
void CWinApp::AddToRecentFileList(LPCSTR path) {
  if (!m_pRecentFileList || !path || !*path) return;
  m_pRecentFileList->Add(path);
  m_pRecentFileList->WriteList();
}

int CWinApp::Run() {
  LONG idle = 0;
  while (true) {
    MSG msg;
    // Peeking leaves the message in the queue for PumpMessage. While the queue is empty OnIdle is
    // called with 0, 1, 2 and so on until it returns FALSE; PumpMessage then blocks until a
    // message comes, after which the count starts at 0 again.
    while (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idle++)) {
    }
    idle = 0;
    if (!PumpMessage()) break;
  }
  return ExitInstance();
}

BOOL CWinApp::PumpMessage() {
  MSG msg;
  if (::GetMessageA(&msg, nullptr, 0, 0) <= 0) {
    // The code given to PostQuitMessage arrives in wParam; the base ExitInstance returns it as the
    // program's result.
    exitCode_ = static_cast<int>(msg.wParam);
    return FALSE;
  }
  if (!PreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return TRUE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  // The windows from the target up to its top-level window may take it first.
  for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
    // Windows without an attached object are passed over; no temporary wrapper is made for them.
    if (CWnd* wnd = CWnd::FromHandlePermanent(h))
      if (wnd->PreTranslateMessage(msg)) return TRUE;
    // The walk must stop at the first window that is not a child, because GetParent on a popup
    // gives its owner and the message would leak to a window behind a dialog.
    if (!(::GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return FALSE;
}

// The bars are updated once per idle period, at count 0. A main window that is missing or no frame
// is skipped.
BOOL CWinApp::OnIdle(LONG count) {
  if (count > 0) return FALSE;
  if (auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, m_pMainWnd)) frame->OnIdleUpdateCmdUI();
  return FALSE;
}

int CWinApp::DoMessageBox(LPCSTR prompt, UINT type, UINT) {
  return ::MessageBoxA(m_pMainWnd ? CWnd::GetSafeOwner() : nullptr, prompt, m_pszAppName, type);
}

// The text is copied into the member first and the public pointer aimed at that copy, so the
// caller's string may go away, but a pointer read earlier is stale after another call.
void CWinApp::SetRegistryKey(LPCSTR key) {
  registryKey_ = key;
  m_pszRegistryKey = registryKey_;
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue) {
  return yrel::platform::GetProfileInt(Where(*this), section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
  return yrel::platform::WriteProfileInt(Where(*this), section, entry, value);
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue) {
  return CString(yrel::platform::GetProfileString(Where(*this), section, entry, defaultValue ? defaultValue : ""));
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
  return yrel::platform::WriteProfileString(Where(*this), section, entry, value);
}

BOOL CWinApp::GetProfileBinary(LPCSTR section, LPCSTR entry, LPBYTE* data, UINT* bytes) {
  return yrel::platform::GetProfileBinary(Where(*this), section, entry, data, bytes);
}

BOOL CWinApp::WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT bytes) {
  return yrel::platform::WriteProfileBinary(Where(*this), section, entry, data, bytes);
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) { templates_.push_back(docTemplate); }

// The first template added opens every document here, whatever the file's extension; without
// templates the result is null.
CDocument* CWinApp::OpenDocumentFile(LPCSTR path) {
  return templates_.empty() ? nullptr : templates_.front()->OpenDocumentFile(path, TRUE);
}

// A null path asks the template for a new, untitled document.
void CWinApp::OnFileNew() {
  if (!templates_.empty()) templates_.front()->OpenDocumentFile(nullptr, TRUE);
}
