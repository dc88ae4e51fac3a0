#pragma once
// The data server's application object as its foundation uses it: the main
// thread that may show boxes, the message box entry, the main frame that
// receives texts posted from other threads, and the profile location.
//
// Owner: the session creates one at start and deletes it at the end; while
// it lives, CDarvoApp::Current() returns it (null before and after).
// Threads: DoMessageBox and PostTextToMainFrame from any thread; the setters
// from the main thread while no worker runs.
#include <string>

#include "dataserver/core/SafeString.h"
#include "platform/base/WinTypes.h"
#include "platform/registry/Profile.h"

// The message the main frame receives with a posted heap text in lParam.
constexpr UINT kPostedTextMessage = 0x0400 + 2;  // WM_USER + 2

class CDarvoApp {
 public:
  // The constructing thread becomes the main thread.
  CDarvoApp();
  virtual ~CDarvoApp();
  CDarvoApp(const CDarvoApp&) = delete;
  CDarvoApp& operator=(const CDarvoApp&) = delete;

  static CDarvoApp* Current();

  DWORD GetMainThreadId() const { return m_mainThreadId; }
  void SetMainThreadId(DWORD threadId) { m_mainThreadId = threadId; }

  // Shows a box with the buttons of `type` and returns the pressed button
  // (0 when it could not appear). From another thread the question goes to
  // the main thread and this waits for its answer.
  virtual int DoMessageBox(const char* text, UINT type, UINT helpId);

  // Takes a new[] text: posts it to the main frame, which shows it with an OK
  // box and deletes it. Without a main frame the text is logged and deleted.
  virtual void PostTextToMainFrame(char* text);

  HWND GetMainFrame() const { return m_mainFrame; }
  void SetMainFrame(HWND frame) { m_mainFrame = frame; }
  HWND GetHostMainWindow() const { return m_hostMainWindow; }
  void SetHostMainWindow(HWND window) { m_hostMainWindow = window; }
  const std::string& GetCaption() const { return m_caption; }
  void SetCaption(const char* caption) { m_caption = caption ? caption : ""; }

  // The profile of the data server; empty until the session sets it.
  void SetProfileLocation(const yrel::platform::ProfileLocation& where) { m_profile = where; }
  // False when the profile has no location; `value` is then the default.
  virtual bool GetProfileString(const char* section, const char* entry, const char* defaultValue,
                                CSafeString& value);
  virtual BOOL WriteProfileString(const char* section, const char* entry, const char* value);

 private:
  DWORD m_mainThreadId;
  HWND m_mainFrame = nullptr;
  HWND m_hostMainWindow = nullptr;
  std::string m_caption;
  yrel::platform::ProfileLocation m_profile;
};

// The main frame's handler of kPostedTextMessage: shows the text with an OK
// box and deletes it. Returns 0.
LRESULT OnPostedText(LPARAM lParam);
