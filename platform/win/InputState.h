#pragma once
// The input state the window layer keeps for the process: cursor position and
// key states, and the injection of input messages (from the on-screen peers,
// and from tests that drive windows as a user would).
//
// Threads: any; the state is process-wide and guarded inside.
#include "platform/win/WinUser.h"

namespace yrel::platform {

// Posts a mouse message to the window under a screen point (or the capture
// window of that window's thread), with the Windows parameters: client
// coordinates in lParam, button and key flags in wParam. Updates the cursor
// position and button states first.
void InjectMouse(UINT message, POINT screen, WPARAM keyFlags);

// Posts a key message to the focus window of the thread that owns the active
// window (or to the given window), updating the key state table.
void InjectKey(UINT message, int virtualKey, HWND target = nullptr);

// System beeps sounded by this process so far (MessageBeep).
unsigned BeepCount();

}  // namespace yrel::platform
