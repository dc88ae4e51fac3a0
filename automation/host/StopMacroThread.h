#pragma once
// The stop-macro thread and its window "Stop Macros": a user-interface
// thread of its own whose "Stop" button asks the macro engine to stop every
// running macro while the application's thread runs one. Its window is made
// hidden without taking the focus (nor the activation with it), shows
// once a macro has run code for 5 ticks of its timer in a row and hides at
// the first tick without one (a macro waiting in its own MsgBox or InputBox
// runs none). Thread messages: 1036 hides the window, 1037
// shows it, 1038 stops the running macros.
//
// The thread reaches the application only through a CStopMacroLink, which
// the application clears before it goes: a thread that outlives the
// application's wait never calls a destroyed application.
//
// Owner: the thread deletes itself when it ends; the application keeps a
// duplicate of its handle to wait on. Threads: the window and the tick on
// the stop thread; the link from either.
#include <atomic>
#include <memory>
#include <mutex>

#include "automation/tools/KqvDialogs.h"
#include "platform/afx/WinThread.h"

class CKqvVbaApp;

constexpr UINT kStopWindowHide = 1036;
constexpr UINT kStopWindowShow = 1037;
constexpr UINT kStopAllMacros = 1038;

class CStopMacroLink {
 public:
  explicit CStopMacroLink(CKqvVbaApp* app) : app_(app) {}
  BOOL MacroRunning();
  // Running and not waiting in its own MsgBox or InputBox.
  BOOL MacroRunsCode();
  void CancelMacros();
  HWND MainWindow();
  BOOL IsConnected();
  void Clear();

 private:
  std::mutex lock_;
  CKqvVbaApp* app_;
};

class CStopMacro : public CKqvModalDialog {
 public:
  CStopMacro(std::shared_ptr<CStopMacroLink> link, HWND parent);
  BOOL CreateModeless();
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // One tick of the timer (the rule above).
  void OnTick();
  LONG GetRunningTicks() const { return ticks_.load(); }

  static constexpr const char* kPositionKey = "StopMacroDlg";

 private:
  std::shared_ptr<CStopMacroLink> link_;
  std::atomic<LONG> ticks_{0};  // read by other threads too
};

class CStopMacroThread : public CWinThread {
 public:
  explicit CStopMacroThread(std::shared_ptr<CStopMacroLink> link);
  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnThreadMessage(const MSG& msg) override;
  CStopMacro* GetWindow() const { return window_; }

  static constexpr UINT kTickMilliseconds = 200;

 private:
  std::shared_ptr<CStopMacroLink> link_;
  CStopMacro* window_ = nullptr;
  BOOL oleInitialized_ = FALSE;
  UINT_PTR timer_ = 0;
};
