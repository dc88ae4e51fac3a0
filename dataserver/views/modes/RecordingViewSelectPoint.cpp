/*
 * Shows the image with one or two crosshairs and lets the user or the selection link move them.
 * Points are kept as sample indices; Grid supplies the size, voxel spacing, origin and rotation
 * with which the getters and setters convert them to and from recording coordinates. Mouse
 * messages enter at WindowProc, which runs a press, move and release sequence around m_drag, and
 * OnDraw turns the stored samples back into client pixels. The release reports to the client,
 * which can then read the point through the link.
 */
#include "dataserver/views/modes/RecordingViewSelectPoint.h"

#include <algorithm>
#include <cmath>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/modes/OverlayLine.h"
#include "dataserver/views/modes/SelectionLinkBinding.h"
#include "platform/afx/Dialog.h"
#include "platform/base/Module.h"

IMPLEMENT_DYNCREATE(CRecordingViewSelectPoint, CRecordingViewXY)

LinkResult CPointSelectionInterface::Op4(LinkWord x, LinkWord y) {
  return m_view.GetSelectedPoint(reinterpret_cast<double*>(x), reinterpret_cast<double*>(y));
}

LinkResult CPointSelectionInterface::Op5(LinkWord xLow, LinkWord xHigh, LinkWord yLow, LinkWord yHigh) {
  return m_view.SetSelectedPoint(DoubleOfLinkWords(xLow, xHigh), DoubleOfLinkWords(yLow, yHigh));
}

LinkResult CPointSelectionInterface::Op6(LinkWord x, LinkWord y) {
  return m_view.GetSecondPoint(reinterpret_cast<double*>(x), reinterpret_cast<double*>(y));
}

// Any nonzero show word becomes TRUE; the two doubles arrive low word first.
LinkResult CPointSelectionInterface::Op7(LinkWord xLow, LinkWord xHigh, LinkWord yLow, LinkWord yHigh, LinkWord show) {
  return m_view.SetSecondPoint(DoubleOfLinkWords(xLow, xHigh), DoubleOfLinkWords(yLow, yHigh), show ? TRUE : FALSE);
}

CRecordingViewSelectPoint::~CRecordingViewSelectPoint() {
  // The link object is a member of this view, so it has to leave the document's chain before the
  // view's memory goes.
  if (CRecordingDocument* document = GetRecordingDocument())
    UnbindSelectionLink<IPointSelectionLink>(document->m_xPointSelectionLink, m_selection);
}

// Fails without a document, a store or data, and also when either dimension is zero, so callers
// can rely on at least one sample and one line after TRUE.
BOOL CRecordingViewSelectPoint::Grid(PointGrid* grid) const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return FALSE;
  const CImageGeometry g = store->GetGeometry();
  grid->samples = static_cast<int>(g.m_nSamples);
  grid->lines = static_cast<int>(g.m_nLines);
  grid->voxelX = store->GetVoxelSizeX();
  grid->voxelY = store->GetVoxelSizeY();
  store->GetPositionAndRotation(grid->originX, grid->originY, grid->rotation);
  return grid->samples > 0 && grid->lines > 0;
}

void CRecordingViewSelectPoint::OnInitialUpdate() {
  CRecordingViewXY::OnInitialUpdate();
  PointGrid grid;
  // Both points start on the middle sample, for example 256, 256 in a 512 by 512 image. This comes
  // before the link is bound, so a client that reads at once gets the centre.
  if (Grid(&grid)) m_point1 = m_point2 = POINT{grid.samples / 2, grid.lines / 2};
  if (CRecordingDocument* document = GetRecordingDocument())
    BindSelectionLink<IPointSelectionLink>(document->m_xPointSelectionLink, m_selection);
}

// Returns TRUE even without image data; x and y then keep the values the caller put there.
BOOL CRecordingViewSelectPoint::GetSelectedPoint(double* x, double* y) {
  PointGrid grid;
  if (Grid(&grid)) PixelToRecording(grid, m_point1.x, m_point1.y, x, y);
  return TRUE;
}

BOOL CRecordingViewSelectPoint::GetSecondPoint(double* x, double* y) {
  PointGrid grid;
  if (Grid(&grid)) PixelToRecording(grid, m_point2.x, m_point2.y, x, y);
  return TRUE;
}

BOOL CRecordingViewSelectPoint::SetSelectedPoint(double x, double y) {
  PointGrid grid;
  int px = 0, py = 0;
  if (Grid(&grid) && RecordingToPixel(grid, x, y, &px, &py)) m_point1 = POINT{px, py};
  Redraw();
  return TRUE;
}

// The show flag is taken over even if the position could not be converted, so the second crosshair
// then appears or vanishes at its former sample.
BOOL CRecordingViewSelectPoint::SetSecondPoint(double x, double y, BOOL show) {
  PointGrid grid;
  int px = 0, py = 0;
  if (Grid(&grid) && RecordingToPixel(grid, x, y, &px, &py)) m_point2 = POINT{px, py};
  m_secondPoint = show;
  Redraw();
  return TRUE;
}

void CRecordingViewSelectPoint::Redraw() {
  // The setters can be called through the link while the view has no window, hence the handle
  // check.
  if (m_hWnd && ::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

BOOL CRecordingViewSelectPoint::SampleToClient(POINT sample, POINT* out) const {
  SIZE size{};
  RECT image{};
  if (!GetImageSize(&size) || !CalcImageRect(&image)) return FALSE;
  const long long width = image.right - image.left, height = image.bottom - image.top;
  // Doubling keeps the half-sample offset in integers. With an image 300 pixels wide and 100
  // samples, sample 10 gives 21 * 300 / 200 = 31, the middle of the pixels 30 to 32. The long long
  // width keeps the product from overflowing.
  out->x = image.left + static_cast<LONG>((2 * sample.x + 1) * width / (2 * size.cx));
  out->y = image.top + static_cast<LONG>((2 * sample.y + 1) * height / (2 * size.cy));
  return TRUE;
}

BOOL CRecordingViewSelectPoint::ClientToSample(POINT pt, POINT* out) {
  int x = 0, y = 0;
  if (!HitTestInside(pt, &x, &y)) return FALSE;
  *out = POINT{x, y};
  return TRUE;
}

void CRecordingViewSelectPoint::OnDraw(CDC* dc) {
  // The lock is held for the whole drawing, so each path through OnDraw has to reach UnlockView at
  // the end.
  LockView();
  ShowFirstSection();
  CRecordingViewXY::OnDraw(dc);
  RECT image{};
  SIZE size{};
  if (GetImageSize(&size) && CalcImageRect(&image)) {
    // The context is scrolled; client points move with it.
    const CPoint scroll = GetScrollPosition();
    auto crosshair = [&](POINT sample, COLORREF colour) {
      POINT at{};
      if (!SampleToClient(sample, &at)) return;
      at.x += scroll.x;
      at.y += scroll.y;
      // RECT excludes its right and bottom edges, so the last pixel drawn on is one less.
      const LONG left = image.left + scroll.x, right = image.right + scroll.x - 1;
      const LONG top = image.top + scroll.y, bottom = image.bottom + scroll.y - 1;
      DrawOverlayLine(dc->GetSafeHdc(), POINT{left, at.y}, POINT{right, at.y}, colour, 1);
      DrawOverlayLine(dc->GetSafeHdc(), POINT{at.x, top}, POINT{at.x, bottom}, colour, 1);
    };
    crosshair(m_point1, kPointColour);
    if (m_secondPoint) crosshair(m_point2, kSecondPointColour);
  }
  UnlockView();
}

void CRecordingViewSelectPoint::OnButtonDown(POINT pt) {
  RECT image{};
  POINT sample{};
  // The test against the rectangle must come first: ClientToSample limits a point to the image, so
  // a press in the margin would otherwise move a crosshair to the border.
  if (!CalcImageRect(&image) || !::PtInRect(&image, pt) || !ClientToSample(pt, &sample)) return;
  auto distance = [&sample](POINT p) { return std::hypot(double(p.x - sample.x), double(p.y - sample.y)); };
  // The nearer crosshair is taken, measured in samples and not in pixels. At equal distance the
  // second point wins, so two crosshairs on the same sample can be pulled apart.
  if (!m_secondPoint || distance(m_point2) > distance(m_point1)) {
    m_point1 = sample;
    m_drag = 1;
  } else {
    m_point2 = sample;
    m_drag = 2;
  }
  Redraw();
  ::SetCapture(m_hWnd);
}

void CRecordingViewSelectPoint::OnMove(POINT pt, BOOL buttonDown) {
  RECT image{};
  const BOOL inside = CalcImageRect(&image) && ::PtInRect(&image, pt);
  ::SetCursor(inside ? ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(kPointCursor))
                     : ::LoadCursor(nullptr, IDC_ARROW));
  POINT sample{};
  // Capture keeps the moves coming when the pointer leaves the window; the point then follows
  // along the image border.
  if (!buttonDown || !m_drag || !ClientToSample(pt, &sample)) return;
  (m_drag == 2 ? m_point2 : m_point1) = sample;
  Redraw();
}

void CRecordingViewSelectPoint::OnButtonUp() {
  // A release that ends no drag is not reported. The drag state and the capture are cleared before
  // the report, so the client is called with the drag already over.
  if (!m_drag) return;
  m_drag = 0;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  OnSelectedPointChanged();
}

LRESULT CRecordingViewSelectPoint::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The words are signed because captured moves can lie left of or above the window: 0xFFFB means
  // -5, not 65531.
  const POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_LBUTTONDOWN:
      OnButtonDown(pt);
      return 0;
    case WM_MOUSEMOVE:
      // The zoom view's handling first: the window hears where the mouse is.
      CRecordingViewWithZoom::WindowProc(message, wParam, lParam);
      OnMove(pt, (wParam & MK_LBUTTON) ? TRUE : FALSE);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp();
      return 0;
    case WM_SETCURSOR:
      // The cursor chosen on the last move stays.
      return 0;
    default:
      break;
  }
  return CRecordingViewXY::WindowProc(message, wParam, lParam);
}
