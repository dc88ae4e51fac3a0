#include "platform/afx/Dc.h"

#include "platform/afx/Wnd.h"

CDC::~CDC() {
  if (owned_ && m_hDC) ::DeleteDC(m_hDC);
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  if (m_hDC) return FALSE;
  m_hDC = m_hAttribDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  owned_ = m_hDC != nullptr;
  return owned_;
}

BOOL CDC::CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devMode) {
  if (m_hDC) return FALSE;
  m_hDC = m_hAttribDC = ::CreateDCA(driver, device, output, devMode);
  owned_ = m_hDC != nullptr;
  return owned_;
}

BOOL CDC::Attach(HDC hdc) {
  if (m_hDC || !hdc) return FALSE;
  m_hDC = m_hAttribDC = hdc;
  owned_ = true;
  return TRUE;
}

HDC CDC::Detach() {
  HDC hdc = m_hDC;
  m_hDC = m_hAttribDC = nullptr;
  owned_ = false;
  return hdc;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  BOOL ok = ::DeleteDC(m_hDC);
  m_hDC = m_hAttribDC = nullptr;
  owned_ = false;
  return ok;
}

void CDC::FillSolidRect(const RECT* r, COLORREF color) {
  // As the framework does it: an opaque empty text with the colour as background.
  COLORREF old = ::SetBkColor(m_hDC, color);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
  ::SetBkColor(m_hDC, old);
}

void CDC::Draw3dRect(const RECT* r, COLORREF topLeft, COLORREF bottomRight) {
  int w = r->right - r->left, h = r->bottom - r->top;
  FillSolidRect(r->left, r->top, w - 1, 1, topLeft);
  FillSolidRect(r->left, r->top, 1, h - 1, topLeft);
  FillSolidRect(r->right - 1, r->top, 1, h, bottomRight);
  FillSolidRect(r->left, r->bottom - 1, w, 1, bottomRight);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const {
  SIZE size{};
  ::GetTextExtentPoint32A(m_hAttribDC ? m_hAttribDC : m_hDC, text, length, &size);
  return size;
}

CPaintDC::CPaintDC(CWnd* window) : hwnd_(window->m_hWnd) { m_hDC = m_hAttribDC = ::BeginPaint(hwnd_, &m_ps); }

CPaintDC::~CPaintDC() {
  ::EndPaint(hwnd_, &m_ps);
  m_hDC = m_hAttribDC = nullptr;
}

CClientDC::CClientDC(CWnd* window) : hwnd_(window ? window->m_hWnd : nullptr) { m_hDC = m_hAttribDC = ::GetDC(hwnd_); }

CClientDC::~CClientDC() {
  ::ReleaseDC(hwnd_, m_hDC);
  m_hDC = m_hAttribDC = nullptr;
}
