#pragma once
// What the FCS window demos share: the message pump they run between
// steps, the screenshot argument, and a document whose window set shows
// the data it is attached to (the demo owns it).
#include <string>

#include "fcs/display/ui/FcsFrameWindows.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "platform/afx/Document.h"
#include "platform/base/Clock.h"
#include "platform/win/WinUser.h"
#include "platform/win/qt/GuiApplication.h"

namespace fcs_demo {

// Dispatches what is queued, `rounds` times, 5 ms apart (the frames' and
// views' timers get their ticks). A round dispatches for at most 50 ms: on
// a loaded machine a tick's handling outlasts its period, the timer is due
// again at once, and draining until the queue is empty would never end.
inline void Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    const DWORD start = GetTickCount();
    MSG msg;
    while (GetTickCount() - start < 50 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    yrel::platform::ProcessGuiEvents();
    Sleep(5);
  }
}

// The file after "--screenshot", empty without one.
inline std::string ScreenshotPath(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--screenshot") return argv[i + 1];
  return std::string();
}

class DemoDocument : public CDocument, public IFcsFrameDocument {
 public:
  DemoDocument() { m_bAutoDelete = FALSE; }
  BOOL AttachFrame(CFrameWnd* frame, int mode) override { return windows.AttachFrame(frame, mode); }
  CWnd* GetCurrentView() override { return windows.GetCurrentView(); }
  void ReleaseJobs() override {}
  void DetachFrame(CFrameWnd* frame) override { windows.DetachFrame(frame); }
  void MakeCurrentDocument() override {}
  CFcsViewManager* GetViewManager() override { return &windows; }
  CFcsViewManager windows;
};

}  // namespace fcs_demo
