/*
 * Draws one cell per channel plus a mixed cell, all at the same plane and time. That position
 * lives in m_plane and m_time, and the slice bar, the animation window and scan progress all write
 * it, followed by ClampPositions to fit the data. HitTest goes the other way, from a window point
 * to a cell and then to an image point. During a scan, OnScanProgress compares each report with
 * the previous one in m_scan and redraws only the lines that changed, through DrawAllCellsLines.
 */
#include "dataserver/views/modes/RecordingViewSplit.h"

#include <algorithm>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/window/AnimateDialog.h"
#include "dataserver/views/modes/ScanLineSteps.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingViewSplit, CRecordingViewWithOverlay)

namespace {
constexpr DWORD kSingleChannel = 0x00A0, kSingleChannelXZ = 0x20A1, kMixedXZ = 0x2001;
}  // namespace

CRecordingViewSplit::CRecordingViewSplit() { SetSeparators(TRUE); }

// Three channels give four cells: 0 to 2 for the channels and 3 for the mixed image. Zero means
// there is nothing to show.
int CRecordingViewSplit::GetImageCellCount() const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return 0;
  return static_cast<int>(store->GetGeometry().m_nChannels) + 1;
}

// Sets the display mode to the one the cell needs. Without a document or display it changes
// nothing and still returns TRUE.
BOOL CRecordingViewSplit::SelectImageCell(int index) {
  CRecordingDocument* document = GetRecordingDocument();
  CRecordingViewManager* manager = GetViewManager();
  CImageDisplay* display = manager ? manager->GetImageDisplay() : nullptr;
  if (!document || !display) return TRUE;
  const bool xz = document->IsZScan() || document->IsKind9();
  const bool mixed = index >= GetImageCellCount() - 1;
  // The last cell shows all channels mixed and needs no channel index; the others pass their index
  // along with the mode word. Each kind has its own word for recordings shown as x-z.
  const DWORD word = mixed ? (xz ? kMixedXZ : 0) : (xz ? kSingleChannelXZ : kSingleChannel);
  if (mixed) DisplayMode().SetModeWord(word);
  else DisplayMode().SetModeWithPlane(word, index);
  return TRUE;
}

void CRecordingViewSplit::ClampPositions() {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return;
  const CImageGeometry g = store->GetGeometry();
  // The inner max keeps the upper limit at 0 for a count of zero, since std::clamp needs a lower
  // limit no greater than the upper one.
  m_plane = std::clamp(m_plane, 0, std::max(0, static_cast<int>(g.m_nPlanes) - 1));
  m_time = std::clamp(m_time, 0, std::max(0, static_cast<int>(g.m_nTimePoints) - 1));
}

void CRecordingViewSplit::ApplyStoredPositions() {
  DisplayPosition().SetSectionZ(m_plane);
  DisplayPosition().SetTimeIndex(m_time);
}

void CRecordingViewSplit::UpdateStrips() {
  CImageDataStore* store = QueryRecording();
  // The marker strips exist only with more than one time point.
  SetStrips(store && store->GetGeometry().m_nTimePoints > 1);
}

void CRecordingViewSplit::ResetModeAndDisplay() {
  ResetMouseModeOnEntry();
  ResetDisplay();
  // The strips are settled before the layout that has to leave room for them, and the positions
  // are clamped before the animation window is given them.
  UpdateStrips();
  ClampPositions();
  if (CAnimateDialog* animation = GetAnimationWindow()) {
    animation->SetDimensions(GetPlaneCount(), GetTimeCount(), 1);
    animation->SetPositions(m_plane, m_time, 0);
  }
  CalcImageLayout();
  UpdateScrollSizes();
}

BOOL CRecordingViewSplit::DrawCellStrip(HDC hdc, int, const RECT& strip, const RECT& cell, const RECT& visible) {
  return m_markerTip.DrawImageMarkers(hdc, strip, cell, visible, QueryRecording(), this);
}

LRESULT CRecordingViewSplit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETCURSOR && SetCellViewCursor()) return TRUE;
  // Only commands with a zero high word and no control handle are meant, the form in which
  // OnAnimationPosition posts kFollowSliceBar.
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && lParam == 0) {
    if (LOWORD(wParam) == kFollowSliceBar) {
      SetSliceBarPositions(m_plane, m_time, 0);
      return 0;
    }
    if (LOWORD(wParam) == kAnimationMoved) {
      OnAnimationMoved();
      return 0;
    }
  }
  // The base class goes first and its result is returned; the marker tip then works with the strip
  // rectangles as that handling left them.
  const LRESULT result = CRecordingViewWithOverlay::WindowProc(message, wParam, lParam);
  const std::vector<RECT>& strips = GetStripRects();
  m_markerTip.OnViewMessage(this, strips.data(), nullptr, static_cast<int>(strips.size()), message, wParam, lParam);
  return result;
}

void CRecordingViewSplit::OnTick() {
  CRecordingViewWithOverlay::OnTick();
  const std::vector<RECT>& strips = GetStripRects();
  m_markerTip.OnViewTick(this, strips.data(), nullptr, static_cast<int>(strips.size()));
}

void CRecordingViewSplit::OnInitialUpdate() {
  // Must precede the base call and the layout below, so that both already know whether there are
  // strips.
  UpdateStrips();
  CRecordingViewWithOverlay::OnInitialUpdate();
  CalcImageLayout();
  UpdateScrollSizes();
}

void CRecordingViewSplit::OnDraw(CDC* dc) {
  if (!DrawCellGrid(dc)) CRecordingView::OnDraw(dc);
}

BOOL CRecordingViewSplit::AppendStatusText(CSafeString* text) {
  POINT point{};
  int x = 0, y = 0, z = 0, t = 0, channel = 0;
  if (!text || !QueryRecording() || !GetLastMousePoint(&point) || !HitTest(&point, &x, &y, &z, &t, &channel))
    return FALSE;
  const bool zScan = Geometry().IsZScan() || Geometry().IsZScanTimeSeries();
  return AppendIntensityStatus(text, {x + 1L, (zScan ? z : y) + 1L}, channel, t, z, y, x);
}

// A null pt means the present mouse position, and each output may be null. The channel is -1 over
// the mixed cell. A hit leaves the display mode set to that cell, and channel, z and t may be
// filled in even if the result is FALSE.
BOOL CRecordingViewSplit::HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) {
  POINT point{};
  if (pt) {
    point = *pt;
  } else {
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
  }
  if (!CalcImageLayout()) return FALSE;
  const int cell = CellAt(point);
  if (cell < 0) return FALSE;
  const int count = GetImageCellCount();
  if (channel) *channel = cell == count - 1 ? -1 : cell;
  if (z) *z = m_plane;
  if (t) *t = m_time;
  // The mode has to match the cell before the renderer converts the point within that cell's
  // rectangle.
  SelectImageCell(cell);
  double values[4] = {};
  POINT image{};
  if (!Renderer().WindowToImage(values, point, &image, GetCellRects()[static_cast<size_t>(cell)])) return FALSE;
  if (x) *x = image.x;
  if (y) *y = image.y;
  return TRUE;
}

BOOL CRecordingViewSplit::OnSliceBarMoved(int plane, int time) {
  // Returns FALSE without drawing when nothing moved, and TRUE after a change that has already
  // been painted.
  if (plane == m_plane && time == m_time) return FALSE;
  BeginUpdate();
  m_plane = plane, m_time = time;
  ClampPositions();
  EndUpdate();
  if (CAnimateDialog* animation = GetAnimationWindow()) {
    animation->SetDimensions(GetPlaneCount(), GetTimeCount(), 1);
    animation->SetPositions(m_plane, m_time, 0);
  }
  Renderer().Invalidate();
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  return TRUE;
}

// Takes a position from the animation and paints at once. The slice bar is updated by a posted
// message, so that happens after this call has returned.
void CRecordingViewSplit::OnAnimationPosition(int plane, int time) {
  BeginUpdate();
  m_plane = plane, m_time = time;
  ClampPositions();
  Renderer().Invalidate();
  EndUpdate();
  if (!m_hWnd) return;
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ::PostMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(kFollowSliceBar, 0), 0);
}

// The pull counterpart of OnAnimationPosition: it reads the positions from the animation window
// and moves the slice bar directly. SyncAnimation runs even if nothing changed or there is no such
// window.
void CRecordingViewSplit::OnAnimationMoved() {
  CAnimateDialog* animation = GetAnimationWindow();
  if (animation && animation->m_hWnd && ::IsWindow(animation->m_hWnd)) {
    int plane = 0, time = 0, channel = 0;
    animation->GetPositions(&plane, &time, &channel);
    if (plane != m_plane || time != m_time) {
      BeginUpdate();
      m_plane = plane, m_time = time;
      ClampPositions();
      EndUpdate();
      SetSliceBarPositions(m_plane, m_time, 0);
      Renderer().Invalidate();
      if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
  }
  SyncAnimation();
}

// Draws lines first to last, both included, in all cells and straight to the window. The view
// stays at the given plane and time afterwards, so a caller drawing several pieces must draw the
// newest position last.
void CRecordingViewSplit::DrawAllCellsLines(int plane, int time, int first, int last) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!m_hWnd || !store || !store->HasData()) return;
  const CImageGeometry g = store->GetGeometry();
  BeginUpdate();
  m_plane = plane, m_time = time;
  ClampPositions();
  first = std::max(0, first);
  // Callers may pass the line count as the end: with 512 lines, 512 is cut to 511. LimitLines gets
  // last + 1 because its ranges exclude their end.
  last = std::min(static_cast<int>(g.m_nLines) - 1, last);
  if (first <= last) {
    Renderer().LimitLines(m_time, m_time + 1, m_plane, m_plane + 1, first, last + 1, 0, static_cast<int>(g.m_nSamples));
    if (HDC hdc = ::GetDC(m_hWnd)) {
      CDC dc(hdc);
      OnPrepareDC(&dc);
      OnDraw(&dc);
      ::ReleaseDC(m_hWnd, hdc);
    }
    // Without this, later full paints would still be limited to these lines.
    Renderer().ClearLineLimit();
  }
  EndUpdate();
}

void CRecordingViewSplit::OnScanProgress(IBackgroundJob* job) {
  if (!HasInitialUpdate()) return;
  LockView();
  if (IsAlive()) {
    ScanProgressReport report;
    // A null job resets the stored report, so the next scan is compared with a fresh start and not
    // with the old end.
    if (!job) {
      m_scan = ScanProgressReport{};
    } else if (job->GetScanProgress(&report)) {
      if (report.kind == 1) FollowFrames(report);
      else if (report.kind == 2) FollowLineScan(report);
    }
  }
  UnlockView();
}

// Follows a scan that delivers whole frames, possibly in several passes over the same lines, one
// report at a time.
void CRecordingViewSplit::FollowFrames(const ScanProgressReport& n) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return;
  const CImageGeometry g = store->GetGeometry();
  const int Y = static_cast<int>(g.m_nLines), C = static_cast<int>(g.m_nChannels);
  const ScanProgressReport o = m_scan;
  auto A = [this](int p, int q, int a, int b) { DrawAllCellsLines(p, q, a, b); };
  // Lines of one plane: the same pass, the next pass, or another one.
  auto withinPlane = [&](int p, bool whole) {
    if (n.pass == o.pass) {
      if (o.line < n.line) A(p, n.time, o.line, n.line);
      else if (n.line < o.line) A(p, n.time, 0, n.line);
    } else if (n.pass == o.pass + 1) {
      A(p, n.time, o.line, Y);
      A(p, n.time, 0, n.line);
    } else if (whole) {
      A(p, n.time, 0, Y);
    }
  };
  // Several time points with a single plane are followed as a time series too, whatever the
  // document says.
  const bool timeSeries = document->IsFrameTimeSeries() || (g.m_nTimePoints > 1 && g.m_nPlanes == 1);
  if (timeSeries) {
    if (n.time == o.time) {
      withinPlane(0, n.time > 0);
    } else if (n.time == o.time + 1 && n.pass == 0 && o.pass == C - 1) {
      // The old frame was in its last pass, so only its lines from o.line on are outstanding. They
      // come first, so the view ends at the new time.
      A(0, o.time, o.line, Y);
      A(0, n.time, 0, n.line);
    } else if (n.time < o.time) {
      A(0, n.time, 0, n.line);
    } else {
      // Reports were skipped or passes differ. The old frame is drawn from n.line down and the new
      // one from the top to n.line, so together they cover the full height.
      A(0, o.time, n.line, Y);
      A(0, n.time, 0, n.line);
    }
  } else if (o.time < n.time) {
    A(o.plane, o.time, n.line, Y);
    A(n.plane, n.time, 0, n.line);
  } else if (n.plane == o.plane) {
    withinPlane(n.plane, n.plane > 0);
  } else if (n.plane == o.plane + 1) {
    // The same choice as between time points: continue at o.line if the old plane was in its last
    // pass, otherwise start at n.line.
    A(o.plane, n.time, n.pass == 0 && o.pass == C - 1 ? o.line : n.line, Y);
    A(n.plane, n.time, 0, n.line);
  } else if (n.plane < o.plane) {
    A(n.plane, n.time, 0, n.line);
  } else {
    A(o.plane, n.time, n.line, Y);
    A(n.plane, n.time, 0, n.line);
  }
  // Stored after the drawing, as the comparisons above need the previous report.
  m_scan = n;
}

// Follows a line scan by the counters for time, plane, line and frames. The document's kind
// decides which counter tells that a new round has begun.
void CRecordingViewSplit::FollowLineScan(const ScanProgressReport& n) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return;
  const CImageGeometry g = store->GetGeometry();
  const int Y = static_cast<int>(g.m_nLines), Zc = static_cast<int>(g.m_nPlanes);
  const int Tc = static_cast<int>(g.m_nTimePoints);
  const ScanProgressReport o = m_scan;
  auto A = [this](int p, int q, int a, int b) { DrawAllCellsLines(p, q, a, b); };
  // Within the stack of time q, as the plane and line counters moved.
  auto alongPlanes = [&](int q) { DrawStackLinesSince(o, n, Y, [&](int p, int a, int b) { A(p, q, a, b); }); };
  if (document->IsZScan() || document->IsKind9()) {
    // Line-composed images: their rows are planes; the shown one is drawn again.
    A(GetPlanePosition(), n.time, 0, Y);
  } else if (document->IsStackTimeSeries()) {
    if (n.time > o.time) {
      // A new time means the stack before it is complete, so its last plane is finished first. If
      // the previous report was already there, drawing resumes at o.line; otherwise it starts at
      // n.line.
      if (o.plane == Zc - 1) A(o.plane, o.time, o.line, Y);
      else if (Zc > 0) A(Zc - 1, o.time, n.line, Y);
      A(0, n.time, 0, n.line);
    } else {
      alongPlanes(n.time);
    }
  } else if (!document->IsFrameTimeSeries()) {
    // In a single stack the time stays 0, and a higher frames count marks the start of another run
    // through the planes.
    if (n.frames > o.frames) {
      if (o.plane == Zc - 1) A(o.plane, 0, o.line, Y);
      else if (Zc > 0) A(Zc - 1, 0, n.line, Y);
      A(0, 0, 0, n.line);
    } else {
      alongPlanes(0);
    }
  } else if (n.frames > o.frames) {
    // In a frame time series a higher frames count means starting again at time 0, after the last
    // time point has been finished.
    if (o.time == Tc - 1) A(0, o.time, o.line, Y);
    else if (Tc > 0) A(0, Tc - 1, n.line, Y);
    A(0, 0, 0, n.line);
  } else if (n.time == o.time) {
    if (o.line < n.line) {
      A(0, n.time, o.line, n.line);
    } else if (n.line < o.line) {
      // The line counter wrapped within the same time: from 500 to 20 of 512 lines, the rest from
      // 500 is drawn and then 0 to 20.
      A(0, n.time, o.line, Y);
      A(0, n.time, 0, n.line);
    }
  } else if (n.time == o.time + 1) {
    A(0, o.time, o.line, Y);
    A(0, n.time, 0, n.line);
  } else if (n.time > 0) {
    // After a jump in time, the frame just before the new one supplies the lines below n.line.
    A(0, n.time - 1, n.line, Y);
    A(0, n.time, 0, n.line);
  }
  m_scan = n;
}
