#include "platform/afx/ClearPlace.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/afx/FrameWnd.h"
#include "platform/win/WinUser.h"

namespace {

// The candidates' spacing in pixels, besides the places flush with another
// window's edge: fine enough to fit between dialogs.
constexpr LONG kStep = 8;

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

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

// The starts along one axis from `last` down to `first`: every step, and
// flush after or before each other window's extent [low, high).
std::vector<LONG> Starts(LONG first, LONG last, LONG size, const Others& others, bool horizontal) {
  std::vector<LONG> starts;
  for (LONG v = last;; v = std::max(first, v - kStep)) {
    starts.push_back(v);
    if (v == first) break;
  }
  for (const auto* list : {&others.frames, &others.controls})
    for (const RECT& r : *list)
      for (LONG v : {horizontal ? r.right : r.bottom, (horizontal ? r.left : r.top) - size})
        if (v >= first && v <= last) starts.push_back(v);
  std::sort(starts.begin(), starts.end(), std::greater<LONG>());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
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
  // A document window may be covered (the window list brings it back), the
  // controls of the program's panel and dialogs only where nothing else
  // is left: the least of theirs first, then the least of the frames'.
  int64_t least = -1;
  const std::vector<LONG> xs = Starts(desktop.left, right, width, others, true);
  const std::vector<LONG> ys = Starts(desktop.top, bottom, height, others, false);
  // From the bottom right, the desktop's edges themselves included.
  for (LONG y : ys) {
    for (LONG x : xs) {
      const RECT candidate{x, y, x + width, y + height};
      const int64_t covered =
          (int64_t{CoveredArea(candidate, others.controls.data(), static_cast<int>(others.controls.size()))} << 32) +
          CoveredArea(candidate, others.frames.data(), static_cast<int>(others.frames.size()));
      if (least < 0 || covered < least) least = covered, best = candidate;
      if (least == 0) return best;
    }
  }
  return best;
}
