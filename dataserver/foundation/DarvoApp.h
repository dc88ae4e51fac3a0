#pragma once
// The application object of a server library (the data server's, the FCS
// display server's): the main thread that may show boxes, the message box
// entry, the hidden main frame that receives what other threads post to it
// (1026 a heap text, 1027 a root notification, 1028 a box request, 1029 a
// property event), and the profile (the framework application's).
//
// Owner: the session creates one at start and deletes it at the end; while
// it lives, CDarvoApp::Current() returns it (null before and after, or when
// the framework's application is another one). A library's application
// (LibraryApplication) is its module's own: Current() in that module returns
// it whichever application the process's framework holds.
// Threads: DoMessageBox and PostTextToMainFrame from any thread; the setters
// from the main thread while no worker runs.
#include <string>

#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/foundation/SafeString.h"
#include "platform/afx/WinApp.h"
#include "platform/afx/Wnd.h"
#include "platform/com/Variant.h"

// The messages of the hidden main frame.
constexpr UINT kPostedTextMessage = 0x0400 + 2;         // 1026: lParam a heap text
constexpr UINT kRootNotificationMessage = 0x0400 + 3;   // 1027: wParam code, lParam root
constexpr UINT kMessageBoxRequestMessage = 0x0400 + 4;  // 1028: lParam MessageBoxRequest
constexpr UINT kPropertyEventMessage = 0x0400 + 5;      // 1029: wParam PropertyEventRecord, lParam root

// A worker's box on its way to the main thread (lParam of 1028): the main
// thread shows it, stores the pressed button and sets the event. It lives
// on the waiting thread's stack.
struct MessageBoxRequest {
  const char* text = nullptr;
  UINT type = 0;
  HANDLE event = nullptr;
  int result = 0;
};

// A property event on its way to the main thread; the receiver deletes it.
struct PropertyEventRecord {
  LONG event = 0;
  std::string objectName;
  LONG property = 0;
  VARIANT parameter;
  PropertyEventRecord() { VariantInit(&parameter); }
  ~PropertyEventRecord() { VariantClear(&parameter); }
};

class CDarvoApp : public CWinApp {
 public:
  // The constructing thread becomes the main thread.
  explicit CDarvoApp(const char* appName = nullptr);
  // A library's application: it becomes the process's application only
  // while no other holds that place (the program's stays current).
  struct LibraryApplication {
    CWinApp* previous = AfxGetApp();
  };
  CDarvoApp(const char* appName, LibraryApplication library);
  ~CDarvoApp() override;

  // The library application of this module while one lives, else the
  // framework's application when it is a CDarvoApp, else null.
  static CDarvoApp* Current();

  // How reports of this application are answered off the main thread: the
  // data server posts a plain text and goes on; an application that says
  // true here has the worker wait for every box, OK-only ones too, and
  // answers with the pressed button.
  virtual bool WorkersWaitForEveryBox() const { return false; }
  // The answer of a report whose text could not be built (the last-resort
  // box is shown either way): the data server's is what showing the
  // last-resort text gives.
  virtual bool UnbuiltTextAnswersZero() const { return false; }
  // The code of this application's "System is low on memory." report (and
  // of CLowOnMemoryError): a library with a string of its own names it.
  virtual DWORD LowOnMemoryCode() const { return kMsgOutOfMemory; }

  DWORD GetMainThreadId() const { return m_mainThreadId; }
  void SetMainThreadId(DWORD threadId) { m_mainThreadId = threadId; }

  // Shows a box with the buttons of `type` and returns the pressed button
  // (0 when it could not appear). From another thread the question goes to
  // the main frame as 1028 and this waits for its answer when that frame is
  // a server's hidden frame (CServerMainFrame); otherwise the window
  // system's box answers the worker itself, waiting for the main thread.
  int DoMessageBox(LPCSTR text, UINT type, UINT helpId) override;
  // The box on the main thread (the window system's, owned by the host).
  virtual int ShowMessageBoxHere(LPCSTR text, UINT type);

  // Posting to the main frame from any thread; FALSE (nothing allocated,
  // nothing reported) without a main frame window.
  BOOL PostRootNotification(void* root, LONG code);
  BOOL PostPropertyEvent(void* root, LONG event, const char* name, LONG property, const VARIANT* parameter);
  // On the main thread, for 1027 and 1029: to the root when the application
  // still knows it, else dropped (the record is deleted in every case).
  virtual void DeliverRootNotification(void* root, LONG code) { (void)root, (void)code; }
  virtual void DeliverPropertyEvent(PropertyEventRecord* record, void* root) {
    (void)root;
    delete record;
  }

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
