/*
 * Starts and ends the display library's application and routes main-thread deliveries to its
 * roots. InitInstance builds the class factory, the root template and the hidden frame; TakeDown
 * undoes this and also serves failed starts, ExitInstance and the destructor. The root template's
 * document list is the single record of which roots live. Deliveries carry a bare root pointer,
 * which RootOf checks against that list before it is used.
 */
#include "fcs/display/app/CorvistoApp.h"

#include <algorithm>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ServerMainFrame.h"
#include "dataserver/toolbars/controls/ColorSwatchBitmap.h"
#include "fcs/display/CorvistoResource.h"
#include "fcs/display/app/FcsAppMessageBox.h"
#include "interfaces/fcsdisplay/ICorvisto.h"
#include "platform/afx/DocTemplate.h"
#include "platform/dao/DaoEngine.h"
#include "platform/base/ThreadObject.h"
#include "platform/afx/Document.h"
#include "platform/afx/OleControlSite.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WinUser.h"

namespace {

constexpr DWORD kLowOnMemory = 0x13007005;
CCorvistoApp* g_corvisto = nullptr;

}  // namespace

// A document that cannot take root messages is refused. It leaves the template's list before it is
// deleted, so the list never holds a dead pointer; the null result tells the factory that no
// object was made.
CCmdTarget* CCorvistoTemplateServer::OnCreateObject() {
  if (!m_pDocTemplate) return nullptr;
  CDocument* document = m_pDocTemplate->CreateNewDocument();
  if (document && !dynamic_cast<IFcsRootMessages*>(document)) {
    m_pDocTemplate->RemoveDocument(document);
    delete document;
    return nullptr;
  }
  return document;
}

CCorvistoApp::CCorvistoApp(CRuntimeClass* rootClass)
    : CDarvoApp("Darvo", LibraryApplication{}), m_rootClass(rootClass) {
  g_corvisto = this;
}

CCorvistoApp::~CCorvistoApp() {
  TakeDown();
  // Clears the pointer only if it still names this object, since a later instance may have
  // replaced it.
  if (g_corvisto == this) g_corvisto = nullptr;
}

CCorvistoApp* CCorvistoApp::Get() { return g_corvisto; }

BOOL CCorvistoApp::InitInstance() {
  // Makes repeated calls cheap, so each library entry point can ask for a start. The factory
  // pointer is the mark: failures after its creation go through TakeDown, which clears it, so a
  // later call tries again.
  if (IsStarted()) return TRUE;
  AfxEnableControlContainer();  // the dialogs hold outside controls
  SetSwatchOffString(IDS_FCS_BAR_OFF);  // this library's own "OFF"
  SetRegistryKey("Gorm Kvist Pelm GmbH");
  m_pszProfileName = "Darvo";
  SetMainThreadId(GetCurrentThreadId());
  m_templateServer = new (std::nothrow) CCorvistoTemplateServer();
  if (!m_templateServer) {
    ReportMessage(kLowOnMemory);
    return FALSE;
  }
  m_rootTemplate = new CMultiDocTemplate(kCorvistoRootTemplate, m_rootClass, nullptr, nullptr);
  AddDocTemplate(m_rootTemplate);
  m_templateServer->ConnectTemplate(CLSID_Corvisto, m_rootTemplate, FALSE);
  m_frame = new (std::nothrow) CServerMainFrame(this);
  if (!m_frame) {
    ReportMessage(kLowOnMemory);
    TakeDown();
    return FALSE;
  }
  if (!m_frame->LoadFrame(kCorvistoMainFrame, WS_OVERLAPPEDWINDOW)) {
    // Deleted here because TakeDown only destroys the frame's window and never deletes the object
    // itself.
    delete m_frame;
    m_frame = nullptr;
    TakeDown();
    return FALSE;
  }
  // Another application object may be the process's framework application; its main window is left
  // alone.
  if (AfxGetApp() == this) m_pMainWnd = m_frame;
  SetMainFrame(m_frame->GetSafeHwnd());
  // The library switches the screen saver off and leaves the user's
  // setting to the host.
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0);
  return TRUE;
}

int CCorvistoApp::ExitInstance() {
  // The engine ends before the library goes: what the main thread's
  // transactions left open is rolled back.
  if (AfxDaoTermFunction term = AfxDaoTermHook().exchange(nullptr)) term();
  TakeDown();
  return CDarvoApp::ExitInstance();
}

// May run repeatedly: emptied lists and null pointers make later passes do nothing.
void CCorvistoApp::TakeDown() {
  if (m_rootTemplate) {
    // Roots still held by clients end here, without questions.
    while (!m_rootTemplate->Documents().empty()) {
      CDocument* root = m_rootTemplate->Documents().front();
      m_rootTemplate->RemoveDocument(root);
      delete root;
    }
  }
  if (m_frame) {
    // The handle is fetched first because m_frame is cleared before DestroyWindow, during which
    // the frame object goes away.
    HWND frame = m_frame->GetSafeHwnd();
    m_frame->SetApplication(nullptr);
    m_frame = nullptr;
    if (m_pMainWnd) m_pMainWnd = nullptr;
    SetMainFrame(nullptr);
    if (frame && IsWindow(frame)) DestroyWindow(frame);  // the frame deletes itself
  }
  delete m_templateServer;
  m_templateServer = nullptr;
}

BOOL CCorvistoApp::IsRoot(const void* root) const {
  if (!root || !m_rootTemplate) return FALSE;
  const auto& documents = m_rootTemplate->Documents();
  return std::any_of(documents.begin(), documents.end(),
                     [root](const CDocument* document) { return document == root; });
}

// Works whether or not the ending root is still listed. With roots A and B, the end of A finds B
// and keeps the host window; the end of B finds no other and clears it.
void CCorvistoApp::OnRootEnded(const void* root) {
  if (m_rootTemplate) {
    const auto& documents = m_rootTemplate->Documents();
    if (std::any_of(documents.begin(), documents.end(), [root](const CDocument* document) { return document != root; }))
      return;
  }
  SetParentWindowHandle(nullptr);
}

// The list check must come before the casts: it compares addresses only, whereas dynamic_cast
// reads the object, which may be gone. The pointer must have been made from a CDocument pointer.
IFcsRootMessages* CCorvistoApp::RootOf(void* root) const {
  if (!IsRoot(root)) return nullptr;
  return dynamic_cast<IFcsRootMessages*>(static_cast<CDocument*>(root));
}

int CCorvistoApp::ShowMessageBoxHere(LPCSTR text, UINT type) { return ShowFcsMessageDialog(text, type); }

void CCorvistoApp::PostTextMessageBox(char* text) { PostTextToMainFrame(text); }

void CCorvistoApp::DeliverRootNotification(void* root, LONG code) {
  if (IFcsRootMessages* target = RootOf(root)) target->OnRootNotification(code);
}

// Takes ownership of the record and frees it whether or not the root still lives.
void CCorvistoApp::DeliverPropertyEvent(PropertyEventRecord* record, void* root) {
  if (!record) return;
  if (IFcsRootMessages* target = RootOf(root))
    target->OnPostedPropertyEvent(record->event, record->objectName.c_str(), record->property, record->parameter);
  delete record;
}
