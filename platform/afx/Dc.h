#pragma once
// A device context as the framework wraps it: the HDC plus member calls
// for the GDI functions. CPaintDC and CClientDC (PaintDc.h, ClientDc.h)
// acquire and release a window's; a plain CDC owns what it creates.
#include "platform/afx/Point.h"
#include "platform/afx/Rect.h"
#include "platform/afx/Size.h"
#include "platform/afx/String.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

class CWnd;

class CDC {
 public:
  CDC() = default;
  explicit CDC(HDC hdc) : m_hDC(hdc), m_hAttribDC(hdc) {}
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  BOOL IsPrinting() const { return m_bPrinting; }

  BOOL CreateCompatibleDC(CDC* dc);
  BOOL CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devMode);
  BOOL Attach(HDC hdc);
  HDC Detach();
  BOOL DeleteDC();

  HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
  HGDIOBJ SelectStockObject(int index) { return ::SelectObject(m_hDC, GetStockObject(index)); }
  int SaveDC() { return ::SaveDC(m_hDC); }
  BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
  COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
  UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
  int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
  CPoint SetViewportOrg(int x, int y) { POINT o{}; ::SetViewportOrgEx(m_hDC, x, y, &o); return o; }
  CPoint SetWindowOrg(int x, int y) { POINT o{}; ::SetWindowOrgEx(m_hDC, x, y, &o); return o; }
  CPoint GetViewportOrg() const { POINT o{}; ::GetViewportOrgEx(m_hDC, &o); return o; }
  int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
  int GetMapMode() const { return ::GetMapMode(m_hDC); }
  CSize SetWindowExt(int cx, int cy) { SIZE o{}; ::SetWindowExtEx(m_hDC, cx, cy, &o); return o; }
  CSize SetViewportExt(int cx, int cy) { SIZE o{}; ::SetViewportExtEx(m_hDC, cx, cy, &o); return o; }

  CPoint MoveTo(int x, int y) { POINT o{}; ::MoveToEx(m_hDC, x, y, &o); return o; }
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
  BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(const RECT* r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(const RECT* r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
  BOOL Arc(const RECT* r, POINT start, POINT end) {
    return ::Arc(m_hDC, r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
  }
  COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  void FillRect(const RECT* r, HBRUSH brush) { ::FillRect(m_hDC, r, brush); }
  void FillSolidRect(const RECT* r, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
  }
  void FrameRect(const RECT* r, HBRUSH brush) { ::FrameRect(m_hDC, r, brush); }
  void Draw3dRect(const RECT* r, COLORREF topLeft, COLORREF bottomRight);
  void DrawFocusRect(const RECT* r) { ::DrawFocusRect(m_hDC, r); }
  BOOL DrawEdge(LPRECT r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }
  void InvertRect(const RECT* r) { ::InvertRect(m_hDC, r); }
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, rop);
  }
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, rop);
  }

  BOOL TextOut(int x, int y, LPCSTR text, int length) { return ::TextOutA(m_hDC, x, y, text, length); }
  BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
  BOOL ExtTextOut(int x, int y, UINT options, const RECT* r, LPCSTR text, UINT length, const INT* dx) {
    return ::ExtTextOutA(m_hDC, x, y, options, r, text, length, dx);
  }
  int DrawText(LPCSTR text, int length, LPRECT r, UINT format) { return ::DrawTextA(m_hDC, text, length, r, format); }
  int DrawText(const CString& text, LPRECT r, UINT format) { return DrawText(text, text.GetLength(), r, format); }
  CSize GetTextExtent(LPCSTR text, int length) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  BOOL GetTextMetrics(LPTEXTMETRICA tm) const { return ::GetTextMetricsA(m_hDC, tm); }
  int IntersectClipRect(const RECT* r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
  int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
  int SelectClipRgn(HRGN region) { return ::SelectClipRgn(m_hDC, region); }

  // Printing (the print framework sets it).
  int StartDoc(const DOCINFOA* info) { return ::StartDocA(m_hDC, info); }
  int StartPage() { return ::StartPage(m_hDC); }
  int EndPage() { return ::EndPage(m_hDC); }
  int EndDoc() { return ::EndDoc(m_hDC); }
  int AbortDoc() { return ::AbortDoc(m_hDC); }
  BOOL m_bPrinting = FALSE;

 protected:
  bool owned_ = false;  // created here: DeleteDC on destruction
};

// The device context of a window's painting (BeginPaint to EndPaint).
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

 private:
  HWND hwnd_;
};

// A window's client-area device context (GetDC to ReleaseDC).
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 private:
  HWND hwnd_;
};
