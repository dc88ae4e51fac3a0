/*
 * Calculates images for a view on a worker thread and hands over only results that are still
 * wanted. SetRequest stores a counted image and raises m_serial; Run polls and lets ProcessRequest
 * take the request out, calculate with m_lock released, and publish only if the serial is still
 * the current one. The view is told by a posted message and reads the image between LockResult and
 * UnlockResult. Request, result and serials are shared under m_lock, which is not recursive, so
 * FinishRequest expects it to be held already.
 */
#include "dataserver/calc/LockedWorkerThread.h"

#include <new>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/win/WinUser.h"

namespace {
constexpr DWORD kPollMs = 100;
constexpr DWORD kInUsePollMs = 10;
}  // namespace

// Stop comes before the releases because Run works with both images.
CLockedWorkerThread::~CLockedWorkerThread() {
  Stop(kDefaultStopTimeoutMs);
  if (m_result) m_result->Release();
  if (m_request) m_request->Release();
}

void CLockedWorkerThread::SetRequest(HWND view, CImageDataStore* image, int plane, int time) {
  CSafeString text;
  LoadModuleString(kCalculatingText, text);
  std::lock_guard<std::mutex> guard(m_lock);
  m_view = view;
  // The new image is counted before the old one is released, so passing the pending image again
  // cannot destroy it in between.
  if (image) image->AddRef();
  if (m_request) m_request->Release();
  m_request = image;
  m_plane = plane, m_time = time;
  m_resultValid = FALSE;
  // Makes a calculation in progress stale: if the worker took serial 4 and this makes it 5,
  // ProcessRequest discards the result.
  ++m_serial;
  SetText(text);
  SetCancelState(0);
  SetScale(1.0, TRUE);
}

void CLockedWorkerThread::CancelRequest() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_request) m_request->Release();
  m_request = nullptr;
  m_doneSerial = m_serial;
  SetText("");
  SetCancelState(1);
  SetFinished(true);
}

void CLockedWorkerThread::InvalidateResult() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_resultValid = FALSE;
}

CImageDataStore* CLockedWorkerThread::LockResult() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (!m_resultValid || !m_result) return nullptr;
  // A flag, not a count: one UnlockResult ends the use however often this was called. The pointer
  // carries no reference of its own, so the caller must not release it.
  m_resultInUse = TRUE;
  return m_result;
}

void CLockedWorkerThread::UnlockResult() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_resultInUse = FALSE;
}

BOOL CLockedWorkerThread::IsResultValid() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_resultValid;
}

int CLockedWorkerThread::GetRequestPlane() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_plane;
}

int CLockedWorkerThread::GetRequestTime() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_time;
}

unsigned CLockedWorkerThread::GetRequestSerial() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_serial;
}

unsigned CLockedWorkerThread::GetDoneSerial() {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_doneSerial;
}

void CLockedWorkerThread::FinishRequest(unsigned serial) {
  // Called under m_lock; a newer request keeps the progress shown.
  if (serial != m_serial) return;
  m_doneSerial = serial;
  SetText("");
  SetCancelState(1);
  SetFinished(true);
}

BOOL CLockedWorkerThread::ProcessRequest() {
  CImageDataStore* source = nullptr;
  int plane = 0, time = 0;
  unsigned serial = 0;
  {
    // The lock covers only the hand-over, so the view can query or replace the request while
    // Calculate runs.
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_request) return TRUE;
    source = m_request;  // the request's use moves here
    m_request = nullptr;
    plane = m_plane, time = m_time, serial = m_serial;
  }
  CImageDataStore* result = new (std::nothrow) CImageDataStore;
  if (!result) {
    source->Release();
    std::lock_guard<std::mutex> guard(m_lock);
    FinishRequest(serial);
    ReportOutOfMemory();
    return FALSE;
  }
  // Two flags tell three endings apart: both TRUE is a result, only calculated TRUE is a failure
  // Calculate returned, and both FALSE is an exception.
  BOOL done = FALSE, calculated = FALSE;
  try {
    done = Calculate(source, plane, time, result);
    calculated = TRUE;
  } catch (CDarvoException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
    ReportOutOfMemory();
  }
  source->Release();
  // A result in use is replaced only once the view has let it go.
  for (;;) {
    // The serial and the in-use flag are tested again in each round under one lock with the swap,
    // so a request made during the wait still discards this result.
    std::unique_lock<std::mutex> guard(m_lock);
    if (!done || serial != m_serial) {
      FinishRequest(serial);
      // A failed or stale calculation still tells the view, which then
      // paints without a result; a thrown one has been reported instead.
      if (calculated && m_view && ::IsWindow(m_view)) ::PostMessage(m_view, WM_COMMAND, kResultReady, 0);
      guard.unlock();
      result->Release();
      return TRUE;
    }
    if (!m_resultInUse) {
      if (m_result) m_result->Release();
      // The reference from the creation moves to m_result, hence no Release on this path.
      m_result = result;
      m_resultValid = TRUE;
      FinishRequest(serial);
      if (m_view && ::IsWindow(m_view)) ::PostMessage(m_view, WM_COMMAND, kResultReady, 0);
      return TRUE;
    }
    guard.unlock();
    // Waits with the lock released, since UnlockResult needs it to clear the flag.
    if (WaitForStopRequest(kInUsePollMs)) {
      result->Release();
      return TRUE;
    }
  }
}

DWORD CLockedWorkerThread::Run() {
  while (!WaitForStopRequest(0)) {
    if (!ProcessRequest()) break;
    // The wait is also the polling interval: an idle worker notices a new request after at most
    // about 100 ms, but a stop request at once.
    if (WaitForStopRequest(kPollMs)) break;
  }
  return 0;
}
