#pragma once
// The object behind an HWND and the process-wide table of windows. Internal to
// the window layer.
//
// Ownership: the table holds each window from CreateWindowEx until the end of
// its WM_NCDESTROY; code that works on a window holds its shared_ptr, so a
// window destroyed meanwhile stays readable. HWND values are never reused.
// Threads: every field is guarded by WindowLock(), a recursive mutex that is
// never held while a window procedure runs.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/WinUser.h"

namespace yrel::platform::gdi {
class PixelSurface;
}

namespace yrel::platform::win {

class ThreadQueue;
struct WindowClassEntry;
class NativeWindow;

struct WindowObject {
  HWND hwnd = nullptr;
  std::shared_ptr<WindowClassEntry> windowClass;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT_PTR id = 0;  // control id of a child; menu handle of a top-level window
  HINSTANCE instance = nullptr;
  HWND parent = nullptr;  // the desktop (or message root) for top-level windows
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, topmost first
  RECT rect{};                 // window rectangle in the parent's client coordinates
  std::string text;
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;  // cbWndExtra bytes (dialogs keep DWLP_* here)
  std::map<std::string, HANDLE> props;
  DWORD threadId = 0;
  DWORD processId = 0;  // 0: this process (another only in tests)
  std::shared_ptr<ThreadQueue> queue;
  // Painting: the pending update area (bounding rectangle, client coordinates).
  bool hasUpdate = false;
  bool eraseNeeded = false;
  RECT update{};
  bool internalPaint = false;
  // State.
  bool destroying = false;
  bool created = false;  // WM_NCCREATE answered
  HWND lastActivePopup = nullptr;
  RECT normalRect{};  // placement before minimise or maximise
  bool hiddenWithOwner = false;  // hidden while its owner is minimised
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
  HFONT font = nullptr;  // kept for windows whose procedure passes WM_SETFONT on
  NativeWindow* native = nullptr;  // the on-screen peer of a shown top-level window
  std::shared_ptr<gdi::PixelSurface> backing;  // the client area's picture (GetDC draws here)
};

using WindowPtr = std::shared_ptr<WindowObject>;

std::recursive_mutex& WindowLock();

// The window behind a handle, or null (with ERROR_INVALID_WINDOW_HANDLE).
WindowPtr FindWindowObject(HWND hwnd);
// The same without touching the last error.
WindowPtr PeekWindowObject(HWND hwnd);

HWND InsertWindow(const WindowPtr& window);
void RemoveWindow(HWND hwnd);
size_t WindowCount();

// The desktop and the parent of message-only windows.
HWND DesktopHandle();
HWND MessageRootHandle();
bool IsRootHandle(HWND hwnd);

// The screen rectangle the desktop covers (pixels).
RECT DesktopRect();

// Client area of a window in its own window coordinates (non-client metrics
// from its styles).
RECT ClientAreaInWindow(const WindowObject& window);
// Top-left of the window's client area in screen coordinates.
POINT ClientOriginOnScreen(const WindowObject& window);
// Window rectangle in screen coordinates.
RECT WindowRectOnScreen(const WindowObject& window);

// All live windows of the table (top-level first, then children), for walks.
std::vector<WindowPtr> AllWindows();

}  // namespace yrel::platform::win
