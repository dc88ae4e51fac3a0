/*
 * Shows one plane at one time point of a recording, with an event strip to its left for a time
 * series. The view keeps its own position in m_plane and m_time: SetPositions limits it, and
 * PaintImage copies it into the display just before drawing, because other modes use the same
 * display. Window painting and DrawImageFitted lead to PaintImage, or to PaintDerivedImageAt for a
 * derived image. Scan ticks run through OnScanProgress, FollowFrames and RedrawLines, with m_scan
 * holding the report last followed.
 */
#include "dataserver/views/modes/RecordingViewXY.h"

#include <algorithm>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewOptions.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/toolbars/window/AnimateDialog.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/views/base/RecordingViewMultipleImage.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingViewXY, CRecordingViewWithOverlay)

void CRecordingViewXY::SetPositions(int plane, int time) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return;
  const CImageGeometry g = store->GetGeometry();
  BeginUpdate();
  const int oldPlane = m_plane, oldTime = m_time;
  // Limited to the recording: with 10 planes a request for 12 gives 9 and one for -3 gives 0. The
  // inner max keeps the upper bound at 0 for a count of 0, as clamp needs bounds in order.
  m_plane = std::clamp(plane, 0, std::max(0, static_cast<int>(g.m_nPlanes) - 1));
  m_time = std::clamp(time, 0, std::max(0, static_cast<int>(g.m_nTimePoints) - 1));
  // Pictures drawn without the window (fitted, into bitmaps) reuse the
  // display's bitmaps: another position must not show the old one.
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  if (display && (m_plane != oldPlane || m_time != oldTime)) display->InvalidateAllBitmaps(display);
  EndUpdate();
  // A floating paste moves along to the shown plane and time point.
  if (DisplayPosition().GetSectionZ() != m_plane || DisplayPosition().GetTimeIndex() != m_time) {
    BeginUpdate();
    DisplayPosition().SetSectionZ(m_plane);
    DisplayPosition().SetTimeIndex(m_time);
    EndUpdate();
    // Compared with the display's position rather than the view's old one, so the paste also
    // follows when something else moved the display. It is applied after the new position is set,
    // since it has to land there.
    ReapplyPaste();
  }
}

int CRecordingViewXY::SetHotSpot(int channel, int time, int z, int y, int x) {
  // The view moves first, so the plane and time point of the hot spot are shown when the base sets
  // it. The argument order differs: SetPositions takes the plane before the time.
  SetPositions(z, time);
  return CRecordingViewWithOverlay::SetHotSpot(channel, time, z, y, x);
}

void CRecordingViewXY::OnDraw(CDC* dc) {
  CRecordingDocument* document = GetRecordingDocument();
  CRecordingViewManager* manager = GetViewManager();
  RECT image{};
  if (!document || !manager || !document->PeekMainStore() || !CalcImageRect(&image)) {
    CRecordingViewWithOverlay::OnDraw(dc);
    return;
  }
  PaintBackground(dc);
  // The image rectangle is in client coordinates; the context is scrolled.
  const CPoint scroll = GetScrollPosition();
  ::OffsetRect(&image, scroll.x, scroll.y);
  RECT update{};
  ::GetClipBox(dc->GetSafeHdc(), &update);
  // The background lies under everything. The image comes next, then the crop frame over it, and
  // last the marker strip, which has its own place left of the image.
  PaintImage(dc->GetSafeHdc(), m_hWnd, image, update);
  if (m_frame.IsCropOn()) DrawFrame(dc->GetSafeHdc(), image);
  if (RECT strip{}; GetStripRect(&strip)) {
    RECT visible{};
    ::GetClientRect(m_hWnd, &visible);
    for (RECT* r : {&strip, &visible}) ::OffsetRect(r, scroll.x, scroll.y);
    m_markerTip.DrawImageMarkers(dc->GetSafeHdc(), strip, image, visible, QueryRecording(), this);
  }
}

// Draws the strip directly into the window, without a paint message. This context is not prepared
// for scrolling, so the client rectangles are used as they are, whereas OnDraw has to shift them.
BOOL CRecordingViewXY::RedrawMarkerStrip() {
  RECT strip{}, image{}, visible{};
  CImageDataStore* store = QueryRecording();
  if (!m_hWnd || !store || !GetStripRect(&strip) || !CalcImageRect(&image)) return FALSE;
  HDC hdc = ::GetDC(m_hWnd);
  if (!hdc) return FALSE;
  ::GetClientRect(m_hWnd, &visible);
  const BOOL drawn = m_markerTip.DrawImageMarkers(hdc, strip, image, visible, store, this);
  ::ReleaseDC(m_hWnd, hdc);
  return drawn;
}

void CRecordingViewXY::OnTick() {
  CRecordingViewWithOverlay::OnTick();
  RECT strip{};
  if (GetStripRect(&strip)) m_markerTip.OnViewTick(this, &strip, nullptr, 1);
}

void CRecordingViewXY::ShowFirstSection() {
  CRecordingDocument* document = GetRecordingDocument();
  if (!document || !document->PeekMainStore()) return;
  SetSamplePosition(0);
  SetLinePosition(0);
  // The time point is kept; sample, line and plane go back to 0.
  SetPositions(0, m_time);
}

int CRecordingViewXY::GetStripWidth() const {
  // The strip exists from two time points on. A width of 0 is how the other methods learn that
  // there is none: GetStripRect then fails, and the metafile and print sizes stay those of the
  // image.
  return QueryRecording() && Geometry().GetTimeCount() > 1 ? CRecordingViewMultipleImage::kStripWidth : 0;
}

BOOL CRecordingViewXY::GetStripRect(RECT* out) const {
  const int width = GetStripWidth();
  RECT image{};
  if (!out || !width || !CalcImageRect(&image)) return FALSE;
  *out = RECT{image.left - width, image.top, image.left, image.bottom};
  return TRUE;
}

void CRecordingViewXY::ApplySectionMode() {
  const IRecordingGeometry& g = Geometry();
  if (g.IsZScan() || g.IsZScanTimeSeries()) {
    DisplayMode().SetModeWord(IDisplayMode::kXY);
    return;
  }
  // A section another mode left in the shared display (the orthogonal
  // sections' x-z and y-z, the cut, the time images) is no view kind of
  // this one: the plane is shown again. Kinds with a view type stay.
  const DWORD word = DisplayMode().GetModeWord() & ~IDisplayMode::kMonoBit;
  // Looks at two groups of bits: 0x7F0 for the view type and 0xF for the section. A word of
  // 0x1009, left by a t-x view, has no view type but a section of 9, so it is cleared. A word with
  // a view type is left alone.
  if ((word & 0x7F0) == 0 && (word & 0xF) != 0) DisplayMode().SetModeWord(IDisplayMode::kClear);
}

BOOL CRecordingViewXY::PaintImage(HDC target, HWND window, const RECT& image, const RECT& update) {
  if (!QueryRecording()) return FALSE;
  BeginUpdate();
  // Mode and position are written before every paint, because another mode may have changed the
  // shared display since the last one.
  ApplySectionMode();
  DisplayPosition().SetSectionZ(m_plane);
  DisplayPosition().SetTimeIndex(m_time);
  const BOOL painted = DrawImage(target, window, update, image);
  EndUpdate();
  return painted;
}

BOOL CRecordingViewXY::PaintDerivedImage(CDC* dc, CImageDataStore* image, BOOL ownColours) {
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  RECT rect{};
  if (!dc || !image || !display || !CalcImageRect(&rect)) return FALSE;
  PaintBackground(dc);
  // The image rectangle is in client coordinates and the context is scrolled, so it is shifted
  // just as in OnDraw.
  const CPoint scroll = GetScrollPosition();
  ::OffsetRect(&rect, scroll.x, scroll.y);
  RECT update{};
  ::GetClipBox(dc->GetSafeHdc(), &update);
  PaintDerivedImageAt(dc->GetSafeHdc(), image, ownColours, rect, update);
  return TRUE;
}

void CRecordingViewXY::PaintDerivedImageAt(HDC target, CImageDataStore* image, BOOL ownColours, const RECT& rect,
                                           const RECT& update) {
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  if (!display) return;
  BeginUpdate();
  CDisplayParameters& p = display->Parameters();
  // The image has one plane and time point of its own (and, when it folds
  // the channels, one channel).
  const int plane = p.m_sectionZ, time = p.m_timeIndex, channel = p.m_plane;
  // The channel lives in the display parameters' m_plane, while the z position is m_sectionZ. The
  // channel is replaced and put back only for an image that folds the channels; otherwise the
  // user's choice stays in force.
  const BOOL oneChannel = DerivedImageFoldsChannels();
  // The image's colours for its channels; the recording's come back after.
  const int channels = static_cast<int>(image->GetGeometry().m_nChannels);
  std::vector<COLORREF> saved;
  CChannelColorTable* colours = nullptr;
  if (ownColours && image->GetChannelColorTable(&colours) && colours) {
    for (int c = 0; c < channels; ++c) {
      // The recording's colour is saved before it is overwritten, at the same index, so saved
      // holds as many entries as were changed. It stays empty when the image brings no colours,
      // and the restoring loop then does nothing.
      saved.push_back(p.GetChannelColor(c));
      p.SetChannelColor(c, static_cast<COLORREF>(colours->GetChannelColor(c)));
    }
    colours->DropUse();
  }
  p.SetSectionZ(0);
  p.SetTimeIndex(0);
  if (oneChannel) p.SetPlane(0);
  // The display's bitmaps still hold the recording's picture. Without this the paint could reuse
  // them for the derived image.
  display->InvalidateAllBitmaps(display);
  ImagePaintRequest request;
  request.store = image;
  request.target = target;
  request.update = update;
  request.image = rect;
  request.silent = TRUE;
  // A picture that cannot be drawn leaves the window's background colour.
  if (!display->Paint(request)) FillRectFast(target, rect, Options().GetBackgroundColor());
  for (size_t c = 0; c < saved.size(); ++c) p.SetChannelColor(static_cast<int>(c), saved[c]);
  p.SetSectionZ(plane);
  p.SetTimeIndex(time);
  if (oneChannel) p.SetPlane(channel);
  // The same the other way round: the bitmaps now hold the derived image and must not serve for
  // the recording once its position and colours are back.
  display->InvalidateAllBitmaps(display);
  EndUpdate();
}

BOOL CRecordingViewXY::DrawImageFitted(CDC* dc, const RECT* rect) {
  SIZE size{};
  if (!dc || !rect || !GetImageSize(&size)) return FALSE;
  LockView();
  BOOL ownColours = FALSE;
  BOOL painted = TRUE;
  // A derived image takes the place of the recording's own and must be unlocked after use; with
  // none, nothing was locked. The derived branch has no result to pass on, so painted stays TRUE
  // there.
  if (CImageDataStore* derived = LockDerivedImage(&ownColours)) {
    PaintDerivedImageAt(dc->GetSafeHdc(), derived, ownColours, FitImageInto(size, *rect), *rect);
    UnlockDerivedImage();
  } else {
    // No window is passed, as the target may be a bitmap or a metafile. The image is fitted into
    // rect with its proportions, and all of rect is the area to update.
    painted = PaintImage(dc->GetSafeHdc(), nullptr, FitImageInto(size, *rect), *rect);
  }
  UnlockView();
  return painted;
}

void CRecordingViewXY::RedrawLines(BOOL, int plane, int time, int first, int last) {
  SIZE size{};
  if (!m_hWnd || !GetImageSize(&size)) return;
  first = std::max(0, first);
  last = std::min(static_cast<int>(size.cy) - 1, last);
  const int shownPlane = m_plane, shownTime = m_time;
  // Moves the view even when no line is left to draw, so a scan's plane is taken over before the
  // test of the line range. The limit below uses the members because SetPositions may have changed
  // the values asked for.
  SetPositions(plane, time);
  // The slice selector names the plane the scan has the view show.
  if (m_plane != shownPlane || m_time != shownTime) SetSliceBarPositions(m_plane, m_time, GetChannelPosition());
  if (first > last) return;
  Renderer().LimitLines(m_time, m_time + 1, m_plane, m_plane + 1, first, last + 1, 0, size.cx);
  if (HDC hdc = ::GetDC(m_hWnd)) {
    CDC dc(hdc);
    OnPrepareDC(&dc);
    OnDraw(&dc);
    ::ReleaseDC(m_hWnd, hdc);
  }
  // Taken off at once, or the next full paint would draw just these lines.
  Renderer().ClearLineLimit();
}

void CRecordingViewXY::OnScanProgress(IBackgroundJob* job) {
  if (!HasInitialUpdate()) return;
  LockView();
  // Tested under the lock, so the view is known to be alive for the whole of the drawing below.
  if (IsAlive()) {
    BeginUpdate();
    ScanProgressReport report;
    // Without a job the stored report is cleared, and the first report of the next scan is
    // compared with zeros.
    if (!job) m_scan = ScanProgressReport{};
    else if (job->GetScanProgress(&report)) FollowFrames(report);
    // An event the scan marked at the shown time point appears in the strip
    // even when no line was drawn.
    if (GetStripWidth() && m_markerTip.TakeNewEventsAt(QueryRecording(), m_time)) RedrawMarkerStrip();
    EndUpdate();
  }
  UnlockView();
}

void CRecordingViewXY::FollowFrames(const ScanProgressReport& n) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData()) return;
  const CImageGeometry g = store->GetGeometry();
  const int lastLine = static_cast<int>(g.m_nLines) - 1, channels = static_cast<int>(g.m_nChannels);
  // The old report is copied because it says what is already on the screen; the difference between
  // o and n decides which lines are missing.
  const ScanProgressReport o = m_scan;
  const BOOL overlay = n.withOverlay;
  if (n.kind == 3) {
    // Kind 3 is followed frame by frame: as soon as the frame count rises, the whole plane is
    // drawn, and nothing is drawn in between.
    if (n.frames > o.frames) RedrawLines(overlay, n.plane, n.time, 0, lastLine);
  } else if ((n.kind == 1 || n.kind == 2) && lastLine > 0) {
    // Frames, line by line; line scans in time of frames follow the same table.
    // In a time series of single planes the time points stand in for the planes.
    const bool timeAsPlane = g.m_nTimePoints > 1 && g.m_nPlanes == 1;
    const int oP = timeAsPlane ? o.time : o.plane, nP = timeAsPlane ? n.time : n.plane;
    auto lines = [&](int p, int t, int a, int b) {
      if (timeAsPlane) RedrawLines(overlay, 0, p, a, b);
      else RedrawLines(overlay, p, t, a, b);
    };
    if (!timeAsPlane && n.time != o.time) {
      // The old time point is finished first and the new one drawn after it. RedrawLines moves the
      // view to whatever it draws, so this order leaves the view on the new position.
      lines(o.plane, o.time, n.line, lastLine);
      lines(n.plane, n.time, 0, n.line);
    } else if (nP == oP) {
      if (n.pass == o.pass) {
        lines(nP, n.time, n.line >= o.line ? o.line : 0, n.line);
      } else if (n.pass == o.pass + 1) {
        lines(nP, n.time, o.line, lastLine);
        lines(nP, n.time, 0, n.line);
      } else if (nP != 0) {
        lines(nP, n.time, 0, lastLine);
      }
    } else if (nP == oP + 1) {
      // When the old report was in its last pass and the new one is in its first, the old plane
      // lacks just the lines after o.line. Otherwise more of it is drawn again, from n.line on.
      const int from = n.pass == 0 && o.pass == channels - 1 ? o.line : n.line;
      lines(oP, o.time, from, lastLine);
      lines(nP, n.time, 0, n.line);
    } else if (nP < oP) {
      // The plane number went down, so a new stack or series has begun. The old plane is left as
      // it is, and the new one is drawn from its first line.
      lines(nP, n.time, 0, n.line);
    } else {
      lines(oP, o.time, n.line, lastLine);
      lines(nP, n.time, 0, n.line);
    }
  } else {
    // One-line and z-scan-like recordings: the shown plane is drawn again whole.
    RedrawLines(overlay, n.plane, n.time, 0, lastLine);
  }
  // Stored after the comparison, and not at all when there are no data, since the early return
  // above leaves the old report in place.
  m_scan = n;
}

RECT CRecordingViewXY::GetLineRows(int first, int last) const {
  SIZE size{};
  RECT image{};
  if (!GetImageSize(&size) || !CalcImageRect(&image) || first > last) return RECT{};
  first = std::max(0, first);
  last = std::min(static_cast<int>(size.cy) - 1, last);
  if (first > last) return RECT{};
  const int height = image.bottom - image.top;
  const int top = image.top + static_cast<int>(static_cast<long long>(first) * height / size.cy);
  const int bottom = image.top + static_cast<int>((static_cast<long long>(last) + 1) * height / size.cy + 1);
  return RECT{image.left, top, image.right, std::min(static_cast<int>(image.bottom), bottom)};
}

void CRecordingViewXY::OnAnimationPosition(int plane, int time) {
  SetPositions(plane, time);
  if (!m_hWnd) return;
  // The renderer's picture is dropped before the window is redrawn, so that the immediate paint
  // shows the new position.
  Renderer().Invalidate();
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The slice bar follows later, on the window's own turn.
  ::PostMessage(m_hWnd, WM_COMMAND, MAKEWPARAM(kFollowSliceBar, 0), 0);
}

void CRecordingViewXY::OnSlicePositions(int plane, int time, int) {
  SetPositions(plane, time);
  if (CAnimateDialog* animation = GetAnimationWindow()) {
    animation->SetDimensions(GetPlaneCount(), GetTimeCount(), GetLambdaCount());
    // The members are handed over, not the arguments, so the animation window gets the position
    // after limiting. Its dimensions are set first, so that the position fits the current counts.
    animation->SetPositions(m_plane, m_time, GetChannelPosition());
  }
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CRecordingViewXY::OnBarCommand(UINT command) {
  if (command == kSlicePlaneSlider || command == kSliceTimeSlider || command == kSliceChannelSlider) {
    // A slider moved to the position it had changes nothing on the screen.
    CImageWindowBars* bars = GetBars();
    if (CSliceDialogBar* slice = bars ? bars->Slice() : nullptr;
        slice && slice->GetFirstSliderPos() == m_plane && slice->GetSecondSliderPos() == m_time &&
        slice->GetThirdSliderPos() == GetChannelPosition())
      return TRUE;
  }
  return CRecordingViewWithOverlay::OnBarCommand(command);
}

BOOL CRecordingViewXY::UpdateChannelControls() {
  if (!m_hWnd || !::IsWindow(m_hWnd)) return FALSE;
  const BOOL updated = CRecordingViewWithOverlay::UpdateChannelControls();
  // Bars and display are shared between the views, so a view that is not the current one must not
  // reset them to its own picture.
  if (IsCurrentView(this)) {
    ResetDisplay();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
  }
  return updated;
}

void CRecordingViewXY::ResetDisplay() {
  CRecordingViewWithOverlay::ResetDisplay();
  // The slice bar is shared with the other modes, which set it for their
  // own pictures: it names this view's plane and time point again.
  CImageWindowBars* bars = GetBars();
  if (CSliceDialogBar* slice = bars ? bars->Slice() : nullptr) {
    // Sliders count from 0: 10 planes give 0 to 9, and no planes give 0 to 0. The ranges are set
    // before the positions that have to lie in them.
    slice->SetFirstSliderRange(0, std::max(0, GetPlaneCount() - 1));
    slice->SetSecondSliderRange(0, std::max(0, GetTimeCount() - 1));
    slice->SetThirdSliderRange(0, std::max(0, GetLambdaCount() - 1));
    SetSliceBarPositions(m_plane, m_time, GetChannelPosition());
  }
  if (CAnimateDialog* animation = GetAnimationWindow()) {
    animation->SetDimensions(GetPlaneCount(), GetTimeCount(), GetLambdaCount());
    animation->SetPositions(m_plane, m_time, GetChannelPosition());
  }
}

void CRecordingViewXY::OnRecordingSizeChanged() {
  CRecordingViewWithOverlay::OnRecordingSizeChanged();
  // A changed recording may have fewer planes or time points than the position shown. The hot
  // spot's position is taken over, and SetPositions limits it to the new counts.
  SetPositions(GetPlanePositionOfHotSpot(), GetTimePositionOfHotSpot());
  if (m_hWnd) Invalidate(FALSE);
}

void CRecordingViewXY::OnAnimationMoved() {
  CAnimateDialog* animation = GetAnimationWindow();
  if (animation && animation->m_hWnd && ::IsWindow(animation->m_hWnd)) {
    int plane = 0, time = 0, channel = 0;
    animation->GetPositions(&plane, &time, &channel);
    // Nothing is painted when the window reports the position already shown.
    if (plane != m_plane || time != m_time) {
      SetPositions(plane, time);
      SetSliceBarPositions(m_plane, m_time, GetChannelPosition());
      Renderer().Invalidate();
      if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
  }
  // Called in every case, even when the position is unchanged or there is no animation window.
  SyncAnimation();
}

BOOL CRecordingViewXY::GetImageExtent(RECT* out) {
  if (!CRecordingViewWithOverlay::GetImageExtent(out)) return FALSE;
  if (out->right - out->left > 800) out->right = out->left + 2000;
  return TRUE;
}

BOOL CRecordingViewXY::HitTest(const POINT* pt, int* x, int* y, int* z, int* t, int* channel) {
  POINT point{};
  if (pt) {
    point = *pt;
  } else {
    ::GetCursorPos(&point);
    ::ScreenToClient(m_hWnd, &point);
  }
  RECT image{};
  SIZE size{};
  if (!GetImageSize(&size) || !CalcImageRect(&image) || !::PtInRect(&image, point)) return FALSE;
  double values[4] = {};
  POINT sample{};
  BeginUpdate();
  const BOOL mapped = Renderer().WindowToImage(values, point, &sample, image);
  EndUpdate();
  if (!mapped) return FALSE;
  // The mapping can land just outside at the border, so the result is limited to valid indices:
  // with 512 samples, 512 becomes 511. z and t are not mapped but are the view's own position.
  if (x) *x = std::clamp(static_cast<int>(sample.x), 0, static_cast<int>(size.cx) - 1);
  if (y) *y = std::clamp(static_cast<int>(sample.y), 0, static_cast<int>(size.cy) - 1);
  if (z) *z = m_plane;
  if (t) *t = m_time;
  // This view has one cell for all channels, which is reported as -1, as in the mixed cell of a
  // split view.
  if (channel) *channel = -1;
  return TRUE;
}

BOOL CRecordingViewXY::HitTestInside(POINT pt, int* x, int* y) {
  RECT image{};
  if (!CalcImageRect(&image) || image.right <= image.left || image.bottom <= image.top) return FALSE;
  // A point outside is pulled to the nearest edge: in an image from 100 to 612, 700 becomes 611.
  // The - 1 is needed because PtInRect leaves out the right and bottom edges. Empty images were
  // turned away above, as clamp needs a lower bound no greater than the upper one.
  pt.x = std::clamp(pt.x, image.left, image.right - 1);
  pt.y = std::clamp(pt.y, image.top, image.bottom - 1);
  return HitTest(&pt, x, y, nullptr, nullptr, nullptr);
}

BOOL CRecordingViewXY::AppendStatusText(CSafeString* text) {
  POINT point{};
  int x = 0, y = 0, z = 0, t = 0, channel = 0;
  if (!text || !GetLastMousePoint(&point) || !HitTest(&point, &x, &y, &z, &t, &channel)) return FALSE;
  return AppendIntensityText(text, x, y, z, t);
}

BOOL CRecordingViewXY::AppendIntensityText(CSafeString* text, int x, int y, int z, int t) {
  CImageDataStore* store = QueryRecording();
  if (!text || !store) return FALSE;
  const IRecordingGeometry& g = Geometry();
  const bool zScan = g.IsZScan() || g.IsZScanTimeSeries();
  BeginUpdate();
  BOOL built = text->AppendFormat(", Intensity (%ld,%ld)", static_cast<long>(x + 1),
                                  static_cast<long>((zScan ? z : y) + 1)) != 0;
  int value = 0;
  // With two or more lambda steps just the value of the selected channel position is added. A
  // pixel that cannot be read leaves the coordinates without a value, and this still counts as
  // built.
  if (built && GetLambdaCount() >= 2) {
    const int channel = std::max(0, GetChannelPosition());
    if (store->GetPixelValue(value, channel, t, z, y, x)) built = text->AppendFormat(" %ld", static_cast<long>(value)) != 0;
  } else if (built) {
    built = AppendShownChannelValues(text, t, z, y, x);
  }
  EndUpdate();
  return built;
}

HBITMAP CRecordingViewXY::CreateImageBitmap() {
  SIZE size{};
  if (!GetImageSize(&size)) return nullptr;
  BeginUpdate();
  // The bitmap has one pixel per sample and line, so fitting the image into it does not change its
  // scale.
  HBITMAP bitmap = DrawIntoNewBitmap(TRUE, size.cx, size.cy, [&](HDC memory) {
    CDC dc(memory);
    const RECT all{0, 0, size.cx, size.cy};
    return DrawImageFitted(&dc, &all);
  });
  EndUpdate();
  return bitmap;
}

namespace {

// Sets the view's plane and time for one call and puts them back after.
template <class Call>
HBITMAP AtPosition(CRecordingViewXY& view, int time, int plane, Call call) {
  view.BeginUpdate();
  const int savedPlane = view.GetPlanePosition(), savedTime = view.GetTimePosition();
  // The picture is made at the limited position, so a request beyond the recording gives its last
  // plane or time point. The saved position is put back before EndUpdate, so the whole change
  // stays within one update.
  view.SetPositions(plane, time);
  HBITMAP bitmap = call();
  view.SetPositions(savedPlane, savedTime);
  view.EndUpdate();
  return bitmap;
}

}  // namespace

HBITMAP CRecordingViewXY::CreateImageBitmapAt(int time, int plane) {
  return AtPosition(*this, time, plane, [this] { return CreateImageBitmap(); });
}

// Same position handling as CreateImageBitmapAt, but the picture comes from RenderToBitmap instead
// of being drawn at the recording's size.
HBITMAP CRecordingViewXY::RenderToBitmapAt(int time, int plane) {
  return AtPosition(*this, time, plane, [this] { return RenderToBitmap(TRUE); });
}

BOOL CRecordingViewXY::CalcMetafileExtent(int index, RECT* rect, double* scale, DWORD* flags) {
  SIZE size{};
  if (index != 0 || !rect || !GetImageSize(&size)) return FALSE;
  const SIZE picture = MetafilePictureSize(size);
  // The marker strip keeps its width whatever the image is halved to.
  *rect = RECT{0, 0, picture.cx + GetStripWidth(), picture.cy};
  if (scale) *scale = 1.0;
  if (flags) *flags = 1;
  return TRUE;
}

BOOL CRecordingViewXY::CalcPrintLayout(int item, const RECT* printable, RECT* rect, double* scaleX, double* scaleY,
                                 int* keepAspect, int* drawsScaled) {
  SIZE size{};
  if (item != 0 || !printable || !GetImageSize(&size)) return FALSE;
  size.cx += GetStripWidth();  // the page item is the metafile's picture
  return LayoutImageItem(size, *printable, rect, scaleX, scaleY, keepAspect, drawsScaled);
}

BOOL CRecordingViewXY::DrawMetafileStrip(CDC* dc, const RECT& rect, RECT* image) {
  *image = rect;
  RECT extent{};
  const int strip = GetStripWidth();
  // Without a strip, rect itself is the image's place and nothing has failed, so TRUE lets the
  // image be drawn.
  if (!strip || !CalcMetafileExtent(0, &extent, nullptr, nullptr)) return TRUE;
  // The strip left of the image, both scaled as the extent into rect.
  const RECT placed = FitImageInto(SIZE{extent.right, extent.bottom}, rect);
  // The strip takes its share of the placed width: a strip of 8 in an extent of 520, placed 260
  // wide, becomes 4. It stays at least 1 wide however small the page item is, and a zero extent
  // does not divide by zero.
  const LONG width = std::max<LONG>(1, static_cast<LONG>(static_cast<long long>(placed.right - placed.left) * strip /
                                                         std::max<LONG>(1, extent.right)));
  const RECT markers{placed.left, placed.top, placed.left + width, placed.bottom};
  *image = RECT{markers.right, placed.top, placed.right, placed.bottom};
  return m_markerTip.DrawImageMarkers(dc->GetSafeHdc(), markers, *image, rect, QueryRecording(), this);
}

BOOL CRecordingViewXY::DrawToMetafile(CDC* dc, int index, const RECT* rect, double, double) {
  RECT image{};
  // The order carries the work: the checks come first, then DrawMetafileStrip draws the markers
  // and fills in image, which DrawImageFitted needs. A strip that fails stops the image from being
  // drawn.
  return index == 0 && dc && rect && DrawMetafileStrip(dc, *rect, &image) && DrawImageFitted(dc, &image);
}
