/*
 * Moves, sizes and deletes the selected control of a dialog by mouse and keyboard. Select binds
 * the editor to one control: in an unlocked container it subscribes to the source's property
 * notifications and puts small grip windows round the control; in a locked one it does neither.
 * FilterMessage then sees the messages and branches on the lock. A press records mode, grab point
 * and tracking rectangle, moves shift an inverted frame on the screen, and the release applies the
 * frame to the window. Drags that leave the container go through HandOver. Without a selected
 * control every message passes untouched.
 */
#include "main/configuration/ControlEditor.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "interfaces/main/YrelControls.h"
#include "main/configuration/ConfigurationManager.h"
#include "main/configuration/HostedControls.h"
#include "main/dialogs/DefaultWindowClass.h"
#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/registry/Registry.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/gdi/WinGdi.h"

#ifndef WM_NCLBUTTONUP
#define WM_NCLBUTTONUP 0x00A2
#endif
#ifndef WM_NCLBUTTONDBLCLK
#define WM_NCLBUTTONDBLCLK 0x00A3
#endif
#ifndef IDC_SIZENWSE
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#endif

namespace {

constexpr char kGripClass[] = "YrelGripWindow";
// Side of a square grip, and also the smallest width and height that dragging a grip can leave.
constexpr int g = CControlEditor::kGripSize;


// The index order is shared with GripRect and the drag modes: 0 to 3 are the corners top left, top
// right, bottom left and bottom right, 4 and 5 the left and right sides, 6 and 7 top and bottom.
// Change all three together.
LPCSTR GripCursor(int index) {
  static const LPCSTR cursors[CControlEditor::kGripCount] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENESW, IDC_SIZENWSE,
                                                             IDC_SIZEWE,   IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZENS};
  return cursors[index];
}

// Climbs from the window itself to the first one with WS_POPUP. The result is null when the chain
// ends without one, and a handle that is no longer a window comes back as it is.
HWND PopupAncestor(HWND window) {
  while (window && IsWindow(window) && !(GetWindowLong(window, GWL_STYLE) & WS_POPUP)) window = GetParent(window);
  return window;
}

// Double clicks count as presses, because Windows sends them in place of the second button-down
// message.
bool IsPress(UINT m) {
  return m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_NCLBUTTONDOWN || m == WM_NCLBUTTONDBLCLK;
}
bool IsMove(UINT m) { return m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE; }
bool IsRelease(UINT m) { return m == WM_LBUTTONUP || m == WM_NCLBUTTONUP; }
bool IsClientMouse(UINT m) { return m >= WM_MOUSEMOVE && m <= WM_LBUTTONDBLCLK; }

// The mouse point of a message in screen coordinates.
POINT ScreenPoint(HWND window, UINT message, LPARAM lParam) {
  // The casts to short keep the sign: a low word of 0xFFF6 is -10, a point on a monitor left of
  // the primary one. Client mouse messages carry client coordinates and need converting; the
  // non-client ones already carry screen coordinates.
  POINT point = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (IsClientMouse(message)) ClientToScreen(window, &point);
  return point;
}

// The caller must release a non-null result. The reference from HostedControl is dropped here, on
// success and on failure alike.
IYrelControlContainer* ContainerOf(HWND window) {
  IUnknown* control = window ? HostedControl(window) : nullptr;
  IYrelControlContainer* container = nullptr;
  if (control) {
    if (FAILED(control->QueryInterface(__uuidof(IYrelControlContainer), reinterpret_cast<void**>(&container))))
      container = nullptr;
    control->Release();
  }
  return container;
}

// Moves a window to a screen rectangle, in its parent's client coordinates.
void MoveToScreenRect(HWND window, RECT r) {
  // A count of 2 maps the rectangle as its two corner points. Without a parent the screen
  // coordinates are used unchanged.
  if (HWND parent = GetParent(window)) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

}  // namespace

// The grips.

CGripWindow::~CGripWindow() {
  // Windows destroys an owned popup together with its owner, so the grip may already be gone;
  // WM_NCDESTROY has then set m_window to null.
  if (m_window && IsWindow(m_window)) DestroyWindow(m_window);
}

bool CGripWindow::Create(HWND owner) {
  if (!RegisterDefaultWindowClass(kGripClass, &WindowProc)) return false;
  // The popup ancestor becomes the owner, which keeps the grip above it. The last argument reaches
  // WM_NCCREATE, where it is stored as the window's user data.
  m_window = CreateWindowExA(0, kGripClass, "", WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, g, g, owner,
                             nullptr, GetModuleHandle(nullptr), this);
  return m_window != nullptr;
}

LRESULT CALLBACK CGripWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE)
    SetWindowLongPtr(window, GWLP_USERDATA,
                     reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
  // Null for messages that arrive before WM_NCCREATE, hence the checks below.
  auto* grip = reinterpret_cast<CGripWindow*>(GetWindowLongPtr(window, GWLP_USERDATA));
  switch (message) {
    case WM_ERASEBKGND:
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client = {};
      GetClientRect(window, &client);
      HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
      HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
      HGDIOBJ oldPen = SelectObject(dc, pen);
      HGDIOBJ oldBrush = SelectObject(dc, brush);
      Rectangle(dc, client.left, client.top, client.right, client.bottom);
      // A pen or brush must not be deleted while it is selected into a device context, so the old
      // ones go back first.
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      DeleteObject(pen);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SETCURSOR:
      if (grip)
        if (HCURSOR cursor = LoadCursor(nullptr, grip->m_cursor)) {
          SetCursor(cursor);
          return TRUE;
        }
      break;
    case WM_NCDESTROY:
      if (grip) grip->m_window = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// The editor.

CControlEditor::CControlEditor(CConfigurationManager* owner) : m_owner(owner) {}

CControlEditor::~CControlEditor() {
  Unadvise();
  DestroyGrips();
}

STDMETHODIMP CControlEditor::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == __uuidof(IPropertyNotifySink)) {
    *object = static_cast<IPropertyNotifySink*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CControlEditor::AddRef() { return static_cast<ULONG>(++m_refs); }

STDMETHODIMP_(ULONG) CControlEditor::Release() {
  // The count is kept in a local because m_refs is gone after the delete. It is a plain counter,
  // so all references must be handled on one thread.
  const LONG refs = --m_refs;
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

// Members 1 to 4 make the grips follow the control, as ShowGrips reads its window rectangle
// afresh; other changes are ignored.
STDMETHODIMP CControlEditor::OnChanged(DISPID dispid) {
  if (dispid >= 1 && dispid <= 4) ShowGrips(true);
  return S_OK;
}

// Under COM rules the connection point drops its reference to the editor here, so a caller must
// hold another one: the members are still used afterwards. Source and cookie are cleared even when
// the lookup fails, which makes a second call do nothing.
void CControlEditor::Unadvise() {
  if (!m_source) return;
  IConnectionPointContainer* points = nullptr;
  if (SUCCEEDED(m_source->QueryInterface(__uuidof(IConnectionPointContainer), reinterpret_cast<void**>(&points)))) {
    IConnectionPoint* point = nullptr;
    if (SUCCEEDED(points->FindConnectionPoint(__uuidof(IPropertyNotifySink), &point))) {
      point->Unadvise(m_cookie);
      point->Release();
    }
    points->Release();
  }
  m_cookie = 0;
  m_source->Release();
  m_source = nullptr;
}

void CControlEditor::DestroyGrips() {
  for (CGripWindow*& grip : m_grips) {
    delete grip;
    grip = nullptr;
  }
}

// Fills only the empty places, so existing grips are reused. On failure the grips made so far
// stay, and the null places are skipped when showing.
bool CControlEditor::CreateGrips(HWND parent) {
  for (int i = 0; i < kGripCount; ++i) {
    if (m_grips[i]) continue;
    auto* grip = new (std::nothrow) CGripWindow(this, GripCursor(i));
    if (!grip || !grip->Create(parent)) {
      delete grip;
      return false;
    }
    m_grips[i] = grip;
  }
  return true;
}

// The old subscription ends first, so that notifications of the former control no longer move the
// grips. Two nulls end the selection.
void CControlEditor::Select(IUnknown* source, HWND control) {
  Unadvise();
  m_control = control;
  m_locked = false;
  m_mode = kIdle;
  SetRectEmpty(&m_tracking);
  if (control && IsInLockedContainer(control)) m_locked = true;
  const HWND popup = PopupAncestor(control);
  if (m_locked) {
    m_gripParent = popup;
    DestroyGrips();
  } else if (source) {
    IConnectionPointContainer* points = nullptr;
    IConnectionPoint* point = nullptr;
    DWORD cookie = 0;
    if (SUCCEEDED(source->QueryInterface(__uuidof(IConnectionPointContainer), reinterpret_cast<void**>(&points))) &&
        SUCCEEDED(points->FindConnectionPoint(__uuidof(IPropertyNotifySink), &point)) &&
        SUCCEEDED(point->Advise(static_cast<IPropertyNotifySink*>(this), &cookie))) {
      source->AddRef();
      m_source = source;
      m_cookie = cookie;
      // Grips belong to the popup that owns them. A control in another popup needs new ones;
      // within the same popup they are only moved.
      if (popup != m_gripParent) DestroyGrips();
      CreateGrips(popup);
      m_gripParent = popup;
    }
    if (point) point->Release();
    if (points) points->Release();
  }
  if (m_control) ShowGrips(true);
  else DestroyGrips();
}

// Gives screen coordinates, with each grip outside the control and touching it. If g were 6, a
// control from 100,50 to 200,90 would have grip 4 at left 94 and top (50 + 90 - 6) / 2 = 67,
// centred on the height.
bool CControlEditor::GripRect(int index, RECT* rect) const {
  RECT c = {};
  if (!m_control || !GetWindowRect(m_control, &c)) return false;
  POINT at = {};
  switch (index) {
    case 0: at = {c.left - g, c.top - g}; break;
    case 1: at = {c.right, c.top - g}; break;
    case 2: at = {c.left - g, c.bottom}; break;
    case 3: at = {c.right, c.bottom}; break;
    case 4: at = {c.left - g, (c.top + c.bottom - g) / 2}; break;
    case 5: at = {c.right, (c.top + c.bottom - g) / 2}; break;
    case 6: at = {(c.left + c.right - g) / 2, c.top - g}; break;
    case 7: at = {(c.left + c.right - g) / 2, c.bottom}; break;
    // The move mode has no grip; its target area is the control itself.
    case kMoveMode: *rect = c; return true;
    default: return false;
  }
  *rect = RECT{at.x, at.y, at.x + g, at.y + g};
  return true;
}

HWND CControlEditor::GetGripWindow(int index) const {
  return index >= 0 && index < kGripCount && m_grips[index] ? m_grips[index]->GetWindow() : nullptr;
}

void CControlEditor::ShowGrips(bool show) {
  for (int i = 0; i < kGripCount; ++i) {
    HWND grip = GetGripWindow(i);
    if (!grip) continue;
    RECT r = {};
    if (show && GripRect(i, &r)) {
      MoveWindow(grip, r.left, r.top, g, g, TRUE);
      // SW_SHOWNA shows the grip without activating it, so the dialog keeps the activation.
      ShowWindow(grip, SW_SHOWNA);
    } else {
      ShowWindow(grip, SW_HIDE);
    }
  }
}

bool CControlEditor::IsGripWindow(HWND window) const {
  // A grip that was not created reports a null window, so a null argument would otherwise match
  // it.
  if (!window) return false;
  for (int i = 0; i < kGripCount; ++i)
    if (GetGripWindow(i) == window) return true;
  return false;
}

// The delay in milliseconds, read from the registry at each call. Both a number and a text are
// accepted, so "350" gives 350; a missing key or value leaves 200, and text without leading digits
// gives 0.
DWORD CControlEditor::DragDelay() {
  // The "windows" section of the profile lives in the user's registry.
  DWORD delay = 200;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", 0, KEY_READ,
                    &key) != ERROR_SUCCESS)
    return delay;
  char text[32] = {};
  // One byte is held back because registry strings may lack their terminator; the zeroed buffer
  // then supplies it.
  DWORD type = 0, bytes = sizeof text - 1;
  if (RegQueryValueExA(key, "DragDelay", nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) == ERROR_SUCCESS) {
    if (type == REG_DWORD && bytes == sizeof(DWORD)) delay = *reinterpret_cast<DWORD*>(text);
    else if (type == REG_SZ) delay = static_cast<DWORD>(std::strtoul(text, nullptr, 10));
  }
  RegCloseKey(key);
  return delay;
}

// The unsigned difference stays right when the tick count wraps: pressed at 0xFFFFFFF0 and now at
// 0x64 gives 0x74, which is 116 ms.
bool CControlEditor::DelayPassed() const { return GetTickCount() - m_pressTime >= DragDelay(); }

// Inverts the pixels, so a second call with the same rectangle erases the frame. Every change of
// m_tracking during a drag must therefore be preceded by a call that removes the old frame.
void CControlEditor::DrawFrame() const {
  if (IsRectEmpty(&m_tracking)) return;
  const RECT& r = m_tracking;
  const int w = kFrameWidth;
  // Each band takes exactly one corner. Overlapping bands would invert the shared pixels twice and
  // leave holes there.
  const RECT bands[] = {{r.left - w, r.top - w, r.right, r.top},
                        {r.left, r.bottom, r.right + w, r.bottom + w},
                        {r.left - w, r.top, r.left, r.bottom + w},
                        {r.right, r.top - w, r.right + w, r.bottom}};
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  for (const RECT& b : bands) PatBlt(screen, b.left, b.top, b.right - b.left, b.bottom - b.top, DSTINVERT);
  ReleaseDC(nullptr, screen);
}

void CControlEditor::SetTracking(const RECT& rect) {
  DrawFrame();
  m_tracking = rect;
  DrawFrame();
}

void CControlEditor::RepaintDialog() {
  // RDW_UPDATENOW paints before returning. Painting that came later would cover parts of an
  // inverted frame, and the next DrawFrame would leave marks instead of erasing it.
  if (m_gripParent && IsWindow(m_gripParent))
    RedrawWindow(m_gripParent, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Offers the control to its container's drag, with the grab point in the control's client
// coordinates. If that container is a popup with an owner, the container around the owner is asked
// instead. The manager is the fallback only when no container is found, not when its drag fails.
bool CControlEditor::HandOver(POINT grab) {
  HWND container = FindContainerWindow(m_control);
  const DWORD style = container ? GetWindowLong(container, GWL_STYLE) : 0;
  if (container && (style & WS_POPUP))
    if (HWND owner = GetWindow(container, GW_OWNER)) container = FindContainerWindow(owner);
  if (IYrelControlContainer* target = ContainerOf(container)) {
    const HRESULT hr = target->DragControl(m_control, grab.x, grab.y);
    target->Release();
    return SUCCEEDED(hr);
  }
  return m_owner && m_owner->DragThroughDialog(m_control, grab);
}

HRESULT CControlEditor::FilterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, VARIANT_BOOL* goOn,
                                      VARIANT_BOOL* consumed) {
  if (!goOn || !consumed) return E_INVALIDARG;
  *goOn = VARIANT_TRUE;
  *consumed = VARIANT_FALSE;
  if (!m_control) return S_OK;
  AddRef();  // a deletion may end the selection and the editor with it
  if (m_locked) FilterLocked(window, message, lParam, goOn, consumed);
  else FilterUnlocked(window, message, wParam, lParam, goOn, consumed);
  Release();
  return S_OK;
}

void CControlEditor::FilterUnlocked(HWND window, UINT message, WPARAM wParam, LPARAM lParam, VARIANT_BOOL* goOn,
                                    VARIANT_BOOL* consumed) {
  if (IsPress(message)) {
    const POINT at = ScreenPoint(window, message, lParam);
    m_mode = kIdle;
    // The control is tested before the grips, and corners before sides. On a control narrower than
    // g the top grip overlaps the top corner grips, and the corner wins.
    for (int i : {kMoveMode, 0, 1, 2, 3, 4, 5, 6, 7}) {
      RECT r = {};
      if (GripRect(i, &r) && PtInRect(&r, at)) {
        m_mode = i;
        break;
      }
    }
    m_pressTime = GetTickCount();
    if (m_mode == kIdle) return;
    GetWindowRect(m_control, &m_tracking);
    m_grab = at;
    ScreenToClient(m_control, &m_grab);
    // The grips must vanish and the dialog be repainted before the frame is first drawn.
    ShowGrips(false);
    RepaintDialog();
    if (m_mode == kMoveMode)
      if (IYrelControlContainer* inner = ContainerOf(m_control)) {
        // A control that is itself a container sees the press too, but the drag starts whatever it
        // answers: both flags are overwritten below.
        inner->FilterMessage(window, message, wParam, lParam, goOn, consumed);
        inner->Release();
      }
    DrawFrame();
    // With the capture, moves and the release still arrive when the cursor is outside the window.
    SetCapture(window);
    *consumed = VARIANT_TRUE;
    *goOn = VARIANT_FALSE;
    return;
  }
  if (IsMove(message)) {
    // Moves within the delay are ignored, so a quick click does not shift the control.
    if (m_mode == kIdle || !DelayPassed() || IsRectEmpty(&m_tracking)) return;
    const POINT at = ScreenPoint(window, message, lParam);
    POINT p = at;
    ScreenToClient(m_control, &p);
    RECT c = {};
    GetWindowRect(m_control, &c);
    RECT next = m_tracking;
    // The control stays put during the drag, so this is the whole distance since the press and is
    // added to the real rectangle, not to the last frame. Grabbed at 10,10 with the cursor now at
    // 25,8, dx is 15 and dy is -2; a left edge of 100 becomes 115.
    const LONG dx = p.x - m_grab.x, dy = p.y - m_grab.y;
    if (m_mode == kMoveMode) {
      if (HWND container = FindContainerWindow(m_control)) {
        RECT bounds = {};
        GetWindowRect(container, &bounds);
        bool flagged = false;
        HWND under = FindHostWindowUnder(WindowFromPoint(at), &flagged);
        // The drag is handed over once the cursor leaves the container or is above a flagged host
        // window other than the control and its container.
        if (!PtInRect(&bounds, at) || (under && flagged && under != m_control && under != container)) {
          DrawFrame();
          m_mode = kIdle;
          // With the tracking rectangle empty, later moves are ignored and a later release moves
          // nothing.
          SetRectEmpty(&m_tracking);
          HandOver(m_grab);
          *goOn = VARIANT_FALSE;
          return;
        }
      }
      next = RECT{c.left + dx, c.top + dy, c.right + dx, c.bottom + dy};
    } else {
      // A corner mode changes two sides, a side mode one. The moving side stops g short of the
      // opposite one: for a control from 100 to 200, pulling the left side by 150 gives 200 - g,
      // not 250.
      if (m_mode == 0 || m_mode == 2 || m_mode == 4) next.left = std::min(c.left + dx, next.right - g);
      if (m_mode == 1 || m_mode == 3 || m_mode == 5) next.right = std::max(c.right + dx, next.left + g);
      if (m_mode == 0 || m_mode == 1 || m_mode == 6) next.top = std::min(c.top + dy, next.bottom - g);
      if (m_mode == 2 || m_mode == 3 || m_mode == 7) next.bottom = std::max(c.bottom + dy, next.top + g);
    }
    SetTracking(next);
    *goOn = VARIANT_FALSE;
    return;
  }
  if (IsRelease(message)) {
    DrawFrame();
    // The rectangle is empty when no drag is under way; the release then goes on to the window.
    // After a click without movement it still equals the control's own place.
    if (!IsRectEmpty(&m_tracking)) {
      MoveToScreenRect(m_control, m_tracking);
      ReleaseCapture();
      *consumed = VARIANT_TRUE;
      *goOn = VARIANT_FALSE;
    }
    m_mode = kIdle;
    SetRectEmpty(&m_tracking);
    ShowGrips(true);
    RepaintDialog();
    return;
  }
  if (message != WM_KEYDOWN) return;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  if (wParam == VK_DELETE && !ctrl && !shift) {
    // The key must come from the same popup as the control, or Delete pressed in another dialog
    // would destroy it.
    if (m_owner && m_control && PopupAncestor(window) == PopupAncestor(m_control)) {
      DestroyWindow(m_control);
      // Cleared before the manager is called, so nothing reached from there works with the
      // destroyed window.
      m_control = nullptr;
      m_owner->SelectControl(nullptr);
      *goOn = VARIANT_FALSE;
    }
    return;
  }
  const bool arrow = wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN;
  RECT r = {};
  if (!arrow || !(ctrl || shift) || !GetWindowRect(m_control, &r)) return;
  const LONG dx = wParam == VK_LEFT ? -1 : wParam == VK_RIGHT ? 1 : 0;
  const LONG dy = wParam == VK_UP ? -1 : wParam == VK_DOWN ? 1 : 0;
  // Ctrl moves by one pixel and Shift sizes by one; with both held, Ctrl wins. From 100 to 200,
  // Ctrl+Right gives 101 to 201 and Shift+Right gives 100 to 201.
  if (ctrl) {
    OffsetRect(&r, dx, dy);
  } else {
    r.right += dx;
    r.bottom += dy;
  }
  MoveToScreenRect(m_control, r);
  ShowGrips(true);
  *consumed = VARIANT_TRUE;
  *goOn = VARIANT_FALSE;
}

// A control in a locked container is not moved here. The first move after the delay hands it over,
// while a release ends the selection.
void CControlEditor::FilterLocked(HWND window, UINT message, LPARAM lParam, VARIANT_BOOL* goOn,
                                  VARIANT_BOOL* consumed) {
  if (IsPress(message)) {
    m_pressTime = GetTickCount();
    RECT r = {};
    if (!GetWindowRect(m_control, &r)) return;
    m_grab = ScreenPoint(window, message, lParam);
    ScreenToClient(m_control, &m_grab);
    SetTracking(r);
    *consumed = VARIANT_TRUE;
    *goOn = VARIANT_FALSE;
  } else if (IsMove(message)) {
    if (IsRectEmpty(&m_tracking) || !DelayPassed()) return;
    // The frame is erased and the tracking emptied before the handover, so no frame stays on the
    // screen and further moves do not hand over again.
    DrawFrame();
    m_mode = kIdle;
    SetRectEmpty(&m_tracking);
    HandOver(m_grab);
    *consumed = VARIANT_TRUE;
    *goOn = VARIANT_FALSE;
  } else if (IsRelease(message)) {
    DrawFrame();
    m_mode = kIdle;
    SetRectEmpty(&m_tracking);
    *consumed = VARIANT_TRUE;
    *goOn = VARIANT_FALSE;
    Select(nullptr, nullptr);
  }
}
