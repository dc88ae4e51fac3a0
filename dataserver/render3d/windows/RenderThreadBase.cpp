/*
 * Starts frames on a worker thread, waits for them to end, gives up a thread that does not answer,
 * and leads window messages to their object. StartRender reuses an idle thread or makes one; in
 * both cases it prepares the sink first and sets the request event last, so the thread finds its
 * callback in place. WaitUntilIdle climbs from a short wait to an abort request, a timed wait and
 * finally the dialog. When a thread is abandoned, the window gets a fresh sink and puts the events
 * back to idle itself.
 */
#include "dataserver/render3d/windows/RenderThreadBase.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/com/Apartment.h"
#include "platform/win/WindowMessages.h"

namespace {

// The abnormal end of a render thread is reported by its window, not here.
constexpr DWORD kSilentEnd = 0x200000;

// A poll with no wait. The events are manual reset, so looking does not consume the signal; a
// missing event counts as not set.
bool IsEventSet(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}  // namespace

// The sink exists from the start and is later replaced but not cleared here, since GetProgressSink
// and Stop use it without a null test.
CRenderThreadBase::CRenderThreadBase()
    : CWorkerThread(kStopTimeoutMs, kMsgThreadAbnormalEnd | kSilentEnd), m_sink(std::make_shared<CProgressSink>()) {}

// A derived class that has closed these two events itself left null handles, so nothing is closed
// twice.
CRenderThreadBase::~CRenderThreadBase() { CloseThreadEvents(); }

void CRenderThreadBase::CloseThreadEvents() {
  for (HANDLE* event : {&m_request, &m_idle}) {
    if (*event) CloseHandle(*event);
    *event = nullptr;
  }
}

// Makes only what is missing, so it can run before each start. Idle begins set, because no frame
// is under way yet.
bool CRenderThreadBase::CreateEvents() {
  if (!m_request) m_request = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!m_idle) m_idle = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  return m_request && m_idle;
}

// The abort flag goes up before the base class waits, giving the frame the whole time-out to
// notice it.
DWORD CRenderThreadBase::Stop(DWORD timeoutMs) {
  if (m_sink->GetCallback()) m_sink->SetAbort(true);
  return CWorkerThread::Stop(timeoutMs);
}

HRESULT CRenderThreadBase::StartRender(IUnknown* callback) {
  if (IsRunning() && GetThreadId() != 0 && SUCCEEDED(WaitUntilIdle(kStopTimeoutMs))) {
    m_sink->Attach(callback);
    m_sink->SetAbort(false);
    m_sink->SetFinished(false);
    // Idle is reset before the request is set. The other way round, a quick thread could finish
    // and set idle first, and this reset would then wipe out its signal for good.
    ResetEvent(m_idle);
    SetEvent(m_request);
    return S_OK;
  }
  ClearRecordedError();
  m_sink->Attach(callback);
  m_sink->SetFinished(false);
  if (!CreateEvents()) {
    m_sink->SetFinished(true);
    m_sink->Attach(nullptr);
    return RecordOsError(kErrOsError);
  }
  // A thread that left its loop by itself is made again.
  if (GetThreadId() != 0 && !IsRunning()) CWorkerThread::Stop(0);
  if (GetThreadId() != 0 || CWorkerThread::Create()) {
    m_sink->SetAbort(false);
    if (Resume()) {
      SetPriority(THREAD_PRIORITY_BELOW_NORMAL);
      ResetEvent(m_idle);
      SetEvent(m_request);
      return S_OK;
    }
  }
  // No frame will run, so the host must not see one as unfinished, and the callback is detached
  // again.
  m_sink->SetFinished(true);
  m_sink->Attach(nullptr);
  return RecordOsError(kErrOsError);
}

HRESULT CRenderThreadBase::WaitUntilIdle(DWORD timeoutMs) {
  if (!m_request || !m_idle) return RecordError(E_UNEXPECTED);
  // No request means no frame. A frame about to end gets 100 ms before it is asked to abort.
  if (!IsEventSet(m_request) || WaitForSingleObject(m_idle, 100) == WAIT_OBJECT_0) return S_OK;
  if (m_sink->GetCallback()) m_sink->SetAbort(true);
  // A suspended thread could neither see the abort flag nor set the idle event.
  if (GetThreadId() != 0) Resume();
  if (WaitForSingleObject(m_idle, timeoutMs) == WAIT_OBJECT_0) return S_OK;
  Show(FALSE);
  if (!m_abortDialog) {
    m_abortDialog.reset(new (std::nothrow) CAbortWaitDialog);
    if (!m_abortDialog) return RecordOutOfMemory();
  }
  const HRESULT waited = m_abortDialog->Run(GetWindow(), m_idle);
  if (FAILED(waited) || !IsEventSet(m_idle)) {
    // Abandoned, not killed: the thread keeps this object and its own sink
    // (with the callback) until it ends.
    CWorkerThread::Stop(kStopTimeoutMs);
    m_sink->SetFinished(true);
    // The abandoned thread still reports to the old sink; a new one keeps those reports away from
    // the next frame.
    m_sink = std::make_shared<CProgressSink>();
    ResetEvent(m_request);
    SetEvent(m_idle);
    if (FAILED(waited)) return RecordError(kErrRendererTerminated);
    return S_OK;
  }
  Show(TRUE);
  return S_OK;
}

LRESULT CALLBACK CRenderThreadBase::StaticWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CRenderThreadBase*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_CREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    self = create ? static_cast<CRenderThreadBase*>(create->lpCreateParams) : nullptr;
    // Answering WM_CREATE with -1 makes the window creation fail.
    if (!self) return -1;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    return self->OnCreate(window);
  }
  if (!self) {
    if (message == WM_DESTROY || message == WM_COMMAND || (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL))
      return 0;
    return DefWindowProcA(window, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    // WM_NCDESTROY is a window's last message. Clearing the pointer keeps any later call from
    // reaching an object that may be gone.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    return DefWindowProcA(window, message, wParam, lParam);
  }
  return self->WindowProc(message, wParam, lParam);
}

bool CRenderThreadBase::EnterRenderApartment() {
  const HRESULT apartment = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (apartment == S_OK) return true;
  // S_FALSE means COM was already initialised on this thread. It is refused here, but as a
  // successful call it still has to be balanced.
  if (SUCCEEDED(apartment)) CoUninitialize();
  RecordError(apartment == E_INVALIDARG || apartment == E_OUTOFMEMORY || apartment == E_UNEXPECTED ? apartment
                                                                                                    : E_UNEXPECTED);
  ForwardRecordedError(GetCurrentThreadId());
  return false;
}

bool CRenderThreadBase::CurrentThreadAbandoned() {
  yrel::platform::ThreadObject* self = yrel::platform::CurrentThreadObjectIfAny();
  return self && self->IsAbandoned();
}

BOOL CRenderThreadBase::IsBusy() { return m_idle && !IsEventSet(m_idle); }

// Stays TRUE after the idle event until m_updatePending is cleared, so a finished frame that is
// not yet shown still counts.
BOOL CRenderThreadBase::IsUpdatePending() { return m_idle && (!IsEventSet(m_idle) || m_updatePending); }
