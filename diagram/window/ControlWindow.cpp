/*
 * Creates a window of a system class from the stored state record and reads its geometry back when
 * asked. CreateHandle takes the rectangle, parent and control id from that record and leaves the
 * new handle in it; the base class getters call RefreshGeometry first, which writes the current
 * position and client size there.
 */
#include "diagram/window/ControlWindow.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "platform/base/Module.h"

namespace {
HINSTANCE ControlModule() {
  return static_cast<HINSTANCE>(yrel::platform::ModuleOfAddress(reinterpret_cast<const void*>(&ControlModule)));
}
}  // namespace

HRESULT CControlWindow::CreateHandle() {
  if (!m_className) return RecordError(E_UNEXPECTED);
  WindowState* state = GetState();
  if (!state) return GetRecordedError();
  if (GetHwnd()) return S_OK;
  HINSTANCE instance = ControlModule();
  if (!instance) return RecordError(E_UNEXPECTED);
  DWORD style = 0, exStyle = 0;
  ComputeStyles(&style, &exStyle);
  style |= m_controlStyle;
  const RECT& r = state->window_rect;
  ClearRecordedError();
  HWND hwnd = CreateWindowExA(exStyle, m_className, " ", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                              state->parent,
                              (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(state->controlId))
                                                 : nullptr,
                              instance, this);
  // WindowProc does not serve this class, so the handle is stored here.
  state->window = hwnd;
  if (hwnd) return S_OK;
  if (HRESULT recorded = GetRecordedError()) return recorded;
  return RecordOsError(kPlotwerkErrOsError);
}

void CControlWindow::RefreshGeometry() {
  if (!HasState()) return;
  WindowState* state = GetState();
  // A control that is gone reports an empty client area but keeps window_rect, so it can be
  // created again in its place.
  if (!state->window || !IsWindow(state->window)) {
    state->update = RECT{};
    state->clientX = state->clientY = 0;
    state->clientWidth = state->clientHeight = 0;
    return;
  }
  HWND hwnd = state->window;
  RECT window{}, client{};
  GetWindowRect(hwnd, &window);
  if (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) {
    HWND parent = GetParent(hwnd);
    // Child rectangles are kept in the parent's client coordinates, as CreateWindowExA expects
    // them: a bar at screen (110, 220) in a parent whose client origin is (100, 200) is stored at
    // (10, 20).
    POINT a{window.left, window.top}, b{window.right, window.bottom};
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
    window = RECT{a.x, a.y, b.x, b.y};
  }
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  state->window_rect = window;
  state->update = RECT{0, 0, client.right - client.left, client.bottom - client.top};
  state->clientX = origin.x;
  state->clientY = origin.y;
  state->clientWidth = client.right - client.left;
  state->clientHeight = client.bottom - client.top;
}
