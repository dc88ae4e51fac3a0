#include "dataserver/views/modes/RecordingViewDcvXy.h"

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingViewDcvXy, CRecordingViewXY)

namespace {
CDeconvolutionWorker::ChannelCall& InstalledCall() {
  static CDeconvolutionWorker::ChannelCall call;
  return call;
}
constexpr int kModeNormal = 1, kModeFast = 2;
}  // namespace

void CRecordingViewDcvXy::SetChannelCall(CDeconvolutionWorker::ChannelCall call) { InstalledCall() = std::move(call); }

CRecordingViewDcvXy::~CRecordingViewDcvXy() {
  if (m_worker) m_worker->Release();
}

BOOL CRecordingViewDcvXy::IsZScanRecording() const {
  CRecordingDocument* document = GetRecordingDocument();
  return document && (document->IsZScan() || document->IsKind9());
}

void CRecordingViewDcvXy::SetDeconvolution(BOOL on, BOOL fast) {
  m_on = on ? TRUE : FALSE;
  m_fast = fast ? TRUE : FALSE;
  if (m_worker) m_worker->Parameters().method = m_fast ? kModeFast : kModeNormal;
}

void CRecordingViewDcvXy::ResetModeAndDisplay() {
  CRecordingDocument* document = GetRecordingDocument();
  if (IsZScanRecording() && InstalledCall()) {
    if (!m_worker) m_worker = new CDeconvolutionWorker(InstalledCall());
    CImageDataStore* store = document->PeekMainStore();
    if (!store || store->GetDataKind() != kDataKindCalculated) m_on = FALSE;
    m_worker->Parameters().method = m_fast ? kModeFast : kModeNormal;
    if (m_on) OnDeconvolution();
  }
  CRecordingViewXY::ResetModeAndDisplay();
}

void CRecordingViewDcvXy::OnDeconvolution() {
  CRecordingDocument* document = GetRecordingDocument();
  if (!m_worker || !document || !document->PeekMainStore()) return;
  if (m_on && !m_worker->IsResultValid()) {
    if (!m_worker->IsRunning() && (!m_worker->Create() || !m_worker->SetPriority(THREAD_PRIORITY_BELOW_NORMAL)))
      return;
    m_worker->SetRequest(m_hWnd, document->PeekMainStore(), -1, 0, GetPlanePosition(), GetTimePosition());
    m_worker->Resume();
    return;
  }
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CRecordingViewDcvXy::OnDraw(CDC* dc) {
  CImageDataStore* result = m_on && m_worker ? m_worker->LockResult() : nullptr;
  const BOOL painted = result && PaintDerivedImage(dc, result, FALSE);
  if (result) m_worker->UnlockResult();
  if (!painted) CRecordingViewXY::OnDraw(dc);
}

LRESULT CRecordingViewDcvXy::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == CDeconvolutionWorker::kResultReady) {
    if (IsZScanRecording() && m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 0;
  }
  if (message == WM_DESTROY && m_worker) m_worker->Stop(kDefaultStopTimeoutMs);
  return CRecordingViewXY::WindowProc(message, wParam, lParam);
}
