#pragma once
// CSimpleBitmapButton: a small child window of class
// "Yrel3DSimpleBitmapButton" that paints a raised (or, pressed or checked,
// sunken) edge around a bitmap of the library's resources, whose pixels of
// RGB(192, 192, 192) show the button face. A push button tells its parent
// when the left button goes down; a toggle button when it becomes checked,
// and when a press that began checked is released inside it (unchecked).
// Notification: WM_COMMAND(control id, 0) with the button's window.
//
// Owner: the render window frame; see CRenderControlWindow. Threads: the thread
// that created the window.
#include "dataserver/render3d/controls/RenderControlWindow.h"

class CSimpleBitmapButton : public CRenderControlWindow {
 public:
  static constexpr const char* kWindowClass = "Yrel3DSimpleBitmapButton";
  static constexpr COLORREF kKeyColour = 0x00C0C0C0;

  CSimpleBitmapButton() = default;

  HRESULT Create(HWND parent, const RECT& rect, UINT id, UINT bitmapId, BOOL toggle, const char* tooltip);
  HRESULT SetChecked(BOOL checked);
  BOOL IsChecked() const { return m_checked; }
  BOOL IsPressed() const { return m_pressed; }

  // Draws the resource bitmap centred and clipped (never scaled) into the
  // rectangle over the button face colour, its key-coloured pixels showing
  // the face.
  static HRESULT DrawTransparentBitmap(HDC dc, const RECT& rect, UINT bitmapId);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  UINT EdgeOf() const override;
  HRESULT PaintFace(HDC dc, const RECT& face) override;

 private:
  void OnButtonDown();
  void OnMouseMove(WPARAM keys, LPARAM point);
  void OnButtonUp();

  UINT m_bitmapId = 0;
  BOOL m_pressed = FALSE;
  BOOL m_checked = FALSE;
  BOOL m_releasePending = FALSE;
  BOOL m_toggle = FALSE;
};
