/*
 * Keeps the view's switch and mode (m_on, m_fast) in step with the aspect-ratio bar and with the
 * worker's parameters, and shows the worker's restored x-z section instead of the recorded image.
 * ResetDisplay makes the worker, so the other methods test m_worker before using it. A changed
 * mode, parameter set or position first invalidates the old result and then calls OnDeconvolution,
 * which sends a request just when the switch is on and no valid result exists. When the worker
 * reports with a WM_COMMAND, WindowProc redraws and OnDraw locks, paints and unlocks the result.
 */
#include "dataserver/views/modes/RecordingViewDcvXy.h"

#include "dataserver/calc/DeconvolutionJob.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/operations/DeconvolutionChannelDialog.h"
#include "dataserver/toolbars/bars/AspectRatioDialogBar.h"
#include "dataserver/views/modes/WorkerProgressJob.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/WinUser.h"

#include <new>

IMPLEMENT_DYNCREATE(CRecordingViewDcvXy, CRecordingViewXY)

namespace {
// The outside deconvolution server unless a caller installed another call.
CDeconvolutionWorker::ChannelCall& InstalledCall() {
  // Shared by the views of this class; a view passes it on when it constructs its worker, and it
  // keeps that worker across later resets.
  static CDeconvolutionWorker::ChannelCall call = DeconvolveChannelInPlace;
  return call;
}
CRecordingViewDcvXy::ParameterEditor& InstalledEditor() {
  static CRecordingViewDcvXy::ParameterEditor editor;
  return editor;
}
constexpr int kModeNormal = 1, kModeFast = 2;
}  // namespace

void CRecordingViewDcvXy::SetChannelCall(CDeconvolutionWorker::ChannelCall call) {
  InstalledCall() = call ? std::move(call) : CDeconvolutionWorker::ChannelCall(DeconvolveChannelInPlace);
}

const CDeconvolutionWorker::ChannelCall& CRecordingViewDcvXy::GetChannelCall() { return InstalledCall(); }

void CRecordingViewDcvXy::SetParameterEditor(ParameterEditor editor) { InstalledEditor() = std::move(editor); }

int CRecordingViewDcvXy::EditParameters(CWnd* parent, CDeconvolutionParameters* set) {
  // An installed editor replaces the dialog entirely, and OnDeconvolutionParameters takes a return
  // value other than 1 as a cancel.
  if (InstalledEditor()) return InstalledEditor()(parent, set);
  CDeconvolutionChannelDialog dialog(parent);
  return dialog.Run(set, TRUE);
}

CRecordingViewDcvXy::~CRecordingViewDcvXy() {
  // Gives up the view's reference without stopping the thread; WindowProc does the stopping on
  // WM_DESTROY.
  if (m_worker) m_worker->Release();
}

BOOL CRecordingViewDcvXy::IsZScanRecording() const {
  CRecordingDocument* document = GetRecordingDocument();
  return document && (document->IsZScan() || document->IsKind9());
}

void CRecordingViewDcvXy::SetDeconvolution(BOOL on, BOOL fast) {
  m_on = on ? TRUE : FALSE;
  m_fast = fast ? TRUE : FALSE;
  // An existing worker gets the mode at once; one made later gets it in ResetDisplay.
  if (m_worker) m_worker->Parameters().method = m_fast ? kModeFast : kModeNormal;
}

BOOL CRecordingViewDcvXy::OnBarCommand(UINT command) {
  auto* bar = GetBar<CAspectRatioDialogBar>(kBarAspectXZ);
  switch (command) {
    case kCmdDeconvolution:
      if (!bar) return TRUE;
      SetDeconvolution(bar->IsDeconvolutionEnabled(), bar->IsFastDeconvolution());
      OnDeconvolution();
      return TRUE;
    case kCmdFastDeconvolution:
      if (bar) OnFastDeconvolution(bar->IsFastDeconvolution());
      return TRUE;
    case kCmdDeconvolutionSettings:
      OnDeconvolutionParameters();
      // Runs after the edit because the edited set may have changed m_fast; after a cancel it
      // writes the same state again.
      if (bar) bar->SetFastDeconvolution(m_fast);
      return TRUE;
    default: return CRecordingViewXY::OnBarCommand(command);
  }
}

void CRecordingViewDcvXy::ResetDisplay() {
  CRecordingDocument* document = GetRecordingDocument();
  // The switch and the fast button live in the bar.
  auto* bar = GetBar<CAspectRatioDialogBar>(kBarAspectXZ);
  if (bar) SetDeconvolution(bar->IsDeconvolutionEnabled(), bar->IsFastDeconvolution());
  if (IsZScanRecording() && InstalledCall()) {
    // A failed allocation gives null here instead of throwing, and the view then resets as a plain
    // XY view.
    if (!m_worker) m_worker = new (std::nothrow) CDeconvolutionWorker(InstalledCall());
    if (!m_worker) {
      CRecordingViewXY::ResetDisplay();
      return;
    }
    CImageDataStore* store = document->PeekMainStore();
    const int channels = store && store->HasData() ? static_cast<int>(store->GetGeometry().m_nChannels) : 0;
    for (int c = 0; c < channels; ++c) CopyOpticsFromRecording(&m_worker->Parameters(), c, store);
    if (!store || store->GetDataKind() != kDataKindCalculated) {
      m_on = FALSE;
      // The bar must be cleared too, or the next SetDeconvolution from the bar would turn m_on on
      // again.
      if (bar) bar->SetDeconvolutionEnabled(FALSE);
    }
    // SetDeconvolution above could not reach a worker that has only just been made.
    m_worker->Parameters().method = m_fast ? kModeFast : kModeNormal;
    if (m_on) OnDeconvolution();
  }
  CRecordingViewXY::ResetDisplay();
}

void CRecordingViewDcvXy::OnDeconvolution() {
  CRecordingDocument* document = GetRecordingDocument();
  if (!m_worker || !document || !document->PeekMainStore()) return;
  if (m_on && !m_worker->IsResultValid()) {
    // The thread is created once and reused for later requests; if creation or the priority change
    // fails, nothing is requested.
    if (!m_worker->IsRunning() && (!m_worker->Create() || !m_worker->SetPriority(THREAD_PRIORITY_BELOW_NORMAL)))
      return;
    Request();
    return;
  }
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CRecordingViewDcvXy::Request() {
  CRecordingDocument* document = GetRecordingDocument();
  // Called from OnDeconvolution, which has checked worker, document and store. The plane and time
  // given here are what OnSliceBarMoved compares against later.
  m_worker->SetRequest(m_hWnd, document->PeekMainStore(), -1, 0, GetPlanePosition(), GetTimePosition());
  m_worker->Resume();
  CWorkerProgressJob::AddTo(document, m_worker);
}

void CRecordingViewDcvXy::OnFastDeconvolution(BOOL fast) {
  m_fast = fast ? TRUE : FALSE;
  if (!m_worker) return;
  const int mode = m_fast ? kModeFast : kModeNormal;
  // Choosing the mode already in use keeps the finished result.
  if (m_worker->Parameters().method == mode) return;
  m_worker->Parameters().method = mode;
  m_worker->InvalidateResult();
  OnDeconvolution();
}

void CRecordingViewDcvXy::OnDeconvolutionParameters() {
  if (!m_worker || !IsZScanRecording()) return;
  // The edit works on a copy, so a cancel leaves the worker's set as it was.
  CDeconvolutionParameters edited = m_worker->Parameters();
  if (EditParameters(this, &edited) != 1) return;
  m_worker->Parameters().CopyFrom(edited);
  m_fast = edited.method == kModeFast ? TRUE : FALSE;
  edited.SaveToProfile();
  m_worker->InvalidateResult();
  OnDeconvolution();
}

void CRecordingViewDcvXy::OnSlicePositions(int plane, int time, int lambda) {
  CRecordingViewXY::OnSlicePositions(plane, time, lambda);
  OnSliceBarMoved(GetPlanePosition(), GetTimePosition());
}

BOOL CRecordingViewDcvXy::OnSliceBarMoved(int plane, int time) {
  SetPositions(plane, time);
  if (!m_worker || !m_on || !IsZScanRecording()) return FALSE;
  // With a request for plane 3, time 0, moving to the same pair returns FALSE, while time 1
  // discards the result and requests again.
  if (m_worker->GetRequestPlane() == GetPlanePosition() && m_worker->GetRequestTime() == GetTimePosition())
    return FALSE;
  m_worker->InvalidateResult();
  OnDeconvolution();
  return TRUE;
}

CImageDataStore* CRecordingViewDcvXy::LockDerivedImage(BOOL* ownColours) {
  *ownColours = FALSE;
  // A null return is not paired with UnlockDerivedImage, as OnDraw shows.
  CImageDataStore* result = m_on && m_worker && IsZScanRecording() ? m_worker->LockResult() : nullptr;
  // The restored section is drawn with the recording's colours and contrast.
  CRecordingDocument* document = GetRecordingDocument();
  if (result) ShareDisplayAttachments(document ? document->PeekMainStore() : nullptr, result, TRUE);
  return result;
}

void CRecordingViewDcvXy::UnlockDerivedImage() {
  if (m_worker) m_worker->UnlockResult();
}

void CRecordingViewDcvXy::OnDraw(CDC* dc) {
  BOOL ownColours = FALSE;
  CImageDataStore* result = LockDerivedImage(&ownColours);
  const BOOL painted = result && PaintDerivedImage(dc, result, ownColours);
  // Unlocked before the fallback drawing, whether or not painting succeeded.
  if (result) UnlockDerivedImage();
  if (!painted) CRecordingViewXY::OnDraw(dc);
}

LRESULT CRecordingViewDcvXy::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == CDeconvolutionWorker::kResultReady) {
    if (IsZScanRecording() && m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return 0;
  }
  // The worker was given this window's handle, so it is stopped before the base class handles the
  // destruction.
  if (message == WM_DESTROY && m_worker) m_worker->Stop(kDefaultStopTimeoutMs);
  return CRecordingViewXY::WindowProc(message, wParam, lParam);
}
