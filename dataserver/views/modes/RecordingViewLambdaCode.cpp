#include "dataserver/views/modes/RecordingViewLambdaCode.h"

#include <cstdio>
#include <new>
#include <vector>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/modes/WorkerProgressJob.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/WinUser.h"

CRecordingViewLambdaCode::~CRecordingViewLambdaCode() {
  if (m_worker) m_worker->Release();
}

BOOL CRecordingViewLambdaCode::IsZScanRecording() const {
  CRecordingDocument* document = GetRecordingDocument();
  return document && (document->IsZScan() || document->IsKind9());
}

void CRecordingViewLambdaCode::ResetModeAndDisplay() {
  if (!m_worker) m_worker = new (std::nothrow) CLambdaWorker(MakeLambdaCalculation(ResultKind()));
  if (m_worker) m_worker->InvalidateResult();
  ShowOrCalculate();
  CRecordingViewXY::ResetModeAndDisplay();
  ApplyStoredPositions();
}

void CRecordingViewLambdaCode::ApplyStoredPositions() { m_positionMode = IsZScanRecording() ? kZScanModeWord : 0; }

BOOL CRecordingViewLambdaCode::SelectImageCell(int) {
  ApplyStoredPositions();
  return TRUE;
}

void CRecordingViewLambdaCode::ShowOrCalculate() {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!m_worker || !store) return;
  if (m_worker->IsResultValid()) {
    if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return;
  }
  if (!m_worker->IsRunning() && (!m_worker->Create() || !m_worker->SetPriority(THREAD_PRIORITY_BELOW_NORMAL))) return;
  m_worker->SetRequest(m_hWnd, store, GetPlanePosition(), GetTimePosition());
  m_worker->Resume();
  CWorkerProgressJob::AddTo(document, m_worker);
  // The old result is gone: the image area shows the background until the new one.
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CRecordingViewLambdaCode::OnSliceBarMoved(int plane, int time) {
  SetPositions(plane, time);
  if (!m_worker) return FALSE;
  if (m_worker->GetRequestPlane() == GetPlanePosition() && m_worker->GetRequestTime() == GetTimePosition())
    return FALSE;
  m_worker->InvalidateResult();
  ShowOrCalculate();
  return TRUE;
}

void CRecordingViewLambdaCode::OnAnimationPosition(int plane, int time) { OnSliceBarMoved(plane, time); }

void CRecordingViewLambdaCode::OnChannelColorsChanged() {
  if (!m_worker) return;
  m_worker->InvalidateResult();
  ShowOrCalculate();
}

void CRecordingViewLambdaCode::OnResultReady() {
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CRecordingViewLambdaCode::OnDraw(CDC* dc) {
  CImageDataStore* result = m_worker ? m_worker->LockResult() : nullptr;
  const BOOL painted = result && PaintDerivedImage(dc, result, TRUE);
  if (result) m_worker->UnlockResult();
  if (!painted) CRecordingView::OnDraw(dc);  // the background colour, image area included
}

namespace {
constexpr DWORD kMsgOutOfDrawingResources = 0x13000D5Cu;  // "Out of drawing resources."
}  // namespace

HBITMAP CRecordingViewLambdaCode::RenderToBitmap(BOOL dib) {
  RECT image{}, client{}, part{};
  if (!m_hWnd) return nullptr;
  UpdateScrollSizes();
  ::GetClientRect(m_hWnd, &client);
  if (!CalcImageRect(&image) || !::IntersectRect(&part, &image, &client)) return nullptr;
  const int cx = part.right - part.left, cy = part.bottom - part.top;
  HDC window = ::GetDC(m_hWnd);
  HDC memory = window ? ::CreateCompatibleDC(window) : nullptr;
  HBITMAP bitmap = nullptr;
  if (memory && dib) {
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), cx, cy, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = ::CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  } else if (memory) {
    bitmap = ::CreateCompatibleBitmap(window, cx, cy);
  }
  if (bitmap) {
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    const RECT all{0, 0, cx, cy};
    ::FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // The view draws in scrolled client coordinates: the part's corner comes to the origin.
    const CPoint scroll = GetScrollPosition();
    ::SetViewportOrgEx(memory, -(part.left + scroll.x), -(part.top + scroll.y), nullptr);
    CDC dc(memory);
    OnDraw(&dc);
    ::SelectObject(memory, old);
  }
  if (memory) ::DeleteDC(memory);
  if (window) ::ReleaseDC(m_hWnd, window);
  if (!bitmap) ReportMessage(kMsgOutOfDrawingResources);
  return bitmap;
}

BOOL CRecordingViewLambdaCode::AppendStatusText(const POINT* pt, CSafeString& text) {
  text.Empty();
  int x = 0, y = 0, z = 0, t = 0;
  if (!m_worker || !HitTest(pt, &x, &y, &z, &t, nullptr)) return FALSE;
  CImageDataStore* result = m_worker->LockResult();
  if (!result) return FALSE;
  char line[256];
  int length = std::snprintf(line, sizeof line, ", Intensity (%ld,%ld", static_cast<long>(x) + 1, static_cast<long>(y) + 1);
  if (IsZScanRecording()) length += std::snprintf(line + length, sizeof line - length, ",%ld", static_cast<long>(z) + 1);
  length += std::snprintf(line + length, sizeof line - length, ")");
  const CImageGeometry g = result->GetGeometry();
  static const char* const kNames[] = {" R", " G", " B"};
  // The result has one plane and time point: the cursor's are its only ones.
  for (int c = 0; c < static_cast<int>(g.m_nChannels) && length < static_cast<int>(sizeof line) - 16; ++c) {
    WORD value = 0;
    if (!ReadResultSample(result, c, y, x, &value)) break;
    if (c < 3) length += std::snprintf(line + length, sizeof line - length, "%s", kNames[c]);
    length += std::snprintf(line + length, sizeof line - length, " %ld", static_cast<long>(value));
  }
  m_worker->UnlockResult();
  text.Assign(line);
  return TRUE;
}

LRESULT CRecordingViewLambdaCode::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == CLockedWorkerThread::kResultReady) {
    OnResultReady();
    return 0;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == kCmdChannelColors) {
    OnChannelColorsChanged();
    return 0;
  }
  if (message == WM_DESTROY && m_worker) m_worker->Stop(kDefaultStopTimeoutMs);
  return CRecordingViewXY::WindowProc(message, wParam, lParam);
}
