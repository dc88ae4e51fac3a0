#pragma once
// The data server's application object as its foundation uses it: the main
// thread that may show boxes, the message box entry, the main frame that
// receives texts posted from other threads, and the profile (the framework
// application's).
//
// Owner: the session creates one at start and deletes it at the end; while
// it lives, CDarvoApp::Current() returns it (null before and after, or when
// the framework's application is another one).
// Threads: DoMessageBox and PostTextToMainFrame from any thread; the setters
// from the main thread while no worker runs.
#include "dataserver/foundation/SafeString.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/Wnd.h"

// The message the main frame receives with a posted heap text in lParam.
constexpr UINT kPostedTextMessage = 0x0400 + 2;  // WM_USER + 2

class CDarvoApp : public CWinApp {
 public:
  // The constructing thread becomes the main thread.
  explicit CDarvoApp(const char* appName = nullptr);
  ~CDarvoApp() override;

  static CDarvoApp* Current();

  DWORD GetMainThreadId() const { return m_mainThreadId; }
  void SetMainThreadId(DWORD threadId) { m_mainThreadId = threadId; }

  // Shows a box with the buttons of `type` and returns the pressed button
  // (0 when it could not appear). From another thread the question goes to
  // the main thread and this waits for its answer.
  int DoMessageBox(LPCSTR text, UINT type, UINT helpId) override;

  // Takes a new[] text: posts it to the main frame, which shows it with an OK
  // box and deletes it. Without a main frame the text is logged and deleted.
  virtual void PostTextToMainFrame(char* text);

  HWND GetMainFrame() const { return m_mainFrame; }
  void SetMainFrame(HWND frame) { m_mainFrame = frame; }
  // The host program's main window (null when none is known): the parent
  // of the data server's dialogs.
  HWND GetHostMainWindow() const { return m_hostMainWindow; }
  void SetHostMainWindow(HWND window) { m_hostMainWindow = window; }
  // The host main window's last active popup when that is a live, enabled
  // window; else the last active popup of the main frame; else null.
  HWND GetWindowToActivate() const;
  // The window to bring forward for a click on a disabled data-server
  // window: the host main window's last active popup when it is a valid,
  // enabled window; else the main frame's, on the same terms; else null.
  HWND GetActivationTarget() const;

  // The data server's frame that is active (null when none is).
  HWND GetActiveFrameWindow() const { return m_activeFrame; }
  // The activate handler the data server's frames share: records the frame
  // as the active one when it is activated and clears the record when it is
  // deactivated, then runs the framework's activate handling.
  LRESULT TrackActiveFrame(CWnd* frame, WPARAM wParam, LPARAM lParam);

 private:
  DWORD m_mainThreadId;
  HWND m_mainFrame = nullptr;
  HWND m_hostMainWindow = nullptr;
  HWND m_activeFrame = nullptr;
};

// The main frame's handler of kPostedTextMessage: shows the text with an OK
// box and deletes it. Returns 0.
LRESULT OnPostedText(LPARAM lParam);
