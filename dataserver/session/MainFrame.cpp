/*
 * Connects the main window's menus, dialog bar and posted messages with the session attached to
 * it. Commands from the table are caught in OnCmdMsg, checked by IsAvailable and handed to the
 * session or the user options; other commands go through the message map. When a menu opens,
 * UpdateMenu asks the same route for the state of its items and then rebuilds the window list. The
 * three session pointers may be null, so handlers test them before use. LoadFrame has to succeed
 * before the bars can be used.
 */
#include "dataserver/session/MainFrame.h"

#include <cstdio>
#include <cstring>
#include <typeinfo>
#include <string>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/session/DarvoSessionApp.h"
#include "dataserver/session/MainFrameCommands.h"
#include "dataserver/session/UserOptions.h"
#include "platform/afx/CmdUI.h"
#include "platform/base/EventObject.h"
#include "platform/base/Module.h"
#include "platform/base/VersionInfo.h"
#include "platform/win/Menus.h"
#include "platform/win/MessageBox.h"
#include "platform/win/WindowStyles.h"

IMPLEMENT_DYNCREATE(CMainFrame, CServerMainFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CServerMainFrame)
  ON_WM_CLOSE()
  ON_MESSAGE(WM_ENABLE, OnEnable)
  ON_MESSAGE(WM_INITMENU, OnInitMenu)
  ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
  ON_COMMAND_RANGE(kCmdFirstRecentRecording, kCmdLastRecentDatabase, OnRecentFile)
  ON_UPDATE_COMMAND_UI(kCmdFirstRecentRecording, OnUpdateRecentFile)
  ON_UPDATE_COMMAND_UI(kCmdFirstRecentDatabase, OnUpdateRecentFile)
  ON_COMMAND(kCmdOptions, OnOptions)
  ON_COMMAND(kCmdSpectraDatabase, OnSpectraDatabase)
  ON_COMMAND(kCmdAbout, OnAbout)
  ON_COMMAND(kCmdCloseWindow, OnCloseWindow)
  ON_UPDATE_COMMAND_UI(kCmdCloseWindow, OnUpdateCloseWindow)
  ON_COMMAND_RANGE(kCmdSecondWindow, kCmdFirstWindow, OnWindowListItem)
  ON_MESSAGE(kJobProgressNoticeMessage, OnJobProgressNotice)
  ON_MESSAGE(kDatabaseChangedMessage, OnDatabaseChanged)
  ON_MESSAGE(kImportRefusedMessage, OnImportRefused)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kNoDataServerDocument = 5220;

// A menu item's state asked through the command route.
class CMenuItemCmdUI : public CCmdUI {
 public:
  explicit CMenuItemCmdUI(HMENU menu) : m_menu(menu) {}
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    ::EnableMenuItem(m_menu, m_nID, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    ::CheckMenuItem(m_menu, m_nID, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
  }
  // A list that shows several entries on consecutive ids (the recent files)
  // names ids the menu lacks yet: they go after the item before them.
  void SetText(LPCSTR text) override;

 private:
  HMENU m_menu;
};

// The menu (itself or one of its pop-ups, depth first) that holds the command.
HMENU FindMenuHolding(HMENU menu, UINT id) {
  // The menu's own items are searched before its pop-ups. An invalid menu has a count of -1, so
  // neither loop runs and the result is null.
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i)
    if (!::GetSubMenu(menu, i) && ::GetMenuItemID(menu, i) == id) return menu;
  for (int i = 0; i < count; ++i)
    if (HMENU sub = ::GetSubMenu(menu, i))
      if (HMENU found = FindMenuHolding(sub, id)) return found;
  return nullptr;
}

// Looks at this menu only, not into its pop-ups, and gives -1 when the id is absent.
int PositionOf(HMENU menu, UINT id) {
  const int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i)
    if (!::GetSubMenu(menu, i) && ::GetMenuItemID(menu, i) == id) return i;
  return -1;
}

void CMenuItemCmdUI::SetText(LPCSTR text) {
  // GetMenuState gives -1 for an id the menu does not hold. An existing item just gets the new
  // text; a missing one is inserted behind the item whose id is one lower, and if that is absent
  // too, nothing is added. Consecutive ids therefore have to be set in ascending order.
  if (::GetMenuState(m_menu, m_nID, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
    ::ModifyMenuA(m_menu, m_nID, MF_BYCOMMAND | MF_STRING, m_nID, text);
    return;
  }
  const int before = PositionOf(m_menu, m_nID - 1);
  if (before >= 0) ::InsertMenuA(m_menu, static_cast<UINT>(before + 1), MF_BYPOSITION | MF_STRING, m_nID, text);
}

// Carries the arguments of OnEnable through the single LPARAM of EnumWindows. It can live on the
// stack because EnumWindows returns only after the last callback.
struct EnableRun {
  HWND frame;
  HINSTANCE instance;
  BOOL enable;
};

// Framework windows are made without an instance, in every module alike:
// such a window is the module's when its window object's class is.
bool IsModuleWindow(HWND window, HINSTANCE module) {
  const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(window, GWLP_HINSTANCE));
  if (instance) return instance == module;
  CWnd* object = CWnd::FromHandlePermanent(window);
  // typeid of the dereferenced object yields its most derived class, and the address of that type
  // information lies in the module that defines the class. A window without a permanent object
  // counts as foreign.
  return object && yrel::platform::ModuleOfAddress(&typeid(*object)) == module;
}

BOOL CALLBACK EnableModuleWindow(HWND window, LPARAM param) {
  const auto* run = reinterpret_cast<const EnableRun*>(param);
  // The negations reduce both sides to 0 or 1, so the test holds only when the state differs: a
  // disabled window with enable set gives 1 == 1 and is switched, an enabled one gives 0 == 1 and
  // is left alone. The frame is skipped because its own change started the run.
  if (window != run->frame && !::IsWindowEnabled(window) == !!run->enable && IsModuleWindow(window, run->instance))
    ::EnableWindow(window, run->enable);
  return TRUE;
}

}  // namespace

BOOL CMainFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
  if (!CMDIFrameWnd::LoadFrame(resourceId, style, parent, context)) return FALSE;
  if (resourceId != kMainMenu) return TRUE;
  ::SetMenu(m_hWnd, CreateMainMenu());
  if (!m_dialogBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_LEFT, AFX_IDW_DIALOGBAR)) return FALSE;
  // The frame has to accept docking before a bar can be docked to it, so this precedes
  // DockControlBar. The bar itself allows only the left side.
  EnableDocking(CBRS_ALIGN_ANY);
  m_dialogBar.EnableDocking(CBRS_ALIGN_LEFT);
  DockControlBar(&m_dialogBar, CBRS_ALIGN_LEFT);
  // A single pane with ID_SEPARATOR is the one in which the framework shows menu prompts.
  const UINT panes[] = {ID_SEPARATOR};
  if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(panes, 1)) return FALSE;
  m_statusBar.SetPaneText(0, MessageString(AFX_IDS_IDLEMESSAGE));
  RecalcLayout();
  return TRUE;
}

CString CMainFrame::MessageString(UINT id) const {
  if (id == AFX_IDS_IDLEMESSAGE) return CServerMainFrame::MessageString(id);
  CSafeString text;
  // Id 0 or a string the module lacks gives an empty prompt.
  if (!id || !LoadModuleString(id, text)) return CString();
  // The prompt is the part before the tooltip's title.
  const char* all = text;
  // A string such as "Saves the recording\nSave" is cut to "Saves the recording"; one without a
  // line break is used whole.
  const char* end = std::strchr(all, '\n');
  return end ? CString(std::string(all, end).c_str()) : CString(all);
}

void CMainFrame::AttachSession(ISessionCommands* commands, CUserOptions* options, IMainFrameSession* session) {
  m_commands = commands;
  m_options = options;
  m_session = session;
}

void CMainFrame::DetachSession(const IMainFrameSession* session) {
  // A session that ends after another has been attached must not clear the newer one's pointers.
  if (session != m_session) return;
  AttachSession(nullptr, nullptr, nullptr);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
  // Without the thick frame and the maximize box the user cannot resize the window; a plain border
  // remains.
  cs.style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
  cs.style |= WS_BORDER;
  return CMDIFrameWnd::PreCreateWindow(cs);
}

BOOL CMainFrame::IsAvailable(UINT id) {
  const FrameCommand* command = FindFrameCommand(id);
  if (!command) return FALSE;
  if (command->target == FrameCommandTarget::kOptions) return m_options != nullptr;
  if (!m_commands) return FALSE;
  // IsInState is asked only for commands not marked as always available, so for the marked ones
  // the state in the table has no effect.
  return command->always || m_commands->IsInState(command->state);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* handlerInfo) {
  if (nCode == static_cast<int>(CN_COMMAND)) {
    if (const FrameCommand* command = FindFrameCommand(nID)) {
      // A non-null handlerInfo is a query, as sent by CCmdUI::DoUpdate, and must not run anything.
      // The answer decides whether the menu item or button is enabled.
      if (handlerInfo) return IsAvailable(nID);
      // An unavailable table command ends here and is not passed on to the framework's route.
      if (!IsAvailable(nID)) return FALSE;
      if (command->target == FrameCommandTarget::kOptions) {
        // The options hold two table commands: kCmdUseDisk stores 1 and kCmdUseRam stores 0.
        m_options->SetUseDiskForImageMemory(nID == kCmdUseDisk ? 1 : 0);
        return TRUE;
      }
      return m_commands->RunSessionCommand(nID);
    }
  }
  return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, handlerInfo);
}

void CMainFrame::UpdateMenu(HMENU menu) {
  if (!menu) return;
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {  // updates may add items
    if (HMENU sub = ::GetSubMenu(menu, i)) {
      UpdateMenu(sub);
      continue;
    }
    const UINT id = ::GetMenuItemID(menu, i);
    // Separators have id 0 and take no part in the update.
    if (id == 0 || id == static_cast<UINT>(-1)) continue;
    CMenuItemCmdUI ui(menu);
    ui.m_nID = id;
    ui.DoUpdate(this, TRUE);
  }
  // Runs after the loop, since it deletes and appends items of the menu being walked. The
  // recursion reaches it for each pop-up as well; a menu that does not hold kCmdCloseAll is left
  // untouched.
  RebuildWindowList(menu);
}

void CMainFrame::RebuildWindowList(HMENU menu) {
  HMENU holder = FindMenuHolding(menu, kCmdCloseAll);
  if (!holder) return;
  // Whatever follows Close All belongs to the window list and is deleted, even when no session is
  // left to fill it again. A fixed item placed behind Close All would be lost at the first update.
  const int closeAll = PositionOf(holder, kCmdCloseAll);
  while (::GetMenuItemCount(holder) > closeAll + 1) ::DeleteMenu(holder, closeAll + 1, MF_BYPOSITION);
  if (!m_session) return;
  for (int n = 1; n <= 10; ++n) {
    std::string title;
    if (!m_session->GetImageWindowFrame(n, &title)) break;
    if (n == 1) ::AppendMenuA(holder, MF_SEPARATOR, 0, nullptr);
    char text[300];
    // The digit becomes the access key: window 1 reads "&1 title" and window 10 "&0 title". Titles
    // too long for the buffer are cut.
    std::snprintf(text, sizeof text, "&%d %s", n % 10, title.c_str());
    ::AppendMenuA(holder, MF_STRING, WindowListCommand(n), text);
  }
}

LRESULT CMainFrame::OnInitMenu(WPARAM wParam, LPARAM) {
  UpdateMenu(reinterpret_cast<HMENU>(wParam));
  return 0;
}

LRESULT CMainFrame::OnInitMenuPopup(WPARAM wParam, LPARAM lParam) {
  // The high word is set for the system menu, whose items are not the frame's commands.
  if (!HIWORD(lParam)) UpdateMenu(reinterpret_cast<HMENU>(wParam));
  return 0;
}

void CMainFrame::OnClose() {
  // The image windows are asked only after the database windows have agreed. One refusal keeps the
  // frame open; without a session it closes directly.
  if (m_session && !(m_session->CloseAllDatabaseWindows() && m_session->CloseAllImageWindows(TRUE))) return;
  CMDIFrameWnd::OnClose();
}

// Passes the frame's new state on to the module's other top-level windows and to the host
// program's main window, so that a modal dialog blocks them together.
LRESULT CMainFrame::OnEnable(WPARAM wParam, LPARAM) {
  const BOOL enable = wParam ? TRUE : FALSE;
  auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(m_hWnd, GWLP_HINSTANCE));
  // A frame made without an instance falls back to this module's handle, which IsModuleWindow
  // needs for its comparison.
  EnableRun run{m_hWnd, instance ? instance : YREL_THIS_MODULE(), enable};
  ::EnumWindows(&EnableModuleWindow, reinterpret_cast<LPARAM>(&run));
  CDarvoApp* app = CDarvoApp::Current();
  HWND host = app ? app->GetHostMainWindow() : nullptr;
  if (host && ::IsWindow(host)) {
    if (!::IsWindowEnabled(host) == !!enable) ::EnableWindow(host, enable);
    // This is the host window itself when it has no pop-up open. It comes to the front after
    // disabling as well as enabling.
    HWND popup = ::GetLastActivePopup(host);
    if (popup && ::IsWindow(popup)) {
      ::SetForegroundWindow(popup);
      ::SetActiveWindow(popup);
    }
  }
  return 0;
}

void CMainFrame::OnRecentFile(UINT id) {
  if (!m_session) {
    ReportInternalError(kNoDataServerDocument);
    return;
  }
  m_session->OpenRecentFile(id);
}

void CMainFrame::OnUpdateRecentFile(CCmdUI* ui) {
  if (m_session)
    m_session->UpdateRecentFileCommand(ui);
  else
    ui->Enable(FALSE);
}

void CMainFrame::RunSessionDialog(void (IMainFrameSession::*dialog)()) {
  if (!m_session) {
    ReportInternalError(kNoDataServerDocument);
    return;
  }
  (m_session->*dialog)();
  // The dialogs return nothing, so the commands are told however the dialog was closed. The
  // pointer is tested only now, because messages handled during the dialog may have detached the
  // session.
  if (m_commands) m_commands->OnSettingsEdited();
}

void CMainFrame::OnOptions() { RunSessionDialog(&IMainFrameSession::RunOptionsDialog); }

void CMainFrame::OnSpectraDatabase() { RunSessionDialog(&IMainFrameSession::RunSpectraDatabaseDialog); }

CString CMainFrame::AboutText() {
  CSafeString version, notice;
  // Without version text the result is empty; the outcome of reading the notice is not checked.
  if (!GetVersionText(version, TRUE)) return CString();
  GetLegalNoticeText(notice);
  return CString((std::string(static_cast<const char*>(version)) + " \n" + static_cast<const char*>(notice)).c_str());
}

void CMainFrame::OnAbout() {
  const CString text = AboutText();
  if (CDarvoApp* app = CDarvoApp::Current()) app->DoMessageBox(text, MB_OK, 0);
}

void CMainFrame::OnCloseWindow() {
  HWND top = m_session ? m_session->GetImageWindowFrame(1, nullptr) : nullptr;
  if (top) ::SendMessageA(top, WM_CLOSE, 0, 0);
}

// Tests the same condition as OnCloseWindow, so the item is grey exactly when choosing it would do
// nothing.
void CMainFrame::OnUpdateCloseWindow(CCmdUI* ui) { ui->Enable(m_session && m_session->GetImageWindowFrame(1, nullptr)); }

void CMainFrame::OnWindowListItem(UINT id) {
  // The message map's range may bring ids outside the list; these give 0 and are ignored.
  const int n = WindowListIndex(id);
  HWND frame = m_session && n ? m_session->GetImageWindowFrame(n, nullptr) : nullptr;
  if (frame) ::BringWindowToTop(frame);
}

LRESULT CMainFrame::OnJobProgressNotice(WPARAM, LPARAM lParam) {
  if (CDarvoSessionApp* app = CDarvoSessionApp::Current())
    app->DeliverJobProgressNotice(reinterpret_cast<CDarvoSessionRoot*>(lParam));
  return 0;
}

// The window of a refused import goes (a window the user closed meanwhile
// has no id any more).
LRESULT CMainFrame::OnImportRefused(WPARAM handleId, LPARAM) {
  if (CRecordingDocument* window = CRecordingDocument::FromHandleId(static_cast<DWORD>(handleId))) {
    // Cleared first, so the document counts as unmodified when it closes. OnCloseDocument can
    // delete the document, so the pointer must not be used afterwards.
    window->SetModifiedFlag(FALSE);
    window->OnCloseDocument();
  }
  return 0;
}

LRESULT CMainFrame::OnDatabaseChanged(WPARAM, LPARAM lParam) {
  char* path = reinterpret_cast<char*>(lParam);
  if (CDarvoSessionApp* app = CDarvoSessionApp::Current()) app->DeliverDatabaseChanged(path);
  // The frame owns the posted text, which has to come from new char[]. It is freed even when no
  // application took delivery, so a receiver that needs it longer must copy it during the call.
  delete[] path;
  return 0;
}
