/*
 * Gives an object a window of the library's own class and turns its messages into virtual handler
 * calls. CreateHandle passes the object to WindowProc, which ties it to the window at WM_CREATE;
 * later messages go through Route, which updates the shared state record, calls the handler, and
 * then finishes, forwards the message to the parent or leaves it to the system, as the handler
 * chose. Position, parent, kind and timer can be set without a window: they change only the
 * record, from which CreateHandle later builds the window.
 */
#include "diagram/window/YrelWindow.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/model/CursorSet.h"
#include "diagram/module/PlotwerkErrors.h"
#include "diagram/render/DrawContext.h"
#include "platform/base/LastError.h"
#include "platform/base/Module.h"
#include "platform/com/HResult.h"
#include "platform/win/Controls.h"
#include "platform/win/ModuleWindowClass.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/gdi/WinGdi.h"

#ifndef WM_DISPLAYCHANGE
#define WM_DISPLAYCHANGE 0x007E
#endif

namespace {

// Found from an address in this code, so the window class belongs to the library and not to the
// program that loaded it.
HINSTANCE LibraryInstance() {
  return static_cast<HINSTANCE>(yrel::platform::ModuleOfAddress(reinterpret_cast<const void*>(&LibraryInstance)));
}

HRESULT OsError() { return RecordOsError(kPlotwerkErrOsError); }

// Server libraries are unloaded while the process runs.
WindowClassRemoval g_classRemoval(CYrelWindow::kClassName);

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }
bool IsKeyMessage(UINT message) { return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR; }

// The virtual key IsKeyDown tests for a key code.
int VirtualKeyOf(int32_t key) {
  // Indexed by key - KeyNone, so the entries have to follow the order of the key codes from
  // KeyNone to KeyDelete.
  static const int kKeys[] = {0,  VK_LBUTTON, VK_MBUTTON, VK_RBUTTON, 3,  8,  9,  13, 16, 17, 18,
                              37, 38,         39,         40,         36, 35, 33, 34, 45, 46};
  if (key >= KeyMouseLeft && key <= KeyDelete) return kKeys[key - KeyNone];
  if (key >= KeyF1 && key <= KeyF12) return 112 + (key - KeyF1);
  return key;
}

}  // namespace

// The window goes before the record, because WM_DESTROY and WM_NCDESTROY still write to it. The
// derived part of the object is already gone here, so a derived OnDestroy is not called; a class
// that needs it destroys the window earlier.
CYrelWindow::~CYrelWindow() {
  DestroyHandle();
  delete m_state;
}

// The default handlers ask for the default processing.
HRESULT CYrelWindow::OnCreate() { ClearHandled(); return S_OK; }
HRESULT CYrelWindow::OnDestroy() { ClearHandled(); return S_OK; }
HRESULT CYrelWindow::OnSize() { ClearHandled(); return S_OK; }
HRESULT CYrelWindow::OnInput(int32_t, int32_t) { ClearHandled(); return S_OK; }
HRESULT CYrelWindow::OnTimer() { ClearHandled(); return S_OK; }
HRESULT CYrelWindow::OnActivate() { ClearHandled(); return S_OK; }
HRESULT CYrelWindow::OnDeactivate() { ClearHandled(); return S_OK; }
HRESULT CYrelWindow::OnCommand(uint32_t, uint32_t) { ClearHandled(); return S_OK; }
HRESULT CYrelWindow::OnSetCursor() { ClearHandled(); return S_OK; }
HRESULT CYrelWindow::OnDisplayChange() { ClearHandled(); return S_OK; }

HRESULT CYrelWindow::OnPaint() {
  CDrawContext context(static_cast<HANDLE>(GetHwnd()));
  HRESULT hr = context.SetBackColour(m_state ? m_state->background : 0xFFFFFF);
  if (SUCCEEDED(hr)) hr = context.FillRect(0, 0, GetClientWidth(), GetClientHeight());
  HRESULT released = context.Release();
  return FAILED(hr) ? hr : released;
}

// The record is made at first use; null means out of memory, with the error recorded.
WindowState* CYrelWindow::GetState() {
  if (!m_state) {
    m_state = new (std::nothrow) WindowState;
    if (!m_state) RecordOutOfMemory();
  }
  return m_state;
}

HWND CYrelWindow::GetHwnd() {
  if (!m_state) return nullptr;
  // A handle whose window is gone is dropped here, so callers can take a non-null result as a live
  // window.
  if (m_state->window && !IsWindow(m_state->window)) m_state->window = nullptr;
  return m_state->window;
}

int32_t CYrelWindow::KeyOf(WPARAM code) {
  switch (code) {
    case 3: case 27: return KeyEscape;
    case 8: return KeyBackspace;
    case 9: return KeyTab;
    case 13: return KeyReturn;
    case 16: return KeyShift;
    case 17: return KeyControl;
    case 18: return KeyAlt;
    case 37: return KeyLeft;
    case 38: return KeyUp;
    case 39: return KeyRight;
    case 40: return KeyDown;
    case 36: return KeyHome;
    case 35: return KeyEnd;
    case 33: return KeyPageUp;
    case 34: return KeyPageDown;
    case 45: return KeyInsert;
    case 46: return KeyDelete;
    default: break;
  }
  // Function keys are consecutive, so 116 gives KeyF1 + 4. Other codes from 32 to 0xFFFF pass
  // unchanged, as does 19; the rest become KeyNone, which Route hands to the system.
  if (code >= 112 && code <= 123) return KeyF1 + static_cast<int32_t>(code - 112);
  if (code == 19 || (code >= 32 && code <= 0xFFFF)) return static_cast<int32_t>(code);
  return KeyNone;
}

HRESULT CYrelWindow::TranslateInput(UINT message, WPARAM wParam, int32_t* event, int32_t* key) {
  switch (message) {
    case WM_KEYDOWN: case WM_CHAR: *event = InputPress; *key = KeyOf(wParam); return S_OK;
    case WM_KEYUP: *event = InputRelease; *key = KeyOf(wParam); return S_OK;
    case WM_MOUSEMOVE: *event = InputMove; *key = KeyNone; return S_OK;
    case WM_LBUTTONDOWN: *event = InputPress; *key = KeyMouseLeft; return S_OK;
    case WM_LBUTTONUP: *event = InputRelease; *key = KeyMouseLeft; return S_OK;
    case WM_LBUTTONDBLCLK: *event = InputDoubleClick; *key = KeyMouseLeft; return S_OK;
    case WM_RBUTTONDOWN: *event = InputPress; *key = KeyMouseRight; return S_OK;
    case WM_RBUTTONUP: *event = InputRelease; *key = KeyMouseRight; return S_OK;
    case WM_RBUTTONDBLCLK: *event = InputDoubleClick; *key = KeyMouseRight; return S_OK;
    case WM_MBUTTONDOWN: *event = InputPress; *key = KeyMouseMiddle; return S_OK;
    case WM_MBUTTONUP: *event = InputRelease; *key = KeyMouseMiddle; return S_OK;
    case WM_MBUTTONDBLCLK: *event = InputDoubleClick; *key = KeyMouseMiddle; return S_OK;
    default: return RecordError(E_INVALIDARG);
  }
}

HRESULT CYrelWindow::RegisterWindowClass() {
  HINSTANCE instance = LibraryInstance();
  if (!instance) return RecordError(E_UNEXPECTED);
  WNDCLASSA existing{};
  if (GetClassInfoA(instance, kClassName, &existing)) return S_OK;
  WNDCLASSA wc{};
  // Without CS_DBLCLKS the system would send no double-click messages to translate; the other two
  // repaint the whole client area when its size changes.
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = &CYrelWindow::WindowProc;
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wc.lpszClassName = kClassName;
  if (!RegisterClassA(&wc)) return OsError();
  g_classRemoval.Registered(true);
  return S_OK;
}

void CYrelWindow::ComputeStyles(DWORD* style, DWORD* exStyle) const {
  *style = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  *exStyle = 0;
  bool parent = m_state && m_state->parent;
  // Kind 2 is a topmost tool window: without a parent it is a bordered pop-up, with one it gets
  // neither WS_CHILD nor WS_POPUP. Other kinds are children when they have a parent and plain
  // pop-ups when not.
  if (!m_state || m_state->kind != 2) {
    *style |= parent ? WS_CHILD : WS_POPUP;
  } else {
    if (!parent) *style |= WS_POPUP | WS_BORDER;
    *exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  }
}

HRESULT CYrelWindow::ApplyStyles() {
  HWND hwnd = GetHwnd();
  if (!hwnd) return S_OK;
  DWORD style, exStyle;
  ComputeStyles(&style, &exStyle);
  DWORD current = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
  // ComputeStyles knows nothing of visibility or enabling, so writing its result alone would lose
  // those bits of a live window.
  DWORD keep = current & (WS_VISIBLE | WS_DISABLED | WS_BORDER);
  if (m_state->kind == 2 && !(style & WS_BORDER)) keep &= ~static_cast<DWORD>(WS_BORDER);
  // SetWindowLongPtrA returns the old value, which may be 0, so a failure shows only in a last
  // error cleared beforehand.
  SetLastError(0);
  SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style | keep));
  SetWindowLongPtrA(hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
  if (style & WS_CHILD) SetWindowLongPtrA(hwnd, GWL_ID, m_state->controlId);
  if (GetLastError() != 0) return OsError();
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return S_OK;
}

HRESULT CYrelWindow::CreateHandle() {
  WindowState* state = GetState();
  if (!state) return E_OUTOFMEMORY;
  if (GetHwnd()) return S_OK;
  if (HRESULT hr = RegisterWindowClass(); FAILED(hr)) return hr;
  DWORD style, exStyle;
  ComputeStyles(&style, &exStyle);
  const RECT& r = state->window_rect;
  bool child = (style & WS_CHILD) != 0;
  // Cleared so that an error recorded by WindowProc or OnCreate during the call can be told from a
  // refusal by the system; the recorded one is returned first.
  ClearRecordedError();
  // The last argument brings this object to WindowProc. Parent and control id are passed only for
  // a child; for other windows the id's place means a menu.
  HWND hwnd = CreateWindowExA(exStyle, kClassName, state->title.IsEmpty() ? "" : static_cast<const char*>(state->title), style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                              child ? state->parent : nullptr,
                              child ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(state->controlId)) : nullptr,
                              LibraryInstance(), this);
  if (!hwnd) {
    HRESULT recorded = GetRecordedError();
    return FAILED(recorded) ? recorded : OsError();
  }
  if (state->kind == 2)
    if (HRESULT hr = ApplyStyles(); FAILED(hr)) return hr;
  if (state->timerInterval > 0) {
    double interval = state->timerInterval;
    // SetTimerInterval returns early when the interval is unchanged, so the field is zeroed to
    // make it start the timer.
    state->timerInterval = 0;
    return SetTimerInterval(interval);
  }
  return S_OK;
}

HRESULT CYrelWindow::DestroyHandle() {
  HWND hwnd = GetHwnd();
  if (!hwnd) return S_OK;
  ClearRecordedError();
  // DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns, and works only on the
  // thread that created the window.
  if (!DestroyWindow(hwnd)) {
    HRESULT recorded = GetRecordedError();
    return FAILED(recorded) ? recorded : OsError();
  }
  HRESULT recorded = GetRecordedError();
  return FAILED(recorded) ? recorded : S_OK;
}

int32_t CYrelWindow::GetLeft() { RefreshGeometry(); return m_state ? m_state->window_rect.left : 0; }
int32_t CYrelWindow::GetTop() { RefreshGeometry(); return m_state ? m_state->window_rect.top : 0; }
int32_t CYrelWindow::GetRight() { RefreshGeometry(); return m_state ? m_state->window_rect.right : 0; }
int32_t CYrelWindow::GetBottom() { RefreshGeometry(); return m_state ? m_state->window_rect.bottom : 0; }

namespace {
// The frame the styles add around the rectangle (0, 0, 100, 100).
RECT FrameOf(DWORD style, DWORD exStyle) {
  // From an empty rectangle the result is the frame itself: a 1 pixel border gives (-1, -1, 1, 1),
  // so right - left is the total width, 2.
  RECT r{0, 0, 0, 0};
  if (!AdjustWindowRectEx(&r, style, FALSE, exStyle)) return RECT{0, 0, 0, 0};
  return r;
}
}  // namespace

int32_t CYrelWindow::GetClientScreenX() {
  RefreshGeometry();
  if (!m_state) return 0;
  if (HWND hwnd = GetHwnd()) {
    POINT p{0, 0};
    ClientToScreen(hwnd, &p);
    return p.x;
  }
  DWORD style, exStyle;
  ComputeStyles(&style, &exStyle);
  // The frame's left is negative or 0, so subtracting it moves inwards: a stored left of 100 with
  // a 1 pixel border gives 101.
  return m_state->window_rect.left - FrameOf(style, exStyle).left;
}

int32_t CYrelWindow::GetClientScreenY() {
  RefreshGeometry();
  if (!m_state) return 0;
  if (HWND hwnd = GetHwnd()) {
    POINT p{0, 0};
    ClientToScreen(hwnd, &p);
    return p.y;
  }
  DWORD style, exStyle;
  ComputeStyles(&style, &exStyle);
  return m_state->window_rect.top - FrameOf(style, exStyle).top;
}

int32_t CYrelWindow::GetFrameWidth() {
  RefreshGeometry();
  if (!m_state) return 0;
  int32_t width = m_state->window_rect.right - m_state->window_rect.left;
  // A live window is measured: 106 wide with a client width of 104 has a frame of 2. When the
  // measured sizes show no difference, the styles decide.
  if (GetHwnd() && m_state->clientWidth > 0 && m_state->clientWidth < width) return width - m_state->clientWidth;
  DWORD style, exStyle;
  ComputeStyles(&style, &exStyle);
  RECT f = FrameOf(style, exStyle);
  return f.right - f.left;
}

int32_t CYrelWindow::GetFrameHeight() {
  RefreshGeometry();
  if (!m_state) return 0;
  int32_t height = m_state->window_rect.bottom - m_state->window_rect.top;
  if (GetHwnd() && m_state->clientHeight > 0 && m_state->clientHeight < height) return height - m_state->clientHeight;
  DWORD style, exStyle;
  ComputeStyles(&style, &exStyle);
  RECT f = FrameOf(style, exStyle);
  return f.bottom - f.top;
}

int32_t CYrelWindow::GetClientWidth() {
  RefreshGeometry();
  if (!m_state) return 0;
  if (GetHwnd()) return m_state->clientWidth;
  // Before creation the client size is worked out from the stored rectangle less the frame the
  // styles would add.
  return m_state->window_rect.right - m_state->window_rect.left - GetFrameWidth();
}

int32_t CYrelWindow::GetClientHeight() {
  RefreshGeometry();
  if (!m_state) return 0;
  if (GetHwnd()) return m_state->clientHeight;
  return m_state->window_rect.bottom - m_state->window_rect.top - GetFrameHeight();
}

HRESULT CYrelWindow::SetParentWindow(HWND parent) {
  WindowState* state = GetState();
  if (!state) return E_OUTOFMEMORY;
  if (HWND hwnd = GetHwnd()) {
    // SetParent returns null for a window that had no parent as well as on failure, so the last
    // error decides. The record changes only after success.
    SetLastError(0);
    SetParent(hwnd, parent);
    if (GetLastError() != 0) return OsError();
  }
  state->parent = parent;
  return S_OK;
}

void CYrelWindow::SetControlId(uint16_t id) {
  WindowState* state = GetState();
  if (!state) return;
  state->controlId = id;
  if (HWND hwnd = GetHwnd(); hwnd && (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD))
    SetWindowLongPtrA(hwnd, GWL_ID, id);
}

HRESULT CYrelWindow::SetKind(int32_t kind) {
  WindowState* state = GetState();
  if (!state) return E_OUTOFMEMORY;
  if (state->kind == kind) return S_OK;
  state->kind = kind;
  return ApplyStyles();
}

HRESULT CYrelWindow::Reposition(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  WindowState* state = GetState();
  if (!state) return E_OUTOFMEMORY;
  RECT wanted{left, top, right, bottom};
  HWND hwnd = GetHwnd();
  if (!hwnd) {
    state->window_rect = wanted;
    return S_OK;
  }
  RECT now{};
  GetWindowRect(hwnd, &now);
  if (HWND parent = GetParent(hwnd)) {
    POINT a{now.left, now.top}, b{now.right, now.bottom};
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
    now = RECT{a.x, a.y, b.x, b.y};
  }
  if (EqualRect(&now, &wanted)) return S_OK;
  // window_rect is not set here: WM_WINDOWPOSCHANGED arrives during the call and Route stores the
  // new rectangle.
  if (!SetWindowPos(hwnd, nullptr, left, top, right - left, bottom - top,
                    SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER))
    return OsError();
  return S_OK;
}

HRESULT CYrelWindow::KeepOnScreen() {
  RefreshGeometry();
  WindowState* state = GetState();
  if (!state) return E_OUTOFMEMORY;
  RECT r = state->window_rect, d{};
  GetWindowRect(GetDesktopWindow(), &d);
  if (r.left >= d.left && r.right <= d.right && r.top >= d.top && r.bottom <= d.bottom) return S_OK;
  // Right before left and bottom before top, so a window larger than the desktop ends with its top
  // left corner in view. On a desktop 1920 wide, a window from 1900 to 2000 moves by -80 and then
  // spans 1820 to 1920.
  if (r.right > d.right) OffsetRect(&r, d.right - r.right, 0);
  if (r.left < d.left) OffsetRect(&r, d.left - r.left, 0);
  if (r.bottom > d.bottom) OffsetRect(&r, 0, d.bottom - r.bottom);
  if (r.top < d.top) OffsetRect(&r, 0, d.top - r.top);
  return Reposition(r.left, r.top, r.right, r.bottom);
}

BOOL CYrelWindow::IsVisible() {
  HWND hwnd = GetHwnd();
  return hwnd && IsWindowVisible(hwnd);
}

HRESULT CYrelWindow::SetVisible(bool show) {
  HWND hwnd = GetHwnd();
  // Tests the window's own bit, since IsWindowVisible is also false when a parent is hidden.
  bool visible = hwnd && (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_VISIBLE);
  if (show == visible) return S_OK;
  if (!hwnd) {
    if (!show) return S_OK;
    if (HRESULT hr = CreateHandle(); FAILED(hr)) return hr;
    hwnd = GetHwnd();
  }
  if (m_state->kind == 2) {
    const RECT& r = m_state->window_rect;
    // SWP_NOACTIVATE lets a tool window appear without taking the activation from the window in
    // use, which SW_SHOW would do.
    if (!SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                      (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOACTIVATE))
      return OsError();
    return S_OK;
  }
  ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
  return S_OK;
}

HRESULT CYrelWindow::Redraw() {
  HWND hwnd = GetHwnd();
  if (!hwnd || !IsWindowVisible(hwnd)) return S_OK;
  // RDW_UPDATENOW makes OnPaint run before this returns, so a caller's locks are still held during
  // the paint.
  return RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW) ? S_OK : OsError();
}

HRESULT CYrelWindow::SetTimerInterval(double seconds) {
  WindowState* state = GetState();
  if (!state) return E_OUTOFMEMORY;
  if ((seconds <= 0 && state->timerInterval <= 0) || seconds == state->timerInterval) return S_OK;
  HWND hwnd = GetHwnd();
  if (state->timer) {
    if (hwnd) {
      if (!KillTimer(hwnd, state->timer)) return OsError();
      MSG msg;
      // KillTimer leaves WM_TIMER messages already in the queue; without removing them OnTimer
      // could run after the timer was stopped.
      while (PeekMessageA(&msg, hwnd, WM_TIMER, WM_TIMER, PM_REMOVE)) {
      }
    }
    state->timer = 0;
  }
  if (hwnd && seconds > 0) {
    state->timer = SetTimer(hwnd, 1, static_cast<UINT>(seconds * 1000), nullptr);
    if (!state->timer) return OsError();
  }
  // Stored even without a window, so that CreateHandle can start the timer.
  state->timerInterval = seconds;
  return S_OK;
}

void CYrelWindow::SetBackgroundColour(LONG colour) {
  if (WindowState* state = GetState()) state->background = colour;
}

POINT CYrelWindow::MousePoint() {
  DWORD pos = GetMessagePos();
  // The halves are signed: on a screen left of the primary one 0xFFF6 means -10. The position is
  // that of the last message fetched, and it stays in screen coordinates when there is no window.
  POINT p{static_cast<int16_t>(pos & 0xFFFF), static_cast<int16_t>(pos >> 16)};
  if (HWND hwnd = GetHwnd()) ScreenToClient(hwnd, &p);
  return p;
}

int32_t CYrelWindow::GetMouseX() { return MousePoint().x; }
int32_t CYrelWindow::GetMouseY() { return MousePoint().y; }

HRESULT CYrelWindow::GetCursorMetrics(int32_t* width, int32_t* height, int32_t* hotspotY) {
  *width = GetSystemMetrics(SM_CXCURSOR);
  *height = GetSystemMetrics(SM_CYCURSOR);
  *hotspotY = 0;
  HCURSOR cursor = GetCursor();
  if (!cursor) return S_OK;
  ICONINFO info{};
  if (!GetIconInfo(cursor, &info)) return OsError();
  BITMAP mask{};
  // Scales the hotspot from the mask's height to the cursor's: 8 in a mask of 32 becomes 16 for a
  // cursor 64 high.
  if (info.hbmMask && GetObjectA(info.hbmMask, sizeof mask, &mask) && mask.bmHeight > 0)
    *hotspotY = static_cast<int32_t>(static_cast<uint32_t>(*height) * info.yHotspot / static_cast<uint32_t>(mask.bmHeight));
  // GetIconInfo hands over copies of both bitmaps, which the caller has to delete.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  return S_OK;
}

BOOL CYrelWindow::IsKeyDown(int32_t key) {
  // A pressed key sets the top bit; the toggle state sits in the lowest, so a released key gives 0
  // or 1 and stays below 256.
  return static_cast<uint16_t>(GetKeyState(VirtualKeyOf(key))) >= 256;
}

HRESULT CYrelWindow::SetCursorType(int32_t type) {
  WindowState* state = GetState();
  if (!state) return E_OUTOFMEMORY;
  HWND hwnd = GetHwnd();
  if (!hwnd) {
    state->cursorType = type;
    return S_OK;
  }
  if (type != state->cursorType) {
    // Released under the old type, so this has to come before cursorType changes.
    if (state->cursor) ProcessCursorSet().ReleaseCursor(state->cursorType);
    state->cursor = nullptr;
    state->cursorType = type;
  }
  if (type == -1) return S_OK;
  HWND capture = GetCapture();
  // While another window holds the capture, or the pointer is outside the client area, only the
  // type is remembered.
  if (capture && capture != hwnd) return S_OK;
  if (!capture) {
    POINT p = MousePoint();
    if (p.x < 0 || p.y < 0 || p.x >= state->clientWidth || p.y >= state->clientHeight) return S_OK;
  }
  // Fetched once per type; the matching release comes with the next type change or at
  // WM_NCDESTROY.
  if (!state->cursor)
    if (HRESULT hr = ProcessCursorSet().GetCursor(type, &state->cursor); FAILED(hr)) return hr;
  SetCursor(state->cursor);
  return S_OK;
}

LRESULT CALLBACK CYrelWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* self = create ? static_cast<CYrelWindow*>(create->lpCreateParams) : nullptr;
    if (!self || !self->m_state) {
      RecordError(E_UNEXPECTED);
      return -1;
    }
    SetLastError(0);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    if (GetLastError() != 0) {
      OsError();
      return -1;
    }
    WindowState* state = self->m_state;
    // Stored before OnCreate, so the handler can already use GetHwnd and the client size.
    state->window = hwnd;
    RECT client{};
    if (!GetClientRect(hwnd, &client)) {
      OsError();
      return -1;
    }
    state->clientWidth = client.right;
    state->clientHeight = client.bottom;
    state->handled = true;
    if (FAILED(self->OnCreate())) {
      // The -1 makes CreateWindowExA destroy the window and return null; the record is cleared
      // first, so that CreateHandle can be tried again.
      state->clientWidth = state->clientHeight = 0;
      state->window = nullptr;
      return -1;
    }
    return 0;
  }
  auto* self = reinterpret_cast<CYrelWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (message == WM_ERASEBKGND) return 0;
  if (message == WM_DISPLAYCHANGE) {
    // Posted to itself as WM_USER, so OnDisplayChange runs later from the queue and not inside the
    // system's notification.
    if (wParam) PostMessageA(hwnd, WM_USER, 0, 0);
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  bool known = message == WM_DESTROY || message == WM_NCDESTROY || message == WM_PAINT || message == WM_USER ||
               message == WM_SIZE || message == WM_WINDOWPOSCHANGED || message == WM_MOVE ||
               message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_ACTIVATE ||
               message == WM_ACTIVATEAPP || message == WM_CAPTURECHANGED || message == WM_SETCURSOR ||
               message == WM_TIMER || IsKeyMessage(message) || IsMouseMessage(message) || message == WM_COMMAND ||
               message == WM_HSCROLL || message == WM_VSCROLL;
  // This also covers messages sent before WM_CREATE, such as WM_NCCREATE, when no object is tied
  // to the window yet.
  if (!known) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (!self) {
    if (message == WM_DESTROY || message == WM_NCDESTROY) return DefWindowProcA(hwnd, message, wParam, lParam);
    RecordError(E_UNEXPECTED);
    ShowRecordedErrorsOnce();
    // A paint must reach the default processing, which validates the window; otherwise the system
    // would send WM_PAINT again and again.
    return message == WM_PAINT ? DefWindowProcA(hwnd, message, wParam, lParam) : 0;
  }
  if (!self->m_state) {
    RecordError(E_UNEXPECTED);
    ShowRecordedErrorsOnce();
    return message == WM_PAINT ? DefWindowProcA(hwnd, message, wParam, lParam) : 0;
  }
  return self->Route(hwnd, message, wParam, lParam);
}

LRESULT CYrelWindow::Route(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowState* state = m_state;
  // Handlers start from handled and call ClearHandled to ask for the default processing at the
  // end.
  state->handled = true;
  state->forwardToParent = false;
  HRESULT hr = S_OK;
  auto setWholeClient = [&] { state->update = RECT{0, 0, state->clientWidth, state->clientHeight}; };

  switch (message) {
    case WM_DESTROY: {
      hr = OnDestroy();
      if (FAILED(hr)) ShowRecordedErrors();
      if (state->timer) {
        double interval = state->timerInterval;
        SetTimerInterval(0);
        state->timerInterval = interval;  // CreateHandle starts it again
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // This is the last message a window gets. Cutting the tie to the object here leaves the record
    // fit for another CreateHandle.
    case WM_NCDESTROY:
      if (state->cursor) ProcessCursorSet().ReleaseCursor(state->cursorType);
      state->cursor = nullptr;
      state->window = nullptr;
      state->update = RECT{};
      state->clientWidth = state->clientHeight = 0;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      // The update region is validated before OnPaint runs, so a failing handler does not bring
      // endless paint messages, and handlers draw through a context of their own. The update field
      // holds the clip box only for the length of OnPaint.
      HDC dc = BeginPaint(hwnd, &paint);
      if (dc) {
        GetClipBox(dc, &state->update);
        EndPaint(hwnd, &paint);
      } else {
        setWholeClient();
      }
      if (FAILED(OnPaint())) ShowRecordedErrorsOnce();
      setWholeClient();
      return 0;
    }
    case WM_USER:
      if (FAILED(OnDisplayChange())) ShowRecordedErrorsOnce();
      return 0;
    case WM_SIZE:
      state->clientWidth = LOWORD(lParam);
      state->clientHeight = HIWORD(lParam);
      setWholeClient();
      if (FAILED(OnSize())) ShowRecordedErrorsOnce();
      break;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      state->window_rect = RECT{pos->x, pos->y, pos->x + pos->cx, pos->y + pos->cy};
      // The default processing of this message sends WM_SIZE and WM_MOVE, so it must not be left
      // out.
      return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case WM_MOVE:
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // A child learns of activation through the focus, a top-level window through WM_ACTIVATE.
      if (!(GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD)) return DefWindowProcA(hwnd, message, wParam, lParam);
      hr = message == WM_SETFOCUS ? OnActivate() : OnDeactivate();
      if (FAILED(hr)) ShowRecordedErrors();
      break;
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
      hr = wParam ? OnActivate() : OnDeactivate();
      if (FAILED(hr)) ShowRecordedErrors();
      break;
    case WM_CAPTURECHANGED:
      if (state->kind == 2 && FAILED(OnDeactivate())) ShowRecordedErrors();
      break;
    case WM_SETCURSOR:
      // Outside the client area the system sets its own cursors, such as the sizing arrows, unless
      // this window holds the capture.
      if (LOWORD(lParam) != HTCLIENT && GetCapture() != hwnd) return DefWindowProcA(hwnd, message, wParam, lParam);
      if (FAILED(OnSetCursor())) ShowRecordedErrorsOnce();
      if (state->handled) return TRUE;
      if (state->cursorType != -1) {
        if (FAILED(SetCursorType(state->cursorType))) ShowRecordedErrorsOnce();
        return TRUE;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_TIMER:
      if (FAILED(OnTimer())) ShowRecordedErrorsOnce();
      break;
    case WM_COMMAND:
      if (FAILED(OnCommand(static_cast<uint32_t>(wParam), HIWORD(wParam)))) ShowRecordedErrors();
      break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
      HWND control = reinterpret_cast<HWND>(lParam);
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
      // A scroll bar control does not move its thumb by itself, so the new position is worked out
      // here and written back: page up from 5 with a page of 10 gives -5, which a minimum of 0
      // holds at 0.
      if (control && GetScrollInfo(control, SB_CTL, &info)) {
        int code = LOWORD(wParam), position = info.nPos;
        switch (code) {
          case SB_LINEUP: position -= 1; break;
          case SB_LINEDOWN: position += 1; break;
          case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
          case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
          case SB_THUMBPOSITION:
          // The message carries only 16 bits of the thumb position, which CScrollBarControl's
          // divided range respects.
          case SB_THUMBTRACK: position = HIWORD(wParam); break;
          default: break;
        }
        if (position > info.nMax) position = info.nMax;
        if (position < info.nMin) position = info.nMin;
        // An unchanged position is not reported, except at SB_ENDSCROLL, which tells the owner
        // that the movement is over.
        if (position == info.nPos && code != SB_ENDSCROLL) return 0;
        SetScrollPos(control, SB_CTL, position, TRUE);
      }
      LONG id = control ? static_cast<LONG>(GetWindowLongPtrA(control, GWL_ID)) : 0;
      // Laid out like WM_COMMAND, with the control id in the low word, so OnCommand serves both.
      wParam = MAKEWPARAM(static_cast<WORD>(id), HIWORD(wParam));
      if (FAILED(OnCommand(static_cast<uint32_t>(wParam), HIWORD(wParam)))) ShowRecordedErrors();
      break;
    }
    default:
      if (IsKeyMessage(message)) {
        // Return comes as WM_KEYDOWN 13 and then as WM_CHAR 13; the second is dropped so that
        // OnInput sees one press. A character that differs from its key code is still delivered.
        if (message == WM_CHAR && static_cast<int32_t>(wParam) == state->lastKeyDown) {
          state->lastKeyDown = -1;
          return DefWindowProcA(hwnd, message, wParam, lParam);
        }
        int32_t event = 0, key = 0;
        if (FAILED(TranslateInput(message, wParam, &event, &key))) {
          ShowRecordedErrors();
          return DefWindowProcA(hwnd, message, wParam, lParam);
        }
        if (key == KeyNone) return DefWindowProcA(hwnd, message, wParam, lParam);
        if (message == WM_KEYDOWN) state->lastKeyDown = static_cast<int32_t>(wParam);
        if (message == WM_KEYUP) state->lastKeyDown = -1;
        if (FAILED(OnInput(event, key))) ShowRecordedErrors();
      } else {  // mouse
        int32_t event = 0, key = 0;
        TranslateInput(message, wParam, &event, &key);
        // The capture keeps moves and the release coming when the pointer leaves the window, so a
        // drag can end outside it.
        if (event == InputPress) SetCapture(hwnd);
        if (event == InputRelease && GetCapture() == hwnd) ReleaseCapture();
        if (FAILED(OnInput(event, key))) {
          if (event == InputMove) ShowRecordedErrorsOnce();
          else ShowRecordedErrors();
        }
      }
      break;
  }

  bool forwardable = message == WM_COMMAND || message == WM_HSCROLL || message == WM_VSCROLL ||
                     IsKeyMessage(message) || IsMouseMessage(message);
  if (forwardable && state->forwardToParent && state->parent) {
    if (IsMouseMessage(message)) {
      // The point may be negative under capture, hence the signed halves. For a child at (10, 20)
      // in its parent's client area, (5, 5) is sent on as (15, 25).
      POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
      ClientToScreen(hwnd, &p);
      ScreenToClient(state->parent, &p);
      lParam = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    return SendMessageA(state->parent, message, wParam, lParam);
  }
  return state->handled ? 0 : DefWindowProcA(hwnd, message, wParam, lParam);
}
