/*
 * Lets the user draw the line or curve of a line scan on a plane image and paints the scanned
 * intensities over that image. Mouse messages reach WindowProc, which has the base class edit the
 * overlay, works on element 0 and announces a changed line or curve through the connector. The
 * connector's getters read the knots of element 0 back and turn them into physical values with a
 * Frame. Store 2 is the shown image, the main store holds the scan data and store 3 a curve's
 * path. m_curve selects line or curve, m_accepted keeps the line in force in pixels, and m_time
 * the shown repetition.
 */
#include "dataserver/views/analysis/LinescanViewXY.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/measure/LinscanXyDialogBar.h"
#include "dataserver/views/modes/SelectionLinkBinding.h"
#include "interfaces/dataserver/IBackgroundJob.h"
#include "platform/afx/Dc.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowMessages.h"

IMPLEMENT_DYNCREATE(CLinescanViewXY, CRecordingViewXY)

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kArrow = 7, kCurve = 18, kSelect = 1, kPolyline = 3;

// A link word carries the address of the caller's double, so the getters test it for zero before
// they write through it.
double* DoubleAt(LinkWord word) { return reinterpret_cast<double*>(word); }

}  // namespace

// ---- the connector ----

LinkResult CLineScanSelection::GetCenterX(LinkWord x) {
  double cx = 0, cy = 0;
  // GetCenter always yields both coordinates. Each of the two centre getters passes locals for the
  // pair and hands on one, and the caller's double stays untouched on failure.
  if (!x || !m_view.GetCenter(&cx, &cy)) return 0;
  *DoubleAt(x) = cx;
  return 1;
}

LinkResult CLineScanSelection::GetCenterY(LinkWord y) {
  double cx = 0, cy = 0;
  if (!y || !m_view.GetCenter(&cx, &cy)) return 0;
  *DoubleAt(y) = cy;
  return 1;
}

LinkResult CLineScanSelection::GetAngle(LinkWord degrees) {
  return degrees && m_view.GetAngle(DoubleAt(degrees)) ? 1 : 0;
}

LinkResult CLineScanSelection::GetLength(LinkWord metres) {
  return metres && m_view.GetLength(DoubleAt(metres)) ? 1 : 0;
}

LinkResult CLineScanSelection::PlaceLine() { return m_view.PlaceLineFromRecording(); }
LinkResult CLineScanSelection::IsCurve() { return m_view.IsCurveMode() ? 1 : 0; }
LinkResult CLineScanSelection::IsStraightLine() { return m_view.IsCurveMode() ? 0 : 1; }

// ---- the frame ----

void CLinescanViewXY::Frame::ToPhysical(double px, double py, double* X, double* Y) const {
  // Takes the offset from the image centre, scales it to metres and then turns it; scaling first
  // keeps the rotation right when vx and vy differ. With r = 90 and vx = 1e-6, a point 100 pixels
  // right of the centre lands at X = ox, Y = oy - 1e-4.
  const double dx = (px - W / 2) * vx, dy = (py - H / 2) * vy, a = r * kPi / 180;
  *X = ox + std::cos(a) * dx + std::sin(a) * dy;
  *Y = oy - std::sin(a) * dx + std::cos(a) * dy;
}

void CLinescanViewXY::Frame::ToPixel(double X, double Y, double* px, double* py) const {
  // The exact inverse of ToPhysical: turn back first, then divide by the pixel size. The point of
  // the example above has Y - oy = -1e-4, which gives +1e-4 m along x and so 100 pixels right of
  // the centre again. A change of sign in one of the two methods must be made in both.
  const double a = r * kPi / 180;
  *px = W / 2 + (std::cos(a) * (X - ox) - std::sin(a) * (Y - oy)) / vx;
  *py = H / 2 + (std::sin(a) * (X - ox) + std::cos(a) * (Y - oy)) / vy;
}

// Fills the frame only on success, so a caller's frame keeps its old contents when the store is
// missing or has no usable size.
BOOL CLinescanViewXY::GetFrame(CImageDataStore* store, Frame* frame) {
  if (!store || !frame) return FALSE;
  const CImageGeometry g = store->GetGeometry();
  double vz = 0, oz = 0, a = 0, b = 0;
  Frame f;
  store->GetVoxelSize(f.vx, f.vy, vz);
  store->GetOrigin(f.ox, f.oy, oz);
  store->GetPositionAndRotation(a, b, f.r);
  f.W = static_cast<double>(g.m_nSamples), f.H = static_cast<double>(g.m_nLines);
  // ToPixel and the line placement divide by vx and vy, so pixel sizes of practically zero are
  // refused here, as are images without samples or lines.
  if (f.vx < 1e-20 || f.vy < 1e-20 || f.W <= 0 || f.H <= 0) return FALSE;
  *frame = f;
  return TRUE;
}

// ---- the view ----

CLinescanViewXY::CLinescanViewXY() = default;

// The document holds a link to m_selection, which is a member of this view. It must be unbound
// before the view goes, or the document would call into a destroyed object.
CLinescanViewXY::~CLinescanViewXY() {
  if (CRecordingDocument* document = GetRecordingDocument())
    UnbindSelectionLink<ILineScanLink>(document->m_xLineScanLink, m_selection);
}

CImageDataStore* CLinescanViewXY::QueryRecording() const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = nullptr;
  return document && document->GetStore(2, &store, TRUE) ? store : nullptr;
}

CImageDataStore* CLinescanViewXY::MainStore() const {
  CRecordingDocument* document = GetRecordingDocument();
  return document ? document->PeekMainStore() : nullptr;
}

CLinscanXyDialogBar* CLinescanViewXY::Bar() const { return GetBar<CLinscanXyDialogBar>(kBarLinscanXy); }

CVectorOverlay* CLinescanViewXY::Overlay() const {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  if (!display || !store) return nullptr;
  // The cast gives null for an overlay of another class, so every caller has to test the result.
  return dynamic_cast<CVectorOverlay*>(display->GetImageOverlay(store, TRUE).Get());
}

// Reads the first two knots of element 0, the only element the line methods look at. The four
// outputs are written together or not at all.
BOOL CLinescanViewXY::ElementKnots(double* x0, double* y0, double* x1, double* y1) const {
  CVectorOverlay* overlay = Overlay();
  OverlayPoint k0{}, k1{};
  if (!overlay || !overlay->GetElementKnot(0, 0, &k0) || !overlay->GetElementKnot(0, 1, &k1)) return FALSE;
  *x0 = k0.x, *y0 = k0.y, *x1 = k1.x, *y1 = k1.y;
  return TRUE;
}

BOOL CLinescanViewXY::GetCenter(double* x, double* y) {
  Frame f;
  double x0, y0, x1, y1;
  if (!ElementKnots(&x0, &y0, &x1, &y1) || !GetFrame(QueryRecording(), &f)) return FALSE;
  // Equals ToPhysical applied to the midpoint of the two knots. Knots at x = 100 and x = 300 in an
  // image 512 wide give (400 - 512) / 2 = -56 pixels from the centre, which are then scaled and
  // turned.
  const double cx = f.vx * ((x0 + x1) - f.W) / 2, cy = f.vy * ((y0 + y1) - f.H) / 2, a = f.r * kPi / 180;
  *x = f.ox + std::sin(a) * cy + std::cos(a) * cx;
  *y = f.oy + std::cos(a) * cy - std::sin(a) * cx;
  return TRUE;
}

BOOL CLinescanViewXY::GetAngle(double* degrees) {
  Frame f;
  double x0, y0, x1, y1;
  // Pixel rows grow downwards, so y0 - y1 makes a line that rises to the right positive: from (0,
  // 100) to (100, 0) gives 45 degrees, plus the image's own rotation. The sum is not folded back
  // into a fixed range. The angle is taken from pixel distances, without vx and vy.
  if (!degrees || !ElementKnots(&x0, &y0, &x1, &y1) || !GetFrame(QueryRecording(), &f)) return FALSE;
  *degrees = std::atan2(y0 - y1, x1 - x0) * 180 / kPi + f.r;
  return TRUE;
}

BOOL CLinescanViewXY::GetLength(double* metres) {
  Frame f;
  double x0, y0, x1, y1;
  // Each axis is scaled by its own pixel size before the root is taken, so the length also holds
  // for pixels that are not square.
  if (!metres || !ElementKnots(&x0, &y0, &x1, &y1) || !GetFrame(QueryRecording(), &f)) return FALSE;
  *metres = std::sqrt(std::pow(f.vx * (x0 - x1), 2) + std::pow(f.vy * (y0 - y1), 2));
  return TRUE;
}

void CLinescanViewXY::GetAcceptedLine(double out[4]) const { std::copy(m_accepted, m_accepted + 4, out); }

// Replaces the overlay's contents with the line that the main store was scanned along, computed
// from the two stores' frames. It refuses in curve mode, where two knots could not describe the
// scan. The knots are computed before the overlay is cleared, so a failure up to that point leaves
// the old element standing.
BOOL CLinescanViewXY::PlaceLineFromRecording() {
  CImageDataStore* main = MainStore();
  Frame shown, line;
  if (m_curve || !main || !GetFrame(QueryRecording(), &shown) || !GetFrame(main, &line)) return FALSE;
  const double dx = line.ox - shown.ox, dy = line.oy - shown.oy, r = shown.r * kPi / 180;
  // Turns the distance between the two origins into the shown image's axes; (u, v) is the line's
  // centre relative to the image centre, still in metres.
  const double u = std::cos(r) * dx - std::sin(r) * dy, v = std::sin(r) * dx + std::cos(r) * dy;
  const double phi = (line.r - shown.r) * kPi / 180;
  // Half the line's length along each image axis. A line of 512 samples of 0.5 micrometres is 256
  // long, so its ends lie 128 micrometres from the centre, or 128 pixels when the shown pixel is 1
  // micrometre. The y part is added at the start and subtracted at the end because rows grow
  // downwards, in agreement with GetAngle.
  const double hx = std::cos(phi) * line.W * line.vx / 2, hy = std::sin(phi) * line.W * line.vx / 2;
  const OverlayPoint knots[2] = {{shown.W / 2 + (u - hx) / shown.vx, shown.H / 2 + (v + hy) / shown.vy},
                                 {shown.W / 2 + (u + hx) / shown.vx, shown.H / 2 + (v - hy) / shown.vy}};
  CVectorOverlay* overlay = Overlay();
  if (!overlay) return FALSE;
  overlay->RemoveAllElements();
  return overlay->AddElement(kArrow, 2, knots);
}

// Sends the curve's knots as physical X, Y pairs. The array is a local vector, so its address is
// good only for the duration of the SetCurve call.
BOOL CLinescanViewXY::SendCurve() {
  Frame f;
  CVectorOverlay* overlay = Overlay();
  if (!overlay || !GetFrame(QueryRecording(), &f)) return FALSE;
  std::vector<double> points;
  OverlayPoint k{};
  // The knot count is not asked for: reading goes on until the overlay has no knot with that
  // index.
  for (int i = 0; overlay->GetElementKnot(0, i, &k); ++i) {
    double X = 0, Y = 0;
    f.ToPhysical(k.x, k.y, &X, &Y);
    points.push_back(X);
    points.push_back(Y);
  }
  // Four numbers are two points, the least that makes a curve. The count passed on below is in
  // points, not in doubles.
  if (points.size() < 4) return FALSE;
  return m_selection.SetCurve(reinterpret_cast<LinkWord>(points.data()), static_cast<LinkWord>(points.size() / 2)) != 0;
}

// The line can be edited only while the document has no path name yet and can still be scanned
// into; otherwise the view just shows what was scanned.
BOOL CLinescanViewXY::IsEditing() const {
  CRecordingDocument* document = GetRecordingDocument();
  return document && document->GetPathName().IsEmpty() && CanScanToImage();
}

void CLinescanViewXY::SetDefaultLine() {
  CImageDataStore* store = QueryRecording();
  CVectorOverlay* overlay = Overlay();
  if (!store || !overlay) return;
  const CImageGeometry g = store->GetGeometry();
  // The line count is halved as an integer, so 511 lines put the horizontal default line at row
  // 255.
  const double W = static_cast<double>(g.m_nSamples), H = static_cast<double>(g.m_nLines / 2);
  const OverlayPoint knots[2] = {{0, H}, {W, H}};
  overlay->RemoveAllElements();
  overlay->AddElement(kArrow, 2, knots);
  // The default counts as the line in force, so a click without drag can bring it back and letting
  // it go unmoved announces nothing.
  m_accepted[0] = 0, m_accepted[1] = H, m_accepted[2] = W, m_accepted[3] = H;
}

// Does nothing while the line can be edited, because m_curve then follows the bar's mode at each
// press. Otherwise the recording's kind decides it.
void CLinescanViewXY::ApplyViewingState() {
  CImageDataStore* main = MainStore();
  const int kind = main ? main->GetImageKind() : 0;
  if (!IsEditing()) {
    // Through the window's bars, so that their layout counts the bar as gone.
    ShowBar(kBarLinscanXy, FALSE);
    EnableOverlayEditing(0);
    m_curve = kind == 8 || kind == 9;
  }
}

void CLinescanViewXY::ApplyBarMode() {
  CLinscanXyDialogBar* bar = Bar();
  if (!bar) return;
  const int kind = bar->IsMoveLineMode() ? kSelect : bar->IsSetLineMode() ? kArrow : bar->IsSplineMode() ? kCurve : 0;
  // An element in progress keeps its kind.
  if (kind != GetDrawingKind()) EnableOverlayEditing(kind);
}

void CLinescanViewXY::RedrawOverlayChange() {
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  // A pending select request is answered by putting the bar's mode back in force.
  if (display && store && display->ReadChangeFlag(store, kOverlayFlagSelectRequest, TRUE) && Bar()) ApplyBarMode();
  // The bar shows the width of the line taken up; a fresh overlay has none yet.
  if (CVectorOverlay* overlay = Overlay(); overlay && Bar())
    if (const int width = overlay->GetLineWidth(); width >= 1) Bar()->SetLineWidth(width);
  RedrawOverlayCells();
}

void CLinescanViewXY::OnInitialUpdate() {
  CRecordingViewXY::OnInitialUpdate();
  if (CRecordingDocument* document = GetRecordingDocument())
    BindSelectionLink<ILineScanLink>(document->m_xLineScanLink, m_selection);
  DisplaySettings().SetHideOverlays(FALSE);
  // In both branches the mode comes first: PlaceLineFromRecording refuses in curve mode, so
  // ApplyViewingState must have set m_curve before it runs.
  if (IsEditing()) {
    if (CLinscanXyDialogBar* bar = Bar()) bar->SelectSetLineMode();
    SetDefaultLine();
    ApplyBarMode();
  } else {
    ApplyViewingState();
    PlaceLineFromRecording();
  }
  // The bar's width and colour go to the overlay last, after the line has been put in.
  if (CVectorOverlay* overlay = Overlay(); overlay && Bar()) {
    overlay->SetLineWidth(Bar()->GetLineWidth(), TRUE);
    overlay->SetColor(static_cast<int>(Bar()->GetLineColor()), TRUE);
  }
}

void CLinescanViewXY::ResetModeAndDisplay() {
  // The mouse keeps its tool: the line's modes take it only when the user
  // presses one, so a click that only activates the window edits nothing.
  CRecordingViewWithOverlay::ResetModeAndDisplay();
  CImageDataStore* main = MainStore();
  // For this kind the bars, the slider ranges and m_time stay as they are.
  if (main && main->GetImageKind() == 7) return;
  ApplyViewingState();
  if (CSliceDialogBar* slice = GetBar<CSliceDialogBar>(kBarSlice)) {
    // Slider positions count from zero, so 10 time points give the range 0 to 9. The range is set
    // before the position is read into m_time.
    slice->SetSecondSliderRange(0, std::max(0, GetTimeCount() - 1));
    slice->SetFirstSliderRange(0, main ? std::max(0, static_cast<int>(main->GetGeometry().m_nPlanes) - 1) : 0);
    m_time = slice->GetSecondSliderPos();
  }
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CLinescanViewXY::UpdateControlBarButtons() {
  CRecordingViewXY::UpdateControlBarButtons();
  // The plane image is shown at its first plane and time point in its own
  // colours: no palette, no animation.
  EnablePaletteButton(FALSE);
  EnableAnimateButton(FALSE);
  EnableAnimateDialog(FALSE);
  EnableToolWindowA(FALSE);
  if (!IsEditing()) ShowBar(kBarLinscanXy, FALSE);
}

void CLinescanViewXY::HideModeBars() {
  if (CLinscanXyDialogBar* bar = Bar(); bar && bar->m_hWnd) bar->ShowWindow(SW_HIDE);
  CRecordingViewXY::HideModeBars();
}

int CLinescanViewXY::GetTimeCount() const {
  CImageDataStore* main = MainStore();
  if (!main) return 1;
  // Kind 3 counts as a single time point whatever its geometry says, which also holds the time
  // slider at 0.
  return main->GetImageKind() == 3 ? 1 : static_cast<int>(main->GetGeometry().m_nTimePoints);
}

BOOL CLinescanViewXY::GetImageSize(SIZE* size) const {
  CImageDataStore* store = QueryRecording();
  if (!size || !store || !store->HasData()) return FALSE;
  const CImageGeometry g = store->GetGeometry();
  if (!g.m_nSamples || !g.m_nLines) return FALSE;
  *size = SIZE{static_cast<LONG>(g.m_nSamples), static_cast<LONG>(g.m_nLines)};
  return TRUE;
}

void CLinescanViewXY::OnTimeSliderChanged() {
  CSliceDialogBar* slice = GetBar<CSliceDialogBar>(kBarSlice);
  // Position messages can arrive for the other slider too; an unchanged time position costs no
  // repaint.
  if (!slice || slice->GetSecondSliderPos() == m_time) return;
  m_time = std::min(slice->GetSecondSliderPos(), std::max(0, GetTimeCount() - 1));
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CLinescanViewXY::OnSlicePositions(int, int, int) { OnTimeSliderChanged(); }

// Gives the start and end of the sampled row as X, Y, Z, T. Y is 0 throughout, and 512 samples run
// from X = 0 to X = 511, both ends included.
void CLinescanViewXY::ProfileSpan(double from[4], double to[4]) const {
  CImageDataStore* main = MainStore();
  const CImageGeometry g = main ? main->GetGeometry() : CImageGeometry{};
  // Z-scans repeat the line through the planes: the plane slider chooses the
  // repetition; every other kind repeats it in time.
  double plane = 0, time = m_time;
  if (main && (main->GetImageKind() == 1 || main->GetImageKind() == 9)) {
    CSliceDialogBar* slice = GetBar<CSliceDialogBar>(kBarSlice);
    const int last = std::max(0, static_cast<int>(g.m_nPlanes) - 1);
    // The slider may stand beyond the last plane of this recording, so its position is clamped.
    plane = slice ? std::clamp(slice->GetFirstSliderPos(), 0, last) : 0;
    time = 0;
  }
  const double n = static_cast<double>(g.m_nSamples);
  from[0] = 0, from[1] = 0, from[2] = plane, from[3] = time;
  to[0] = n - 1, to[1] = 0, to[2] = plane, to[3] = time;
}

// The path is read as pairs of floats, so channel 0 must be of float type with at least two
// samples, one X and one Y. The store is only looked up here, with FALSE as the last argument,
// unlike store 2 in QueryRecording.
BOOL CLinescanViewXY::HasPathStore() const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* path = nullptr;
  if (!document || !document->GetStore(3, &path, FALSE) || !path) return FALSE;
  const CImageGeometry pg = path->GetGeometry();
  return pg.m_nChannels >= 1 && pg.GetChannelDataType(0) == kImageTypeFloat && pg.m_nSamples >= 2 && pg.m_nLines &&
         pg.m_nPlanes && pg.m_nTimePoints;
}

// Builds the polylines in pixels of the shown image and paints nothing itself. TRUE with an empty
// list means there is nothing to draw; FALSE means that a store, its frame or the bar is missing,
// or that the curve's path could not be read.
BOOL CLinescanViewXY::ComputeProfileDrawings(std::vector<Drawing>* drawings) {
  if (!drawings) return FALSE;
  drawings->clear();
  CImageDataStore* main = MainStore();
  CImageDataStore* shown = QueryRecording();
  CLinscanXyDialogBar* bar = Bar();
  Frame s, m;
  if (!main || !shown || !bar || !GetFrame(shown, &s) || !GetFrame(main, &m)) return FALSE;
  const CImageGeometry mg = main->GetGeometry();
  // A curve without its scanned path is drawn as the straight line.
  if (m_curve && HasPathStore()) return CurveScanDrawings(drawings);
  if (bar->IsSplineMode()) return TRUE;
  // Number of intensity steps that fill the height of the profile band.
  const double g = main->GetLargestDataType() == kImageType12Bit ? 4096 : 256;
  std::vector<int> on;
  CChannelColorTable* table = nullptr;
  std::vector<COLORREF> colours;
  // A channel whose colour is 0 gets no profile. The colours are copied out before the table is
  // given back, and on[i] and colours[i] belong together.
  if (main->GetChannelColorTable(&table) && table) {
    for (int c = 0; c < static_cast<int>(mg.m_nChannels); ++c)
      if (const auto colour = static_cast<COLORREF>(table->GetChannelColor(c))) on.push_back(c), colours.push_back(colour);
    table->DropUse();
  }
  // The line's ends in the shown image, as PlaceLineFromRecording puts them.
  const double dx = m.ox - s.ox, dy = m.oy - s.oy, r = s.r * kPi / 180;
  const double u = std::cos(r) * dx - std::sin(r) * dy, v = std::sin(r) * dx + std::cos(r) * dy;
  const double phi = (m.r - s.r) * kPi / 180;
  const double hx = std::cos(phi) * m.W * m.vx / 2, hy = std::sin(phi) * m.W * m.vx / 2;
  const double Sx = s.W / 2 + (u - hx) / s.vx, Sy = s.H / 2 + (v + hy) / s.vy;
  const double Ex = s.W / 2 + (u + hx) / s.vx, Ey = s.H / 2 + (v - hy) / s.vy;
  // A line without length has no direction, and the divisions that follow would fail.
  const double length = std::hypot(Ex - Sx, Ey - Sy);
  if (length <= 0) return TRUE;
  const double ex = (Ex - Sx) / length, ey = (Ey - Sy) / length;
  // The normal points up the image whichever way the line runs: for a horizontal line both
  // directions give (0, -1). Swapping the line's ends therefore does not turn the profiles upside
  // down.
  const double nx = Ex > Sx ? ey : -ey, ny = Ex > Sx ? -ex : ex;
  // Full scale is half the shorter image side: 512 x 512 gives R = 256, and with 256 intensity
  // steps k = 1 pixel per step.
  const double R = static_cast<double>(static_cast<int>(std::min(s.W, s.H)) / 2), k = R / g;
  // Distance along the normal from the line to the image centre. It moves the baseline so that the
  // band lies centred in the image, not on the line. With R = 256 and a horizontal line at row
  // 100, cross is -156, the baseline falls on row 128 + 256 = 384 and full scale on row 128.
  const double cross = nx * (s.W / 2 - Sx) + ny * (s.H / 2 - Sy);
  const double Ox = Sx + (cross - R / 2) * nx, Oy = Sy + (cross - R / 2) * ny;
  int N = 0;
  double step = 0;
  auto add = [&](Drawing& d, double x, double y) {
    d.x.push_back(x), d.y.push_back(y);
    d.points.push_back(POINT{static_cast<LONG>(x), static_cast<LONG>(y)});
  };
  for (size_t i = 0; i < on.size(); ++i) {
    int* values = nullptr;
    int count = 0;
    double from[4], to[4];
    ProfileSpan(from, to);
    // The value buffer belongs to the caller and comes from the C heap, so it is freed on both
    // paths. A failing channel ends the loop, but the profiles already made are kept and framed.
    if (!GetLineProfile(&values, &count, nullptr, main, on[i], from, to, TRUE) || !values || count < 2) {
      std::free(values);
      break;
    }
    if (N == 0) {
      // The first profile fixes the spacing for all channels: 512 values make 511 steps, so that
      // the last value falls on the end of the line.
      N = count - 1;
      step = length / N;
    }
    Drawing d;
    d.colour = on.size() == 1 ? bar->GetLineColor() : colours[i];
    // A later channel with more values is cut at N, and one with fewer simply ends earlier.
    for (int j = 0; j <= N && j < count; ++j)
      add(d, Ox + j * step * ex + values[j] * k * nx, Oy + j * step * ey + values[j] * k * ny);
    std::free(values);
    drawings->push_back(std::move(d));
  }
  // The frame runs along the baseline and up to full scale; its first corner is repeated because
  // Polyline does not close a figure.
  if (N > 0) {
    Drawing frame;
    frame.colour = bar->GetLineColor();
    add(frame, Ox, Oy);
    add(frame, Ox + N * step * ex, Oy + N * step * ey);
    add(frame, Ox + N * step * ex + g * k * nx, Oy + N * step * ey + g * k * ny);
    add(frame, Ox + g * k * nx, Oy + g * k * ny);
    add(frame, Ox, Oy);
    drawings->push_back(std::move(frame));
  }
  return TRUE;
}

// Adds the scanned path as a white polyline, and for kinds 8 and 9 the profiles as well. These lie
// along the bottom edge, since a curve has no single direction to draw them against.
BOOL CLinescanViewXY::CurveScanDrawings(std::vector<Drawing>* drawings) {
  CImageDataStore* main = MainStore();
  CImageDataStore* shown = QueryRecording();
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* path = nullptr;
  Frame s;
  if (!main || !shown || !document || !GetFrame(shown, &s) || !HasPathStore() || !document->GetStore(3, &path, FALSE) ||
      !path)
    return TRUE;
  const CImageGeometry pg = path->GetGeometry();
  // Consecutive pairs of line 0 are the scanned path's physical points.
  const int count = static_cast<int>(pg.m_nSamples) & ~1;
  std::vector<float> xy(static_cast<size_t>(pg.m_nSamples));
  if (!path->ReadLine(0, 0, 0, 0, static_cast<int>(pg.m_nSamples), kImageTypeFloat, xy.data())) return FALSE;
  auto add = [](Drawing& d, double x, double y) {
    d.x.push_back(x), d.y.push_back(y);
    d.points.push_back(POINT{static_cast<LONG>(x), static_cast<LONG>(y)});
  };
  Drawing curve;
  curve.colour = RGB(255, 255, 255);
  for (int i = 0; i + 1 < count; i += 2) {
    double px = 0, py = 0;
    s.ToPixel(xy[static_cast<size_t>(i)], xy[static_cast<size_t>(i) + 1], &px, &py);
    add(curve, px, py);
  }
  drawings->push_back(std::move(curve));
  const int kind = main->GetImageKind();
  if (kind != 8 && kind != 9) return TRUE;
  // The profiles along the bottom edge of the image, then their frame.
  CLinscanXyDialogBar* bar = Bar();
  const CImageGeometry mg = main->GetGeometry();
  const double g = main->GetLargestDataType() == kImageType12Bit ? 4096 : 256;
  std::vector<int> on;
  std::vector<COLORREF> colours;
  CChannelColorTable* table = nullptr;
  if (main->GetChannelColorTable(&table) && table) {
    for (int c = 0; c < static_cast<int>(mg.m_nChannels); ++c)
      if (const auto colour = static_cast<COLORREF>(table->GetChannelColor(c))) on.push_back(c), colours.push_back(colour);
    table->DropUse();
  }
  int N = 0;
  for (size_t i = 0; i < on.size(); ++i) {
    int* values = nullptr;
    int got = 0;
    double from[4], to[4];
    ProfileSpan(from, to);
    if (!GetLineProfile(&values, &got, nullptr, main, on[i], from, to, TRUE) || !values || got < 2) {
      std::free(values);
      break;
    }
    N = got - 1;
    Drawing d;
    d.colour = on.size() == 1 && bar ? bar->GetLineColor() : colours[i];
    // Full scale takes a quarter of the image height. With 512 lines and 256 steps, a value of 128
    // lies at 512 - 128 * 512 / 1024 = 448. N is set anew for each channel here, so every profile
    // spans the full width.
    for (int j = 0; j <= N; ++j) add(d, j * s.W / N, s.H - values[j] * s.H / (4 * g));
    std::free(values);
    drawings->push_back(std::move(d));
  }
  if (N > 0) {
    Drawing frame;
    frame.colour = bar ? bar->GetLineColor() : RGB(255, 0, 0);
    for (const auto& [x, y] : {std::pair<double, double>{0, s.H}, {s.W, s.H}, {s.W, s.H - s.H / 4}, {0, s.H - s.H / 4},
                               {0, s.H}})
      add(frame, x, y);
    drawings->push_back(std::move(frame));
  }
  return TRUE;
}

// Scales the drawings from image pixels to the device rectangle. An image without samples or lines
// has already been turned away by GetFrame, so the two scale factors have nonzero divisors.
void CLinescanViewXY::DrawDrawings(HDC dc, const RECT& image) {
  std::vector<Drawing> drawings;
  CImageDataStore* shown = QueryRecording();
  if (!dc || !shown || ::IsRectEmpty(&image) || !ComputeProfileDrawings(&drawings) || drawings.empty()) return;
  const CImageGeometry g = shown->GetGeometry();
  const double sx = double(image.right - image.left) / g.m_nSamples, sy = double(image.bottom - image.top) / g.m_nLines;
  for (const Drawing& d : drawings) {
    std::vector<POINT> window;
    // The unrounded coordinates are used because rounding would grow with the zoom: at factor 4,
    // 10.7 goes to 42, while the rounded point 10 would go to 40.
    for (size_t i = 0; i < d.x.size(); ++i)
      window.push_back(POINT{static_cast<LONG>(image.left + d.x[i] * sx), static_cast<LONG>(image.top + d.y[i] * sy)});
    HPEN pen = CreatePen(PS_SOLID, 1, d.colour);
    HGDIOBJ old = SelectObject(dc, pen);
    Polyline(dc, window.data(), static_cast<int>(window.size()));
    // A pen must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
}

void CLinescanViewXY::OnDraw(CDC* dc) {
  DisplaySettings().SetHideOverlays(FALSE);
  CRecordingViewXY::OnDraw(dc);
  RECT image{};
  // The profiles are painted after the base class, or the image would cover them.
  if (dc && CalcImageRect(&image)) DrawDrawings(dc->GetSafeHdc(), image);
}

BOOL CLinescanViewXY::DrawImageFitted(CDC* dc, const RECT* rect) {
  DisplaySettings().SetHideOverlays(FALSE);
  if (!CRecordingViewXY::DrawImageFitted(dc, rect)) return FALSE;
  SIZE size{};
  if (GetImageSize(&size)) DrawDrawings(dc->GetSafeHdc(), FitImageInto(size, *rect));
  return TRUE;
}

void CLinescanViewXY::OnRecordingSizeChanged() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  PlaceLineFromRecording();
  CRecordingViewXY::OnRecordingSizeChanged();
}

void CLinescanViewXY::OnScanProgress(IBackgroundJob* job) {
  BeginUpdate();
  ScanProgressReport report{};
  // No job means that the progress is over or starts afresh: both counters return to zero so that
  // the next report counts as new.
  if (!job) {
    m_lastA = m_lastB = 0;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  } else if (job->GetScanProgress(&report) && report.kind == 2) {
    const auto a = static_cast<unsigned>(report.time), b = static_cast<unsigned>(report.frames);
    // Only a counter that has grown moves the view to the newest repetition, so 5 frames show
    // index 4. A repeated report leaves the chosen time position alone.
    if (m_lastA < a || m_lastB < b) m_time = b ? static_cast<int>(b) - 1 : 0;
    m_lastA = a, m_lastB = b;
    // The window thread paints.
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
  EndUpdate();
}

LRESULT CLinescanViewXY::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // While the mouse is captured, positions left of or above the window are negative; the cast to
  // SHORT keeps 0xFFFF as -1 instead of 65535.
  const POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  CVectorOverlay* overlay = Overlay();
  CImageDisplay* display = GetBoundDisplay();
  CImageDataStore* store = QueryRecording();
  switch (message) {
    case WM_COMMAND:
      // A zero high word is a menu choice or a button click; other notifications go to the base
      // class.
      if (HIWORD(wParam) != 0) break;
      switch (LOWORD(wParam)) {
        case kCmdLineMoveMode:
        case kCmdLineSetMode:
        case kCmdLineSplineMode:
          ApplyBarMode();
          RedrawOverlayChange();
          ResetControlBars(kProfileMouseMode);
          return 0;
        case kCmdLineWidth:
          if (overlay && Bar()) overlay->SetLineWidth(Bar()->GetLineWidth(), TRUE);
          RedrawOverlayChange();
          return 0;
        case kCmdLineColor:
          if (overlay && Bar()) overlay->SetColor(static_cast<int>(Bar()->GetLineColor()), TRUE);
          RedrawOverlayChange();
          if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
          return 0;
        default: break;
      }
      break;
    case WM_KEYDOWN:
      // The key is swallowed, so the base class does not get to act on it.
      if (wParam == VK_DELETE) return 0;
      break;
    case WM_LBUTTONDOWN: {
      RECT image{};
      if (!CalcImageRect(&image) || !::PtInRect(&image, pt)) break;
      m_pressed = FALSE;
      // While the connector is locked the press is dropped with m_pressed at FALSE, which makes
      // the moves and the release that belong to it drop out as well.
      if (m_selection.IsLocked()) return 0;
      m_pressed = TRUE;
      if (CLinscanXyDialogBar* bar = Bar()) {
        // In move mode neither branch applies, and m_curve keeps telling which sort of element is
        // being moved.
        if (bar->IsSplineMode()) m_curve = TRUE;
        else if (bar->IsSetLineMode()) m_curve = FALSE;
      }
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      OverlayPoint second{};
      // A knot in element 1 shows that the press started a second element. It is finished,
      // everything is removed, and the press is played again so that the new line becomes element
      // 0, the one ElementKnots and SendCurve read.
      if (overlay && display && store && overlay->GetElementKnot(1, 0, &second)) {
        // The new line is always the only element.
        display->OnLButtonUp(store, pt.x, pt.y);
        overlay->RemoveAllElements();
        display->OnLButtonDown(store, pt.x, pt.y);
      }
      RedrawOverlayChange();
      return result;
    }
    case WM_MOUSEMOVE: {
      if ((wParam & MK_LBUTTON) && !m_pressed) return 0;
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      // The curve is sent during the drag too, so the client follows it while it is being drawn.
      if (m_curve && ::GetCapture() == m_hWnd) SendCurve();
      return result;
    }
    case WM_LBUTTONUP: {
      if (!m_pressed) return 0;
      m_pressed = FALSE;
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      // The editor falls back to selecting after an element; the bar's mode stays in force.
      if (IsEditing()) ApplyBarMode();
      // A curve is announced by SendCurve alone; the comparison with m_accepted below is for
      // straight lines.
      if (m_curve) {
        SendCurve();
        return result;
      }
      if (!overlay) return result;
      double x0, y0, x1, y1;
      const BOOL knots = ElementKnots(&x0, &y0, &x1, &y1);
      // Two equal knots mean a click without drag. Only a line with some extent may replace the
      // one in force.
      if (knots && (x0 != x1 || y0 != y1)) {
        // Only a change is announced: a click that takes the line up and lets
        // it go where it was (one that brings the window forward) would make
        // the client scan the same line again.
        const bool moved = x0 != m_accepted[0] || y0 != m_accepted[1] || x1 != m_accepted[2] || y1 != m_accepted[3];
        m_accepted[0] = x0, m_accepted[1] = y0, m_accepted[2] = x1, m_accepted[3] = y1;
        if (moved && (!Bar() || !Bar()->IsSplineMode())) m_selection.NotifyLineChanged();
      } else if (m_accepted[0] != m_accepted[2] || m_accepted[1] != m_accepted[3]) {
        // A click without drag keeps the line in force.
        overlay->RemoveAllElements();
        const OverlayPoint line[2] = {{m_accepted[0], m_accepted[1]}, {m_accepted[2], m_accepted[3]}};
        overlay->AddElement(Bar() && Bar()->IsSplineMode() ? kCurve : kArrow, 2, line);
        RedrawOverlayChange();
      }
      return result;
    }
    case WM_RBUTTONDOWN: {
      const LRESULT result = CRecordingViewXY::WindowProc(message, wParam, lParam);
      if (m_curve && ::GetCapture() == m_hWnd) SendCurve();
      RedrawOverlayChange();
      return result;
    }
    default: break;
  }
  return CRecordingViewXY::WindowProc(message, wParam, lParam);
}
