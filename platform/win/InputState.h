#pragma once
// The input state the window layer keeps for the process: cursor position and
// key states, and the injection of input messages (from the on-screen peers,
// and from tests that drive windows as a user would).
//
// Threads: any; the state is process-wide and guarded inside.
#include <string>

#include "platform/win/WinUser.h"

namespace yrel::platform {

// Posts a mouse message to the window under a screen point (or the capture
// window of that window's thread), with the Windows parameters: client
// coordinates in lParam, button and key flags in wParam. Updates the cursor
// position and button states first. Hidden windows take no input: the point
// goes to the deepest visible window under it. With a window given (the
// top-level window whose peer got the input), the point is hit-tested in it.
void InjectMouse(UINT message, POINT screen, WPARAM keyFlags, HWND within = nullptr);

// A mouse message that a window holding the capture took and hands on, not
// being meant for it (call with the capture released): it goes to what lies
// under the screen point as the display would send it there; a left-button
// press over a window's menu bar works the bar's item.
void PassMouseOn(UINT message, POINT screen, WPARAM keyFlags);

// Posts a key message to the focus window of the thread that owns the active
// window (or to the given window), updating the key state table. With
// upWhenTaken (a user's strokes, which may arrive in one batch), a released
// key reads as held until its key-up message is taken from the queue, so the
// program sees Ctrl held with the key it was held for, as Windows's
// queue-synchronous key state has it.
void InjectKey(UINT message, int virtualKey, HWND target = nullptr, bool upWhenTaken = false);

// Called by the message queue for each message it hands out.
void NoteMessageTaken(const MSG& message);

// The text a user's key-down typed (as the display's keyboard layout gave
// it; empty for a stroke that types nothing, such as Ctrl with a digit),
// noted before the key-down is injected. TranslateMessage makes the
// characters of that key-down from it rather than from its own layout.
void NoteTypedText(int virtualKey, const std::string& text);
// The noted text of the key-down last taken from this thread's queue; false
// when it has none (a key-down from elsewhere).
bool TypedTextOf(const MSG& keyDown, std::string* text);

// While one lives, the windows of the thread that made it take no user
// input, as disabled windows take none: the display's clicks, keys and
// wheel turns for them are dropped, not queued for when the thread is
// free again (the key and button states still follow the user, so a key
// held meanwhile reads as held). Windows of other threads are not touched.
// For a thread that runs a long task between its turns of the display.
class InputRefused {
 public:
  InputRefused();
  ~InputRefused();
  InputRefused(const InputRefused&) = delete;
  InputRefused& operator=(const InputRefused&) = delete;

 private:
  DWORD thread_;
};
// Whether the window's thread refuses input now.
bool RefusesInput(HWND window);

// System beeps sounded by this process so far (MessageBeep).
unsigned BeepCount();

}  // namespace yrel::platform
