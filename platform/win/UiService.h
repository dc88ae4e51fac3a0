#pragma once
// The process's one UI service: every message box and common dialog goes
// through it. On a desktop it shows a real box (a question for a text as a
// window of the program, InputBoxWindow.h); headless (and
// whenever a script is installed) it records the call and answers it from
// the script, so that no test and no boot ever blocks on a box.
//
// Threads: calls from any thread; the answer is always given on the main
// thread, in its message loop, and a worker asking waits for it. The
// script and the record are guarded inside.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace yrel::platform {

enum class UiKind { Box, OpenFile, SaveFile, ChooseColor, ChooseFont, PrintSetup, Dialog, Menu };

// One recorded call.
struct UiCall {
  UiKind kind = UiKind::Box;
  HWND owner = nullptr;
  HWND window = nullptr;  // a modal dialog being run: the responder may fill it in before answering
  std::string text;     // message text, or the filter of a file dialog
  std::string caption;  // title
  std::string path;     // a file dialog's starting file or folder (POSIX; empty: the current folder)
  std::string initial;  // a question for a text without a window: the text proposed
  UINT style = 0;       // message-box style, or the dialog's flags
  bool fromMainThread = true;
  bool scripted = false;  // answered from the script (else by the default)
};

// An answer: the button or dialog result (IDOK, IDYES, ... ; 0 for a
// cancelled common dialog) and, for dialogs, the chosen value. For a modal
// dialog the result is the id of the button to press (0: cancel).
struct UiAnswer {
  int result = 1;
  std::string text;   // file path, font face
  COLORREF color = 0;
  int number = 0;     // filter index, font height
  // From a responder: the call is not answered but left to the desktop,
  // which shows a real box or dialog for the user (headless: the default).
  bool show = false;
};

// Installs a script of answers taken in order; replaces any earlier one.
void SetUiScript(std::vector<UiAnswer> answers);
// Answers every later call from a function (for answers that depend on the call).
void SetUiResponder(std::function<UiAnswer(const UiCall&)> responder);
// Answers every later call with one button or dialog result.
void AnswerEveryCall(int result);
// Removes script and responder; headless calls then get the default answer.
void ClearUiScript();
// Whether the next call is answered from the script or the responder (else
// a desktop shows it): for the program's own boxes and dialogs drawn as
// windows, which are shown only when nobody answers for the user. A
// scripted answer that shows the call is used up by asking.
bool UiAnswerScripted();
// The calls made since the last TakeUiCalls, in order.
std::vector<UiCall> TakeUiCalls();

// The message box the desktop shows now, on the screen: its title, its
// text and its buttons (their texts without "&", their places in screen
// pixels). False when none is shown and exposed. Main thread.
struct ShownButton {
  std::string text;
  int left = 0, top = 0, width = 0, height = 0;
};
struct ShownBox {
  std::string caption, text;
  std::vector<ShownButton> buttons;
};
bool FindShownBox(ShownBox& box);
// The user's click, through the display, on the button of that caption of
// the box the desktop shows whose text holds `text`: Waiting while no such
// box is shown, NoButton when it has none of that caption. `box` gets the
// box found.
enum class BoxClick { Waiting, Clicked, NoButton };
BoxClick ClickShownBox(const std::string& text, const std::string& button, ShownBox& box);

// Routes one call through the service (used by MessageBox and the dialogs).
UiAnswer AskUi(const UiCall& call);

// Runs work on the main thread, in its message loop, and waits for it (at
// once when called there): how a worker shows a modal dialog of its own.
void RunOnUiThread(const std::function<void()>& work);

// Takes, on the calling thread, the questions and work other threads wait
// for it to take, as its message loop would: for a thread that waits for a
// worker without running a loop. A thread without a message queue has
// nobody waiting on it and is given none.
void AnswerWaitingCalls();

// The answer a headless box gives without a script: its default button.
int DefaultMessageBoxAnswer(UINT style);

}  // namespace yrel::platform
