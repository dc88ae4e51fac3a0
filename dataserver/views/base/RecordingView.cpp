#include "dataserver/views/base/RecordingView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/ScanJob.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/views/base/StatusLine.h"
#include "dataserver/views/status/RecordingViewStatusBar.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingView, CScrollView)

CRecordingView::CRecordingView() { InitializeCriticalSection(&m_viewLock); }

CRecordingView::~CRecordingView() { DeleteCriticalSection(&m_viewLock); }

CRecordingDocument* CRecordingView::GetRecordingDocument() const {
  return dynamic_cast<CRecordingDocument*>(GetDocument());
}

CRecordingViewManager* CRecordingView::GetViewManager() const {
  CRecordingDocument* document = GetRecordingDocument();
  return document ? &document->ViewManager() : nullptr;
}

void CRecordingView::BeginUpdate() {
  if (CRecordingViewManager* manager = GetViewManager()) manager->BeginUpdate();
}

void CRecordingView::EndUpdate() {
  if (CRecordingViewManager* manager = GetViewManager()) manager->EndUpdate();
}

void CRecordingView::ClearScrollSizes() { SetScrollSizes(MM_TEXT, SIZE{0, 0}); }

int CRecordingView::GetHorizontalBarHeight() const { return GetSystemMetrics(SM_CYHSCROLL); }

int CRecordingView::GetVerticalBarWidth() const { return GetSystemMetrics(SM_CXVSCROLL); }

BOOL CRecordingView::GetImageSize(SIZE* samplesAndLines) const {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!store || !store->HasData() || !samplesAndLines) return FALSE;
  const CImageGeometry geometry = store->GetGeometry();
  if (!geometry.m_nSamples || !geometry.m_nLines) return FALSE;
  *samplesAndLines = SIZE{static_cast<LONG>(geometry.m_nSamples), static_cast<LONG>(geometry.m_nLines)};
  return TRUE;
}

BOOL CRecordingView::SetZoomIndex(int index) {
  index = std::clamp(index, kMinZoomIndex, kMaxZoomIndex);
  if (index == m_zoomIndex) return FALSE;
  BeginUpdate();
  m_zoomIndex = index;
  EndUpdate();
  UpdateScrollSizes();
  if (m_hWnd) Invalidate();
  SyncZoomBar();
  return TRUE;
}

double CRecordingView::GetDisplayZoom() const { return std::ldexp(1.0, m_zoomIndex); }

void CRecordingView::SetFitToWindow(BOOL fit) {
  BeginUpdate();
  m_fitToWindow = fit ? TRUE : FALSE;
  EndUpdate();
  UpdateScrollSizes();
  if (m_hWnd) Invalidate();
  SyncZoomBar();
}

int CRecordingView::GetFitZoomIndex() const {
  SIZE image{};
  if (!GetImageSize(&image)) return kMinZoomIndex;
  const int screen = std::min(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  const long larger = std::max<LONG>(image.cx, image.cy);
  for (int i = kMinZoomIndex; i < 2; ++i)
    if (screen < std::ldexp(static_cast<double>(larger), i + 3)) return i;
  return 2;
}

BOOL CRecordingView::GetImageExtent(SIZE* out) const {
  SIZE image{};
  if (!out || !GetImageSize(&image)) return FALSE;
  const double zoom = GetDisplayZoom();
  *out = SIZE{std::max<LONG>(1, static_cast<LONG>(image.cx * zoom)), std::max<LONG>(1, static_cast<LONG>(image.cy * zoom))};
  return TRUE;
}

BOOL CRecordingView::CalcImageRect(RECT* out) const {
  SIZE extent{};
  if (!out || !GetContentExtent(&extent)) return FALSE;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int cx = client.right, cy = client.bottom;
  if (m_fitToWindow) {
    *out = FitImageInto(extent, client);
    return TRUE;
  }
  const CPoint scroll = GetScrollPosition();
  const int left = extent.cx > cx ? -scroll.x : (cx - extent.cx) / 2;
  const int top = extent.cy > cy ? -scroll.y : (cy - extent.cy) / 2;
  *out = RECT{left, top, left + extent.cx, top + extent.cy};
  return TRUE;
}

RECT CRecordingView::FitImageInto(SIZE image, const RECT& area) {
  const int cx = area.right - area.left, cy = area.bottom - area.top;
  if (image.cx <= 0 || image.cy <= 0) return RECT{area.left, area.top, area.left, area.top};
  int width = cx, height = cy;
  if (static_cast<double>(image.cy) / image.cx > static_cast<double>(cy) / std::max(1, cx))
    width = static_cast<int>(static_cast<long long>(image.cx) * cy / image.cy);
  else
    height = static_cast<int>(static_cast<long long>(image.cy) * cx / image.cx);
  const int left = area.left + (cx - width) / 2, top = area.top + (cy - height) / 2;
  return RECT{left, top, left + width, top + height};
}

void CRecordingView::UpdateScrollSizes() {
  if (!m_hWnd) return;
  SIZE extent{};
  if (m_fitToWindow || !GetContentExtent(&extent)) extent = SIZE{0, 0};
  SetScrollSizes(MM_TEXT, extent);
}

BOOL CRecordingView::CalcFrameRect(RECT* out, int, int zoomIndex) {
  CFrameWnd* frame = GetParentFrame();
  if (!out || !frame || !frame->m_hWnd || ::IsIconic(frame->m_hWnd) || ::IsZoomed(frame->m_hWnd)) return FALSE;
  if (m_fitToWindow) return FALSE;
  if (zoomIndex == kAutomaticZoom) {
    const int fit = GetFitZoomIndex();
    zoomIndex = fit >= 1 ? fit : 0;
  }
  const int saved = m_zoomIndex;
  m_zoomIndex = std::clamp(zoomIndex, kMinZoomIndex, kMaxZoomIndex);
  SIZE extent{};
  const BOOL known = GetContentExtent(&extent);
  if (!known) m_zoomIndex = saved;
  if (!known) return FALSE;
  UpdateScrollSizes();
  *out = RECT{0, 0, extent.cx, extent.cy};
  return TRUE;
}

void CRecordingView::OnInitialUpdate() {
  CScrollView::OnInitialUpdate();
  m_initialUpdateDone = TRUE;
  UpdateScrollSizes();
  UpdateStatusLine();
}

void CRecordingView::UpdateStatusLine() {
  CFrameWnd* frame = GetParentFrame();
  CRecordingDocument* document = GetRecordingDocument();
  HWND barWindow = frame && frame->m_hWnd ? ::GetDlgItem(frame->m_hWnd, kStatusBarId) : nullptr;
  auto* bar = dynamic_cast<CRecordingViewStatusBar*>(CWnd::FromHandlePermanent(barWindow));
  if (!bar || !document) return;
  CSafeString ready;
  LoadModuleString(kReadyString, ready);
  StatusLineImage image;
  if (CImageDataStore* store = document->PeekMainStore(); store && store->HasData()) {
    const CImageGeometry g = store->GetGeometry();
    image = StatusLineImage{static_cast<long>(g.m_nSamples), static_cast<long>(g.m_nLines),
                            static_cast<long>(g.m_nPlanes),  static_cast<long>(g.m_nTimePoints),
                            static_cast<long>(g.m_nChannels), g.GetChannelDataType(0),
                            GetDisplayZoom(),                 m_fitToWindow != FALSE};
  }
  const std::string readyLine = ComposeReadyLine(ready, image);
  IScanJob* job = document->GetCurrentScanJob();
  if (!job || job->IsFinished()) {
    bar->SetStatus(FALSE, FALSE, FALSE, readyLine.c_str(), nullptr, 0);
    if (!m_scanFinished) {
      m_scanFinished = TRUE;
      if (m_initialUpdateDone) OnScanProgress(nullptr);
    }
    return;
  }
  char text[256] = {};
  if (!job->GetProgressText(text, sizeof text)) std::snprintf(text, sizeof text, "%s", job->GetName());
  CSafeString alert;
  if (const UINT id = job->GetAlertMessage()) LoadModuleString(id, alert);
  bar->SetStatus(TRUE, job->IsStoppable(), TRUE, text, alert, job->GetProgressFraction());
  m_scanFinished = FALSE;
  if (job->TakeNewData() && m_initialUpdateDone) OnScanProgress(job);
}

void CRecordingView::RefreshChannelColors() {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  CChannelColorTable* colours = nullptr;
  if (!store || !store->HasData() || !display || !store->GetChannelColorTable(&colours) || !colours) return;
  const int channels = static_cast<int>(store->GetGeometry().m_nChannels);
  BeginUpdate();
  for (int c = 0; c < channels; ++c) display->SetChannelColor(c, static_cast<COLORREF>(colours->GetChannelColor(c)));
  display->InvalidateAllBitmaps(display);
  EndUpdate();
  colours->DropUse();
}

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
  const RECT bands[4] = {{client.left, client.top, client.right, image.top},
                         {client.left, image.bottom, client.right, client.bottom},
                         {client.left, image.top, image.left, image.bottom},
                         {image.right, image.top, client.right, image.bottom}};
  for (const RECT& band : bands)
    if (band.right > band.left && band.bottom > band.top) ::FillRect(hdc, &band, white);
}

void CRecordingView::OnDraw(CDC* dc) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const CPoint scroll = GetScrollPosition();
  ::OffsetRect(&client, scroll.x, scroll.y);
  ::FillRect(dc->GetSafeHdc(), &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

LRESULT CRecordingView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && lParam == 0) {
    OnTick();
    return 0;
  }
  if (message == kAnimationPositionMessage) {
    OnAnimationPosition(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == 0 && OnBarCommand(LOWORD(wParam))) return 0;
  if (message == WM_COMMAND && LOWORD(wParam) == kFullScreenEnded) {
    if (m_fullScreen && reinterpret_cast<HWND>(lParam) == m_fullScreen->m_hWnd) m_fullScreen = nullptr;
    return 0;
  }
  if (message == WM_DESTROY) {
    if (CWnd* fullScreen = m_fullScreen) {
      m_fullScreen = nullptr;
      if (fullScreen->m_hWnd && ::IsWindow(fullScreen->m_hWnd)) fullScreen->DestroyWindow();
    }
    LockView();
    m_alive = FALSE;
    const LRESULT result = CScrollView::WindowProc(message, wParam, lParam);
    UnlockView();
    return result;
  }
  return CScrollView::WindowProc(message, wParam, lParam);
}
