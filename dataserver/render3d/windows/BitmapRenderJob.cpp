/*
 * Fills a host bitmap with the 3D view by producing the image in the surface of an off-screen
 * window and then painting that surface into the bitmap. RenderToBitmap checks the input, selects
 * the bitmap into a memory DC and picks the hardware or software route by render mode. The
 * hardware route copies the displayed picture if it can, else hands the scene to the off-screen
 * window and runs the modal dialog, whose work is done in Render. Every route ends in the same
 * teardown.
 */
#include "dataserver/render3d/windows/BitmapRenderJob.h"

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/render3d/com/RenderProgress.h"
#include "dataserver/render3d/core/LibraryLock.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/windows/RenderWindowFrame.h"
#include "platform/atl/CComObject.h"
#include "platform/win/gdi/WinGdi.h"

CBitmapRenderJob::CBitmapRenderJob() : m_window(new CBitmapRenderWindow) {}

CBitmapRenderJob::~CBitmapRenderJob() {
  m_window->Destroy();
  m_window->Release();
}

HRESULT CBitmapRenderJob::Render(CProgressSink* sink) {
  // SetScene builds the rectangle from the origin, so right and bottom are the width and height.
  const RECT& target = m_window->GetTarget();
  return m_window->RenderToBitmap(target.right, target.bottom, sink->GetCallback());
}

HRESULT CBitmapRenderJob::RenderHardware(CRenderWindowFrame* frame, const CRenderPropertyData& settings,
                                         IUnknown* image, int width, int height) {
  LONG viewWidth = 0, viewHeight = 0;
  CHardwareRenderWindow* display = frame->GetHardwareDisplay();
  // The copy needs an equal size, as nothing is scaled, and a swap that preserves the image, since
  // the buffer's content is otherwise undefined after a swap. A failed copy falls through to a new
  // render.
  if (SUCCEEDED(frame->GetViewSize(&viewWidth, &viewHeight)) && viewWidth == width && viewHeight == height &&
      display->GetWindow() && display->SwapPreservesImage() &&
      SUCCEEDED(display->CopyToBitmap(&m_window->GetSurface(), TRUE))) {
    m_copied = true;
    return S_OK;
  }
  // Drops the error a failed copy may have recorded, so that it is not taken for the outcome of
  // the render that follows.
  ClearRecordedError();
  if (!m_window->GetSettings().Assign(&settings)) return RecordOutOfMemory();
  CComObject<CRenderProgress>* progress = nullptr;
  if (FAILED(CComObject<CRenderProgress>::CreateInstance(&progress)) || !progress) return RecordOutOfMemory();
  // CreateInstance hands out an object with a reference count of zero; this reference keeps it
  // alive through the modal run and is given back after it.
  progress->AddRef();
  progress->put_Total(1.0);
  m_window->SetScene(image, display, width, height);
  HRESULT hr = RunModal(frame->GetWindow(), kDialogId, GetRenderLibraryInstance(), kProgressItem,
                        static_cast<IRenderProgress*>(progress));
  progress->Release();
  return hr;
}

HRESULT CBitmapRenderJob::RenderToBitmap(HBITMAP bitmap, CRenderWindowFrame* frame,
                                         const CRenderPropertyData& settings, IUnknown* image) {
  m_copied = false;
  if (!bitmap || !frame || !frame->GetHardwareDisplay() || !frame->GetSoftwareDisplay())
    return RecordError(E_INVALIDARG);
  CSafeString caption, abort;
  if (!caption.LoadTableString(kTextRenderToBitmap) || !abort.LoadTableString(kTextAbort)) return RecordOutOfMemory();
  if (HRESULT hr = SetItemText(0, caption); FAILED(hr)) return hr;
  if (HRESULT hr = SetItemText(kAbortId, abort); FAILED(hr)) return hr;
  BITMAP info{};
  if (!GetObjectA(bitmap, sizeof info, &info)) return RecordOsError(kErrOsError);
  // A negative height is made positive, so -480 gives 480 rows.
  const int width = info.bmWidth, height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  HDC screen = GetDC(GetDesktopWindow());
  HDC dc = screen ? CreateCompatibleDC(screen) : nullptr;
  HGDIOBJ previous = dc ? SelectObject(dc, bitmap) : nullptr;
  HRESULT hr = S_OK;
  if (!dc) {
    hr = RecordOsError(kErrOsError);
  } else if (GetCurrentObject(dc, OBJ_BITMAP) != bitmap) {
    hr = RecordError(E_INVALIDARG);
  } else {
    const LONG mode = settings.GetRenderMode();
    if (IsHardwareMode(mode)) {
      hr = RenderHardware(frame, settings, image, width, height);
    } else {
      hr = m_window->GetSurface().Resize(width, height);
      if (SUCCEEDED(hr)) hr = frame->GetSoftwareDisplay()->GetRenderers().RenderToBitmap(&m_window->GetSurface(), &settings);
    }
    // The bitmap is touched only here, after success, so a failed or aborted render leaves its
    // content alone.
    if (SUCCEEDED(hr)) {
      const RECT target{0, 0, width, height};
      hr = m_window->GetSurface().Paint(dc, target, 0, 0, 0xFFFFFF);
    }
  }
  // The order matters: the render thread uses the window and the scene, so it is stopped first,
  // and the scene pointers are dropped last.
  m_window->Stop(kStopTimeoutMs);
  m_window->Destroy();
  m_window->DropScene();
  if (dc) {
    // The host's bitmap must leave the DC before the DC is deleted, or the host could not select
    // it elsewhere.
    if (previous) SelectObject(dc, previous);
    DeleteDC(dc);
  }
  if (screen) ReleaseDC(GetDesktopWindow(), screen);
  // Keeps a more specific error that is already recorded and records the result only when there is
  // none.
  if (FAILED(hr) && SUCCEEDED(GetRecordedError())) RecordError(hr);
  return hr;
}
