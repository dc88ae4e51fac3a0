#pragma once
// COperatorScript: the operator of the program's own end-to-end tests (not a
// feature). With YREL_OPERATOR_SCRIPT naming a script, the program plays it
// from its message loop, one step per timer tick:
//   press "<caption>" ["<window>"] posts a click to the visible button of that
//                            caption (of that window when its caption follows;
//                            there also a toolbar button of that caption, or
//                            "#<id>" of that command id); waits until there is one
//                            and it and its window are enabled (no modal dialog
//                            over it), as a user must
//   click "<caption>" ["<window>"] clicks that button (else a text of that
//                            caption) as a user does: on a
//                            desktop through the display (a real click),
//                            headless through the road the display's input
//                            takes; waits as press does
//   clickfield "<caption>" [n] [k] clicks into the first (or n-th) edit field
//                            of the visible window of that caption (k times in
//                            a row: 3 a triple click)
//   key <name>               a key stroke to the focus, as "click": "Enter",
//                            "Tab", "Shift+Tab", "Escape", "F10", "Alt",
//                            "Alt+F", "Ctrl+5", "Down"
//   type "<text>"            types letters, digits, " .,-" key by key
//   waitopen "<caption>"     waits until a visible window of this program has it
//   waitopen "<caption>" N   waits until N visible top-level windows have it
//   waitclosed "<caption>" [top] waits until none has it (no top-level one)
//   wait <ms>                waits that long on the program's clock
//   answer <result> ["text"] [n] an answer for what the next press asks, in
//                            order (IDOK 1, IDYES 6, IDNO 7; a file dialog's
//                            path and the n-th type of its list)
//   edit "<caption>" "<text>" [n] types the text into the first (or n-th)
//                            edit field of the visible window of that caption
//   waitdrawn "<caption>" [n] waits until that window shows a picture of
//                            n grey levels or more (16 when not given)
//   waitdisabled "<caption>" ["<window>"] [s] waits until the visible button
//                            of that caption (of that window when named) is
//                            disabled or gone, for s seconds at most (20
//                            when not given): a scan's "Stop" once it ended
//   waitfocus "<caption>" ["<window>"] [s] waits until the keyboard focus is
//                            on the visible button of that caption (of that
//                            window when named), for s seconds at most (20
//                            when not given): a dialog done with its work
//   waitsteady "<caption>" [ms] [s] waits until that window's picture has
//                            stayed the same for ms (500 when not given), for
//                            s seconds at most (20 when not given)
//   waitshown "<caption>"    waits until the screen shows that window's
//                            picture whole: nothing covers it (at once headless)
//   grab "<caption>" <path>  saves the client area of that window as the
//                            user sees it (cut from the screen on a desktop)
//                            as a grey binary PGM file, or in colour as a
//                            binary PPM file when the path ends in ".ppm"
//   shown                    leaves the next box or dialog the program asks to
//                            the desktop, where the user works it (on a desktop)
//   box "<text>" "<button>"  waits until the desktop shows a box whose text
//                            holds the text, and clicks its button of that caption
//   screenshot <path>        saves the screen
//   choose "<caption>" "<item>" picks the item in the drop-down list of that
//                            window that offers it
//   move "<caption>" <left> <top> moves that window there, as a user drags it
//                            (on a desktop the display moves it, and the step
//                            ends once the window is there)
//   click "<caption>" ["<window>"] a real click (the display's pointer, on a
//                            desktop) on the middle of the visible window of
//                            that caption (in that window when named; there
//                            also a toolbar button); waits as press does
//   clickat "<window>" <x> <y> a real click at that point of the window's client area
//   rightclickat "<window>" <x> <y> a real click of the right button there
//   popup "<item>"           a real click on the item of that caption (its "&"
//                            left out) of the open pop-up menu that offers it:
//                            a context menu, or a sub-menu opened from one
//   pointer "<window>" <x> <y> moves the pointer to that point of the client
//                            area (on a desktop) and logs "pointer: <w> x <h>
//                            hot <x>,<y>", the picture the desktop shows for it
//   where "<caption>" ["<window>"] logs "where: "<caption>" <x>,<y>", the screen
//                            point a click on that button takes (for a user
//                            outside the program, who clicks while it is busy)
//   drag "<window>" <x> <y> <x2> <y2> a real drag with the left button held
//                            from the one point of the client area to the other
//   slide "<window>" <n> <value> a real drag of the thumb of the window's n-th
//                            slider to where it stands at that value
//   include <path>           waits until that file exists and plays its
//                            steps next (a test writes them from a grab)
//   waitfile <path>          waits until that file exists: one the program
//                            writes, such as a saved table
//   menu "<window>" "<item>" ["<item of it>"] real clicks on the window's
//                            menu bar item (its "&" left out), then on the item
//                            of the menu it opens (on a desktop)
//   key <name> [ctrl] [shift] [alt] a real key stroke to the focus window: a
//                            letter, a digit, Return, Tab, Escape, Back, Delete,
//                            Home, End, Left, Right, Up, Down, Break, F1 to F12
//   type "<text>"            types the text a key a tick (\n Return, \t Tab,
//                            \" and \\ the signs)
//   windows                  logs the visible windows of this program (the
//                            top-level ones with their place on the screen,
//                            the others with theirs in the parent's client area)
//   log <text>
// Each step is logged (YREL_OPERATOR_LOG, else standard error). A wait that
// lasts 20 s fails the script: it logs the failure and stops playing.
//
// Owner: the main object, from its loop's start to its end. Threads: the
// main thread (the timer's callback runs in the loop).
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/win/UiService.h"

class COperatorScript {
 public:
  // Starts playing the script the environment names; false when none is named.
  bool Start();
  void Stop();
  bool Failed() const { return m_failed; }

  // One step; true when the step is done and the next may follow.
  bool Step();

 private:
  void Log(const std::string& line);
  void LogWindows(HWND parent, const std::string& indent);
  bool Fail(bool late, const std::string& why);
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);

  std::vector<std::string> m_lines;
  std::vector<yrel::platform::UiAnswer> m_answers;
  size_t m_next = 0;
  DWORD m_waitStart = 0;
  std::vector<unsigned char> m_steadyPicture;  // the picture a waitsteady step last saw
  DWORD m_steadySince = 0;
  bool m_waiting = false;
  bool m_inputGiven = false;  // a click or keys this tick: the next step waits for the next
  bool m_pointed = false;     // the pointer step moved the pointer and waits to read its picture
  size_t m_typed = 0;         // the characters a "type" step has typed
  int m_menuStage = 0;        // the clicks a "menu" step has made
  bool m_failed = false;
  UINT_PTR m_timer = 0;
  std::string m_logPath;
};
