#pragma once
// CMainFrame: the data server's hidden multiple-document main frame on the
// thread that loaded the library. It carries menu 100, routes the menu and
// toolbar commands of its table (MainFrameCommands.h) to the session it
// serves, keeps its window list, closes only when the session lets its
// windows go, keeps its enabled state in step with the host program's window
// and answers what worker threads post to it: 1026 a heap text to show, 1027
// a scan-end notice for a session root, 1028 a box request, 1029 a property
// event for a session root, 1030 a scan job's progress for a session root,
// 1031 a heap text naming an image database a job changed (the posting
// services of DarvoSessionApp.h).
//
// Menu 100 comes with a frame loaded from that resource, and so does the
// main dialog bar, docked at the left, and a status line along the bottom
// whose text is the prompt of the menu item under the mouse ("Ready" while
// no menu is open).
//
// Owner: the application; it deletes itself when its window is destroyed,
// and the dialog bar with it.
// The session references are attached and cleared by the session (see
// AttachSession). Threads: the main thread.
#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/ServerMainFrame.h"
#include "dataserver/session/MainDialogBar.h"
#include "dataserver/session/MainFrameSession.h"
#include "platform/afx/StatusBar.h"

class CUserOptions;

constexpr UINT kScanEndNoticeMessage = kRootNotificationMessage;  // 1027
constexpr UINT kJobProgressNoticeMessage = 0x0400 + 6;  // 1030
constexpr UINT kDatabaseChangedMessage = 0x0400 + 7;    // 1031
// wParam: the handle id of a recording window whose import refused its file.
constexpr UINT kImportRefusedMessage = 0x0400 + 8;      // 1032

class CMainFrame : public CServerMainFrame {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame() : CServerMainFrame(CDarvoApp::Current()) {}

  // Creates the frame; for resource 100 also its menu and its dialog bar.
  BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                 CCreateContext* context = nullptr) override;

  // The session the frame serves; all three null while no session exists.
  void AttachSession(ISessionCommands* commands, CUserOptions* options, IMainFrameSession* session);
  // Clears the references when they are that session's.
  void DetachSession(const IMainFrameSession* session);
  IMainFrameSession* GetSession() const { return m_session; }
  CMainDialogBar& GetDialogBar() { return m_dialogBar; }
  CStatusBar& GetStatusBar() { return m_statusBar; }
  // The prompts are the data server's strings.
  CString MessageString(UINT id) const override;

  // Table commands: a handler query answers their availability, an
  // execution runs them; the rest takes the framework's route.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* handlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  // The menu's items follow their commands' availability and its window
  // list is built anew (as on menu initialisation).
  void UpdateMenu(HMENU menu);
  // The text of the about box, read from the module's version resource.
  static CString AboutText();

 protected:
  BOOL IsAvailable(UINT id);
  void RebuildWindowList(HMENU menu);

  void OnClose();
  LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
  LRESULT OnInitMenu(WPARAM wParam, LPARAM lParam);
  LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
  void OnRecentFile(UINT id);
  void OnUpdateRecentFile(CCmdUI* ui);
  // The options or spectra dialog of the session, then the commands hear of it.
  void RunSessionDialog(void (IMainFrameSession::*dialog)());
  void OnOptions();
  void OnSpectraDatabase();
  void OnAbout();
  void OnCloseWindow();
  void OnUpdateCloseWindow(CCmdUI* ui);
  void OnWindowListItem(UINT id);

  LRESULT OnJobProgressNotice(WPARAM wParam, LPARAM lParam);
  LRESULT OnDatabaseChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnImportRefused(WPARAM handleId, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  ISessionCommands* m_commands = nullptr;
  CUserOptions* m_options = nullptr;
  IMainFrameSession* m_session = nullptr;
  CMainDialogBar m_dialogBar;
  CStatusBar m_statusBar;
};
