#include "dataserver/dialogs/ClearPlace.h"

#include <algorithm>
#include <vector>

#include "platform/afx/FrameWnd.h"
#include "platform/win/WinUser.h"

namespace {

// The candidates' spacing in pixels: fine enough to fit between dialogs.
constexpr LONG kStep = 8;

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// A pixel of a dialog or panel weighs this many of a document frame's: a
// document window may be covered (the window list brings it back), the
// controls of the program's panel and dialogs should not be.
constexpr LONG kControlsWeight = 16;

struct Others {
  HWND self;
  std::vector<RECT> frames, controls;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM param) {
  Others* others = reinterpret_cast<Others*>(param);
  RECT r{};
  if (hwnd == others->self || !::IsWindowVisible(hwnd) || !::GetWindowRect(hwnd, &r) || Width(r) <= 0 ||
      Height(r) <= 0)
    return TRUE;
  (dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hwnd)) ? others->frames : others->controls).push_back(r);
  return TRUE;
}

}  // namespace

LONG CoveredArea(const RECT& rect, const RECT* others, int count) {
  LONG area = 0;
  for (int i = 0; i < count; ++i) {
    const LONG w = std::min(rect.right, others[i].right) - std::max(rect.left, others[i].left);
    const LONG h = std::min(rect.bottom, others[i].bottom) - std::max(rect.top, others[i].top);
    if (w > 0 && h > 0) area += w * h;
  }
  return area;
}

RECT PlaceClearOfOtherWindows(HWND window, const RECT& size, const RECT& desktop) {
  const LONG width = Width(size), height = Height(size);
  Others others{window, {}};
  ::EnumWindows(Collect, reinterpret_cast<LPARAM>(&others));
  const LONG right = std::max(desktop.left, desktop.right - width);
  const LONG bottom = std::max(desktop.top, desktop.bottom - height);
  RECT best{desktop.left, desktop.top, desktop.left + width, desktop.top + height};
  LONG least = -1;
  // From the bottom right, the desktop's edges themselves included.
  for (LONG y = bottom;; y = std::max(desktop.top, y - kStep)) {
    for (LONG x = right;; x = std::max(desktop.left, x - kStep)) {
      const RECT candidate{x, y, x + width, y + height};
      const LONG covered =
          CoveredArea(candidate, others.frames.data(), static_cast<int>(others.frames.size())) +
          kControlsWeight * CoveredArea(candidate, others.controls.data(), static_cast<int>(others.controls.size()));
      if (least < 0 || covered < least) least = covered, best = candidate;
      if (least == 0 || x == desktop.left) break;
    }
    if (least == 0 || y == desktop.top) break;
  }
  return best;
}
