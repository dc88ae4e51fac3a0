// The view's mode sinks and measurement sink, and the stage conversions
// the FCS markers use.
#include <cmath>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/base/RecordingView.h"

namespace {
// Degrees are turned into radians with this value in GetStageFrame; the conversions below then
// work on the radians alone.
constexpr double kPi = 3.14159265358979323846;

// Writes a result through a word that carries the caller's pointer. A zero word means the caller
// doesn't want that value and is skipped; otherwise the word must point at storage of exactly T,
// since nothing here can check the type.
template <class T>
void Put(LinkWord out, T value) {
  if (out) *reinterpret_cast<T*>(out) = value;
}

// The word holds a CVectorOverlay pointer, so it is turned back into that class first and then
// converted to the interface. Casting the word straight to IDisplayOverlay would miss the pointer
// adjustment a base class may need. A zero word comes out as null.
IDisplayOverlay* OverlayOfWord(LinkWord word) {
  return static_cast<IDisplayOverlay*>(reinterpret_cast<CVectorOverlay*>(word));
}
}  // namespace

// ---- the view ----

BOOL CRecordingView::ActivateRegionTool(int mouseMode) {
  // Asking for the mode that is already active leaves the bars and a running edit alone.
  if (GetMouseMode() == mouseMode) return TRUE;
  ResetControlBars(mouseMode);
  // RDW_UPDATENOW paints before the call returns, so the window has been redrawn in the marker
  // mode when the link caller goes on.
  if (mouseMode == CRecordingViewManager::kFcsMarkerMouseMode && m_hWnd)
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  return TRUE;
}

void CRecordingView::NotifyRegionEdited() { m_modeSinkA.OnOverlayChanged(); }

void CRecordingView::NotifyRegionEditEnded() { m_modeSinkA.OnRegionEditEnded(); }

void CRecordingView::NotifyMarkerMoved() { m_modeSinkB.MarkerPositionChanged(); }

// Collects what both conversion directions share, so that they work from the same numbers. It
// fails without a store, with less than one sample or line, or when the scan position is wanted
// but can't be read. The frame may be partly filled by then, so callers must not use it after
// FALSE.
BOOL CRecordingView::GetStageFrame(StageFrame* frame, BOOL withoutStagePosition) {
  CImageDataStore* store = QueryRecording();
  if (!store) return FALSE;
  const IRecordingGeometry& g = Geometry();
  frame->counts[0] = g.GetSamplesPerLine(), frame->counts[1] = g.GetLineCount(), frame->counts[2] = g.GetPlaneCount();
  if (frame->counts[0] < 1 || frame->counts[1] < 1) return FALSE;
  store->GetVoxelSize(frame->voxel[0], frame->voxel[1], frame->voxel[2]);
  store->GetOrigin(frame->origin[0], frame->origin[1], frame->origin[2]);
  double a = 0, b = 0, degrees = 0;
  store->GetPositionAndRotation(a, b, degrees);
  frame->radians = degrees * kPi / 180.0;
  frame->stage[0] = frame->stage[1] = frame->stage[2] = 0;
  // Without the stage position the offsets stay zero and the results are relative to the stage
  // position instead of absolute.
  if (!withoutStagePosition && !store->GetScanPosition(frame->stage[0], frame->stage[1], frame->stage[2])) return FALSE;
  BOOL flags[3] = {FALSE, FALSE, FALSE};
  m_modeSinkB.GetStageOrientation(reinterpret_cast<LinkWord>(&flags[0]), reinterpret_cast<LinkWord>(&flags[1]),
                                  reinterpret_cast<LinkWord>(&flags[2]));
  frame->swap = flags[0], frame->invertX = flags[1], frame->invertY = flags[2];
  return TRUE;
}

// Measures the voxel from the image centre, rotates it, adds the origin, applies the stage's axis
// orientation and last adds the stage position. StageToVoxelExact undoes these steps in reverse
// order, so a change here needs its counterpart there.
int CRecordingView::VoxelToStage(double* x, double* y, double* z, int sample, int line, int plane,
                                 BOOL withoutStagePosition) {
  StageFrame f{};
  if (!GetStageFrame(&f, withoutStagePosition)) return 0;
  // The centre lies at (count - 1) / 2: with 512 samples of size 0.5, sample 0 is at (0 - 255.5) *
  // 0.5 = -127.75.
  const double dx = (sample - (f.counts[0] - 1) / 2.0) * f.voxel[0];
  const double dy = ((f.counts[1] - 1) / 2.0 - line) * f.voxel[1];
  const double dz = (plane - (f.counts[2] - 1) / 2.0) * f.voxel[2];
  double sx = dx * std::cos(f.radians) - dy * std::sin(f.radians) + f.origin[0];
  double sy = dx * std::sin(f.radians) + dy * std::cos(f.radians) - f.origin[1];
  // The swap comes before the inversions, which therefore act on the swapped axes. With swap and
  // invertX, (3, 5) becomes (5, 3) and then (-5, 3).
  if (f.swap) std::swap(sx, sy);
  if (f.invertX) sx = -sx;
  if (f.invertY) sy = -sy;
  if (x) *x = sx + f.stage[0];
  if (y) *y = sy + f.stage[1];
  if (z) *z = dz + f.stage[2];
  return 1;
}

// The inverse of VoxelToStage, with fractional results. They aren't limited to the image, which
// lets StageToImage decide itself whether a point lies inside.
int CRecordingView::StageToVoxelExact(double* sample, double* line, double* plane, double x, double y, double z,
                                      BOOL withoutStagePosition) {
  StageFrame f{};
  if (!GetStageFrame(&f, withoutStagePosition)) return 0;
  double sx = x - f.stage[0], sy = y - f.stage[1];
  // Inversions are undone before the swap: (-5, 3) goes back to (5, 3) and then to (3, 5).
  if (f.invertY) sy = -sy;
  if (f.invertX) sx = -sx;
  if (f.swap) std::swap(sx, sy);
  sx -= f.origin[0];
  sy += f.origin[1];
  // The same rotation with the sign of the sines exchanged, which turns by the negative angle.
  const double dx = sx * std::cos(f.radians) + sy * std::sin(f.radians);
  const double dy = -sx * std::sin(f.radians) + sy * std::cos(f.radians);
  const double dz = z - f.stage[2];
  // A voxel size of zero or less would make the division meaningless; the offset then counts as 0
  // and the result is the centre index of that axis.
  auto scaled = [](double offset, double voxel) { return voxel > 0 ? offset / voxel : 0.0; };
  if (sample) *sample = scaled(dx, f.voxel[0]) + (f.counts[0] - 1) / 2.0;
  if (line) *line = (f.counts[1] - 1) / 2.0 - scaled(dy, f.voxel[1]);
  if (plane) *plane = scaled(dz, f.voxel[2]) + (f.counts[2] - 1) / 2.0;
  return 1;
}

int CRecordingView::StageToVoxel(int* sample, int* line, int* plane, double x, double y, double z,
                                 BOOL withoutStagePosition) {
  double exact[3] = {};
  if (!StageToVoxelExact(&exact[0], &exact[1], &exact[2], x, y, z, withoutStagePosition)) return 0;
  // The casts drop the fraction towards zero, so 3.9 gives 3 and -0.4 gives 0.
  if (sample) *sample = static_cast<int>(exact[0]);
  if (line) *line = static_cast<int>(exact[1]);
  if (plane) *plane = static_cast<int>(exact[2]);
  return 1;
}

// ---- mode sink A: the region editor ----

IRoiEditorLink* CViewRegionEditorSink::GetLinkA() {
  CRecordingViewManager* manager = m_view.GetViewManager();
  return manager ? &manager->m_xRegionMode6Link : nullptr;
}

LinkResult CViewRegionEditorSink::EnterOverlayMode() {
  return m_view.ActivateRegionTool(CRecordingViewManager::kRegionEditorMouseMode);
}

LinkResult CViewRegionEditorSink::RefreshOverlay() { return m_view.OnToolARepaint(); }

LinkResult CViewRegionEditorSink::AttachOverlay(LinkWord overlay) {
  return m_view.OnToolAAttachRegion(OverlayOfWord(overlay));
}

LinkResult CViewRegionEditorSink::GetCurrentSlice(LinkWord slice) {
  // The zero return tells the caller that nothing was written.
  if (!slice) return 0;
  Put<int>(slice, m_view.GetPlanePositionOfHotSpot());
  return 1;
}

// ---- mode sink B: the FCS position markers ----

IFcsPositionLink* CViewFcsMarkerSink::GetLinkA() {
  CRecordingViewManager* manager = m_view.GetViewManager();
  return manager ? &manager->m_xRegionMode7Link : nullptr;
}

LinkResult CViewFcsMarkerSink::PrepareMarkerView() {
  return m_view.ActivateRegionTool(CRecordingViewManager::kFcsMarkerMouseMode);
}

LinkResult CViewFcsMarkerSink::MarkersChanged() { return m_view.OnToolBRepaint(); }

LinkResult CViewFcsMarkerSink::SetMarkerOverlay(LinkWord overlay) {
  return m_view.OnToolBAttachMarkers(OverlayOfWord(overlay));
}

// Converts a stage position, passed as doubles split into low and high words, to image pixels. The
// result is 1 when the point lies within the image. For a point outside, the outputs are still
// written; they stay untouched when the conversion itself fails.
LinkResult CViewFcsMarkerSink::StageToImage(LinkWord pixelX, LinkWord pixelY, LinkWord third, LinkWord xLow,
                                            LinkWord xHigh, LinkWord yLow, LinkWord yHigh, LinkWord zLow,
                                            LinkWord zHigh, LinkWord crosshair) {
  double v[3] = {};
  if (!m_view.StageToVoxelExact(&v[0], &v[1], &v[2], DoubleOfLinkWords(xLow, xHigh), DoubleOfLinkWords(yLow, yHigh),
                                DoubleOfLinkWords(zLow, zHigh), crosshair != 0))
    return 0;
  const IRecordingGeometry& g = m_view.Geometry();
  CImageDataStore* store = m_view.QueryRecording();
  const double voxelX = store ? store->GetVoxelSizeX() : 0;
  // Sections show the plane down the image, scaled to the sample pitch.
  const bool section = g.IsZScan() || g.IsZScanTimeSeries() || g.GetLineCount() == 1;
  // In a section the row is the plane times the ratio of the voxel sizes: plane 10 with a z size
  // of 1.0 and an x size of 0.25 lies at row 40.
  const double down = section && voxelX > 0 && store ? v[2] * store->GetVoxelSizeZ() / voxelX : v[1];
  Put<double>(pixelX, v[0]);
  Put<double>(pixelY, down);
  Put<double>(third, voxelX);
  // The height is scaled the same way as the row, so 20 planes at that ratio make 80 rows. Both
  // have to change together or the test below goes wrong.
  const double across = section ? g.GetPlaneCount() * (store && voxelX > 0 ? store->GetVoxelSizeZ() / voxelX : 1)
                                : g.GetLineCount();
  // Pixel centres lie on whole numbers, so the image reaches half a pixel beyond the first and
  // last: 512 samples accept -0.5 up to, but not including, 511.5.
  return v[0] >= -0.5 && v[0] < g.GetSamplesPerLine() - 0.5 && down >= -0.5 && down < across - 0.5;
}

// The pixel isn't passed in: the view's current x and y positions and the plane of its hot spot
// are converted. The outputs are written after the conversion has succeeded.
LinkResult CViewFcsMarkerSink::ImageToStage(LinkWord x, LinkWord y, LinkWord z, LinkWord crosshair) {
  double stage[3] = {};
  if (!m_view.VoxelToStage(&stage[0], &stage[1], &stage[2], m_view.GetPositionX(), m_view.GetPositionY(),
                           m_view.GetPlanePositionOfHotSpot(), crosshair != 0))
    return 0;
  Put<double>(x, stage[0]);
  Put<double>(y, stage[1]);
  Put<double>(z, stage[2]);
  return 1;
}

LinkResult CViewFcsMarkerSink::BurnMarkers(LinkWord overlay) { return m_view.OnToolBLoadOverlay(OverlayOfWord(overlay)); }

LinkResult CViewFcsMarkerSink::SelectMarker(LinkWord index) {
  return m_view.OnToolBSelectElement(static_cast<int>(index));
}

// ---- measurement sink ----

LinkResult CViewMeasurementSink::ClipboardChanged() { return m_view.OnClipboardChanged(); }

LinkResult CViewMeasurementSink::ClipboardReset() { return m_view.OnClipboardReset(); }
