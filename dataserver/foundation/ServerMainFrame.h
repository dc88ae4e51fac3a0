#pragma once
// CServerMainFrame: the hidden main frame of a server library, on the
// thread that loaded it. It answers what worker threads post to it through
// its application (DarvoApp.h): 1026 a heap text shown with OK, 1027 a root
// notification, 1028 a box request, 1029 a property event; it sends minimize
// and close on to its owner and keeps its enabled state in step with the
// host program's window. What is still posted when the window goes is
// freed, and a worker waiting for a box is let go.
//
// Owner: the application that made it; it deletes itself when its window
// is destroyed. Threads: the main thread.
#include "platform/afx/MdiFrameWnd.h"

class CDarvoApp;

class CServerMainFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CServerMainFrame)
 public:
  CServerMainFrame() = default;
  explicit CServerMainFrame(CDarvoApp* app) : m_app(app) {}

  // The application the posted messages go to (null: they are dropped and
  // their records freed).
  void SetApplication(CDarvoApp* app) { m_app = app; }
  CDarvoApp* GetApplication() const { return m_app; }

 protected:
  LRESULT OnWindowPosChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnWindowPosChanging(WPARAM wParam, LPARAM lParam);
  LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);
  LRESULT OnPostedTextMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnRootNotification(WPARAM wParam, LPARAM lParam);
  LRESULT OnMessageBoxRequest(WPARAM wParam, LPARAM lParam);
  LRESULT OnPropertyEvent(WPARAM wParam, LPARAM lParam);
  LRESULT OnNcDestroy(WPARAM wParam, LPARAM lParam);
  // The frame follows the host window's enabled state.
  void FollowHostEnabledState();
  DECLARE_MESSAGE_MAP()

 private:
  CDarvoApp* m_app = nullptr;
};
