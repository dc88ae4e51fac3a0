/*
 * Renders frames on the processor for an interactive view, and paints the last one.
 * SetSceneAndRender waits out a running frame, stores the settings and image, and starts the
 * render thread, whose Render works on a private copy of the settings and times the frame. When
 * the frame is done, OnRenderDone invalidates the window, and the next Paint presents the
 * renderers' result. The lock guards the settings and the frame time between the two threads,
 * while the image is changed only when no frame is running.
 */
#include "dataserver/render3d/windows/SoftwareRenderDisplay.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/core/ColorConversion.h"
#include "dataserver/render3d/core/ProgressSink.h"
#include "dataserver/render3d/software/RendererFactoryTable.h"
#include "platform/base/Clock.h"
#include "platform/win/gdi/WinGdi.h"

CSoftwareRenderDisplay::~CSoftwareRenderDisplay() {
  // The thread goes before the renderers and settings it uses.
  Destroy();
}

HRESULT CSoftwareRenderDisplay::SetSceneAndRender(const CRenderPropertyData* settings, IUnknown* image,
                                                  IUnknown* progress) {
  if (IsBusy()) {
    if (HRESULT hr = WaitUntilIdle(kStopTimeoutMs); FAILED(hr)) {
      // The error the failed wait recorded, if there is one, says more than the wait's own code.
      const HRESULT recorded = GetRecordedError();
      return recorded < 0 ? recorded : hr;
    }
  }
  // The render thread is idle: no lock needed for the copy.
  if (!m_settings.Assign(settings)) return RecordOutOfMemory();
  if (image != m_image.GetObject()) m_image.Attach(image);
  CProgressSink sink(progress);
  CSafeString text;
  if (!text.LoadTableString(kTextRendering)) return RecordOutOfMemory();
  sink.SetText(text);
  ClearRecordedError();
  if (HRESULT hr = StartRender(progress); FAILED(hr)) return hr;
  return S_OK;
}

HRESULT CSoftwareRenderDisplay::UpdateSettings(const CRenderPropertyData* settings) {
  int copied;
  {
    CExclusiveGuard hold(&m_lock);
    copied = m_settings.Assign(settings);
  }
  if (!copied) return RecordOutOfMemory();
  Invalidate();
  return S_OK;
}

double CSoftwareRenderDisplay::GetLastRenderSeconds() {
  CSharedReadGuard hold(&m_lock);
  return m_frameSeconds;
}

void CSoftwareRenderDisplay::Render(CProgressSink* sink) {
  CRenderPropertyData local;
  {
    // The lock is held only for the copy, so UpdateSettings need not wait for a whole frame.
    CSharedReadGuard hold(&m_lock);
    if (!local.Assign(&m_settings)) {
      RecordOutOfMemory();
      return;
    }
  }
  LARGE_INTEGER frequency{}, start{}, end{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const HRESULT rendered = m_renderers.Render(m_image.GetObject(), sink ? sink->GetCallback() : nullptr, nullptr, &local);
  // An error the renderer has already recorded is kept; its result code is recorded only when
  // there is none.
  if (FAILED(rendered) && GetRecordedError() >= 0) RecordError(rendered);
  QueryPerformanceCounter(&end);
  if (frequency.QuadPart > 0) {
    CExclusiveGuard hold(&m_lock);
    // Ticks over ticks per second: 250000 ticks at 10000000 per second give 0.025 s.
    m_frameSeconds = static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
  }
}

HRESULT CSoftwareRenderDisplay::Paint() {
  HWND window = GetWindow();
  if (!window) return RecordError(E_UNEXPECTED);
  RECT client;
  GetClientRect(&client);
  HDC dc = GetDC(window);
  if (!dc) return RecordOutOfMemory();
  {
    CSharedReadGuard hold(&m_lock);
    // A mode without a software renderer shows the background.
    if (FindRendererFactory(m_settings.GetRenderMode())) {
      m_renderers.Present(dc, client, &m_settings);
    } else {
      HBRUSH brush = CreateSolidBrush(ResolveColor(m_settings.GetBackgroundColor()));
      FillRect(dc, &client, brush);
      DeleteObject(brush);
    }
  }
  ReleaseDC(window, dc);
  return S_OK;
}

// Runs on the window thread, reached through the posted kFrameDone, so the new frame appears with
// the next WM_PAINT.
void CSoftwareRenderDisplay::OnRenderDone() { Invalidate(); }
