/*
 * Shows an image that a background worker calculates from the recording for one plane and time
 * point. ShowOrCalculate either repaints a valid result or hands the worker a new request, and the
 * worker's kResultReady command comes back through WindowProc to repaint the view. A changed
 * position or changed channel colours invalidate the result first, which forces a new calculation.
 * Painting and the status line hold the worker's lock while they read the result. For painting,
 * LockDerivedImage also lends the result the recording's contrast, so it must be paired with
 * UnlockDerivedImage.
 */
#include "dataserver/views/modes/RecordingViewLambdaCode.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewOptions.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/views/modes/WorkerProgressJob.h"
#include "platform/base/ThreadObject.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/WinUser.h"

// The view gives up its own use with Release instead of deleting, because the worker is also
// handed to a progress job.
CRecordingViewLambdaCode::~CRecordingViewLambdaCode() {
  if (m_worker) m_worker->Release();
}

BOOL CRecordingViewLambdaCode::IsZScanRecording() const {
  CRecordingDocument* document = GetRecordingDocument();
  return document && (document->IsZScan() || document->IsKind9());
}

// The worker is made once and reused, so ResultKind is asked only at the first reset. If the
// allocation fails m_worker stays null, which is why the other methods test it. The stored
// positions are applied last, so that they stand after the base's reset.
void CRecordingViewLambdaCode::ResetDisplay() {
  if (!m_worker) m_worker = new (std::nothrow) CLambdaWorker(MakeLambdaCalculation(ResultKind()));
  if (m_worker) m_worker->InvalidateResult();
  RefreshMapping();
  ShowOrCalculate();
  CRecordingViewXY::ResetDisplay();
  ApplyStoredPositions();
}

void CRecordingViewLambdaCode::ApplyStoredPositions() {
  m_positionMode = IsZScanRecording() ? kZScanModeWord : IDisplayMode::kClear;
  BeginUpdate();
  DisplayMode().SetModeWord(m_positionMode);
  IDisplayPosition& position = DisplayPosition();
  position.SetSectionX(GetPositionX());
  position.SetSectionY(GetPositionY());
  position.SetSectionZ(GetPlanePosition());
  position.SetTimeIndex(GetTimePosition());
  EndUpdate();
}

// The index is ignored: the view shows a single image, so any cell leads to the same stored
// positions.
BOOL CRecordingViewLambdaCode::SelectImageCell(int) {
  ApplyStoredPositions();
  return TRUE;
}

void CRecordingViewLambdaCode::ShowOrCalculate() {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!m_worker || !store) return;
  if (m_worker->IsResultValid()) {
    RefreshMapping();
    // RDW_UPDATENOW paints before RedrawWindow returns, so OnDraw and its locking of the result
    // run inside this call.
    if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return;
  }
  // A thread that cannot be created or given its priority ends the attempt before a request is
  // made. The lower priority leaves the processor to the user interface first.
  if (!m_worker->IsRunning() && (!m_worker->Create() || !m_worker->SetPriority(THREAD_PRIORITY_BELOW_NORMAL))) return;
  // The request is complete before Resume, so the resumed thread finds its window, store and
  // position in place.
  m_worker->SetRequest(m_hWnd, store, GetPlanePosition(), GetTimePosition());
  m_worker->Resume();
  CWorkerProgressJob::AddTo(document, m_worker);
  // The old result is gone: the image area shows the background until the new one.
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

BOOL CRecordingViewLambdaCode::OnSliceBarMoved(int plane, int time) {
  SetPositions(plane, time);
  return RecalculateIfMoved();
}

void CRecordingViewLambdaCode::OnSlicePositions(int plane, int time, int lambda) {
  CRecordingViewXY::OnSlicePositions(plane, time, lambda);
  RecalculateIfMoved();
}

// The stored position is compared with the worker's last request, not with the previous slider
// value. After a request for plane 4, time 0, another report of 4, 0 keeps the result, while 5, 0
// starts a calculation. TRUE means that the position differed, not that the calculation could be
// started.
BOOL CRecordingViewLambdaCode::RecalculateIfMoved() {
  if (!m_worker) return FALSE;
  if (m_worker->GetRequestPlane() == GetPlanePosition() && m_worker->GetRequestTime() == GetTimePosition())
    return FALSE;
  // Without this, ShowOrCalculate would find the result still valid and merely repaint the old
  // position.
  m_worker->InvalidateResult();
  ShowOrCalculate();
  return TRUE;
}

void CRecordingViewLambdaCode::OnAnimationPosition(int plane, int time) { OnSliceBarMoved(plane, time); }

// The position has not changed here, so RecalculateIfMoved would do nothing; the result is
// invalidated directly.
void CRecordingViewLambdaCode::OnChannelColorsChanged() {
  if (!m_worker) return;
  m_worker->InvalidateResult();
  ShowOrCalculate();
}

void CRecordingViewLambdaCode::OnResultReady() {
  RefreshMapping();
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

namespace {

// The recording's contrast for the result's channels: a copy of the
// recording's tables of the first `channels` channels (the recording's own
// object keeps all of its channels). Null when there is nothing to copy.
CChannelLookupTables* CopyContrast(CImageDataStore* recording, int channels) {
  // The copy is made by a round trip through Serialize and then cut to the result's channel count:
  // with eight recorded channels and a result of three, the copy has three and the recording keeps
  // eight. The use taken by GetLookupTables is dropped here, and the caller must drop the one on
  // the returned copy.
  CChannelLookupTables* tables = nullptr;
  if (!recording || channels < 1 || !recording->GetLookupTables(&tables) || !tables) return nullptr;
  auto* copy = new (std::nothrow) CChannelLookupTables;
  unsigned size = 0;
  BYTE* block = copy ? tables->Serialize(&size) : nullptr;
  BOOL ok = block && copy->Deserialize(block, size) && copy->SetChannelCount(channels);
  std::free(block);
  tables->DropUse();
  if (!ok && copy) copy->DropUse();
  return ok ? copy : nullptr;
}

}  // namespace

CImageDataStore* CRecordingViewLambdaCode::LockDerivedImage(BOOL* ownColours) {
  *ownColours = TRUE;
  // A null return means that no lock is held and nothing needs undoing.
  CImageDataStore* result = m_worker ? m_worker->LockResult() : nullptr;
  if (!result) return nullptr;
  // The result is drawn with the recording's contrast; its own tables come back after.
  CRecordingDocument* document = GetRecordingDocument();
  m_contrast =
      CopyContrast(document ? document->PeekMainStore() : nullptr, static_cast<int>(result->GetGeometry().m_nChannels));
  m_ownTables = nullptr;
  // The contrast is lent only if the result's own tables could be fetched, since otherwise there
  // would be nothing to put back. Without a copy the result is drawn with its own tables.
  if (m_contrast && result->GetLookupTables(&m_ownTables)) result->SetLookupTables(m_contrast);
  m_locked = result;
  return result;
}

void CRecordingViewLambdaCode::UnlockDerivedImage() {
  // Makes a call without a held lock do nothing.
  if (!m_locked) return;
  // The own tables go back while the result is still locked. Unlocking first would let the
  // worker's thread reach a result that still carries the lent contrast.
  if (m_ownTables) {
    m_locked->SetLookupTables(m_ownTables);
    m_ownTables->DropUse();
  }
  if (m_contrast) m_contrast->DropUse();
  m_ownTables = m_contrast = nullptr;
  m_locked = nullptr;
  m_worker->UnlockResult();
}

void CRecordingViewLambdaCode::OnDraw(CDC* dc) {
  BOOL ownColours = FALSE;
  BOOL painted = FALSE;
  if (CImageDataStore* result = LockDerivedImage(&ownColours)) {
    painted = PaintDerivedImage(dc, result, ownColours);
    UnlockDerivedImage();
  }
  // Reached both when there is no result yet and when painting it failed.
  if (!painted) CRecordingView::OnDraw(dc);  // the background colour, image area included
}

BOOL CRecordingViewLambdaCode::DrawImageFitted(CDC* dc, const RECT* rect) {
  if (!dc || !rect) return FALSE;
  BOOL ownColours = FALSE;
  // The result is the worker's to drop only at a request, made on this thread.
  if (!LockDerivedImage(&ownColours)) {
    FillRectFast(dc->GetSafeHdc(), *rect, Options().GetBackgroundColor());
    return FALSE;
  }
  // The lock only served to learn whether a result exists. It is released before the base draws
  // because the members for the lent tables have room for one lock at a time.
  UnlockDerivedImage();
  return CRecordingViewXY::DrawImageFitted(dc, rect);
}

BOOL CRecordingViewLambdaCode::AppendStatusText(CSafeString* text) {
  POINT point{};
  return text && GetLastMousePoint(&point) && AppendStatusText(&point, *text);
}

BOOL CRecordingViewLambdaCode::AppendStatusText(const POINT* pt, CSafeString& text) {
  text.Empty();
  int x = 0, y = 0, z = 0, t = 0;
  if (!m_worker || !HitTest(pt, &x, &y, &z, &t, nullptr)) return FALSE;
  // The worker's plain lock is enough, as sample values do not depend on contrast. From here on
  // the loop leaves by break, so UnlockResult is reached on every path.
  CImageDataStore* result = m_worker->LockResult();
  if (!result) return FALSE;
  // The loop stops 16 characters short of the end. One channel adds at most 8, a two-character
  // name and a space with up to five digits, so the text is not cut off.
  char line[256];
  // A z-scan's second coordinate is its plane.
  int length = std::snprintf(line, sizeof line, ", Intensity (%ld,%ld)", static_cast<long>(x) + 1,
                             static_cast<long>(IsZScanRecording() ? z : y) + 1);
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
  // The worker is told to stop before the base handles the message, while the window it reports to
  // still exists. The wait is bounded by the timeout, and the object itself is released in the
  // destructor.
  if (message == WM_DESTROY && m_worker) m_worker->Stop(kDefaultStopTimeoutMs);
  return CRecordingViewXY::WindowProc(message, wParam, lParam);
}
