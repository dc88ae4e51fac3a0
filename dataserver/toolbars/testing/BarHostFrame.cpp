/*
 * Hosts bars in a real frame window and records the commands they send. AddBar wires and registers
 * a bar, ShowBar then creates and docks its window on first show, and EqualizeBarLengths works
 * over the shared list m_bars. OnCommand logs into m_commands, which TakeCommands empties after
 * running the message queue.
 */
#include "dataserver/toolbars/testing/BarHostFrame.h"

#include <algorithm>

BarHostFrame* BarHostFrame::Open(const RECT& rect) {
  auto* frame = new BarHostFrame;
  if (!frame->Create(nullptr, "Image", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect)) {
    delete frame;
    return nullptr;
  }
  frame->EnableDocking(CBRS_ALIGN_ANY);
  return frame;
}

BOOL BarHostFrame::AddBar(CDialogBarWithPipes* bar, bool imageData, bool colors) {
  bar->ConnectSessionPipe(&m_session);
  if (imageData) bar->ConnectImageDataPipe(&m_imageData);
  if (colors) bar->ConnectPredefinedColorsPipe(&m_colors);
  if (!bar->CreateToolButtons()) return FALSE;
  m_bars.push_back(bar);
  return TRUE;
}

BOOL BarHostFrame::ShowBar(CDialogBarWithPipes* bar, BOOL show) {
  if (show && !bar->m_hWnd) {
    if (!bar->Create(this, kImageWindowBarStyle, 0)) return FALSE;
    bar->EnableDocking(CBRS_ALIGN_RIGHT);
    DockControlBar(bar, CBRS_ALIGN_RIGHT);
  }
  // Hiding a bar that was never created counts as success, with no window to touch.
  if (!bar->m_hWnd) return !show;
  bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
  bar->m_visible = show;
  EqualizeBarLengths();
  RecalcLayout();
  return TRUE;
}

void BarHostFrame::RemoveBar(CDialogBarWithPipes* bar) { std::erase(m_bars, bar); }

int BarHostFrame::EqualizeBarLengths() {
  int length = 0;
  for (CDialogBarWithPipes* bar : m_bars)
    if (bar->m_hWnd && bar->m_visible) length = std::max(length, bar->GetFloatingHeight());
  // Hidden and uncreated bars get the hint too; with none visible it is 0.
  for (CDialogBarWithPipes* bar : m_bars) bar->SetDockLengthHint(length);
  return length;
}

BOOL BarHostFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  m_commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
  return TRUE;
}

std::vector<BarHostFrame::Command> BarHostFrame::TakeCommands() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message != WM_QUIT) ::DispatchMessageA(&msg);
  // The swap leaves m_commands empty, so each command is handed out once.
  std::vector<Command> taken;
  taken.swap(m_commands);
  return taken;
}
