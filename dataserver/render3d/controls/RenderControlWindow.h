#pragma once
// CRenderControlWindow: what the render window's small controls share: a child
// window of a class of their own (registered once per module, the object
// kept in GWLP_USERDATA), its tooltip, and its placing by the parent.
//
// Owner: the render window frame embeds the controls; the window is
// destroyed with its parent, the tooltip with the object. Threads: the
// thread that created the window.
#include "dataserver/render3d/controls/Tooltip.h"
#include "platform/win/WinUser.h"

class CRenderControlWindow {
 public:
  CRenderControlWindow(const CRenderControlWindow&) = delete;
  CRenderControlWindow& operator=(const CRenderControlWindow&) = delete;

  // Moves the window to the rectangle (repainting when shown) and shows or
  // hides it; E_UNEXPECTED without a window.
  HRESULT PlaceControl(int left, int top, int right, int bottom, BOOL show);
  HWND GetWindow() const { return m_window; }
  // Draws the control into the DC (null: the window's own): the client
  // rectangle's edge, then the face inside it. A failure is recorded,
  // shown once and returned; E_UNEXPECTED without a window.
  HRESULT Paint(HDC dc);
  CTooltip& GetTooltip() { return m_tooltip; }

 protected:
  CRenderControlWindow() = default;
  // Destroys a window that outlived its parent's end.
  virtual ~CRenderControlWindow();

  // The checks, class registration, creation (hidden) and tooltip set-up of
  // a control's Create.
  HRESULT CreateControl(const char* className, HWND parent, const RECT& rect, UINT id, const char* tooltip);
  // Messages but WM_PAINT (Paint) and WM_ERASEBKGND (no erasing).
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // The edge drawn around the face (EDGE_RAISED, EDGE_SUNKEN).
  virtual UINT EdgeOf() const = 0;
  virtual HRESULT PaintFace(HDC dc, const RECT& face) = 0;
  // WM_PAINT: Paint between BeginPaint and EndPaint.
  LRESULT OnPaintMessage();
  // Repaints at once; false (0x80100001 recorded) when that fails.
  bool RedrawNow();
  // Posts WM_COMMAND(id, code) with the control's window to the parent.
  void Notify(WORD code);
  bool HasCapture() const { return m_window && GetCapture() == m_window; }

  HWND m_window = nullptr;
  CTooltip m_tooltip;

 private:
  static LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
