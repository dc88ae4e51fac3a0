/*
 * Shows one spatial axis of a recording against time, in one cell or in the several a derived
 * class lays out. SelectImageCell writes a cell's mode word into the display, and hit testing and
 * metafile output call it before they use that cell. Status ticks reach OnScanProgress, which
 * compares the new report with the stored m_scan and then either scrolls after the scan and
 * redraws everything, or redraws a range of time points. Cell rectangles are in client
 * coordinates, so the code calculates the layout again after scrolling.
 */
#include "dataserver/views/modes/RecordingViewTimeImages.h"

#include <algorithm>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/ImageWindowPart.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/modes/EventMarkerTip.h"
#include "platform/win/WinUser.h"

CRecordingViewTimeImages::CRecordingViewTimeImages(DWORD modeWord, BOOL timeVertical)
    : m_modeWord(modeWord), m_timeVertical(timeVertical) {
  SetStrips(TRUE);
}

BOOL CRecordingViewTimeImages::DrawCellStrip(HDC hdc, int, const RECT& strip, const RECT& cell, const RECT& visible) {
  return m_markerTip.DrawImageMarkers(hdc, strip, cell, visible, QueryRecording(), this);
}

LRESULT CRecordingViewTimeImages::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The wait cursor of a long operation stays.
  if (message == WM_SETCURSOR && ::GetCursor() != ::LoadCursor(nullptr, IDC_WAIT)) {
    RECT area{};
    GetImageArea(&area);
    if (ShowZoomCursorIn(area)) return TRUE;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  }
  const LRESULT result = CRecordingViewWithOverlay::WindowProc(message, wParam, lParam);
  // Read after the base has handled the message, because a message such as a resize can change the
  // cells. The tip is told of the message but has no say in the result.
  const std::vector<RECT>& cells = GetCellRects();
  m_markerTip.OnViewMessage(this, cells.data(), nullptr, static_cast<int>(cells.size()), message, wParam, lParam);
  return result;
}

void CRecordingViewTimeImages::OnTick() {
  CRecordingViewWithOverlay::OnTick();
  const std::vector<RECT>& cells = GetCellRects();
  m_markerTip.OnViewTick(this, cells.data(), nullptr, static_cast<int>(cells.size()));
}

int CRecordingViewTimeImages::GetImageCellCount() const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  return store && store->HasData() ? 1 : 0;
}

int CRecordingViewTimeImages::GetTimeCount() const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  return store && store->HasData() ? static_cast<int>(store->GetGeometry().m_nTimePoints) : 0;
}

BOOL CRecordingViewTimeImages::GetImageSize(SIZE* size) const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!size || !store || !store->HasData()) return FALSE;
  const CImageGeometry g = store->GetGeometry();
  // A recording without samples or time points has no picture, and the caller's size stays
  // untouched. Otherwise 512 samples and 1000 time points start as 512 by 1000 for x-t and 1000 by
  // 512 for t-x, before the stretch below.
  if (!g.m_nSamples || !g.m_nTimePoints) return FALSE;
  const LONG samples = static_cast<LONG>(g.m_nSamples), times = static_cast<LONG>(g.m_nTimePoints);
  *size = m_timeVertical ? SIZE{samples, times} : SIZE{times, samples};
  // The time axis as the display stretches it (the x-t aspect).
  GetSectionExtent(m_modeWord, size);
  return TRUE;
}

void CRecordingViewTimeImages::SetModeWord(DWORD word) {
  DisplayMode().SetModeWord(word);
}

BOOL CRecordingViewTimeImages::SelectImageCell(int) {
  SetModeWord(m_modeWord);
  return TRUE;
}

BOOL CRecordingViewTimeImages::CalcFrameRect(RECT* out, int zoomStep, int zoomIndex) {
  CFrameWnd* frame = GetParentFrame();
  CRecordingViewManager* manager = GetViewManager();
  CImageWindowPart* part = manager ? manager->GetWindowPart() : nullptr;
  HWND workWindow = nullptr;
  RECT work{};
  if (!out || !frame || !frame->m_hWnd || !part || !part->GetWorkArea(&workWindow, &work) ||
      ::IsIconic(frame->m_hWnd) || ::IsZoomed(frame->m_hWnd))
    return FALSE;
  // Measured across time: the width where time runs down, the height where it runs across.
  auto across = [this](const RECT& r) { return m_timeVertical ? r.right - r.left : r.bottom - r.top; };
  auto along = [this](const RECT& r) { return m_timeVertical ? r.bottom - r.top : r.right - r.left; };
  RECT frameRect{}, client{};
  ::GetWindowRect(frame->m_hWnd, &frameRect);
  ::GetClientRect(m_hWnd, &client);
  // What the frame needs across time beyond the image itself: its borders and whatever else lies
  // around the client area. It is added to the extent when that is compared with the work area.
  const LONG extra = across(frameRect) - across(client);
  if (!CRecordingView::CalcFrameRect(out, zoomStep, zoomIndex)) return FALSE;
  int index = GetZoomExponent();
  // The base's answer stands for a zoom the caller asked for, for an exponent of -1 or more, and
  // for an image that is not narrow. An image of 200 by 900 at exponent -3 goes on, since 2 * 200
  // is less than 900.
  if (zoomStep != kAutomaticZoom || zoomIndex != kAutomaticZoom || index >= -1 || 2 * across(*out) >= along(*out))
    return TRUE;
  const int least = CRecordingView::GetMinimumImageHeight();
  RECT extent = *out;
  while (index < 0) {
    ApplyFrameZoom(index);
    if (!GetImageExtent(&extent)) return FALSE;
    // With a least length of 200 the loop stops at the first extent wider than 140. It goes no
    // further than exponent -1, so a raised image is tried at reduced sizes and ends at exponent 0
    // at most.
    if (0.7 * least < across(extent)) break;
    ++index;
  }
  // From the extent taken last, not that of the index reached.
  while (across(extent) + extra > across(work)) {
    if (--index <= kMinZoomIndex) break;
    ApplyFrameZoom(index);
    if (!GetImageExtent(&extent)) return FALSE;
  }
  // Applied again because either loop can end on an index whose zoom was not set: the first one by
  // counting up to 0, the second one by its break. The extent has to belong to the index that
  // stays in force.
  ApplyFrameZoom(index);
  if (!GetImageExtent(&extent)) return FALSE;
  if (extent.bottom - extent.top < least) extent.bottom = extent.top + least;
  *out = RECT{0, 0, extent.right - extent.left, extent.bottom - extent.top};
  return TRUE;
}

void CRecordingViewTimeImages::ResetDisplay() {
  if (Geometry().IsMeanOfRoiScan()) return;
  CRecordingViewWithOverlay::ResetDisplay();
  ResetMouseModeOnEntry();
  ResetOverlayEditing();
}

void CRecordingViewTimeImages::OnInitialUpdate() {
  CRecordingViewWithOverlay::OnInitialUpdate();
  // The mode word must be in the display before the layout is calculated, since it names the
  // section. The scroll sizes follow from that layout, and centring the view comes last because it
  // moves within them.
  SelectImageCell(0);
  CalcImageLayout();
  UpdateScrollSizes();
  // A recording longer than the window opens at its middle.
  SIZE size{};
  if (GetImageSize(&size)) SetViewCentre(size.cx / 2, size.cy / 2);
}

void CRecordingViewTimeImages::OnDraw(CDC* dc) {
  if (!DrawCellGrid(dc)) CRecordingView::OnDraw(dc);
}

BOOL CRecordingViewTimeImages::AppendStatusText(CSafeString* text) {
  POINT point{};
  int x = 0, y = 0, z = 0, t = 0, channel = 0;
  if (!text || !GetLastMousePoint(&point) || !HitTest(&point, &x, &y, &z, &t, &channel)) return FALSE;
  // Positions count from 0 inside and from 1 on the status line: sample 0 at time point 9 reads
  // (1,10).
  return AppendIntensityStatus(text, {x + 1L, t + 1L}, channel, t, z, y, x);
}

BOOL CRecordingViewTimeImages::HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) {
  if (!m_hWnd) return FALSE;
  POINT point{};
  if (pt) {
    point = *pt;
  } else {
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
  }
  CRecordingDocument* document = GetRecordingDocument();
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  if (!document || !display || !CalcImageLayout()) return FALSE;
  const int cell = CellAt(point);
  if (cell < 0) return FALSE;
  // Selected before the parameters are read: the mode word decides below which axes the cell
  // shows, and a split view also sets the cell's channel here.
  SelectImageCell(cell);
  // The last cell gives -1, which is also the case for the one cell of an unsplit view. With three
  // channels there are four cells: cell 1 gives channel 1 and cell 3 gives -1.
  if (channel) *channel = cell == GetImageCellCount() - 1 ? -1 : cell;
  const CDisplayParameters& p = display->Parameters();
  // Filled with the display's current x, y, z and time, in this order. The two entries the section
  // shows are then overwritten from the mouse, so the others keep their values.
  int position[4] = {p.m_sectionX, p.m_sectionY, p.m_sectionZ, p.m_timeIndex};
  double values[4] = {};
  POINT image{};
  if (!Renderer().WindowToImage(values, point, &image, GetCellRects()[static_cast<size_t>(cell)])) return FALSE;
  int horizontal = 0, vertical = 1;
  CDisplayParameters::GetSectionAxes(static_cast<int>(p.m_displayMode & 0xF), &horizontal, &vertical);
  position[horizontal] = image.x;
  position[vertical] = image.y;
  if (x) *x = position[0];
  if (y) *y = position[1];
  if (z) *z = position[2];
  if (t) *t = position[3];
  return TRUE;
}

void CRecordingViewTimeImages::GetMeasurePixelSize(double* across, double* down) {
  CImageDataStore* store = QueryRecording();
  const double x = store ? store->GetVoxelSizeX() : 0;
  *across = m_timeVertical ? x : 0;
  *down = m_timeVertical ? 0 : x;
}

BOOL CRecordingViewTimeImages::GetVisiblePart(RECT* out) {
  RECT area{}, image{};
  GetImageArea(&area);
  // The order matters: CalcImageRect is asked after the layout is up to date, and IntersectRect
  // returns FALSE when the two rectangles have no common area.
  return out && CalcImageLayout() && CalcImageRect(&image) && ::IntersectRect(out, &area, &image);
}

BOOL CRecordingViewTimeImages::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX,
                                               double* scaleY, int* keepAspect, int* drawsScaled) {
  RECT shown{};
  if (item != 0 || !printable) return FALSE;
  LockView();
  const BOOL known = GetVisiblePart(&shown);
  // Unlocked before the result is tested, so that the early return cannot leave the view locked.
  UnlockView();
  if (!known) return FALSE;
  const SIZE size{shown.right - shown.left, shown.bottom - shown.top};
  return LayoutImageItem(size, *printable, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CRecordingViewTimeImages::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  RECT shown{};
  if (index != 0 || !rect) return FALSE;
  LockView();
  const BOOL known = GetVisiblePart(&shown);
  UnlockView();
  if (!known) return FALSE;
  *rect = RECT{0, 0, shown.right - shown.left, shown.bottom - shown.top};
  if (scale) *scale = 1.0;
  if (flags) *flags = 1;
  return TRUE;
}

BOOL CRecordingViewTimeImages::DrawToMetafile(CDC* dc, int index, const RECT* rect, double, double) {
  if (index != 0 || !dc || !rect) return FALSE;
  HDC hdc = dc->GetSafeHdc();
  LockView();
  RECT shown{};
  BOOL drawn = GetVisiblePart(&shown);
  if (drawn) {
    // The shift that brings the visible part's corner to rect's. With rect at 0 and the visible
    // part starting at 50, a cell starting at 30 moves to -20 and the clip region cuts off what
    // was scrolled out.
    const POINT by{rect->left - shown.left, rect->top - shown.top};
    auto moved = [&](RECT r) {
      ::OffsetRect(&r, by.x, by.y);
      return r;
    };
    const RECT visible = moved(shown);
    // Cells and strips are copied, so the loop keeps its rectangles even if the view's own lists
    // are rebuilt while the cells are painted.
    const std::vector<RECT> cells = GetCellRects();
    const std::vector<RECT> strips = HasStrips() ? GetStripRects() : std::vector<RECT>{};
    const int saved = ::SaveDC(hdc);
    ::IntersectClipRect(hdc, visible.left, visible.top, visible.right, visible.bottom);
    BeginUpdate();
    for (size_t i = 0; i < cells.size() && drawn; ++i) {
      const RECT cell = moved(cells[i]);
      RECT update{};
      SelectImageCell(static_cast<int>(i));
      if (::IntersectRect(&update, &cell, &visible)) drawn = Renderer().Paint(hdc, nullptr, update, cell);
      if (drawn && i < strips.size()) drawn = DrawCellStrip(hdc, static_cast<int>(i), moved(strips[i]), cell, visible);
    }
    EndUpdate();
    ::RestoreDC(hdc, saved);
  }
  CalcImageLayout();
  UnlockView();
  return drawn;
}

void CRecordingViewTimeImages::RedrawTimeRange(int from, int to) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!m_hWnd || !store || !store->HasData()) return;
  const CImageGeometry g = store->GetGeometry();
  const int count = static_cast<int>(g.m_nTimePoints);
  const int first = from > 0 ? from - 1 : from;
  const int end = to > 0 && to < count ? to - 1 : to;
  BeginUpdate();
  Renderer().LimitLines(first, end, 0, static_cast<int>(g.m_nPlanes), 0, static_cast<int>(g.m_nLines), 0,
                        static_cast<int>(g.m_nSamples));
  if (HDC hdc = ::GetDC(m_hWnd)) {
    CDC dc(hdc);
    // A context from GetDC starts at the client corner; OnPrepareDC gives it the scrolled origin
    // that OnDraw expects.
    OnPrepareDC(&dc);
    OnDraw(&dc);
    ::ReleaseDC(m_hWnd, hdc);
  }
  // The limit belongs to this redraw alone. If it stayed set, the next full paint would be
  // restricted to the same time points.
  Renderer().ClearLineLimit();
  EndUpdate();
}

LONG CRecordingViewTimeImages::TimeCoordinate(int t) const {
  // The first cell stands for all of them: split cells lie side by side across time, so they share
  // the same span along it. The list must not be empty, which FollowScanPosition checks before it
  // calls this.
  const RECT& cell = GetCellRects().front();
  const LONG start = m_timeVertical ? cell.top : cell.left;
  const LONG span = m_timeVertical ? cell.bottom - cell.top : cell.right - cell.left;
  return CEventMarkerTip::TimePointCentre(start, span, t, GetTimeCount());
}

BOOL CRecordingViewTimeImages::FollowScanPosition(IBackgroundJob* job) {
  ScanProgressReport report;
  RECT client{}, image{};
  if (!job || !job->GetScanProgress(&report) || !m_hWnd || IsFitToWindow() || GetTimeCount() <= 0) return FALSE;
  if (!CalcImageLayout() || GetCellRects().empty() || !CalcImageRect(&image)) return FALSE;
  ::GetClientRect(m_hWnd, &client);
  const LONG area = m_timeVertical ? client.bottom : client.right;
  const LONG imageSpan = m_timeVertical ? image.bottom - image.top : image.right - image.left;
  if (area >= imageSpan) return FALSE;
  auto visible = [area](LONG at) { return at >= 0 && at < area; };
  // An all-zero m_scan means that no earlier position is known, as after the reset at the end of a
  // scan. The test for a user who scrolled away is then skipped.
  const bool stored = m_scan.line || m_scan.plane || m_scan.time || m_scan.pass || m_scan.frames;
  if (stored && !visible(TimeCoordinate(m_scan.time))) return FALSE;  // the user scrolled away
  const LONG at = TimeCoordinate(report.time);
  if (visible(at)) return FALSE;
  CPoint scroll = GetScrollPosition();
  // In a window 600 high, a time point at 900 adds 600 to the scroll position and so lands at 300,
  // the middle.
  if (m_timeVertical) scroll.y += at - area / 2;
  else scroll.x += at - area / 2;
  const CPoint before = GetScrollPosition();
  ScrollToPosition(scroll);  // kept within the image
  // At the end of the scroll range nothing moves. Reporting FALSE then lets the caller redraw the
  // time range instead of the whole image.
  if (GetScrollPosition() == before) return FALSE;
  CalcImageLayout();
  m_markerTip.CloseTip();  // its event has moved away from it
  return TRUE;
}

void CRecordingViewTimeImages::OnScanProgress(IBackgroundJob* job) {
  if (!HasInitialUpdate()) return;
  LockView();
  BeginUpdate();
  if (IsAlive()) {
    ScanProgressReport report;
    if (!job) {
      // Without a job the stored report goes back to zero, so the next scan is compared from time
      // point 0.
      m_scan = ScanProgressReport{};
    } else if (job->GetScanProgress(&report)) {
      // Reports within the same time point draw nothing here. FollowScanPosition still needs the
      // old m_scan, so the new report is stored after the redraw.
      if (report.time > m_scan.time) {
        if (FollowScanPosition(job)) {
          RedrawTimeRange(0, GetTimeCount());
          UpdateScrollSizes();
        } else {
          RedrawTimeRange(m_scan.time, report.time);
        }
      }
      m_scan = report;
    }
  }
  EndUpdate();
  UnlockView();
}
