#pragma once
// BarHostFrame: an image window stand-in for the bars' tests. It follows the
// owner protocol of the view manager: it connects a bar's pipes to its own
// pipe ends, lets the bar define its buttons, creates it hidden on first
// show with the image window's bar style, docks it at the right edge only,
// shows or hides it and gives every bar the largest natural height among the
// visible ones as docked length. Every WM_COMMAND that reaches it is logged.
//
// The host's pipe ends only forward: a test sets their link A to the parts
// that answer. The frame deletes itself when its window is destroyed; the
// bars belong to the test.
#include <vector>

#include "dataserver/toolbars/bars/DialogBarWithPipes.h"
#include "platform/afx/FrameWnd.h"

class BarHostFrame : public CFrameWnd {
 public:
  struct Command {
    int id, code;
    HWND from;
  };
  struct SessionEnd : IOptionsLink {};
  struct ImageDataEnd : IImageDataLink {};
  struct ColorsEnd : IChannelColorLink {};

  // A visible frame at the rectangle; null on failure.
  static BarHostFrame* Open(const RECT& rect);

  // Connects the session pipe always, the other two as asked, then defines
  // the bar's buttons; FALSE when the bar cannot.
  BOOL AddBar(CDialogBarWithPipes* bar, bool imageData, bool colors);
  // Forgets a bar before its owner deletes it.
  void RemoveBar(CDialogBarWithPipes* bar);
  // Creates the bar on first show, shows or hides it, equalises lengths and
  // lays the frame out again.
  BOOL ShowBar(CDialogBarWithPipes* bar, BOOL show);
  // The largest natural height among the visible bars, given to every bar.
  int EqualizeBarLengths();

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Runs the queue and hands out the commands logged so far.
  std::vector<Command> TakeCommands();

  SessionEnd m_session;
  ImageDataEnd m_imageData;
  ColorsEnd m_colors;
  std::vector<CDialogBarWithPipes*> m_bars;
  std::vector<Command> m_commands;
};
