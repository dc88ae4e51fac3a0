/*
 * Turns a recording's size, zoom and scroll position into the place of its image in the window,
 * and keeps frame, bars, status line and display in step with it. Size and zoom lead to
 * CalcImageRect, whose result CalcImageLayout stores; UpdateScrollSizes repeats this and has to
 * run after a change of zoom, fit mode or content. WindowProc feeds mouse, timer and command
 * messages to the handlers, and a mouse hit may move the hot spot, which redraws the view. Changes
 * to shared view state are bracketed by BeginUpdate and EndUpdate.
 */
#include "dataserver/views/base/RecordingView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "dataserver/display/DisplayRenderingEngine.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "interfaces/dataserver/IBackgroundJob.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "platform/base/Module.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/views/base/StatusLine.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/bars/OverlayDialogBar.h"
#include "dataserver/toolbars/bars/ZoomDialogBar.h"
#include "dataserver/toolbars/measure/IntensityProfileDialogBar.h"
#include "dataserver/toolbars/measure/LinscanXyDialogBar.h"
#include "dataserver/toolbars/measure/MeanOfLineDialogBar.h"
#include "dataserver/toolbars/measure/MeanOfRoiDialogBar.h"
#include "dataserver/toolbars/measure/ProfileDialogBar.h"
#include "dataserver/toolbars/measure/SpectralRoiDialogBar.h"
#include "dataserver/toolbars/volume/OrthoDialogBar.h"
#include "dataserver/toolbars/volume/TopographyDialogBar.h"
#include "dataserver/views/status/RecordingViewStatusBar.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingView, CRecordingViewDocInterface)

CRecordingView::CRecordingView() { InitializeCriticalSection(&m_viewLock); }

CRecordingView::~CRecordingView() { DeleteCriticalSection(&m_viewLock); }

int CRecordingView::GetHorizontalBarHeight() const { return GetSystemMetrics(SM_CYHSCROLL); }

int CRecordingView::GetVerticalBarWidth() const { return GetSystemMetrics(SM_CXVSCROLL); }

// Appends one name and value per channel for the given voxel. A channel whose value cannot be read
// is skipped without an error; the result turns FALSE when an append fails, which also ends the
// loop. The colour table's use is dropped on the way out whatever the result.
BOOL CRecordingView::AppendShownChannelValues(CSafeString* text, int t, int z, int y, int x) {
  CImageDataStore* store = QueryRecording();
  if (!text || !store) return FALSE;
  CChannelColorTable* colours = nullptr;
  if (!store->GetChannelColorTable(&colours)) colours = nullptr;
  BOOL built = TRUE;
  for (int c = 0; built && c < Geometry().GetChannelCount(); ++c) {
    if (colours && colours->GetChannelColor(c) == 0) continue;  // not shown
    int value = 0;
    if (!store->GetPixelValue(value, c, t, z, y, x)) continue;
    CSafeString name;
    // Channel numbers are shown from 1, so channel 0 without a name appears as Ch1.
    if (!colours || !colours->GetChannelName(name, c)) name.Format("Ch%d", c + 1);
    built = text->AppendFormat(" %s: %ld", static_cast<const char*>(name), static_cast<long>(value)) != 0;
  }
  if (colours) colours->DropUse();
  return built;
}

// The coordinates in shown are only printed; the value is looked up with t, z, y and x. A negative
// channel lists the shown channels, another one just itself. For shown 10 and 20 and a value of 37
// in channel 0 without a name, the text gains ", Intensity (10,20) Ch1: 37".
BOOL CRecordingView::AppendIntensityStatus(CSafeString* text, std::initializer_list<long> shown, int channel, int t,
                                          int z, int y, int x) {
  CImageDataStore* store = QueryRecording();
  if (!text || !store) return FALSE;
  std::string list;
  for (long coordinate : shown) list += (list.empty() ? "" : ",") + std::to_string(coordinate);
  BeginUpdate();
  BOOL built = text->AppendFormat(", Intensity (%s)", list.c_str()) != 0;
  if (built && channel < 0) {
    built = AppendShownChannelValues(text, t, z, y, x);
  } else if (built) {
    int value = 0;
    CChannelColorTable* colours = nullptr;
    if (!store->GetChannelColorTable(&colours)) colours = nullptr;
    CSafeString name;
    if (!colours || !colours->GetChannelName(name, channel)) name.Format("Ch%d", channel + 1);
    if (colours) colours->DropUse();
    // An unreadable value leaves the coordinates standing without a number and still counts as
    // success.
    if (store->GetPixelValue(value, channel, t, z, y, x))
      built = text->AppendFormat(" %s: %ld", static_cast<const char*>(name), static_cast<long>(value)) != 0;
  }
  EndUpdate();
  return built;
}

// Size in image pixels before zoom. It fails for a recording with no samples or no lines, so
// callers may divide by either number after a TRUE.
BOOL CRecordingView::GetImageSize(SIZE* samplesAndLines) const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData() || !samplesAndLines) return FALSE;
  const CImageGeometry geometry = store->GetGeometry();
  if (!geometry.m_nSamples || !geometry.m_nLines) return FALSE;
  *samplesAndLines = SIZE{static_cast<LONG>(geometry.m_nSamples), static_cast<LONG>(geometry.m_nLines)};
  // A z-scan is shown as its x-z section: the planes stretched by the voxel
  // sizes and the display's x-z aspect.
  const int kind = store->GetImageKind();
  // GetSectionExtent writes its output on success alone, so a failure here leaves samples by lines
  // as the size.
  if (kind == 1 || kind == 9) GetSectionExtent(0x2001, samplesAndLines);
  return TRUE;
}

// Asks the rendering engine how large the section chosen by word would be drawn. The question is
// put with a copy of the display parameters, so the display itself keeps its mode and zoom.
BOOL CRecordingView::GetSectionExtent(DWORD word, SIZE* out) const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  CRecordingViewManager* manager = GetViewManager();
  CImageDisplay* display = manager ? manager->GetImageDisplay() : nullptr;
  IDisplayRenderingEngine* engine = GetDisplayRenderingEngine();
  CDisplayParameters section;
  RECT extent{};
  if (!out || !store || !store->HasData() || !display || !engine || !section.CopyFrom(display->Parameters()))
    return FALSE;
  // The mono bit comes from the display and the other mode bits from word, so a mono bit in word
  // has no effect.
  section.m_displayMode = (section.m_displayMode & IDisplayMode::kMonoBit) | (word & ~IDisplayMode::kMonoBit);
  section.m_fitToWindow = 1;  // unzoomed
  if (!engine->GetImageExtent(&extent, &section, store, IDisplayRenderingEngine::kViewExtent, 0.0, TRUE) ||
      extent.right <= extent.left || extent.bottom <= extent.top)
    return FALSE;
  *out = SIZE{extent.right - extent.left, extent.bottom - extent.top};
  return TRUE;
}

// Returns FALSE when the clamped index equals the current one, so asking for more zoom at the
// upper limit causes no repaint.
BOOL CRecordingView::SetZoomIndex(int index) {
  index = std::clamp(index, kMinZoomIndex, kMaxZoomIndex);
  if (index == GetZoomExponent()) return FALSE;
  BeginUpdate();
  SetZoomExponent(index);
  EndUpdate();
  // Scroll range and image layout are derived from the exponent and have to follow its change,
  // before the repaint uses them.
  UpdateScrollSizes();
  if (m_hWnd) Invalidate();
  SyncZoomBar();
  return TRUE;
}

// The index is a power of two: 1 doubles the image, 0 shows it pixel for pixel, and -1 halves it.
double CRecordingView::GetDisplayZoom() const { return std::ldexp(1.0, GetZoomExponent()); }

void CRecordingView::SetFitToWindow(BOOL fit) {
  BeginUpdate();
  m_fitToWindow = fit ? TRUE : FALSE;
  EndUpdate();
  // The flag must already be set here, since the scroll sizes and the layout both read it.
  UpdateScrollSizes();
  if (m_hWnd) Invalidate();
  SyncZoomBar();
}

// Finds the lowest index at which the image's longer side exceeds an eighth of the screen's
// shorter side, with 2 as the upper limit. On a 1080-pixel screen a 100-pixel image gives 1: at
// index 0 the test compares 800 with 1080, at index 1 it compares 1600.
int CRecordingView::GetFitZoomIndex() const {
  SIZE image{};
  if (!GetImageSize(&image)) return kMinZoomIndex;
  const int screen = std::min(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  const long larger = std::max<LONG>(image.cx, image.cy);
  for (int i = kMinZoomIndex; i < 2; ++i)
    if (screen < std::ldexp(static_cast<double>(larger), i + 3)) return i;
  return 2;
}

// The zoomed size of the image alone. Fractions are cut off, so the lower limit of 1 keeps a thin
// image visible: 3 lines at a zoom of 0.25 would otherwise become 0.
BOOL CRecordingView::GetImageExtent(SIZE* out) const {
  SIZE image{};
  if (!out || !GetImageSize(&image)) return FALSE;
  const double zoom = GetDisplayZoom();
  *out = SIZE{std::max<LONG>(1, static_cast<LONG>(image.cx * zoom)), std::max<LONG>(1, static_cast<LONG>(image.cy * zoom))};
  return TRUE;
}

// Places the image in client coordinates. The whole content is placed first, fitted or at its
// zoom, and then the side, the strip on the left and the band at the bottom are taken off, leaving
// the image's own rectangle.
BOOL CRecordingView::CalcImageRect(RECT* out) const {
  SIZE extent{};
  if (!out || !GetContentExtent(&extent)) return FALSE;
  RECT client{};
  GetImageArea(&client);
  const int cx = client.right, cy = client.bottom;
  if (m_fitToWindow) {
    RECT area = client;
    // The side keeps its width in fit mode, so its room is set aside before the content is fitted.
    area.right = std::max(area.left, area.right - static_cast<LONG>(GetSideWidth()));
    *out = FitImageInto(extent, area);
  } else {
    const CPoint scroll = GetScrollPosition();
    // Content larger than the area follows the scroll position, smaller content is centred, each
    // direction on its own. In an area 1000 wide, content of 400 starts at 300, while content of
    // 1400 scrolled by 100 starts at -100.
    const int left = extent.cx > cx ? -scroll.x : (cx - extent.cx) / 2;
    const int top = extent.cy > cy ? -scroll.y : (cy - extent.cy) / 2;
    *out = RECT{left, top, left + extent.cx, top + extent.cy};
    // The side beside the image lies in the content; the image keeps its own size.
    SIZE image{};
    if (GetSideWidth() > 0 && GetImageExtent(&image)) {
      // Strip and band are added here because they are still part of the rectangle; they come off
      // below for both modes.
      out->right = std::min(out->right, out->left + image.cx + static_cast<LONG>(GetStripWidth()));
      out->bottom = std::min(out->bottom, out->top + image.cy + static_cast<LONG>(GetBandHeight()));
    }
  }
  // The limits stop a strip or band larger than the rectangle from turning it inside out; the
  // image then becomes empty.
  out->left = std::min(out->right, out->left + static_cast<LONG>(GetStripWidth()));
  out->bottom = std::max(out->top, out->bottom - static_cast<LONG>(GetBandHeight()));
  return TRUE;
}

// Scales the image to the largest size that fits the area with its proportions kept, and centres
// it. An image of 400 by 200 in an area of 300 by 300 becomes 300 by 150, 75 below the top. An
// image without width or height gives an empty rectangle at the area's upper left corner.
RECT CRecordingView::FitImageInto(SIZE image, const RECT& area) {
  const int cx = area.right - area.left, cy = area.bottom - area.top;
  if (image.cx <= 0 || image.cy <= 0) return RECT{area.left, area.top, area.left, area.top};
  int width = cx, height = cy;
  // The lower limit of 1 avoids a division by zero for an area without width. The products below
  // are taken in 64 bits, as a large image times the area could overflow an int.
  if (static_cast<double>(image.cy) / image.cx > static_cast<double>(cy) / std::max(1, cx))
    width = static_cast<int>(static_cast<long long>(image.cx) * cy / image.cy);
  else
    height = static_cast<int>(static_cast<long long>(image.cy) * cx / image.cx);
  const int left = area.left + (cx - width) / 2, top = area.top + (cy - height) / 2;
  return RECT{left, top, left + width, top + height};
}

// Stores the target and source rectangles together, so they describe the same state; both become
// empty when the size or the place is unknown. The two parameters are not used.
BOOL CRecordingView::CalcImageLayout(BOOL, const RECT*) {
  SIZE image{};
  RECT placed{};
  const BOOL known = GetImageSize(&image) && CalcImageRect(&placed);
  BeginUpdate();
  m_imageRect = known ? placed : RECT{};
  m_sourceRect = known ? RECT{0, 0, image.cx, image.cy} : RECT{};
  EndUpdate();
  return known;
}

void CRecordingView::UpdateScrollSizes() {
  if (!m_hWnd) return;
  BeginUpdate();
  SIZE extent{}, image{};
  // In fit mode there is nothing to scroll, so the virtual size and the magnifier's image size are
  // both set to zero.
  if (m_fitToWindow || !GetContentExtent(&extent)) extent = SIZE{0, 0};
  if (m_fitToWindow || !GetImageSize(&image)) image = SIZE{0, 0};
  SetMagnifierImageSize(image.cx, image.cy);
  SetVirtualSize(extent.cx, extent.cy);
  // Comes after the new virtual size because CalcImageRect reads the scroll position.
  CalcImageLayout(TRUE, nullptr);
  EndUpdate();
}

// Unlike the overload that takes a SIZE, this one reports the whole content extent, which is what
// the frame has to hold.
BOOL CRecordingView::GetImageExtent(RECT* out) {
  SIZE extent{};
  if (!out || !GetContentExtent(&extent)) return FALSE;
  *out = RECT{0, 0, extent.cx, extent.cy};
  return TRUE;
}

int CRecordingView::GetMinimumImageHeight() const {
  CRecordingViewManager* manager = GetViewManager();
  if (!manager) return 0;
  // The docked bars stand beside the image and share one length.
  CImageWindowBars* bars = GetBars();
  return bars ? bars->GetCommonLength() : 0;
}

// Sets the zoom in the view, the display mode and the zoom bar but neither repaints nor updates
// the scroll sizes, so CalcFrameRect can try several indexes in a row. FitFrameToImage does the
// rest afterwards.
void CRecordingView::ApplyFrameZoom(int index) {
  SetZoomExponent(std::clamp(index, kMinZoomIndex, kMaxZoomIndex));
  DisplayMode().SetZoomIndex(GetZoomExponent());
  if (auto* bar = GetBar<CZoomDialogBar>(kBarZoom)) bar->SetZoomIndex(GetZoomExponent());
}

// Works out the view size the frame should be given, as a rectangle at the origin and without the
// frame's own borders and bars. It changes the zoom on the way and leaves the last index applied,
// even when it fails afterwards. Minimised or maximised frames and fit mode are refused before
// anything changes.
BOOL CRecordingView::CalcFrameRect(RECT* out, int zoomStep, int zoomIndex) {
  CFrameWnd* frame = GetParentFrame();
  if (!out || !frame || !frame->m_hWnd || ::IsIconic(frame->m_hWnd) || ::IsZoomed(frame->m_hWnd)) return FALSE;
  if (m_fitToWindow) return FALSE;
  CRecordingViewManager* manager = GetViewManager();
  CImageWindowPart* part = manager ? manager->GetWindowPart() : nullptr;
  HWND workWindow = nullptr;
  RECT work{};
  if (!part || !part->GetWorkArea(&workWindow, &work)) return FALSE;
  RECT frameRect{}, clientRect{};
  ::GetWindowRect(frame->m_hWnd, &frameRect);
  ::GetClientRect(m_hWnd, &clientRect);
  // Whatever the frame has around the view's client area: a frame 700 wide with a client area of
  // 640 needs 60 more than the image.
  const int extraWidth = (frameRect.right - frameRect.left) - clientRect.right;
  const int extraHeight = (frameRect.bottom - frameRect.top) - clientRect.bottom;
  auto apply = [this](int index) { ApplyFrameZoom(index); };
  RECT extent{};
  const int minimum = GetMinimumImageHeight();
  if (zoomStep == kAutomaticZoom && zoomIndex == kAutomaticZoom) {
    const int fit = GetFitZoomIndex();
    // The automatic choice starts at actual size or above; the loop further down may still go
    // below it.
    int index = fit >= 1 ? fit : 0;
    apply(index);
    if (!GetImageExtent(&extent)) return FALSE;
    const int required = std::max(minimum, 256);
    int least = minimum;
    if (extent.bottom - extent.top < required) {
      // An image nearly high enough keeps its zoom and gets blank space instead: 160 pixels times
      // 1.7 reaches 256, so the view becomes 256 high. One of 100 pixels is doubled to 200, which
      // passes the test, and is then padded to the bars' minimum alone.
      if (static_cast<int>((extent.bottom - extent.top) * 1.7) >= required) {
        least = required;
      } else {
        while (index < kMaxZoomIndex && static_cast<int>((extent.bottom - extent.top) * 1.7) < required) {
          apply(++index);
          if (!GetImageExtent(&extent)) return FALSE;
        }
      }
    }
    // The height tested includes the padding and the frame's surroundings, as the padded view is
    // what must fit the work area.
    auto tooLarge = [&] {
      return extent.right - extent.left + extraWidth > work.right - work.left ||
             std::max<LONG>(extent.bottom - extent.top, least) + extraHeight > work.bottom - work.top;
    };
    // Zooming out stops at the fit index, so the result may still be larger than the work area.
    while (tooLarge() && index > fit) {
      apply(--index);
      if (!GetImageExtent(&extent)) return FALSE;
    }
    apply(index);
    if (!GetImageExtent(&extent)) return FALSE;
    if (extent.bottom - extent.top < least) extent.bottom = extent.top + least;
    // Automatic sizing also resets the magnifier, in the view and in the display mode alike, so
    // the two agree.
    BeginUpdate();
    SetMagnificationExponent(0);
    SetMagnifierCentre(0, 0);
    DisplayMode().SetMagnification(0);
    DisplayMode().SetMagnifierCentre(0, 0);
    EndUpdate();
  } else {
    // A step counts from the current index, while an automatic step means that zoomIndex is the
    // index itself. At index 0 a step of 1 gives index 1, twice the size. The work area is not
    // consulted for such an explicit choice.
    apply(zoomStep == kAutomaticZoom ? zoomIndex : GetZoomExponent() + zoomStep);
    if (!GetImageExtent(&extent)) return FALSE;
    if (extent.bottom - extent.top < minimum) extent.bottom = extent.top + minimum;
  }
  *out = RECT{0, 0, extent.right - extent.left, extent.bottom - extent.top};
  return TRUE;
}

void CRecordingView::OnInitialUpdate() {
  CKqvScrollView::OnInitialUpdate();
  // Must be set before UpdateStatusLine below, which calls OnScanProgress only once this flag is
  // set.
  m_initialUpdateDone = TRUE;
  if (CRecordingViewManager* manager = GetViewManager()) m_timeUnit = manager->GetTimeUnit();
  m_shownSize = RecordingSize();
  UpdateScrollSizes();
  UpdateStatusLine();
}

// Writes either the ready line or the running job's progress into the frame's status bar, and
// doubles as the watch on the scan: it calls OnScanProgress with the job when new data arrived and
// with null when the job has ended. Without the bar or a document it does neither.
void CRecordingView::UpdateStatusLine() {
  CFrameWnd* frame = GetParentFrame();
  CRecordingDocument* document = GetRecordingDocument();
  HWND barWindow = frame && frame->m_hWnd ? ::GetDlgItem(frame->m_hWnd, kStatusBarId) : nullptr;
  auto* bar = dynamic_cast<CRecordingViewStatusBar*>(CWnd::FromHandlePermanent(barWindow));
  if (!bar || !document) return;
  CSafeString ready;
  LoadModuleString(kReadyString, ready);
  StatusLineImage image;
  if (QueryRecording()) {
    const IRecordingGeometry& g = Geometry();
    image.samples = g.GetSamplesPerLine(), image.lines = g.GetLineCount(), image.planes = g.GetPlaneCount();
    image.timePoints = g.GetTimeCount(), image.channels = g.GetChannelCount(), image.dataType = g.GetChannelDataType(0);
    image.zScan = g.IsZScan(), image.zScanTimeSeries = g.IsZScanTimeSeries(), image.animation = g.IsAnimation();
    double zoom = 0;
    image.zoom = GetDisplayZoom(&zoom) ? zoom : 0, image.fitted = m_fitToWindow != FALSE;
    CSafeString palette, modeText;
    // The option is tested first, so palette and mode text are not worked out when the user has
    // switched them off.
    if (Options().IsStatusItemShown(kStatusItemPalette) && GetShownPaletteName(&palette)) image.palette = palette;
    if (Options().IsStatusItemShown(kStatusItemModeText) && AppendStatusText(&modeText)) image.modeText = modeText;
  }
  const std::string readyLine = ComposeReadyLine(ready, image, &Options());
  IBackgroundJob* job = document->GetCurrentScanJob();
  if (!job || job->IsFinished()) {
    bar->SetStatus(FALSE, FALSE, FALSE, readyLine.c_str(), nullptr, 0);
    // Reports the end once for each job seen running; later calls find the flag set and just
    // refresh the text.
    if (!m_scanFinished) {
      m_scanFinished = TRUE;
      if (m_initialUpdateDone) OnScanProgress(nullptr);
    }
    return;
  }
  char text[256] = {};
  // A job without progress text is shown by its name.
  if (!job->GetProgressText(text, sizeof text)) std::snprintf(text, sizeof text, "%s", job->GetName());
  CSafeString alert;
  if (const UINT id = job->GetAlertMessage()) LoadModuleString(id, alert);
  bar->SetStatus(TRUE, job->IsStoppable(), TRUE, text, alert, job->GetProgressFraction());
  // Arms the end report above again for the moment this job finishes.
  m_scanFinished = FALSE;
  if (job->TakeNewData() && m_initialUpdateDone) OnScanProgress(job);
}

void CRecordingView::ForwardToDocument(IBackgroundJob* job) {
  CRecordingDocument* document = GetRecordingDocument();
  if (job && document) document->AddScanJob(job);
}

// Copies the colours and the mono flag from the recording's colour table to the display. The table
// is fetched last in the test, so the other reasons to leave early hold no use of it that would
// need dropping.
void CRecordingView::RefreshChannelColors() {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  CChannelColorTable* colours = nullptr;
  if (!store || !store->HasData() || !display || !store->GetChannelColorTable(&colours) || !colours) return;
  const int channels = static_cast<int>(store->GetGeometry().m_nChannels);
  BeginUpdate();
  for (int c = 0; c < channels; ++c) display->SetChannelColor(c, static_cast<COLORREF>(colours->GetChannelColor(c)));
  // The table's mono flag is the channel selector's "Mono".
  DisplayMode().SetMono(colours->GetSingleChannel() != 0);
  // The cached bitmaps still carry the old colours, so they are discarded after the new ones are
  // set.
  display->InvalidateAllBitmaps(display);
  EndUpdate();
  colours->DropUse();
}

// Whitens just the area around the image, so the image is not wiped before it is drawn again.
// Without an image the whole client area turns white.
void CRecordingView::PaintBackground(CDC* dc) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const CPoint scroll = GetScrollPosition();
  ::OffsetRect(&client, scroll.x, scroll.y);
  HDC hdc = dc->GetSafeHdc();
  auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RECT image{};
  if (!CalcImageRect(&image)) {
    ::FillRect(hdc, &client, white);
    return;
  }
  ::OffsetRect(&image, scroll.x, scroll.y);
  // Top and bottom bands span the full width and the side bands just the image's height, so they
  // do not overlap. Where the image reaches past the client area, a band comes out empty or
  // reversed and is skipped.
  const RECT bands[4] = {{client.left, client.top, client.right, image.top},
                         {client.left, image.bottom, client.right, client.bottom},
                         {client.left, image.top, image.left, image.bottom},
                         {image.right, image.top, client.right, image.bottom}};
  for (const RECT& band : bands)
    if (band.right > band.left && band.bottom > band.top) ::FillRect(hdc, &band, white);
}

// The base view fills its visible part with white and draws no image.
void CRecordingView::OnDraw(CDC* dc) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const CPoint scroll = GetScrollPosition();
  ::OffsetRect(&client, scroll.x, scroll.y);
  ::FillRect(dc->GetSafeHdc(), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

LRESULT CRecordingView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A timer message with a null lParam has no callback procedure, so it is handled here, whichever
  // timer it came from.
  if (message == WM_TIMER && lParam == 0) {
    OnTick();
    return 0;
  }
  if (message == kAnimationPositionMessage) {
    OnAnimationPosition(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == kCmdCopyToClipboard && lParam == 0) {
    CopyToClipboard();
    return 0;
  }
  // A command the bars do not take falls through to the tests below and to the base class.
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && OnBarCommand(LOWORD(wParam))) return 0;
  if (message == WM_COMMAND && LOWORD(wParam) == kFullScreenEnded) {
    // The pointer is cleared just for the window it holds, so a late message from an earlier
    // full-screen window cannot drop a newer one.
    if (m_fullScreen && reinterpret_cast<HWND>(lParam) == m_fullScreen->m_hWnd) m_fullScreen = nullptr;
    return 0;
  }
  if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
    // The base class acts first and its result is returned; the events then go out after the view
    // has handled the mouse.
    const LRESULT result = CRecordingViewDocInterface::WindowProc(message, wParam, lParam);
    ForwardMouseEvent(message, wParam, lParam);
    return result;
  }
  if (message == WM_DESTROY) {
    if (CWnd* fullScreen = m_fullScreen) {
      // Cleared before the window is destroyed, so messages sent during the destruction no longer
      // find the pointer.
      m_fullScreen = nullptr;
      if (fullScreen->m_hWnd && ::IsWindow(fullScreen->m_hWnd)) fullScreen->DestroyWindow();
    }
    // The lock is held until the base class has finished, so code that tests m_alive under the
    // same lock does not meet a half-destroyed window.
    LockView();
    m_alive = FALSE;
    const LRESULT result = CRecordingViewDocInterface::WindowProc(message, wParam, lParam);
    UnlockView();
    return result;
  }
  return CRecordingViewDocInterface::WindowProc(message, wParam, lParam);
}

// Records the mouse position, moves the marker where the mode asks for it, and fires the image
// window events: 203 for button down, 204 for button up, 201 for a move with the left button held
// and 202 for one without.
void CRecordingView::ForwardMouseEvent(UINT message, WPARAM wParam, LPARAM lParam) {
  CRecordingViewManager* manager = GetViewManager();
  if (!manager || !m_hWnd) return;
  // The coordinates are signed: with the mouse captured, a point left of the window arrives as
  // 0xFFFF and must become -1, not 65535.
  const POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  m_mousePoint = point, m_hasMousePoint = TRUE;
  int x = 0, y = 0, z = 0, t = 0, channel = 0;
  const BOOL onVoxel = HitTest(&point, &x, &y, &z, &t, &channel);
  // The FCS markers' tool follows the pressed button in mouse mode 7.
  if (onVoxel && manager->GetMouseMode() == CRecordingViewManager::kFcsMarkerMouseMode &&
      (message == WM_LBUTTONDOWN || (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON)))) {
    // The hit's channel and time are ignored; the hot spot keeps the view's own and takes just the
    // place from the mouse.
    SetHotSpot(m_channelPosition, m_timePosition, z, y, x);
    NotifyMarkerMoved();
  }
  switch (message) {
    case WM_LBUTTONDOWN:
      // Leaving here means that the mouse is not captured when the event is not wanted.
      if (!manager->IsImageWindowEventEnabled(203)) return;
      ::SetCapture(m_hWnd);
      manager->FireImageWindowEvent(203, 0);
      return;
    case WM_LBUTTONUP:
      if (!manager->IsImageWindowEventEnabled(204)) return;
      // A capture held by another window is left alone.
      if (::GetCapture() == m_hWnd) ::ReleaseCapture();
      manager->FireImageWindowEvent(204, 0);
      return;
    default: {
      const LONG event = (wParam & MK_LBUTTON) ? 201 : 202;
      if (manager->IsImageWindowEventEnabled(event)) manager->FireImageWindowEvent(event, 0);
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      // The mode text depends on the mouse position, so the line is renewed on moves over a voxel.
      // The client test matters during a capture, when points outside the window arrive too.
      if (onVoxel && Options().IsStatusItemShown(kStatusItemModeText) && ::PtInRect(&client, point)) UpdateStatusLine();
      return;
    }
  }
}

// Moves the view's position and the display's section planes to a voxel, each coordinate limited
// to the recording: 12 of 10 planes becomes 9, and a count of 0 gives 0. The result is 1 in every
// case.
int CRecordingView::SetHotSpot(int channel, int time, int z, int y, int x) {
  const IRecordingGeometry& g = Geometry();
  auto limit = [](int value, int count) { return std::clamp(value, 0, std::max(0, count - 1)); };
  BeginUpdate();
  m_channelPosition = limit(channel, g.GetChannelCount());
  m_timePosition = limit(time, g.GetTimeCount());
  m_planePosition = limit(z, g.GetPlaneCount());
  m_positionY = limit(y, g.GetLineCount());
  m_positionX = limit(x, g.GetSamplesPerLine());
  IDisplayPosition& display = DisplayPosition();
  display.SetTimeIndex(m_timePosition);
  display.SetSectionZ(m_planePosition);
  display.SetSectionY(m_positionY);
  display.SetSectionX(m_positionX);
  // The cached bitmaps show the previous sections and would otherwise be drawn again.
  if (CImageDisplay* bound = GetBoundDisplay()) bound->InvalidateAllBitmaps(bound);
  EndUpdate();
  // Paints before returning, after EndUpdate has closed the change.
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
  return 1;
}

// Line and point scans count as a single time point here, whatever the geometry holds.
int CRecordingView::GetTimeCount() const {
  const IRecordingGeometry& g = Geometry();
  return g.IsLineScan() || g.IsPointScan() ? 1 : g.GetTimeCount();
}

// Z-scans and recordings of a single line have no planes to step through, so they report 1.
int CRecordingView::GetPlaneCount() const {
  const IRecordingGeometry& g = Geometry();
  if (g.IsZScan() || g.IsZScanTimeSeries() || g.GetLineCount() == 1) return 1;
  return g.GetPlaneCount();
}

// The channels of a lambda stack are its spectral steps; other recordings have one.
int CRecordingView::GetLambdaCount() const {
  const IRecordingGeometry& g = Geometry();
  return g.IsLambdaStack() ? g.GetChannelCount() : 1;
}

// Resizes the frame around the image at the chosen zoom. It returns FALSE when CalcFrameRect gives
// no size, and the frame then stays as it is.
BOOL CRecordingView::FitFrameToImage(BOOL redraw, int zoomStep, int zoomIndex) {
  BeginUpdate();
  // Taken before the zoom and the frame change, so the same part of the image can be centred again
  // afterwards.
  const POINT centre = GetViewCentre();
  const BOOL fitted = m_fitToWindow;
  // CalcFrameRect refuses to work in fit mode, so the mode is switched off for the call and put
  // back whether or not it succeeds.
  m_fitToWindow = FALSE;
  RECT wanted{};
  const BOOL sized = CalcFrameRect(&wanted, zoomStep, zoomIndex);
  m_fitToWindow = fitted;
  EndUpdate();
  if (!sized) return FALSE;
  CRecordingViewManager* manager = GetViewManager();
  if (CImageWindowPart* part = manager ? manager->GetWindowPart() : nullptr) part->FitFrameToView(this, wanted);
  SetViewCentre(centre.x, centre.y);
  CalcImageLayout(TRUE, nullptr);
  UpdateScrollSizes();
  CFrameWnd* frame = GetParentFrame();
  if (redraw && frame && frame->m_hWnd)
    ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  else if (m_hWnd)
    Invalidate();
  return TRUE;
}

// Tests a point in client coordinates, or the mouse position when point is null. If client is
// given, it receives the point in client coordinates even when the answer is FALSE.
BOOL CRecordingView::IsPointOverView(POINT* client, const POINT* point) const {
  if (!m_hWnd) return FALSE;
  POINT screen{};
  if (point) {
    screen = *point;
    ::ClientToScreen(m_hWnd, &screen);
  } else {
    ::GetCursorPos(&screen);
  }
  if (client) {
    *client = screen;
    ::ScreenToClient(m_hWnd, client);
  }
  // Goes from the window under the point down through its children, since ChildWindowFromPoint
  // also finds disabled windows that WindowFromPoint passes over. The search does not go upwards,
  // so it ends in FALSE when it starts in a child of the view.
  for (HWND window = ::WindowFromPoint(screen); window;) {
    if (window == m_hWnd) return TRUE;
    POINT inside = screen;
    ::ScreenToClient(window, &inside);
    const HWND child = ::ChildWindowFromPoint(window, inside);
    if (!child || child == window) break;
    window = child;
  }
  return FALSE;
}

// Paints into the given context, or into one borrowed from the view's window when dc is null. It
// returns FALSE when there is no context or the renderer did not paint.
BOOL CRecordingView::DrawImage(HDC dc, HWND window, const RECT& update, const RECT& image) {
  HDC own = dc || !m_hWnd ? nullptr : ::GetDC(m_hWnd);
  HDC target = dc ? dc : own;
  if (!target) return FALSE;
  const BOOL painted = Renderer().Paint(target, window, update, image);
  if (!painted) {
    RECT stale{};
    // After a failed paint, just the part of the image due for update is filled with the
    // background colour, so no old pixels remain there.
    if (::IntersectRect(&stale, &update, &image)) {
      HBRUSH brush = ::CreateSolidBrush(::GetBkColor(target));
      ::FillRect(target, &stale, brush ? brush : static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
      if (brush) ::DeleteObject(brush);
    }
  }
  // Only the borrowed context is released; one passed in belongs to the caller.
  if (own) ::ReleaseDC(m_hWnd, own);
  return painted;
}

int CRecordingView::GetMouseMode() const {
  CRecordingViewManager* manager = GetViewManager();
  return manager ? manager->GetMouseMode() : 0;
}

// The area is in client coordinates. Returning FALSE means the cursor was left untouched, so the
// caller has to choose one.
BOOL CRecordingView::ShowZoomCursorIn(const RECT& area) {
  constexpr int kMouseZoomMode = 2;
  constexpr WORD kZoomCursor = 1565;
  if (!m_hWnd || GetMouseMode() != kMouseZoomMode) return FALSE;
  POINT pt{};
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  if (!::PtInRect(&area, pt)) return FALSE;
  HCURSOR cursor = ::LoadCursor(YREL_THIS_MODULE(), MAKEINTRESOURCE(kZoomCursor));
  if (!cursor) return FALSE;
  ::SetCursor(cursor);
  return TRUE;
}

// Shows the zoom cursor over the visible part of the image in zoom mode and the arrow elsewhere.
// TRUE stands for the zoom cursor alone; FALSE covers both the arrow and a wait cursor left in
// place.
BOOL CRecordingView::SetCellViewCursor() {
  if (::GetCursor() == ::LoadCursor(nullptr, IDC_WAIT)) return FALSE;
  RECT area{}, shown{};
  GetImageArea(&area);
  const RECT image = GetImageRect();
  if (::IntersectRect(&shown, &area, &image) && ShowZoomCursorIn(shown)) return TRUE;
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return FALSE;
}

void CRecordingView::ResetControlBars(int mouseMode) {
  // Another tool takes the mouse: every other bar's tool lets go, so no two
  // bars show a pressed tool for one mouse.
  if (mouseMode != kRegionEditingMouseMode) {
    if (auto* bar = GetBar<COverlayDialogBar>(kBarOverlay)) bar->ReleaseDrawingTools();
    if (auto* bar = GetBar<CMeanOfRoiDialogBar>(kBarMeanOfRoi)) bar->ReleaseDrawingTools();
    if (auto* bar = GetBar<CSpectralRoiDialogBar>(kBarSpectralRoi)) bar->ReleaseDrawingTools();
    if (auto* bar = GetBar<CMeanOfLineDialogBar>(kBarMeanOfLine)) bar->ReleaseDrawingTools();
    if (auto* bar = GetBar<CIntensityProfileDialogBar>(kBarIntensityProfile)) bar->ReleaseToolButtons();
  }
  if (mouseMode != kLineToolMouseMode) {
    if (auto* bar = GetBar<CProfileDialogBar>(kBarProfile)) bar->ReleaseLineModes();
    if (auto* bar = GetBar<CTopographyDialogBar>(kBarTopography)) bar->ReleaseLineModes();
    if (auto* bar = GetBar<CLinscanXyDialogBar>(kBarLinscanXy)) bar->ReleaseLineModes();
  }
  if (mouseMode != kSectionPointMouseMode)
    if (auto* bar = GetBar<COrthoDialogBar>(kBarOrtho)) bar->SetSelectDown(FALSE);
  if (mouseMode != kCropMouseMode)
    if (auto* bar = GetBar<CDialogBarSelectDialogBar>(kBarSelect); bar && bar->IsCropDown()) {
      bar->SetCropDown(FALSE);
      // Posted, not sent, so the command is handled after this change of mode is complete.
      if (m_hWnd) ::PostMessage(m_hWnd, WM_COMMAND, kCmdCropScanArea, 0);
    }
  // The zoom button is pressed for mode 2 and released for the other modes, so bar and mouse mode
  // agree.
  if (auto* zoom = GetBar<CZoomDialogBar>(kBarZoom)) zoom->SetMouseZoom(mouseMode == 2);
  CRecordingViewManager* manager = GetViewManager();
  if (!manager) return;
  // Read before the new mode is set; the comparison below needs both.
  const int before = manager->GetMouseMode();
  manager->SetMouseMode(mouseMode);
  constexpr int kRegionEditor = CRecordingViewManager::kRegionEditorMouseMode;
  // The view is repainted when region editing begins or ends, not for changes between other modes.
  if ((before == kRegionEditor) != (mouseMode == kRegionEditor) && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Zoom mode survives entry and is set again to bring the bars in line. The section-point and line
// tools fall back to mode 0, and other modes are left as they are.
void CRecordingView::ResetMouseModeOnEntry() {
  switch (GetMouseMode()) {
    case 2: ResetControlBars(2); break;
    case 0: case kSectionPointMouseMode: case kLineToolMouseMode: ResetControlBars(0); break;
    default: break;
  }
}

// Values outside 0 to 8 are limited, so 12 becomes 8.
void CRecordingView::SetMagnification(int exponent) { SetMagnificationExponent(std::clamp(exponent, 0, 8)); }
