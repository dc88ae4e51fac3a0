#pragma once
// CMainFrame: the hardware server's main frame, hidden unless a command
// shows it. It receives the hardware events (1025) and device reports
// (1026) that the server's threads post, and carries the server's menus:
// the frame menu while no document is open, the document menu (boot dummy,
// boot hardware, set the system database) while one is.
//
// Made and destroyed by KetraApplication on the main thread; it deletes
// itself when its window goes.
#include "platform/afx/MdiFrameWnd.h"

namespace yrel::hardware {

class CMainFrame : public CMDIFrameWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;
  // Creates the hidden window (style: overlapped window, title added).
  BOOL CreateHidden();
  // Shows the document menu while documents are open, else the frame menu.
  void ShowDocumentMenu(bool documents);
  HMENU FrameMenu() const { return frameMenu_; }
  HMENU DocumentMenu() const { return documentMenu_; }

 protected:
  LRESULT OnHardwareEvent(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeviceNotification(WPARAM wParam, LPARAM lParam);
  void OnBootDummy();
  void OnBootHw();
  void OnSetSystemDb();
  void OnAbout();
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  HMENU frameMenu_ = nullptr, documentMenu_ = nullptr;
  HWND window_ = nullptr;
};

}  // namespace yrel::hardware
