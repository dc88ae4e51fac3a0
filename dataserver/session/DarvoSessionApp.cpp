#include "dataserver/session/DarvoSessionApp.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "dataserver/dialogs/ExtendedDialog.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/render3d/RenderModule.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/DarvoTemplateServer.h"
#include "dataserver/session/MainFrame.h"
#include "dataserver/session/MainFrameCommands.h"
#include "dataserver/session/SessionOperations.h"
#include "platform/base/Clock.h"
#include "platform/base/EventObject.h"
#include "interfaces/dataserver/IDarvo.h"
#include "platform/afx/DocTemplate.h"
#include "platform/afx/ModelessDialogHook.h"
#include "platform/base/Module.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WindowsHooks.h"

namespace {
constexpr UINT kSessionTemplateString = 3213;
constexpr DWORD kLowOnMemory = 0x13000D1D;
constexpr UINT_PTR kHeldScanEndTimer = 1027;
constexpr UINT kHeldScanEndPollMs = 50;
// Beyond the controller's own 5 s of draining: a controller that hangs
// still lets the session's count of pending notices return to zero.
constexpr DWORD kHeldScanEndLimitMs = 5000;

// The session's scan job has not yet finished, or its controller still scans.
bool ScanStillRunning(CDarvoSessionRoot* root) {
  CSessionOperations* operations = root->Operations();
  COleRecording* recording = root->GetSessionRecording();
  return (operations && operations->IsScanning()) || (recording && recording->IsScanning());
}

void CALLBACK OnHeldScanEndTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (CDarvoSessionApp* app = CDarvoSessionApp::Current()) app->DeliverHeldScanEndNotices();
}

}  // namespace

CDarvoSessionApp::CDarvoSessionApp() : CDarvoApp("Darvo") {}

CDarvoSessionApp::~CDarvoSessionApp() { TakeDown(); }

CDarvoSessionApp* CDarvoSessionApp::Current() { return dynamic_cast<CDarvoSessionApp*>(AfxGetApp()); }

BOOL CDarvoSessionApp::InitInstance() {
  if (IsStarted()) return TRUE;
  SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &m_savedScreenSaver, 0);
  SetRegistryKey("Gorm Kvist Pelm GmbH");
  m_pszProfileName = "Darvo";
  SetMainThreadId(GetCurrentThreadId());
  // The 3D library registers its render window's class under the module
  // that holds it.
  if (FAILED(InitializeRenderModule(m_hInstance ? m_hInstance : YREL_THIS_MODULE()))) return FALSE;
  m_pTemplateServer = new CDarvoTemplateServer();
  m_pSessionTemplate = new CMultiDocTemplate(kSessionTemplateString, RUNTIME_CLASS(CDarvoSessionRoot), nullptr, nullptr);
  AddDocTemplate(m_pSessionTemplate);
  m_pTemplateServer->ConnectTemplate(CLSID_DarvoDocument, m_pSessionTemplate, FALSE);
  m_pMainFrame = new CMainFrame();
  if (!m_pMainFrame->LoadFrame(kMainMenu, WS_OVERLAPPEDWINDOW)) {
    delete m_pMainFrame;
    m_pMainFrame = nullptr;
    ReportMessage(kLowOnMemory);
    TakeDown();
    return FALSE;
  }
  m_pMainWnd = m_pMainFrame;
  SetMainFrame(m_pMainFrame->GetSafeHwnd());
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
  m_hook = SetWindowsHookExA(WH_GETMESSAGE, &HookMessageRetrieval, nullptr, GetCurrentThreadId());
  return TRUE;
}

int CDarvoSessionApp::ExitInstance() {
  TakeDown();
  return CDarvoApp::ExitInstance();
}

void CDarvoSessionApp::TakeDown() {
  if (m_hook) UnhookWindowsHookEx(m_hook);
  m_hook = nullptr;
  if (m_pSessionTemplate) {
    // Roots still held by clients end here, without questions.
    while (!m_pSessionTemplate->Documents().empty()) {
      CDocument* root = m_pSessionTemplate->Documents().front();
      m_pSessionTemplate->RemoveDocument(root);
      delete root;
    }
  }
  m_heldScanEnds.clear();
  if (m_pMainFrame) {
    HWND frame = m_pMainFrame->GetSafeHwnd();
    if (frame && IsWindow(frame)) KillTimer(frame, kHeldScanEndTimer);
    m_pMainFrame = nullptr;
    m_pMainWnd = nullptr;
    SetMainFrame(nullptr);
    if (frame && IsWindow(frame)) DestroyWindow(frame);  // the frame deletes itself
  }
  const bool started = m_pTemplateServer != nullptr;
  delete m_pTemplateServer;
  m_pTemplateServer = nullptr;
  if (started) {
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, m_savedScreenSaver, nullptr, 0);
    TerminateRenderModule();
  }
}

BOOL CDarvoSessionApp::IsSessionRoot(const CDarvoSessionRoot* root) const {
  if (!root || !m_pSessionTemplate) return FALSE;
  const auto& documents = m_pSessionTemplate->Documents();
  return std::find(documents.begin(), documents.end(), root) != documents.end();
}

void CDarvoSessionApp::SetParentWindow(HWND window) { SetHostMainWindow(window && IsWindow(window) ? window : nullptr); }

BOOL CDarvoSessionApp::PostScanEndNotice(CDarvoSessionRoot* root, LONG value) {
  return PostRootNotification(root, value);
}

BOOL CDarvoSessionApp::PostJobProgressNotice(CDarvoSessionRoot* root) {
  HWND frame = GetMainFrame();
  if (!frame || !IsWindow(frame)) return FALSE;
  return PostMessageA(frame, kJobProgressNoticeMessage, 0, reinterpret_cast<LPARAM>(root));
}

BOOL CDarvoSessionApp::PostDatabaseChanged(const char* path) {
  HWND frame = GetMainFrame();
  if (!path || !frame || !IsWindow(frame)) return FALSE;
  const size_t length = std::strlen(path);
  char* copy = new (std::nothrow) char[length + 1];
  if (!copy) return FALSE;
  std::memcpy(copy, path, length + 1);
  if (PostMessageA(frame, kDatabaseChangedMessage, 0, reinterpret_cast<LPARAM>(copy))) return TRUE;
  delete[] copy;
  return FALSE;
}

void CDarvoSessionApp::PumpScanEndNotice() {
  HWND frame = GetMainFrame();
  if (!frame || !IsWindow(frame)) return;
  MSG msg;
  if (PeekMessageA(&msg, frame, kScanEndNoticeMessage, kScanEndNoticeMessage, PM_REMOVE)) DispatchMessageA(&msg);
}

BOOL CDarvoSessionApp::PostPropertyEvent(CDarvoSessionRoot* root, LONG event, const char* name, LONG property,
                                         const VARIANT* parameter) {
  return CDarvoApp::PostPropertyEvent(root, event, name, property, parameter);
}

void CDarvoSessionApp::DeliverScanEndNotice(CDarvoSessionRoot* root, LONG value) {
  if (!IsSessionRoot(root)) return;
  // A job stops waiting for its grab after 3 s, while a stopped controller
  // may drain for 5 s, and it posts its notice before it reads as finished:
  // the notice waits until both have stopped, so that whoever hears of the
  // end finds the scan over, but no longer than the controller's drain
  // may last. Notices behind a held one wait too, to keep their order.
  HWND frame = GetMainFrame();
  if (frame && IsWindow(frame) && (!m_heldScanEnds.empty() || ScanStillRunning(root))) {
    m_heldScanEnds.push_back({root, value, GetTickCount()});
    if (SetTimer(frame, kHeldScanEndTimer, kHeldScanEndPollMs, &OnHeldScanEndTimer)) return;
    m_heldScanEnds.pop_back();
  }
  root->OnScanEndNotice(value);
}

void CDarvoSessionApp::DeliverHeldScanEndNotices() {
  while (!m_heldScanEnds.empty()) {
    const auto [root, value, since] = m_heldScanEnds.front();
    const bool open = IsSessionRoot(root);
    if (open && ScanStillRunning(root) && GetTickCount() - since < kHeldScanEndLimitMs) return;
    m_heldScanEnds.erase(m_heldScanEnds.begin());
    if (open) root->OnScanEndNotice(value);
  }
  if (HWND frame = GetMainFrame()) KillTimer(frame, kHeldScanEndTimer);
}

void CDarvoSessionApp::DeliverJobProgressNotice(CDarvoSessionRoot* root) {
  if (IsSessionRoot(root)) root->OnJobProgressNotice();
}

void CDarvoSessionApp::DeliverDatabaseChanged(const char* path) {
  if (!m_pSessionTemplate) return;
  const std::vector<CDocument*> roots = m_pSessionTemplate->Documents();
  for (CDocument* root : roots) static_cast<CDarvoSessionRoot*>(root)->RefreshDatabaseWindows(path);
}

void CDarvoSessionApp::DeliverPropertyEvent(PropertyEventRecord* record, CDarvoSessionRoot* root) {
  if (!record) return;
  if (IsSessionRoot(root))
    root->ThrowObjectPropertyChanged(record->event, record->objectName.c_str(), record->property, &record->parameter);
  delete record;
}

LRESULT CALLBACK CDarvoSessionApp::HookMessageRetrieval(int code, WPARAM wParam, LPARAM lParam) {
  MSG* msg = reinterpret_cast<MSG*>(lParam);
  CDarvoSessionApp* app = Current();
  if (ModelessDialogHook(code, wParam, msg, CExtendedDialog::GetActiveDialog(), app)) return 0;
  if (CallNextHookEx(app ? app->m_hook : nullptr, code, wParam, lParam) && msg) msg->message = WM_NULL;
  return 0;
}
