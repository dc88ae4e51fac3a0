/*
 * Turns zoom bar settings and mouse clicks into a zoom index, fit flag, magnification and
 * magnifier centre, and keeps the view's and the display's copies of them in step. WindowProc
 * routes commands and button presses; a press goes through ZoomAtPoint to either MagnifyAt or
 * ZoomIndexAt. Mouse mode 2 means the mouse zoom has the mouse, and OnMouseZoom and OnZoomBar
 * enter or leave it as the bar's state demands. Changes are made between BeginUpdate and
 * EndUpdate, and a repaint is asked for only after them.
 */
#include "dataserver/views/base/RecordingViewWithZoom.h"

#include <algorithm>
#include <cmath>

#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNAMIC(CRecordingViewWithZoom, CRecordingView)

namespace {

constexpr int kMaxMagnification = 8;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

// Zoom index 0 gives 1.0, 2 gives 4.0 and -1 gives 0.5. On FALSE the output is left untouched.
BOOL CRecordingViewWithZoom::GetDisplayZoom(double* zoom) {
  if (!zoom || IsFitToWindow()) return FALSE;
  *zoom = std::ldexp(1.0, GetZoomIndex());
  return TRUE;
}

// Scales the offset from the image's corner by image size over shown size: 100 client pixels into
// a 512 pixel image shown 1024 wide is image pixel 50. The product is formed in 64 bits so that it
// cannot overflow. A point outside the image is not clamped and maps outside 0 to the image size.
// A null out only asks whether there is an image.
int CRecordingViewWithZoom::MapPointToImageCell(POINT* out, POINT pt) const {
  RECT image{};
  SIZE size{};
  if (out) *out = POINT{0, 0};
  if (!CalcImageRect(&image) || !GetImageSize(&size) || Width(image) <= 0 || Height(image) <= 0) return -1;
  if (out)
    *out = POINT{static_cast<LONG>(static_cast<long long>(pt.x - image.left) * size.cx / Width(image)),
                 static_cast<LONG>(static_cast<long long>(pt.y - image.top) * size.cy / Height(image))};
  return 0;
}

void CRecordingViewWithZoom::OnMagnifierScroll() {
  DisplayMode().SetMagnification(GetMagnification());
  const POINT centre = GetMagnifierCentre();
  DisplayMode().SetMagnifierCentre(centre.x, centre.y);
}

BOOL CRecordingViewWithZoom::ApplyZoomBarSettings() {
  auto* bar = GetBar<CZoomDialogBar>(kBarZoom);
  if (!bar) return FALSE;
  BeginUpdate();
  IDisplayMode& display = DisplayMode();
  const BOOL fit = bar->IsFitToWindow();
  const int index = std::clamp(bar->GetZoomIndex(), kMinZoomIndex, kMaxZoomIndex);
  // While both the bar and the display say fitted, a different slider index is no change and is
  // not stored.
  const BOOL changed = display.IsFitToWindow() != fit || (!fit && display.GetZoomIndex() != index);
  if (changed) {
    display.SetZoomIndex(index);
    SetZoomIndex(index);
    display.SetFitToWindow(fit);
    SetFitToWindow(fit);
    OnMagnifierScroll();
    UpdateScrollSizes();
  }
  EndUpdate();
  // Runs even when the zoom stayed the same, because the mouse-zoom button may have changed by
  // itself.
  OnMouseZoom();
  return changed;
}

void CRecordingViewWithZoom::OnFitToWindow() {
  BeginUpdate();
  const BOOL changed = ApplyZoomBarSettings();
  if (changed) UpdateScrollSizes();
  EndUpdate();
  if (changed && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CRecordingViewWithZoom::OnMouseZoom() {
  auto* bar = GetBar<CZoomDialogBar>(kBarZoom);
  if (!bar) return;
  // A pressed button takes the mouse from whatever tool has it; a released one gives up only mode
  // 2, so another tool stays active.
  if (bar->IsMouseZoom()) ResetControlBars(2);
  else if (GetMouseMode() == 2) ResetControlBars(0);
}

void CRecordingViewWithZoom::OnZoomBar() {
  CImageWindowBars* bars = GetBars();
  if (!bars || !bars->Select() || !bars->Zoom()) return;
  // The mouse is taken only from mode 0, so showing the bar does not interrupt another tool.
  const BOOL down = bars->Select()->IsZoomDown();
  ShowZoomBar(TRUE);  // shown while the button is down, hidden otherwise
  // The mouse zoom comes and goes with its bar.
  if (down && GetMouseMode() == 0 && bars->Zoom()->IsMouseZoom()) ResetControlBars(2);
  else if (!down && GetMouseMode() == 2) ResetControlBars(0);
}

void CRecordingViewWithZoom::ZoomAtPoint(POINT pt, BOOL in) {
  auto* bar = GetBar<CZoomDialogBar>(kBarZoom);
  if (GetMouseMode() != 2 || !bar || bar->IsFitToWindow()) return;
  if (bar->IsZoomAll()) MagnifyAt(pt, in);
  else ZoomIndexAt(pt, in, *bar);
}

void CRecordingViewWithZoom::MagnifyAt(POINT pt, BOOL in) {
  SIZE cell{};
  if (!GetImageSize(&cell)) return;
  POINT p{};
  MapPointToImageCell(&p, pt);
  const int level = GetMagnification();
  const double x = std::ldexp(1.0, -level);
  const POINT c = GetMagnifierCentre();
  const double w = cell.cx, h = cell.cy;
  // Keeps the clicked point under the mouse: from the centre of the cell,
  // moved by what the magnified detail shows.
  double cx = p.x, cy = p.y;
  // A magnified cell shows only the detail around the centre, so the offset from the cell's middle
  // counts 2^-level as much. With width 512, level 1 and centre 128, a click at 384 gives 0.5 *
  // (384 - 256) + 128 = 192. At level 0 the point is already the image pixel.
  if (level > 0) {
    cx = std::trunc(x * (p.x - w * 0.5) + c.x + 0.5);
    cy = std::trunc(x * (p.y - h * 0.5) + c.y + 0.5);
  }
  if (in) {
    // The next level shows w * x / 2 across, so the centre stays half of that, w * x / 4, away
    // from each edge and the detail does not run past the image. From level 0 with width 512 the
    // centre is held within 128 to 384.
    cx = std::clamp(cx, std::trunc(w * x * 0.25), std::trunc(w * (1 - x * 0.25) + 0.5));
    cy = std::clamp(cy, std::trunc(h * x * 0.25), std::trunc(h * (1 - x * 0.25) + 0.5));
  } else {
    cx = std::clamp(cx, 0.0, w);
    cy = std::clamp(cy, 0.0, h);
  }
  const int next = std::clamp(level + (in ? 1 : -1), 0, kMaxMagnification);
  BeginUpdate();
  DisplayMode().SetMagnification(next);
  SetMagnification(next);
  UpdateScrollSizes();
  // Zooming out tells the display first; zooming in lays the bars out first.
  if (!in) DisplayMode().SetMagnifierCentre(static_cast<int>(cx), static_cast<int>(cy));
  SetMagnifierCentre(static_cast<int>(cx), static_cast<int>(cy));
  if (in) DisplayMode().SetMagnifierCentre(static_cast<int>(cx), static_cast<int>(cy));
  EndUpdate();
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void CRecordingViewWithZoom::ZoomIndexAt(POINT pt, BOOL in, CZoomDialogBar& bar) {
  RECT current{};
  SIZE unzoomed{};
  if (!CalcImageRect(&current) || Width(current) <= 0 || Height(current) <= 0 || !GetUnzoomedImageExtent(&unzoomed))
    return;
  // The clicked point is kept in pixels of zoom index 0, which do not depend on the index, so it
  // must be worked out from the current rectangle before the index changes and can still serve as
  // the new centre afterwards.
  const POINT u{static_cast<LONG>(static_cast<long long>(pt.x - current.left) * unzoomed.cx / Width(current)),
                static_cast<LONG>(static_cast<long long>(pt.y - current.top) * unzoomed.cy / Height(current))};
  const int index = std::clamp(bar.GetZoomIndex() + (in ? 1 : -1), kMinZoomIndex, kMaxZoomIndex);
  BeginUpdate();
  DisplayMode().SetZoomIndex(index);
  // The bar has to follow, because the next click takes its starting index from the bar.
  bar.SetZoomIndex(index);
  SetZoomIndex(index);
  UpdateScrollSizes();
  SetViewCentre(u.x, u.y);
  EndUpdate();
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT CRecordingViewWithZoom::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
    // The base class handles the press first and its result is what is returned; the zoom step
    // comes on top of it.
    const LRESULT result = CRecordingView::WindowProc(message, wParam, lParam);
    // The casts to SHORT keep the sign, since client coordinates can be negative while the mouse
    // is captured or on a window spanning monitors.
    ZoomAtPoint(POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))},
                message == WM_LBUTTONDOWN);
    return result;
  }
  // A zero high word means a menu item or a button click; accelerators and other control
  // notifications go on to the base class.
  if (message == WM_COMMAND && HIWORD(wParam) == 0) {
    switch (LOWORD(wParam)) {
      case kZoomOneToOne:
        FitFrameToImage(TRUE, kAutomaticZoom, 0);
        return 0;
      case kZoomIn:
        FitFrameToImage(TRUE, 1, kAutomaticZoom);
        return 0;
      case kZoomOut:
        FitFrameToImage(TRUE, -1, kAutomaticZoom);
        return 0;
      case kResizeFrame:
        FitFrameToImage(TRUE, kAutomaticZoom, kAutomaticZoom);
        return 0;
      case kZoomSlider:
      case kFitToWindow:
        OnFitToWindow();
        return 0;
      case kMouseZoom:
        OnMouseZoom();
        return 0;
      case kShowZoomBar:
        OnZoomBar();
        return 0;
      default:
        break;
    }
  }
  return CRecordingView::WindowProc(message, wParam, lParam);
}
