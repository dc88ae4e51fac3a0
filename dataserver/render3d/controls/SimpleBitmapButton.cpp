/*
 * Runs a push or toggle button from three mouse events and paints its bitmap with see-through
 * pixels. OnButtonDown takes the capture and decides whether to notify now or on release;
 * OnMouseMove cancels a press that leaves the button, and OnButtonUp completes one that stays.
 * They share m_pressed, m_checked and m_releasePending, from which EdgeOf picks the edge at the
 * next repaint. DrawTransparentBitmap builds the picture in memory and copies it to the target in
 * one step.
 */
#include "dataserver/render3d/controls/SimpleBitmapButton.h"

#include <algorithm>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "platform/win/Resources.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

HRESULT CSimpleBitmapButton::Create(HWND parent, const RECT& rect, UINT id, UINT bitmapId, BOOL toggle,
                                    const char* tooltip) {
  if (m_window) return RecordError(E_UNEXPECTED);
  m_toggle = toggle;
  m_bitmapId = bitmapId;
  return CreateControl(kWindowClass, parent, rect, id, tooltip);
}

HRESULT CSimpleBitmapButton::SetChecked(BOOL checked) {
  // Reduces any non-zero value to TRUE, so that setting 5 on a checked button counts as no change.
  checked = checked ? TRUE : FALSE;
  if (checked == m_checked) return S_OK;
  m_checked = checked;
  // Before Create only the flag changes, and the first painting picks it up. The parent is not
  // notified of a change made by code.
  if (m_window && !RedrawNow()) return GetRecordedError();
  return S_OK;
}

LRESULT CSimpleBitmapButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown();
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(wParam, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp();
      return 0;
    default:
      return DefWindowProcA(m_window, message, wParam, lParam);
  }
}

void CSimpleBitmapButton::OnButtonDown() {
  m_pressed = TRUE;
  SetCapture(m_window);
  if (m_toggle && m_checked) {
    // A checked toggle waits: it stays checked during the press, and only a release inside
    // unchecks and notifies.
    m_releasePending = TRUE;
  } else {
    // An unchecked toggle is checked on the press itself. Two full clicks thus notify twice, on
    // the first press and on the second release.
    if (m_toggle) m_checked = TRUE;
    m_releasePending = FALSE;
  }
  if (!RedrawNow()) {
    ShowRecordedErrors();
    return;
  }
  if (!m_releasePending) Notify(0);
}

void CSimpleBitmapButton::OnMouseMove(WPARAM keys, LPARAM point) {
  if (!(keys & MK_LBUTTON)) {
    if (FAILED(m_tooltip.OnMouseMove())) ClearRecordedError();
    return;
  }
  // Once a press has been cancelled the capture is gone, so moving back in with the button still
  // held does not revive it.
  if (!HasCapture()) return;
  RECT client{};
  if (!::GetClientRect(m_window, &client)) {
    RecordOsError(kErrOsError);
    ShowRecordedErrors();
    return;
  }
  const POINT at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
  if (PtInRect(&client, at)) return;
  // Left: released without unchecking and without a notification.
  m_releasePending = FALSE;
  ReleaseCapture();
  m_pressed = FALSE;
  if (!RedrawNow()) ShowRecordedErrors();
}

void CSimpleBitmapButton::OnButtonUp() {
  if (!HasCapture()) return;
  // Changed before the repaint and the posted notification, so the parent already reads the new
  // state from IsChecked.
  if (m_releasePending) m_checked = FALSE;
  ReleaseCapture();
  m_pressed = FALSE;
  if (!RedrawNow()) {
    ShowRecordedErrors();
    return;
  }
  if (m_releasePending) Notify(0);
}

// A checked toggle stays sunken between clicks, and also while the press that will uncheck it is
// held.
UINT CSimpleBitmapButton::EdgeOf() const { return (m_pressed || m_checked) ? EDGE_SUNKEN : EDGE_RAISED; }

HRESULT CSimpleBitmapButton::PaintFace(HDC dc, const RECT& face) { return DrawTransparentBitmap(dc, face, m_bitmapId); }

HRESULT CSimpleBitmapButton::DrawTransparentBitmap(HDC dc, const RECT& rect, UINT bitmapId) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return S_OK;
  const HINSTANCE instance = GetRenderLibraryInstance();
  if (!instance) return RecordError(E_UNEXPECTED);
  HBITMAP picture = LoadBitmapA(instance, MAKEINTRESOURCEA(LOWORD(bitmapId)));
  if (!picture) return RecordOsError(kErrOsError);
  bool ok = true;
  // Remembers the first failure. Steps written as check(ok && ...) are then skipped, while the
  // cleanup at the end still runs.
  auto check = [&ok](bool good) { ok = ok && good; };
  HDC composite = CreateCompatibleDC(dc), copy = CreateCompatibleDC(dc), mask = CreateCompatibleDC(dc),
      inverse = CreateCompatibleDC(dc), source = CreateCompatibleDC(dc);
  check(composite && copy && mask && inverse && source);
  HBITMAP compositeBits = CreateCompatibleBitmap(dc, w, h), copyBits = CreateCompatibleBitmap(dc, w, h);
  // One bit per pixel: these two hold the mask of the see-through pixels and its inverse.
  HBITMAP maskBits = CreateBitmap(w, h, 1, 1, nullptr), inverseBits = CreateBitmap(w, h, 1, 1, nullptr);
  check(compositeBits && copyBits && maskBits && inverseBits);
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE)), key = CreateSolidBrush(kKeyColour);
  check(face && key);
  // A new memory DC may answer its first selection with no previous bitmap.
  HGDIOBJ old[5] = {};
  if (ok) {
    old[0] = SelectObject(composite, compositeBits);
    old[1] = SelectObject(copy, copyBits);
    old[2] = SelectObject(mask, maskBits);
    old[3] = SelectObject(inverse, inverseBits);
    old[4] = SelectObject(source, picture);
  }
  if (ok) {
    BITMAP info{};
    check(GetObjectA(picture, sizeof info, &info) != 0);
    // Clips a bitmap larger than the rectangle and centres a smaller one: in a width of 20, a
    // 16-pixel bitmap starts at x = 2, and a 30-pixel one shows its left 20 columns.
    const int cw = std::min<int>(info.bmWidth, w), ch = std::min<int>(info.bmHeight, h);
    const int x = (w - cw) / 2, y = (h - ch) / 2;
    const RECT all{0, 0, w, h};
    check(ok && FillRect(composite, &all, face));
    // Filling with the key colour first makes the margin around a small bitmap see-through too.
    check(ok && FillRect(copy, &all, key));
    check(ok && BitBlt(copy, x, y, cw, ch, source, 0, 0, SRCCOPY));
    if (ok) {
      // Copying colour to monochrome turns pixels of the source's background colour into 1 and all
      // others into 0, which yields the mask.
      const COLORREF oldBack = SetBkColor(copy, kKeyColour);
      check(BitBlt(mask, 0, 0, w, h, copy, 0, 0, SRCCOPY));
      // Must be restored before copy becomes a target: a monochrome source is then expanded with
      // the target's text and background colours, and the key colour in place of white would
      // darken the kept pixels.
      SetBkColor(copy, oldBack);
    }
    check(ok && BitBlt(inverse, 0, 0, w, h, mask, 0, 0, NOTSRCCOPY));
    // Blackens the face under the picture's pixels; the next step blackens the key pixels of the
    // copy. At each pixel one side is then 0, so OR joins them: a key pixel gives the face colour,
    // a red one stays red.
    check(ok && BitBlt(composite, 0, 0, w, h, mask, 0, 0, SRCAND));
    check(ok && BitBlt(copy, 0, 0, w, h, inverse, 0, 0, SRCAND));
    check(ok && BitBlt(composite, 0, 0, w, h, copy, 0, 0, SRCPAINT));
    check(ok && BitBlt(dc, rect.left, rect.top, w, h, composite, 0, 0, SRCCOPY));
  }
  const HRESULT hr = ok ? S_OK : RecordOsError(kErrOsError);
  HDC dcs[5] = {composite, copy, mask, inverse, source};
  // Bitmaps come out of their DCs before being deleted, since a selected bitmap cannot be.
  for (int i = 0; i < 5; ++i)
    if (dcs[i] && old[i]) SelectObject(dcs[i], old[i]);
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(compositeBits), static_cast<HGDIOBJ>(copyBits),
                         static_cast<HGDIOBJ>(maskBits), static_cast<HGDIOBJ>(inverseBits),
                         static_cast<HGDIOBJ>(face), static_cast<HGDIOBJ>(key), static_cast<HGDIOBJ>(picture)})
    if (object) DeleteObject(object);
  for (HDC each : dcs)
    if (each) DeleteDC(each);
  return hr;
}
