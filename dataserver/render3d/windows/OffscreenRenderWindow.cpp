/*
 * Renders one frame into m_surface, going on to another way of drawing when one fails.
 * RenderToBitmap sizes the surface first, because the ways draw or copy into it. The window way
 * lets the render thread draw and pumps messages until WindowProc has caught the thread's
 * notification in m_lastCode. The other two call Render on the caller's thread with
 * m_pbufferBinding set around it, which steers Present away from the window. They judge the frame
 * by the recorded error, so they clear that record first.
 */
#include "dataserver/render3d/windows/OffscreenRenderWindow.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/device/OpenGlPbuffer.h"
#include "dataserver/render3d/device/OpenGlRenderDevice.h"
#include "dataserver/render3d/device/RenderMemoryManager.h"
#include "platform/gl/WinGl.h"
#include "platform/win/WindowMessages.h"

namespace {

// Holds a device reference for the length of a scope, whichever way it is left; null is allowed.
class DeviceRef {
 public:
  explicit DeviceRef(COpenGlRenderDevice* device) : m_device(device) {
    if (m_device) m_device->AddRef();
  }
  ~DeviceRef() {
    if (m_device) m_device->Release();
  }
  COpenGlRenderDevice* get() const { return m_device; }

 private:
  COpenGlRenderDevice* m_device;
};

// The ways share the caller's progress object, so one that failed may have left it advanced or
// finished; the next starts again from zero.
void ResetProgress(CProgressSink& sink) {
  sink.SetPosition(0.0);
  sink.SetFinished(false);
}

}  // namespace

BOOL COffscreenRenderWindow::GetClientRect(RECT* rect) {
  if (GetWindow()) return CRenderWindowBase::GetClientRect(rect);
  *rect = RECT{0, 0, m_surface.GetWidth(), m_surface.GetHeight()};
  return TRUE;
}

HRESULT COffscreenRenderWindow::Present() {
  if (COpenGlBinding* gl = m_pbufferBinding) {
    GLint drawBuffer = GL_BACK;
    gl->glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    if (HRESULT hr = COpenGlBinding::CheckGlError(gl); FAILED(hr)) return hr;
    // A frame drawn to another buffer than the back one needs no swap. PbufferPath queries the
    // same state to tell CopyToBitmap which buffer was drawn.
    if (drawBuffer != GL_BACK) return S_OK;
    if (m_pbufferDc && !gl->SwapBuffers(m_pbufferDc)) return RecordOsError(kErrOsError);
    return S_OK;
  }
  return CRenderWindowBase::Present();
}

LRESULT COffscreenRenderWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The frame's outcome is the call's result: it is kept, not shown.
  if (message == WM_COMMAND && LOWORD(wParam) <= kAborted) {
    m_lastCode = static_cast<LONG>(LOWORD(wParam));
    return 0;
  }
  return CRenderWindowBase::WindowProc(message, wParam, lParam);
}

HRESULT COffscreenRenderWindow::WindowPath(int width, int height, IUnknown* progress) {
  HRESULT result = E_FAIL;
  if (FAILED(Create(nullptr, 0))) return result;
  bool quit = false;
  int quitCode = 0;
  // The copy below is made after the render thread has finished its frame, so this way is taken
  // only when a swap leaves the image intact; otherwise result stays E_FAIL.
  if (SwapPreservesImage()) {
    // Reset before StartRender, or the notification of an earlier frame would pass for this one's.
    m_lastCode = -1;
    if (SUCCEEDED(SetPosition(RECT{0, 0, width, height}, FALSE)) && SUCCEEDED(StartRender(progress))) {
      CProgressSink watch(progress);
      MSG msg;
      // Until the frame is over; the thread's notification is the outcome.
      while (IsBusy() && !watch.IsFinished()) {
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1) {
          quit = got == 0;
          quitCode = static_cast<int>(msg.wParam);
          break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      Stop(kStopTimeoutMs);
      // The notification may still be queued.
      while (m_lastCode < 0 && PeekMessageA(&msg, GetWindow(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
        DispatchMessageA(&msg);
      if (m_lastCode == kFrameDone)
        result = CopyToBitmap(&m_surface, TRUE);
      else if (m_lastCode == kAborted)
        result = E_ABORT;
      else if (m_lastCode == kFailed)
        result = FAILED(GetRecordedError()) ? GetRecordedError() : RecordError(E_FAIL);
    }
  }
  Destroy();
  // The stopped thread posts nothing more: what it posted is delivered now,
  // and a quit met on the way is kept for the caller's loop.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Posted after the loop, because inside it PeekMessageA would fetch the quit again and again.
  if (quit) PostQuitMessage(quitCode);
  if (result == S_OK) m_lastPath = 1;
  return result;
}

HRESULT COffscreenRenderWindow::PbufferPath(int width, int height, CProgressSink& sink) {
  TheRenderMemoryManager().RegisterWindow(this);
  ClearRecordedError();
  ResetProgress(sink);
  HRESULT result = E_FAIL;
  {
    COpenGlPbuffer pbuffer;
    if (SUCCEEDED(pbuffer.Create(width, height))) {
      DeviceRef device(new (std::nothrow) COpenGlRenderDevice);
      if (!device.get()) {
        result = RecordOutOfMemory();
      } else {
        device.get()->Attach(this, &pbuffer);
        if (SUCCEEDED(pbuffer.MakeCurrent())) {
          m_pbufferDc = pbuffer.GetDC();
          m_pbufferBinding = &pbuffer;
          Render(device.get(), &sink);
          // What Render recorded decides, not what it returned; the copy then needs the pbuffer
          // still current.
          result = GetRecordedError();
          if (result >= 0) {
            GLint drawBuffer = GL_BACK;
            pbuffer.glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
            result = COpenGlBinding::CheckGlError(&pbuffer);
            if (SUCCEEDED(result)) result = CopyToBitmap(&m_surface, drawBuffer == GL_BACK, &pbuffer);
          }
          m_pbufferBinding = nullptr;
          m_pbufferDc = nullptr;
          pbuffer.ReleaseCurrent();
        } else {
          result = GetRecordedError();
        }
      }
      pbuffer.Release();
    } else {
      result = GetRecordedError();
    }
  }
  TheRenderMemoryManager().UnregisterWindow(this);
  if (result == S_OK) m_lastPath = 2;
  // Other success codes become S_OK, or RenderToBitmap would go on to the bitmap way after a good
  // frame.
  return FAILED(result) ? result : S_OK;
}

HRESULT COffscreenRenderWindow::BitmapPath(CProgressSink& sink) {
  TheRenderMemoryManager().RegisterWindow(this);
  ClearRecordedError();
  ResetProgress(sink);
  COpenGlBinding binding;
  HRESULT result = binding.Load();
  if (SUCCEEDED(result)) {
    DeviceRef device(new (std::nothrow) COpenGlRenderDevice);
    if (!device.get()) {
      result = RecordOutOfMemory();
    } else {
      device.get()->Attach(this, &binding);
      COpenGlContext context;
      result = context.MakeCurrent(&binding, m_surface.GetDC(), COpenGlContext::kBitmap);
      if (SUCCEEDED(result)) {
        m_pbufferBinding = &binding;  // Present: nothing to swap on a bitmap
        Render(device.get(), &sink);
        m_pbufferBinding = nullptr;
        // Drawing goes straight into the surface's bitmap, so there is no copy; glFinish completes
        // the pending commands before the context goes.
        if (auto finish = reinterpret_cast<void (*)()>(binding.CoreEntry("glFinish"))) finish();
        context.ReleaseCurrent(&binding);
        context.Delete(&binding);
        result = GetRecordedError();
      }
    }
  }
  // Runs after the block above has ended, so the context is deleted and the device reference
  // dropped before the binding is unloaded.
  binding.Unload();
  TheRenderMemoryManager().UnregisterWindow(this);
  if (result == S_OK) m_lastPath = 3;
  return result;
}

HRESULT COffscreenRenderWindow::RenderToBitmap(int width, int height, IUnknown* progress) {
  m_lastPath = 0;
  // For example, -5 by 10 resizes the surface to 0 by 10 and returns with m_lastPath 0.
  if (width <= 0 || height <= 0) {
    // Nothing to render or read back.
    return m_surface.Resize(width < 0 ? 0 : width, height < 0 ? 0 : height);
  }
  if (HRESULT hr = m_surface.Resize(width, height); FAILED(hr)) return hr;
  HRESULT result = WindowPath(width, height, progress);
  if (result == S_OK || result == E_ABORT) return result;
  const LONG kind = GetRendererKind();
  // Kind 0 goes straight to the bitmap, kind 1 tries the pbuffer first; above 1 the window's
  // failure is final.
  if (kind > 1) return result;
  CProgressSink sink(progress);
  if (kind == 1) {
    result = PbufferPath(width, height, sink);
    if (result == S_OK || result == E_ABORT) return result;
  }
  return BitmapPath(sink);
}
