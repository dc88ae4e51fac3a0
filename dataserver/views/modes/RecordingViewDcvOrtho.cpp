/*
 * Shows the x-z and y-z pictures of the orthogonal sections from a background worker's results,
 * falling back to the recorded sections. ResetDisplay makes the worker and fills in its
 * parameters; until then the worker is null and the methods that need it do nothing or defer to
 * the base. Request starts a computation, the worker's message reaches WindowProc, and the redraw
 * it causes brings DrawSectionImage to pick up the result. PaintResult borrows the display
 * parameters shared with the other pictures and has to put them back. The worker is stopped while
 * the window is being destroyed and released in the destructor.
 */
#include "dataserver/views/modes/RecordingViewDcvOrtho.h"

#include <new>

#include "dataserver/calc/DeconvolutionJob.h"
#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/document/RecordingViewOptions.h"
#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/toolbars/volume/OrthoDialogBar.h"
#include "dataserver/views/modes/RecordingViewDcvXy.h"
#include "dataserver/views/modes/WorkerProgressJob.h"
#include "platform/win/WinUser.h"

IMPLEMENT_DYNCREATE(CRecordingViewDcvOrtho, CRecordingViewOrthogonalSections)

namespace {
constexpr int kModeNormal = 1, kModeFast = 2;
}  // namespace

CRecordingViewDcvOrtho::~CRecordingViewDcvOrtho() {
  if (m_worker) m_worker->Release();
}

void CRecordingViewDcvOrtho::SetDeconvolution(BOOL on, BOOL fast) {
  m_on = on ? TRUE : FALSE;
  m_fast = fast ? TRUE : FALSE;
  // The new method is only stored; no computation starts here.
  if (m_worker) m_worker->Parameters().method = m_fast ? kModeFast : kModeNormal;
}

// Falls back to time 0 when there is no view manager or display.
int CRecordingViewDcvOrtho::CurrentTime() const {
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  return display ? display->Parameters().m_timeIndex : 0;
}

BOOL CRecordingViewDcvOrtho::OnBarCommand(UINT command) {
  COrthoDialogBar* bar = GetOrthoBar();
  switch (command) {
    case kCmdOrthoDeconvolution:
      // A missing bar still counts as handled, so the command does not go on to the base class.
      if (!bar) return TRUE;
      SetDeconvolution(bar->IsDeconvolutionOn(), bar->IsFastDown());
      OnDeconvolution();
      return TRUE;
    case kCmdOrthoFast:
      if (bar) OnFastDeconvolution(bar->IsFastDown());
      return TRUE;
    case kCmdOrthoSettings:
      OnDeconvolutionParameters();
      // The editor may have changed the method, so the button is set from m_fast afterwards.
      if (bar) bar->SetFastDown(m_fast);
      return TRUE;
    default: return CRecordingViewOrthogonalSections::OnBarCommand(command);
  }
}

void CRecordingViewDcvOrtho::ResetDisplay() {
  CRecordingDocument* document = GetRecordingDocument();
  // The switch and the fast button live in the bar, offered only where the
  // user allows it and the deconvolution server can be made.
  COrthoDialogBar* bar = GetOrthoBar();
  if (bar) {
    const BOOL available = Options().IsDeconvolutionDisplayAllowed() && IsDeconvolutionServerAvailable() ? TRUE : FALSE;
    bar->ShowDeconvolution(available);
    // Switched off in the bar first, because the next line takes the view's own state from the
    // bar.
    if (!available) bar->SetDeconvolutionOn(FALSE);
    SetDeconvolution(bar->IsDeconvolutionOn(), bar->IsFastDown());
  }
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  // Without data or a channel call no worker is made, and the pictures stay the recorded ones.
  if (store && store->HasData() && CRecordingViewDcvXy::GetChannelCall()) {
    if (!m_worker) m_worker = new (std::nothrow) CDeconvolutionSectionWorker(CRecordingViewDcvXy::GetChannelCall());
    if (m_worker) {
      const int channels = static_cast<int>(store->GetGeometry().m_nChannels);
      // Repeated on each reset, also for a worker that already exists, so its optics follow the
      // recording now shown.
      for (int c = 0; c < channels; ++c) CopyOpticsFromRecording(&m_worker->Parameters(), c, store);
      if (store->GetDataKind() != kDataKindCalculated) {
        m_on = FALSE;
        if (bar) bar->SetDeconvolutionOn(FALSE);
      }
      // Set again here because SetDeconvolution above could not reach a worker that was only just
      // made.
      m_worker->Parameters().method = m_fast ? kModeFast : kModeNormal;
      if (m_on) {
        int x, y, z;
        GetCrossingPoint(&x, &y, &z);
        Request(x, y);
      }
    }
  }
  CRecordingViewOrthogonalSections::ResetDisplay();
}

void CRecordingViewDcvOrtho::Request(int column, int row) {
  CRecordingDocument* document = GetRecordingDocument();
  CImageDataStore* store = document ? document->PeekMainStore() : nullptr;
  if (!m_worker || !store) return;
  int x, y, z;
  GetCrossingPoint(&x, &y, &z);
  // A request that is not accepted adds no progress jobs to the document.
  if (!m_worker->SetRequest(m_hWnd, store, store, column, row, z, CurrentTime())) return;
  CWorkerProgressJob::AddTo(document, m_worker->XzWorker());
  CWorkerProgressJob::AddTo(document, m_worker->YzWorker());
}

void CRecordingViewDcvOrtho::OnDeconvolution() {
  // Only repaints. If the results do not match the shown position, DrawSectionImage makes the
  // request during this paint.
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CRecordingViewDcvOrtho::OnFastDeconvolution(BOOL fast) {
  m_fast = fast ? TRUE : FALSE;
  if (!m_worker) return;
  const int mode = m_fast ? kModeFast : kModeNormal;
  // An unchanged mode returns here, so pressing the button into the same state does not repeat a
  // costly computation.
  if (m_worker->Parameters().method == mode) return;
  m_worker->Parameters().method = mode;
  int x, y, z;
  GetCrossingPoint(&x, &y, &z);
  Request(x, y);
}

void CRecordingViewDcvOrtho::OnDeconvolutionParameters() {
  if (!m_worker) return;
  // The editor works on a copy, so cancelling leaves the worker's parameters as they were.
  CDeconvolutionParameters edited = m_worker->Parameters();
  if (CRecordingViewDcvXy::EditParameters(this, &edited) != 1) return;
  m_worker->Parameters().CopyFrom(edited);
  m_fast = edited.method == kModeFast ? TRUE : FALSE;
  edited.SaveToProfile();
  int x, y, z;
  GetCrossingPoint(&x, &y, &z);
  Request(x, y);
}

// Paints one result store through the shared display. The parameters are held by reference, so the
// old values are saved first and restored whether or not the painting succeeds.
BOOL CRecordingViewDcvOrtho::PaintResult(HDC hdc, CImageDataStore* result, DWORD word, const RECT& r) {
  CImageDisplay* display = GetViewManager() ? GetViewManager()->GetImageDisplay() : nullptr;
  if (!display) return FALSE;
  CDisplayParameters& p = display->Parameters();
  const DWORD mode = p.m_displayMode;
  const int sectionX = p.m_sectionX, sectionY = p.m_sectionY, time = p.m_timeIndex, fit = p.m_fitToWindow;
  const bool yz = word == kYzResultWord;
  if (yz) {
    // The y-z result is drawn in a sub-mode of its own: it shows the
    // overlay of the x-z section, fitted into the picture.
    display->CopyOverlayToSlot(static_cast<int>(kYzResultWord & 0xF),
                               display->GetSlotOverlay(static_cast<int>(kXzResultWord & 0xF)));
    p.SetFitToWindow(1);
  }
  // Keeps only the mode flag of the current mode and takes the rest from the result's word. The
  // low digit of that word is the overlay slot used above: 0x2191 gives slot 1 and 0x1196 gives
  // slot 6.
  p.m_displayMode = (mode & CDisplayParameters::kModeFlag) | word;
  p.SetSectionX(0);
  p.SetSectionY(0);
  p.SetTimeIndex(0);
  // The recording's contrast; the colours are the display's.
  CRecordingDocument* document = GetRecordingDocument();
  ShareDisplayAttachments(document ? document->PeekMainStore() : nullptr, result, FALSE);
  // Bitmaps made from the recording must not be reused for the result. The second call at the end
  // does the same in the other direction.
  display->InvalidateAllBitmaps(display);
  ImagePaintRequest request;
  request.store = result;
  request.target = hdc;
  request.update = r;
  request.image = r;
  request.silent = TRUE;
  const BOOL painted = display->Paint(request) ? TRUE : FALSE;
  // A failed paint leaves the background colour instead of old pixels.
  if (!painted) FillRectFast(hdc, r, Options().GetBackgroundColor());
  p.m_displayMode = mode;
  p.SetSectionX(sectionX);
  p.SetSectionY(sectionY);
  p.SetTimeIndex(time);
  if (yz) p.SetFitToWindow(fit);
  display->InvalidateAllBitmaps(display);
  return painted;
}

BOOL CRecordingViewDcvOrtho::DrawSectionImage(HDC hdc, int picture, const RECT& r) {
  if (!m_on || !m_worker || (picture != kXZ && picture != kYZ))
    return CRecordingViewOrthogonalSections::DrawSectionImage(hdc, picture, r);
  int x, y, z;
  GetCrossingPoint(&x, &y, &z);
  const int time = CurrentTime();
  const bool xz = picture == kXZ;
  // The x-z section depends on the line and the y-z section on the sample, so each picture checks
  // only its own position, plus the time. If y moves from 50 to 60 with x at 100, the x-z picture
  // asks for Request(-1, 60).
  if ((xz ? m_worker->GetRow() == y : m_worker->GetColumn() == x) && m_worker->GetTime() == time) {
    CImageDataStore* result = xz ? m_worker->LockXzResult() : m_worker->LockYzResult();
    // A matching position without a result makes no new request; the recorded section is drawn
    // below. A locked result must be unlocked after painting and not used afterwards.
    if (result) {
      const BOOL painted = PaintResult(hdc, result, xz ? kXzResultWord : kYzResultWord, r);
      if (xz) m_worker->UnlockXzResult();
      else m_worker->UnlockYzResult();
      return painted;
    }
  } else {
    // Only the moved section is computed again.
    Request(xz ? -1 : x, xz ? y : -1);
  }
  return CRecordingViewOrthogonalSections::DrawSectionImage(hdc, picture, r);
}

LRESULT CRecordingViewDcvOrtho::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == CDeconvolutionWorker::kResultReady) {
    OnDeconvolution();
    return 0;
  }
  // Stopped before the base handles the message, because the worker was given this window's handle
  // for its requests.
  if (message == WM_DESTROY && m_worker) m_worker->Stop(kDefaultStopTimeoutMs);
  return CRecordingViewOrthogonalSections::WindowProc(message, wParam, lParam);
}
