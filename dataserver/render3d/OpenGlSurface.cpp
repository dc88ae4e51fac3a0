/*
 * Runs a window that owns a device context and an OpenGL context and has its parent paint the
 * picture. CreateSurface makes the window hidden; the contexts follow on the first MakeCurrent.
 * New flags, or a new rectangle without the hardware flag, go through Destroy and CreateSurface,
 * because a window's pixel format cannot be set twice. Teardown runs through ReleaseDeviceContext,
 * which needs the window handle and the flags the context was made with.
 */
#include "dataserver/render3d/OpenGlSurface.h"

#include "platform/win/WindowMessages.h"
#include "platform/win/WindowStyles.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// Inverted rectangles count as empty too.
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

COpenGlSurface::COpenGlSurface() = default;

COpenGlSurface::~COpenGlSurface() {
  // Virtual calls made from here no longer reach derived classes. A class that frees OpenGL
  // objects in OnReleaseContext has to call Destroy in its own destructor.
  if (m_hWnd) Destroy();
}

LPCSTR COpenGlSurface::RegisterWindowClass() {
  WNDCLASSA existing{};
  if (::GetClassInfoA(nullptr, kClassName, &existing)) return kClassName;
  WNDCLASSA wc{};
  // CS_OWNDC gives the window one DC for its life, so the pixel format and context tied to it
  // persist between uses.
  wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = AfxWndProc;
  wc.cbWndExtra = 4;
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  // With a null brush the default erase paints nothing, which avoids a flash before the picture is
  // drawn.
  wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  wc.lpszClassName = kClassName;
  return ::RegisterClassA(&wc) ? kClassName : nullptr;
}

BOOL COpenGlSurface::CreateSurface(CWnd* parent, UINT id) {
  // A parent whose window does not exist is treated like no parent: the result is a popup with id
  // 0.
  const bool child = parent && ::IsWindow(parent->GetSafeHwnd());
  m_parent = child ? parent : nullptr;
  m_id = child ? id : 0;
  LPCSTR className = RegisterWindowClass();
  // A window made afresh loads the libraries afresh.
  if (!className || !Load()) return FALSE;
  const RECT none{0, 0, 0, 0};
  m_visible = FALSE;
  // The clip styles keep OpenGL output off sibling and child windows.
  const DWORD style = child ? WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN : WS_POPUP;
  return CreateEx(0, className, "OpenGlWindow", style, none, m_parent, m_id);
}

BOOL COpenGlSurface::Destroy() {
  if (!m_hWnd) return FALSE;
  // The context goes while the window still exists. DestroyWindow then sends WM_DESTROY, whose
  // handler calls this again and returns at once because m_dc is null.
  ReleaseDeviceContext();
  const BOOL destroyed = ::IsWindow(m_hWnd) ? DestroyWindow() : FALSE;
  m_hWnd = nullptr;
  return destroyed;
}

BOOL COpenGlSurface::SetPosition(const RECT& rect, BOOL show) {
  if (IsEmptyRect(rect)) show = FALSE;
  if (!m_hWnd || !::IsWindow(m_hWnd)) return FALSE;
  RECT current{};
  GetWindowRect(&current);
  // GetWindowRect reports screen coordinates, while the requested rectangle is in the parent's;
  // without the conversion an unmoved child would look moved.
  if (m_parent) m_parent->ScreenToClient(&current);
  if (!EqualRect(&current, &rect)) {
    // The generic implementation gets a fresh window and context at a new size.
    if (!(m_flags & kHardware)) {
      Destroy();
      if (!CreateSurface(m_parent, m_id)) return FALSE;
    }
    // Also called when a hardware window merely moves, so an override must cope with a window that
    // was not made again.
    if (!OnRecreated()) return FALSE;
    MoveWindow(&rect, show);
  }
  // CreateSurface resets m_visible to FALSE, so a window just made again is shown here when asked
  // for.
  if (show != m_visible) {
    m_visible = show;
    ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
  return TRUE;
}

BOOL COpenGlSurface::SetPixelFormatFlags(DWORD flags) {
  if (flags == m_flags) return TRUE;
  if (!m_hWnd || !::IsWindow(m_hWnd)) {
    m_flags = flags;
    return TRUE;
  }
  const BOOL visible = m_visible;
  RECT rect{};
  GetWindowRect(&rect);
  if (m_parent) m_parent->ScreenToClient(&rect);
  // Has to run before m_flags changes: the release makes the context current with m_flags, and new
  // flags would make the holder build another context instead of selecting the old one.
  Destroy();
  m_flags = flags;
  if (!CreateSurface(m_parent, m_id) || !OnRecreated()) return FALSE;
  MoveWindow(&rect, FALSE);
  m_visible = visible;
  ShowWindow(visible ? SW_SHOW : SW_HIDE);
  return TRUE;
}

void COpenGlSurface::Show(BOOL show) {
  if (!m_hWnd) return;
  m_visible = show;
  ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void COpenGlSurface::InvalidateSurface() {
  if (m_hWnd) Invalidate(FALSE);
}

BOOL COpenGlSurface::LoadLibraries() { return IsLoaded() || Load(); }

void COpenGlSurface::ReleaseDeviceContext() {
  if (!m_dc) return;
  if (m_context.HasContext()) {
    // OnReleaseContext may issue OpenGL calls, which need the context current; only then is it
    // detached and deleted, and the DC goes last.
    MakeCurrent();
    OnReleaseContext();
    ReleaseCurrent();
    m_context.Delete(this);
  }
  if (m_hWnd) ::ReleaseDC(m_hWnd, m_dc);
  m_dc = nullptr;
}

BOOL COpenGlSurface::MakeCurrent() {
  // The DC is fetched on first need; one supplied through SetDC is already there and is used
  // instead.
  if (!m_dc) m_dc = m_hWnd ? ::GetDC(m_hWnd) : nullptr;
  if (!m_dc) return FALSE;
  return m_context.MakeCurrent(this, m_dc, static_cast<LONG>(m_flags));
}

BOOL COpenGlSurface::ReleaseCurrent() { return m_dc ? m_context.ReleaseCurrent(this) : FALSE; }

BOOL COpenGlSurface::DeleteContext() { return m_dc ? m_context.Delete(this) : FALSE; }

BOOL COpenGlSurface::DrawsToBackBuffer() {
  GLint buffer = 0;
  // Asks OpenGL for its current draw buffer, so the context must be current when a frame is
  // presented or swapped.
  glGetIntegerv(GL_DRAW_BUFFER, &buffer);
  return (m_flags & kSurfaceFlags) && buffer == GL_BACK;
}

BOOL COpenGlSurface::SwapBuffers() {
  if (!m_dc) return FALSE;
  // Swaps whether or not the back buffer survives, unlike PresentFrame. The qualified name picks
  // the library's function that takes a DC.
  return DrawsToBackBuffer() ? COpenGlLibrary::SwapBuffers(m_dc) : TRUE;
}

BOOL COpenGlSurface::PresentFrame() { return DrawsToBackBuffer() ? m_context.SwapIfCopyTrusted(this) : TRUE; }

LRESULT COpenGlSurface::ForwardMouseMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
  // The casts to short keep the sign: 0xFFFB becomes -5, as happens when a captured mouse is left
  // of the window.
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ::ClientToScreen(m_hWnd, &point);
  ::ScreenToClient(parent, &point);
  return ::SendMessageA(parent, message, wParam, MAKELPARAM(point.x, point.y));
}

LRESULT COpenGlSurface::ForwardMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
  return ::SendMessageA(parent, message, wParam, lParam);
}

LRESULT COpenGlSurface::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    // Returning 0 leaves the old background in place while drawing is suspended.
    if (IsDrawingSuspended(reinterpret_cast<HDC>(wParam))) return 0;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  if (message == WM_DESTROY) {
    // Covers a window destroyed from outside, for example along with its parent: the context is
    // released while the handle is still valid.
    ReleaseDeviceContext();
    return CWnd::WindowProc(message, wParam, lParam);
  }
  if (message == WM_KEYDOWN) return ForwardMessage(message, wParam, lParam);
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSEWHEEL) return ForwardMouseMessage(message, wParam, lParam);
  if (message == WM_PAINT) {
    // BeginPaint and EndPaint run even without a parent, since they validate the area; otherwise
    // WM_PAINT would keep coming.
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = m_id;
    item.hwndItem = m_hWnd;
    item.hDC = dc;
    ::GetClientRect(m_hWnd, &item.rcItem);
    if (HWND parent = ::GetParent(m_hWnd)) ::SendMessageA(parent, WM_DRAWITEM, m_id, reinterpret_cast<LPARAM>(&item));
    ::EndPaint(m_hWnd, &paint);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
