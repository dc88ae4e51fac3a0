#pragma once
// Application windows of the program's other processes. Each process of one
// executable publishes its top-level windows with WS_EX_APPWINDOW (handle,
// enabled, visible, caption) in a file of a per-user folder of that
// executable and program folder; the top-level walk of every other process
// there goes on from its own windows into those of its peers (the processes
// that share its named mutexes), as proxy handles that answer their
// process, state and caption. SetForegroundWindow on a proxy asks the peer
// to bring its window to the front: the peer's watcher posts the request to
// the window, whose default procedure makes it the foreground window.
//
// Threads: any.
#include <cstdint>
#include <string>

#include "platform/win/WinUser.h"

namespace yrel::platform::win {

struct PeerWindow {
  DWORD processId = 0;
  uint32_t handle = 0;  // the window's handle in its own process
  bool enabled = false, visible = false;
  std::string caption;
};

// The window changed in a way its peers see (created, shown, renamed,
// enabled, destroyed): this process publishes its application windows again.
void NotePeerWindowChanged(HWND hwnd);

// The folder this process and its peers publish their windows in.
std::string PeerFolderPath();

bool IsPeerProxy(HWND hwnd);
// The first peer window, from a fresh look at the peers; null when none.
HWND FirstPeerWindow();
// The peer window after a proxy in the walk's snapshot; null at its end.
HWND NextPeerWindow(HWND proxy);
// What a proxy stands for; false when the handle is none of the snapshot's.
bool FindPeerWindow(HWND proxy, PeerWindow* window);
// Asks the peer to raise its window; false when it cannot be asked.
bool RequestPeerRaise(HWND proxy);
// The message a raise request reaches the window with ("YrelPeerRaise").
UINT PeerRaiseMessage();

}  // namespace yrel::platform::win
