// The crop frame of the XY view: mouse mode 5 of the image window.
#include <cmath>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/views/modes/OverlayLine.h"
#include "dataserver/views/modes/RecordingViewXY.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Module.h"
#include "platform/win/WinUser.h"

namespace {

// System sizing cursors the platform names by number only.
constexpr WORD kCursorSizeNwse = 32642;
constexpr WORD kCursorSizeNesw = 32643;

// The named shapes come from the system. Any other FrameCursor value is itself the resource number
// of a cursor in this module, so a new enumerator needs either a case here or a cursor resource of
// that number. LoadCursor gives shared handles, which nobody has to destroy.
HCURSOR CursorOf(FrameCursor cursor) {
  switch (cursor) {
    case kFrameCursorWestEast: return ::LoadCursor(nullptr, IDC_SIZEWE);
    case kFrameCursorNorthSouth: return ::LoadCursor(nullptr, IDC_SIZENS);
    case kFrameCursorNorthwestSoutheast: return ::LoadCursor(nullptr, MAKEINTRESOURCE(kCursorSizeNwse));
    case kFrameCursorNortheastSouthwest: return ::LoadCursor(nullptr, MAKEINTRESOURCE(kCursorSizeNesw));
    case kFrameCursorArrow: return ::LoadCursor(nullptr, IDC_ARROW);
    default: return ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(cursor));
  }
}

}  // namespace

BOOL CScanAreaFramePart::SetFrameFromScan(double rotation, double ox, double oy, double width, double height) {
  return m_view.SetFrameFromScan(rotation, ox, oy, width, height);
}

BOOL CScanAreaFramePart::ResetFrame() { return m_view.ResetFrame(); }

// m_scanAreaPart is a member of this view, so the document's link has to let go of its address
// before the members are destroyed.
CRecordingViewXY::~CRecordingViewXY() {
  if (CRecordingDocument* document = GetRecordingDocument()) document->m_xScanAreaLink.DetachView(&m_scanAreaPart);
}

void CRecordingViewXY::BindScanAreaTarget() {
  CRecordingDocument* document = GetRecordingDocument();
  if (!document) return;
  document->m_xScanAreaLink.AttachView(&m_scanAreaPart);
  // A target given earlier through SetScanAreaTarget wins; the document's link only fills an empty
  // place.
  if (!m_frame.Target()) m_frame.SetTarget(&document->m_xScanAreaLink);
}

// Without data the frame keeps the image it last learned. With a store whose sample or line count
// is 0 the frame is still updated, but the result is FALSE.
BOOL CRecordingViewXY::UpdateFrameImage() {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return FALSE;
  const CImageGeometry g = store->GetGeometry();
  FrameImage image;
  image.samples = static_cast<int>(g.m_nSamples);
  image.lines = static_cast<int>(g.m_nLines);
  image.voxelX = store->GetVoxelSizeX();
  image.voxelY = store->GetVoxelSizeY();
  store->GetPositionAndRotation(image.originX, image.originY, image.scanRotation);
  m_frame.SetImage(image);
  return image.samples > 0 && image.lines > 0;
}

void CRecordingViewXY::InvalidateFrame() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// A repeated state does nothing. The target is bound and the image set before SetCropOn, so the
// frame has both when crop starts. The result of UpdateFrameImage is not needed: crop can go on
// without a recording.
void CRecordingViewXY::OnCropScanArea(BOOL on) {
  if (on == m_frame.IsCropOn()) return;
  if (on) BindScanAreaTarget();
  UpdateFrameImage();
  m_frame.SetCropOn(on);
  // The frame takes the mouse: the other tools let go.
  if (on) ResetControlBars(kCropMouseMode);
  InvalidateFrame();
}

BOOL CRecordingViewXY::SetFrameFromScan(double rotation, double ox, double oy, double width, double height) {
  UpdateFrameImage();
  if (!m_frame.SetFrameFromScan(rotation, ox, oy, width, height)) return FALSE;
  InvalidateFrame();
  return TRUE;
}

BOOL CRecordingViewXY::ResetFrame() {
  // The bar's button goes up with the frame, so that it shows crop off.
  if (auto* bar = GetBar<CDialogBarSelectDialogBar>(kBarSelect)) bar->SetCropDown(FALSE);
  if (m_frame.ResetFrame()) InvalidateFrame();
  // GetCapture gives null when no window of the thread has the mouse, which would equal m_hWnd
  // before the window exists; hence the second test.
  if (::GetCapture() == m_hWnd && m_hWnd) ::ReleaseCapture();
  return TRUE;
}

// Scales window pixels to samples, then to metres by the voxel size the frame last learned, so
// UpdateFrameImage has to come first. With 512 samples drawn 1024 pixels wide from left 100 and a
// voxel of 0.1 um, pt.x 356 gives 256 * 512 / 1024 = 128 samples, or 12.8 um. The point is not
// limited to the rectangle: left of it x is negative.
BOOL CRecordingViewXY::ClientToImageMetres(POINT pt, FramePoint* out) const {
  SIZE size{};
  RECT image{};
  if (!GetImageSize(&size) || !CalcImageRect(&image)) return FALSE;
  const int width = image.right - image.left, height = image.bottom - image.top;
  if (width <= 0 || height <= 0) return FALSE;
  const FrameImage& f = m_frame.Image();
  out->x = (pt.x - image.left) * static_cast<double>(size.cx) / width * f.voxelX;
  out->y = (pt.y - image.top) * static_cast<double>(size.cy) / height * f.voxelY;
  return TRUE;
}

// For 512 samples of 0.1 um drawn 1024 pixels wide this is 10 * 0.1 * 512 / 1024 = 0.5 um. Without
// an image rectangle it stays at ten samples. The x scale alone decides.
double CRecordingViewXY::FrameTolerance() const {
  RECT image{};
  double t = 10 * m_frame.Image().voxelX;
  if (CalcImageRect(&image) && image.right > image.left)
    t *= static_cast<double>(m_frame.Image().samples) / (image.right - image.left);
  return t;
}

int CRecordingViewXY::HitTestFrame(POINT pt) {
  FramePoint m;
  if (!m_frame.IsCropOn() || !UpdateFrameImage() || !ClientToImageMetres(pt, &m)) return kFrameNone;
  return m_frame.HitTest(m, FrameTolerance(), Options().IsFrameEdgeSizingAllowed());
}

// The frame's lines are in samples here, not in metres as in ClientToImageMetres: x 128 of 512
// samples drawn 1024 pixels wide from left 100 lands on 100 + 128 * 2 = 356.
void CRecordingViewXY::DrawFrame(HDC target, const RECT& image) const {
  const FrameImage& f = m_frame.Image();
  if (f.samples <= 0 || f.lines <= 0) return;
  const double sx = static_cast<double>(image.right - image.left) / f.samples;
  const double sy = static_cast<double>(image.bottom - image.top) / f.lines;
  auto client = [&](FramePoint p) {
    return POINT{image.left + static_cast<LONG>(std::lround(p.x * sx)), image.top + static_cast<LONG>(std::lround(p.y * sy))};
  };
  for (const FrameLine& line : m_frame.Lines())
    DrawOverlayLine(target, client(line.from), client(line.to), line.colour, line.width);
}

BOOL CRecordingViewXY::OnFrameCursor() {
  if (m_frame.ActiveHandle() != kFrameNone) return FALSE;
  // WM_SETCURSOR carries no mouse position in its parameters, so the cursor is asked for it.
  POINT pt{};
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  const int handle = HitTestFrame(pt);
  if (handle == kFrameNone) return FALSE;
  ::SetCursor(CursorOf(m_frame.CursorFor(handle)));
  return TRUE;
}

BOOL CRecordingViewXY::OnZoomCursor() {
  RECT image{};
  return CalcImageRect(&image) && ShowZoomCursorIn(image);
}

LRESULT CRecordingViewXY::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Worked out for every message but meaningful only for the mouse ones. The casts to short keep
  // the sign: with the mouse captured, a point left of the window arrives as 0xFFF6 and must
  // become -10, not 65526.
  const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kCropScanArea) {
        // The tool bar's button says; without one the command toggles.
        if (auto* bar = GetBar<CDialogBarSelectDialogBar>(kBarSelect)) OnCropScanArea(bar->IsCropDown());
        else OnCropScanArea(!m_frame.IsCropOn());
        return 0;
      }
      // A high word of 0 means a menu choice or a plainly sent command; an accelerator carries 1
      // there and goes on to the base.
      if (LOWORD(wParam) == kTestPattern && HIWORD(wParam) == 0) {
        AddTestPattern();
        return 0;
      }
      if (LOWORD(wParam) == kFollowSliceBar && HIWORD(wParam) == 0) {
        SetSliceBarPositions(m_plane, m_time, GetChannelPosition());
        return 0;
      }
      if (LOWORD(wParam) == kAnimationMoved && HIWORD(wParam) == 0) {
        OnAnimationMoved();
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      return TRUE;  // the paint draws every pixel of the window
    case WM_SETCURSOR:
      // A wait cursor stays: the default handling.
      if (::GetCursor() == ::LoadCursor(nullptr, IDC_WAIT)) break;
      // The frame's handles come before the zoom cursor, which would otherwise cover them wherever
      // they lie over the picture.
      if (m_frame.IsCropOn() && OnFrameCursor()) return TRUE;
      if (OnZoomCursor()) return TRUE;
      break;
    case WM_LBUTTONDOWN: {
      FramePoint m;
      // The image is refreshed first because both the conversion and the tolerance read its voxel
      // size. Capture is taken only when a handle was hit, so that the drag and its button-up
      // still arrive outside the window.
      if (m_frame.IsCropOn() && UpdateFrameImage() && ClientToImageMetres(pt, &m) &&
          m_frame.Press(m, FrameTolerance(), Options().IsFrameEdgeSizingAllowed()))
        ::SetCapture(m_hWnd);
      break;
    }
    case WM_MOUSEMOVE: {
      FramePoint m;
      if ((wParam & MK_LBUTTON) && m_frame.ActiveHandle() != kFrameNone && ClientToImageMetres(pt, &m) &&
          m_frame.Drag(m))
        InvalidateFrame();
      RECT strip{};
      if (CImageDataStore* store = QueryRecording(); store && GetStripRect(&strip))
        m_markerTip.UpdateImageTip(this, store, this, &strip, nullptr, 1, static_cast<UINT>(wParam), pt.x, pt.y);
      break;
    }
    case WM_DESTROY:
      m_markerTip.CloseTip();
      break;
    case WM_LBUTTONUP:
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      if (m_frame.ActiveHandle() != kFrameNone) {
        // This only marks the window; the paint comes later and so shows the frame as Release
        // leaves it.
        InvalidateFrame();
        m_frame.Release();
      }
      break;
    default:
      break;
  }
  // The mouse messages handled above reach the base as well, even while a handle is dragged.
  return CRecordingViewWithOverlay::WindowProc(message, wParam, lParam);
}
