/*
 * Computes an xz and a yz section with two sub-workers that share this object's one thread.
 * SetRequest hands each sub-worker its position and starts the thread if it is not running; the
 * thread then polls for pending requests, xz before yz, and gives each the current parameters
 * before it computes. A stop goes to the sub-workers as well as to the thread, since the computing
 * happens inside them.
 */
#include "dataserver/views/modes/DeconvolutionSectionWorker.h"

#include "dataserver/calc/DeconvolutionJob.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/Apartment.h"

namespace {
constexpr DWORD kPollMs = 100;
}  // namespace

CDeconvolutionSectionWorker::CDeconvolutionSectionWorker(CDeconvolutionWorker::ChannelCall call)
    : m_xz(new CDeconvolutionWorker(call)), m_yz(new CDeconvolutionWorker(call)) {}

CDeconvolutionSectionWorker::~CDeconvolutionSectionWorker() {
  // The thread uses both sub-workers, so it is stopped before they are released.
  Stop(kDefaultStopTimeoutMs);
  m_yz->Release();
  m_xz->Release();
}

BOOL CDeconvolutionSectionWorker::SetRequest(HWND view, CImageDataStore* xzImage, CImageDataStore* yzImage,
                                             int column, int row, int plane, int time) {
  // A row or column below 0 means unchanged. When only the time differs, both sections are asked
  // for again at their remembered positions.
  const bool timeChanged = time != m_time;
  // A section whose position was never asked for waits for its picture's request.
  if (row >= 0 || timeChanged) {
    if (row >= 0) m_row = row;
    if (m_row >= 0) m_xz->SetRequest(view, xzImage, -1, m_row, plane, time);
  }
  if (column >= 0 || timeChanged) {
    if (column >= 0) m_column = column;
    if (m_column >= 0) m_yz->SetRequest(view, yzImage, m_column, -1, plane, time);
  }
  m_time = time;
  if (IsRunning()) return TRUE;
  return Create() && SetPriority(THREAD_PRIORITY_BELOW_NORMAL) && Resume();
}

BOOL CDeconvolutionSectionWorker::ProcessRequests() {
  if (m_xz->HasPendingRequest()) {
    m_xz->Parameters() = m_parameters;
    if (!m_xz->ProcessRequest()) return FALSE;
  }
  // Skips the second section once a stop is asked. TRUE is enough, as the loop in Run makes its
  // own check.
  if (WaitForStopRequest(0)) return TRUE;
  if (m_yz->HasPendingRequest()) {
    m_yz->Parameters() = m_parameters;
    if (!m_yz->ProcessRequest()) return FALSE;
  }
  return TRUE;
}

BOOL CDeconvolutionSectionWorker::RequestStop() {
  m_xz->RequestStop();
  m_yz->RequestStop();
  // The sub-workers compute on this thread.
  if (const DWORD thread = GetThreadId()) AbortDeconvolutionOnThread(thread);
  return CProgressThread::RequestStop();
}

DWORD CDeconvolutionSectionWorker::Stop(DWORD timeoutMs) {
  m_yz->Stop(timeoutMs);
  m_xz->Stop(timeoutMs);
  return StopThread(timeoutMs);
}

DWORD CDeconvolutionSectionWorker::Run() {
  const HRESULT apartment = CoInitialize(nullptr);
  while (!WaitForStopRequest(0)) {
    if (!ProcessRequests()) break;
    // The pause between polls doubles as a stop check, so a stop does not have to wait out the 100
    // ms.
    if (WaitForStopRequest(kPollMs)) break;
  }
  // Only a successful CoInitialize may be balanced by CoUninitialize.
  if (SUCCEEDED(apartment)) CoUninitialize();
  return 0;
}
