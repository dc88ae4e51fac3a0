#pragma once
// CMainFrame: the data server's hidden main frame on the thread that loaded
// the library. Worker threads post to it: 1026 a heap text to show, 1027 a
// scan-end notice for a session root, 1029 a property event for a session
// root, 1030 a scan job's progress for a session root (the posting services
// of DarvoSessionApp.h).
//
// Owner: the application; it deletes itself when its window is destroyed.
// Threads: the main thread.
#include "platform/afx/FrameWnd.h"

constexpr UINT kScanEndNoticeMessage = 0x0400 + 3;    // 1027
constexpr UINT kMessageBoxRequestMessage = 0x0400 + 4;  // 1028
constexpr UINT kPropertyEventMessage = 0x0400 + 5;    // 1029
constexpr UINT kJobProgressNoticeMessage = 0x0400 + 6;  // 1030

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame() = default;

 protected:
  LRESULT OnPostedTextMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnScanEndNotice(WPARAM wParam, LPARAM lParam);
  LRESULT OnPropertyEvent(WPARAM wParam, LPARAM lParam);
  LRESULT OnJobProgressNotice(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
