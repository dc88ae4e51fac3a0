// The caret (one per process, as state) and ScrollDC.
#include <algorithm>
#include <mutex>

#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// A null owner means that there is no caret. The state is only a record that the functions below
// keep and report; none of them draws it.
struct CaretState {
  HWND owner = nullptr;
  RECT rect{0, 0, 0, 0};  // client coordinates of the owner
  int hidden = 0;         // hide count; shown at 0
};

std::mutex& CaretLock() {
  static std::mutex lock;
  return lock;
}

// The reference is to shared state: take CaretLock first and hold it for as long as the reference
// is used.
CaretState& Caret() {
  static CaretState caret;
  return caret;
}

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The value 1 is the API's request for a grey caret, not a bitmap, so it must not be queried. A
  // real bitmap's size replaces the width and height passed in.
  if (bitmap && bitmap != reinterpret_cast<HBITMAP>(1)) {
    BITMAP info{};
    if (GetObjectA(bitmap, sizeof info, &info)) width = info.bmWidth, height = info.bmHeight;
  }
  std::lock_guard<std::mutex> guard(CaretLock());
  CaretState& caret = Caret();
  caret.owner = hwnd;
  // A size of 0 becomes 1 pixel. The new record simply replaces an earlier caret, whoever owned
  // it.
  caret.rect = RECT{0, 0, std::max(width, 1), std::max(height, 1)};
  // A new caret starts hidden, so one ShowCaret is needed before it counts as shown.
  caret.hidden = 1;
  return TRUE;
}

BOOL DestroyCaret() {
  std::lock_guard<std::mutex> guard(CaretLock());
  CaretState& caret = Caret();
  if (!caret.owner) return FALSE;
  caret = CaretState{};
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  std::lock_guard<std::mutex> guard(CaretLock());
  CaretState& caret = Caret();
  if (!caret.owner) return FALSE;
  // Shifts by the difference, which keeps the size: from left 10 to x 25 is a move of 15.
  OffsetRect(&caret.rect, x - caret.rect.left, y - caret.rect.top);
  return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
  if (!point) return FALSE;
  std::lock_guard<std::mutex> guard(CaretLock());
  const CaretState& caret = Caret();
  if (!caret.owner) return FALSE;
  *point = POINT{caret.rect.left, caret.rect.top};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  std::lock_guard<std::mutex> guard(CaretLock());
  CaretState& caret = Caret();
  // Hides add up: after CreateCaret and two HideCaret calls the count is 3 and takes three shows.
  // A null window stands for the owner, whichever it is; showing a caret already at 0 fails.
  if (!caret.owner || (hwnd && hwnd != caret.owner) || caret.hidden == 0) return FALSE;
  --caret.hidden;
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  std::lock_guard<std::mutex> guard(CaretLock());
  CaretState& caret = Caret();
  if (!caret.owner || (hwnd && hwnd != caret.owner)) return FALSE;
  ++caret.hidden;
  return TRUE;
}

BOOL GetGUIThreadInfo(DWORD, PGUITHREADINFO info) {
  if (!info || info->cbSize != sizeof(GUITHREADINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The caller's size is kept aside, because clearing the structure wipes it too.
  const DWORD size = info->cbSize;
  *info = GUITHREADINFO{};
  info->cbSize = size;
  info->hwndActive = GetActiveWindow();
  info->hwndFocus = GetFocus();
  info->hwndCapture = GetCapture();
  std::lock_guard<std::mutex> guard(CaretLock());
  const CaretState& caret = Caret();
  // An owner destroyed without DestroyCaret leaves its record behind; it is then reported as no
  // caret.
  if (caret.owner && IsWindow(caret.owner)) {
    info->hwndCaret = caret.owner;
    info->rcCaret = caret.rect;
    if (caret.hidden == 0) info->flags |= GUI_CARETBLINKING;
  }
  return TRUE;
}

// Moves pixels within a DC and reports what the move uncovered. Scrolling a 100 by 50 area by dx
// 10 without a clip gives the target 10 to 100, copied from 0 to 90, and leaves the strip 0 to 10
// uncovered.
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect) {
  RECT area{};
  if (scroll) area = *scroll;
  else if (GetClipBox(hdc, &area) == ERROR) return FALSE;
  RECT limit = area;
  // A clip that misses the area leaves an empty limit: nothing is copied and nothing counts as
  // uncovered.
  if (clip && !IntersectRect(&limit, &area, clip)) limit = RECT{0, 0, 0, 0};
  // The moved pixels: the source shifted, inside the clip.
  RECT moved = area;
  OffsetRect(&moved, dx, dy);
  RECT target{0, 0, 0, 0};
  const bool any = IntersectRect(&target, &moved, &limit) != FALSE;
  if (any) {
    const int width = target.right - target.left, height = target.bottom - target.top;
    // Source and target can overlap, so the pixels pass through a bitmap of their own. It is made
    // before the DC is changed, so a failure here leaves the picture as it was.
    HDC memory = CreateCompatibleDC(hdc);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(hdc, width, height) : nullptr;
    if (!bitmap) {
      if (memory) DeleteDC(memory);
      return FALSE;
    }
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, hdc, target.left - dx, target.top - dy, SRCCOPY);
    BitBlt(hdc, target.left, target.top, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
  // What the move uncovered: the clip less the moved pixels (a strip for a
  // move along one axis, their bounding rectangle otherwise).
  RECT uncovered = limit;
  if (any) {
    RECT rest{};
    // SubtractRect answers false when nothing remains, as with dx and dy both 0; the comparison
    // then turns the result into an empty rectangle.
    if (SubtractRect(&rest, &limit, &target)) uncovered = rest;
    else if (EqualRect(&limit, &target)) uncovered = RECT{0, 0, 0, 0};
  }
  if (updateRect) *updateRect = uncovered;
  if (update) SetRectRgn(update, uncovered.left, uncovered.top, uncovered.right, uncovered.bottom);
  return TRUE;
}
