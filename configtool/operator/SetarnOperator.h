#pragma once
// The operator of the configuration tool's end-to-end tests (not a
// feature). With YREL_OPERATOR_SCRIPT naming a script, setarn plays it from
// its message loops (its dialogs' and boxes' too), one step per timer tick,
// with a user's input through the display server:
//   waitopen "<window>"            waits until a visible window of this program has that caption
//   waitclosed "<window>"          waits until none has it
//   wait <ms>                      waits that long
//   waitfile <path>                waits until that file exists
//   tab "<tab>"                    clicks that tab of the window's tab control
//   current "<tab>"                waits until that tab is the chosen one
//   tabgrey "<tab>" yes|no         whether the screen shows that tab's title greyed
//   click "<caption>" ["<window>" ["<frame>"]]
//                                  clicks the visible control of that caption (of that
//                                  window, inside that frame), once it is enabled
//   field "<label>" ["<window>"]   clicks the field beside (or under) that label
//   beside "<label>" <n> "<window>"
//                                  clicks the n-th control (1 first) right of that label in
//                                  its row, once it is enabled (an option of a grid's row)
//   expand "<node>" "<window>"     clicks the expand box of that node of the window's tree,
//                                  once the tree shows the node
//   node "<node>" "<window>"       clicks that node's text in the window's tree
//   type "<text>"                  types letters, digits, spaces and ".,-" key by key
//   key [shift+]enter|tab|escape|backspace
//                                  strikes that key (with Shift held)
//   menu "<menu>" "<entry>"        opens the menu bar's menu with its access key and
//                                  clicks the entry
//   expect "<window>" "<text>"     waits until that window shows a control whose text
//                                  holds the text
//   captions "<window>"            fails on each visible control that takes clicks and has
//                                  neither a caption of its own nor a label before or above
//                                  it (a frame's caption above its first row counts)
//   texts "<window>"               logs the window's visible controls: class, text, state, place
//   answer <result> ["<text>"]     the answer to the next message box or file dialog, in
//                                  order (IDOK 1, IDYES 6, IDNO 7; a file dialog's path);
//                                  one asked without an answer gets the default one
//   asked "<text>"                 waits until a box or dialog was asked whose text, title
//                                  or starting path holds the text
//   shown                          the next box or dialog asked is shown on the desktop
//                                  (in the order of the answers), not answered
//   box "<text>" "<button>"        waits until the desktop shows a box whose text holds the
//                                  text, logs it and clicks its button
//   grab <path>                    saves the screen as a PNG file
//   log <text>
// Message boxes and file dialogs are the desktop's own, outside this
// program's windows: each is logged ("asked: ...") and answered from the
// script, or, after "shown", shown for "box" to work with a real click.
// Each step is logged (YREL_OPERATOR_LOG, else standard error); "operator
// done" ends a script played through, "operator failed: ..." one that
// failed (a wait that lasts 20 s fails). UI thread.
#include <deque>
#include <string>
#include <vector>

#include "platform/win/UiService.h"

#include "platform/win/WinUser.h"

namespace yrel::setarn {

class SetarnOperator {
 public:
  // Starts playing the script the environment names; false when none is named.
  bool Start();
  bool Failed() const { return failed_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
  // One step; true when it is done and the next may follow.
  bool Step(const std::string& line);
  void Log(const std::string& line);
  void Fail(const std::string& why);
  bool Captions(HWND window);

  yrel::platform::UiAnswer Answer(const yrel::platform::UiCall& call);

  std::vector<std::string> lines_;
  std::deque<yrel::platform::UiAnswer> answers_;
  std::vector<std::string> asked_;
  size_t next_ = 0;
  DWORD waitStart_ = 0;
  bool waiting_ = false;
  bool failed_ = false;
  bool busy_ = false;
  bool menuAsked_ = false;
  std::string logPath_;
};

}  // namespace yrel::setarn
