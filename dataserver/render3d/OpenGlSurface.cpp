#include "dataserver/render3d/OpenGlSurface.h"

#include "dataserver/foundation/OpenGlLibrary.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/WinUser.h"

// The library table is owned through a holder so that the header needs no
// OpenGL declarations.
class COpenGlLibraryHolder {
 public:
  COpenGlLibrary library;
};

COpenGlSurface::COpenGlSurface() = default;

COpenGlSurface::~COpenGlSurface() {
  if (m_hWnd) DestroyWindow();
}

BOOL COpenGlSurface::CreateSurface(CWnd* parent, UINT id) {
  if (!parent || !parent->GetSafeHwnd()) return FALSE;
  m_id = id;
  const RECT none{0, 0, 10, 10};
  return Create(nullptr, "OpenGl", WS_CHILD | WS_CLIPSIBLINGS, none, parent, id);
}

void COpenGlSurface::MoveTo(const RECT& rect, BOOL active) {
  if (!m_hWnd) return;
  MoveWindow(&rect, TRUE);
  Show(active);
}

void COpenGlSurface::Show(BOOL show) {
  if (m_hWnd) ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void COpenGlSurface::InvalidateSurface() {
  if (m_hWnd) Invalidate(FALSE);
}

BOOL COpenGlSurface::LoadLibraries() {
  if (!m_library) m_library = std::make_unique<COpenGlLibraryHolder>();
  return m_library->library.IsLoaded() || m_library->library.Load();
}

LRESULT COpenGlSurface::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) return 1;
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = m_id;
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = m_hWnd;
    item.hDC = dc;
    ::GetClientRect(m_hWnd, &item.rcItem);
    if (HWND parent = ::GetParent(m_hWnd)) ::SendMessageA(parent, WM_DRAWITEM, m_id, reinterpret_cast<LPARAM>(&item));
    ::EndPaint(m_hWnd, &paint);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
