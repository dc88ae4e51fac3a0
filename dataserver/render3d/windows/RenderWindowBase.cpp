/*
 * Runs the render thread, reports each frame's outcome to the window, and frees device resources
 * on request from either thread. Run waits for events and hands each request to RenderFrame, which
 * renders through a device from MakeRenderer and posts a WM_COMMAND code; RenderThreadDone cleans
 * up after the loop. RequestReleaseAll and RequestTrim wake the loop, and without a running thread
 * the caller releases directly. t_render tells which thread is executing, and ThreadContext and
 * ThreadDc go by it, so the same methods serve both threads.
 */
#include "dataserver/render3d/windows/RenderWindowBase.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/MessageCodes.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/device/BackEndRenderDevice.h"
#include "dataserver/render3d/device/OpenGlRenderDevice.h"
#include "platform/base/Clock.h"
#include "platform/base/EventObject.h"
#include "platform/base/KernelObject.h"
#include "platform/base/ThreadObject.h"
#include "platform/base/WaitableObject.h"
#include "platform/com/Apartment.h"
#include "platform/win/WindowMessages.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// What a render thread keeps of its own: the window it renders for, its
// context and DC on the window's private DC.
struct RenderThreadLocal {
  // Compared with `this` in OnRenderThread, so one window's render thread does not pass for
  // another's.
  const CRenderWindowBase* window = nullptr;
  COpenGlContext context;
  HDC dc = nullptr;
};
// Points to a local of Run, so every way out of Run has to set it back to null.
thread_local RenderThreadLocal* t_render = nullptr;


// Gives back one reference at the end of the scope. It does not take one, so whoever fills it with
// a new device must call AddRef.
class RendererHold {
 public:
  explicit RendererHold(IRenderDevice* device) : m_device(device) {}
  ~RendererHold() {
    if (m_device) m_device->Release();
  }
  IRenderDevice* get() const { return m_device; }

 private:
  IRenderDevice* m_device;
};

}  // namespace

CRenderWindowBase::CRenderWindowBase() = default;

// The order matters: the thread is stopped first because it waits on the events and uses the
// binding; only then are the events closed, the back end deleted and the binding unloaded.
CRenderWindowBase::~CRenderWindowBase() {
  Stop(kStopTimeoutMs);
  if (m_window && IsWindow(m_window)) Destroy();
  if (m_displayChange && IsWindow(m_displayChange)) DestroyWindow(m_displayChange);
  m_displayChange = nullptr;
  CloseEvents();
  DeleteBackEnd();
  if (m_binding) m_binding->Unload();
  m_binding.reset();
  m_imageCache.reset();
  m_sink->Attach(nullptr);
}

void CRenderWindowBase::CloseEvents() {
  for (HANDLE* event : {&m_request, &m_releaseAll, &m_releaseDone, &m_trim, &m_idle}) {
    if (*event) CloseHandle(*event);
    *event = nullptr;
  }
}

bool CRenderWindowBase::OnRenderThread() const { return t_render && t_render->window == this; }

// A GL context can be current on only one thread at a time, so the render thread has its own and
// all others use the window's.
COpenGlContext& CRenderWindowBase::ThreadContext() {
  return OnRenderThread() ? t_render->context : m_windowContext;
}

// Returns a reference so that MakeContextCurrent can fill in a DC that is still null.
HDC& CRenderWindowBase::ThreadDc() { return OnRenderThread() ? t_render->dc : m_windowDc; }

// The thread protocol.

bool CRenderWindowBase::CreateEvents() {
  // m_releaseDone begins set because no release is outstanding; the two request events begin
  // reset.
  if (!m_releaseAll) m_releaseAll = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!m_releaseDone) m_releaseDone = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  if (!m_trim) m_trim = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  return CRenderThreadBase::CreateEvents() && m_releaseAll && m_releaseDone && m_trim;
}

bool CRenderWindowBase::RenderThreadReleases() const {
  return m_releaseAll && m_releaseDone && GetThreadId() != 0 && IsRunning();
}

HRESULT CRenderWindowBase::RequestReleaseAll() {
  // The render thread would wait below for a signal that only it can give.
  if (OnRenderThread()) return RecordError(E_UNEXPECTED);
  // Both threads releasing at once would free the same textures twice.
  if (!RenderThreadReleases()) return NotifyReleaseResources(-1);
  const bool busy = IsBusy();
  // Reset before the request goes out; afterwards it could wipe out the answer of a quick render
  // thread and the wait would run to its time-out.
  ResetEvent(m_releaseDone);
  if (!SetEvent(m_releaseAll)) {
    // No release was requested after all, so the done event goes back to its resting state.
    SetEvent(m_releaseDone);
    return RecordOsError(kErrOsError);
  }
  // A busy thread takes the release after its frame, before any other
  // request; an idle one at once, and the window thread goes on (painting
  // with the resources) only once it is done.
  if (busy) return S_OK;
  // Waiting in slices of 10 ms lets the loop notice a thread that ends without answering. The
  // unsigned difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
  const DWORD start = GetTickCount();
  while (WaitForSingleObject(m_releaseDone, 10) != WAIT_OBJECT_0 && IsRunning() &&
         GetTickCount() - start < kStopTimeoutMs) {
  }
  return S_OK;
}

// Both sides are told: the event wakes the render thread, the message reaches the window thread.
void CRenderWindowBase::RequestTrim() {
  if (m_trim) SetEvent(m_trim);
  if (m_window) PostMessageA(m_window, WM_COMMAND, kGiveBack, 0);
}

// Posted, not sent: the window thread may itself be waiting for the render thread, and a sent
// message would then block both.
void CRenderWindowBase::PostCode(WPARAM code) {
  if (m_window) PostMessageA(m_window, WM_COMMAND, code, 0);
}

// A back end takes precedence over a GL binding. The device comes with one reference, which the
// caller must release; after null the reason is recorded.
IRenderDevice* CRenderWindowBase::MakeRenderer() {
  IRenderDevice* renderer = nullptr;
  if (m_backEnd) {
    auto* device = new (std::nothrow) CBackEndRenderDevice;
    if (!device) return RecordOutOfMemory(), nullptr;
    device->Attach(this, m_backEnd.get());
    renderer = device;
  } else if (m_binding) {
    auto* device = new (std::nothrow) COpenGlRenderDevice;
    if (!device) return RecordOutOfMemory(), nullptr;
    device->Attach(this, m_binding.get());
    renderer = device;
  } else {
    return RecordError(E_UNEXPECTED), nullptr;
  }
  renderer->AddRef();
  return renderer;
}

DWORD CRenderWindowBase::Run() {
  RenderThreadLocal local;
  local.window = this;
  t_render = &local;
  if (!EnterRenderApartment()) {
    // A request may already be set. Finishing the sink and restoring the idle state keeps the
    // window thread from waiting for a frame that will not come.
    PostCode(kFailed);
    m_sink->SetFinished(true);
    ResetEvent(m_request);
    SetEvent(m_idle);
    t_render = nullptr;
    return 0;
  }
  // What this thread uses stays alive while it runs, even when the window
  // lets go of it.
  const std::shared_ptr<COpenGlBinding> binding = m_binding;
  const std::shared_ptr<IRenderBackEnd> backEnd = m_backEnd;
  // The order is the priority, since WaitForMultipleObjects reports the lowest index that is set.
  // A release asked for during a frame is thus served before the next request, and a request
  // already set is rendered before the stop is seen.
  const HANDLE waits[4] = {m_releaseAll, m_trim, m_request, GetStopEvent()};
  RECT client{};
  GetClientRect(&client);
  const LONG pixels = (client.right - client.left) * (client.bottom - client.top);
  IRenderDevice* renderer = nullptr;
  if (binding || backEnd) {
    renderer = MakeRenderer();
    if (!renderer) {
      ForwardRecordedError(GetCurrentThreadId());
      PostCode(kFailed);
      CoUninitialize();
      t_render = nullptr;
      return 0;
    }
  }
  for (;;) {
    const DWORD woken = WaitForMultipleObjects(4, waits, FALSE, INFINITE);
    if (woken == WAIT_OBJECT_0) {
      NotifyReleaseResources(-1);
      // The done event is set last, so a waiting window thread goes on only when the resources are
      // gone.
      ResetEvent(m_releaseAll);
      SetEvent(m_releaseDone);
    } else if (woken == WAIT_OBJECT_0 + 1) {
      NotifyReleaseResources(GetTrimRequest());
      ResetEvent(m_trim);
    } else if (woken == WAIT_OBJECT_0 + 2) {
      bool leave = false;
      RenderFrame(renderer, pixels, &leave);
      if (CurrentThreadAbandoned()) {
        // Given up by the window: touch nothing of its state any more.
        if (renderer) renderer->Release();
        CoUninitialize();
        t_render = nullptr;
        return 0;
      }
      if (leave) break;
    } else {
      // The stop event and a failed wait both end here, so an error in waiting cannot make the
      // loop spin.
      break;
    }
  }
  RenderThreadDone(renderer);
  return 1;
}

void CRenderWindowBase::RenderFrame(IRenderDevice* renderer, LONG pixels, bool* leave) {
  // A copy of its own: WaitUntilIdle replaces m_sink when it gives the thread up, and this frame
  // must go on using the old one.
  const std::shared_ptr<CProgressSink> sink = m_sink;
  ClearRecordedError();
  if (!renderer) {
    // No library to render with: the frame is over, with nothing to report
    // and nothing for a repaint to show.
    sink->SetFinished(true);
    ResetEvent(m_request);
    SetEvent(m_idle);
    return;
  }
  const BOOL reuse = CanReuseImage();
  LARGE_INTEGER frequency{}, start{}, end{};
  if (reuse) {
    if (m_imageCache) m_imageCache->Invalidate();
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    // A failed context switch ends the loop; RenderThreadDone then reports the error and restores
    // the events.
    if (FAILED(MakeContextCurrent())) {
      *leave = true;
      return;
    }
  }
  const HRESULT rendered = Render(renderer, sink.get());
  if (CurrentThreadAbandoned()) return;
  // Keeps an error recorded earlier, and records the result only when Render failed without
  // leaving one.
  if (FAILED(rendered) && SUCCEEDED(GetRecordedError())) RecordError(rendered);
  if (reuse) {
    QueryPerformanceCounter(&end);
    if (m_binding && m_imageCache && m_imageCache->GetTransferRate() > 1.0 && frequency.QuadPart > 0) {
      const double seconds = static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
      // Caches only when rendering took more than five times the estimated transfer. 307200 pixels
      // at a rate of 30720000 a second take 0.01 s, so a frame over 0.05 s is kept. The test for a
      // rate above 1.0 also keeps the division away from zero.
      if (seconds > pixels / m_imageCache->GetTransferRate() * 5.0) CacheImage();
    }
    if (FAILED(ReleaseContext())) {
      *leave = true;
      return;
    }
  }
  sink->SetFinished(true);
  const HRESULT recorded = GetRecordedError();
  if (recorded >= 0) {
    // Set before the idle event, so IsUpdatePending has no moment between the two when it answers
    // FALSE.
    m_updatePending = true;
    PostCode(kFrameDone);
  } else if (recorded == E_ABORT) {
    // An abort was asked for, so it is cleared and not forwarded as an error.
    ClearRecordedError();
    PostCode(kAborted);
  } else {
    ForwardRecordedError(GetCurrentThreadId());
    PostCode(kFailed);
  }
  ResetEvent(m_request);
  SetEvent(m_idle);
}

void CRenderWindowBase::RenderThreadDone(IRenderDevice* renderer) {
  // Textures are released while this thread's context still exists, since freeing them needs it.
  // Setting the done event also frees a window thread that waits in RequestReleaseAll.
  NotifyReleaseResources(-1);
  ResetEvent(m_releaseAll);
  SetEvent(m_releaseDone);
  if (m_binding) {
    // The context goes before the DC it was used with.
    if (t_render->context.HasContext()) t_render->context.Delete(m_binding.get());
    if (t_render->dc && m_window) ReleaseDC(m_window, t_render->dc);
    t_render->dc = nullptr;
  }
  if (FAILED(GetRecordedError())) {
    ForwardRecordedError(GetCurrentThreadId());
    PostCode(kFailed);
  }
  // A frame cut short by a failed context switch is over too.
  m_sink->SetFinished(true);
  ResetEvent(m_request);
  SetEvent(m_idle);
  CoUninitialize();
  if (renderer) renderer->Release();
  t_render = nullptr;
}

// Frees resources of the GL binding and of the back end, whichever exist, through a temporary
// device for each. -1 asks for everything, another value is the amount wanted. It works on the
// calling thread's context; a thread that has none skips the GL part.
HRESULT CRenderWindowBase::NotifyReleaseResources(LONG bytes) {
  if (m_binding) {
    RendererHold device(new (std::nothrow) COpenGlRenderDevice);
    if (!device.get()) return RecordOutOfMemory();
    device.get()->AddRef();
    static_cast<COpenGlRenderDevice*>(device.get())->Attach(this, m_binding.get());
    if (ThreadContext().HasContext()) {
      if (HRESULT hr = MakeContextCurrent(); FAILED(hr)) return hr;
      if (HRESULT hr = ReleaseResources(device.get(), bytes); FAILED(hr)) {
        // The context is released on failure too, and the first error is the one returned.
        ReleaseContext();
        return hr;
      }
      if (HRESULT hr = ReleaseContext(); FAILED(hr)) return hr;
    }
  }
  if (m_backEnd) {
    RendererHold device(new (std::nothrow) CBackEndRenderDevice);
    if (!device.get()) return RecordOutOfMemory();
    device.get()->AddRef();
    static_cast<CBackEndRenderDevice*>(device.get())->Attach(this, m_backEnd.get());
    if (HRESULT hr = ReleaseResources(device.get(), bytes); FAILED(hr)) return hr;
    // Asked for everything: no texture stays on the device, also none a
    // renderer forgot to delete.
    if (bytes == -1) m_backEnd->ReleaseAllTextures();
  }
  return S_OK;
}
