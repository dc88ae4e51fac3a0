/*
 * Shows an image interactively in a hardware render mode, sharing the work between the window's
 * paint handling and its render thread. Volume and voxel frames are drawn and presented by Render,
 * and a repaint starts a new one through StartFrame. In triangle mode Render only builds meshes,
 * OnRenderDone asks for a repaint and Paint draws them. The settings, frame time and statistics
 * text are shared under m_settingsLock, and the parent window hears of progress through posted
 * WM_COMMAND messages.
 */
#include "dataserver/render3d/windows/HardwareRenderWindow.h"

#include <new>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/device/SurfaceScene.h"
#include "dataserver/render3d/windows/FrameStatistics.h"
#include "platform/base/Clock.h"
#include "platform/gl/WinGl.h"
#include "platform/win/WindowMessages.h"

// The pipeline holder.

CVolumeRenderPipeline* CVolumePipelineHolder::Pipeline() {
  // The pipeline is made on first need and then kept. When that fails an error is recorded and
  // null returned, and the next call tries again.
  if (m_pipeline) return m_pipeline.get();
  VolumeRenderPipelineMaker maker = GetVolumeRenderPipelineMaker();
  if (!maker) return RecordError(E_NOTIMPL), nullptr;
  m_pipeline.reset(maker());
  if (!m_pipeline) RecordOutOfMemory();
  return m_pipeline.get();
}

HRESULT CVolumePipelineHolder::Render(IRenderDevice* device, const CRenderPropertyData& settings,
                                      CImageSource& volume, IUnknown* callback) {
  CVolumeRenderPipeline* pipeline = Pipeline();
  // Pipeline has recorded the reason whenever it returns null, so the recorded error is the
  // result.
  return pipeline ? pipeline->Render(device, settings, volume, callback) : GetRecordedError();
}

HRESULT CVolumePipelineHolder::ReleaseResources(IRenderDevice* device, LONG bytes) {
  // Does not create a pipeline: where none was made there is nothing to release.
  return m_pipeline ? m_pipeline->ReleaseResources(device, bytes) : S_OK;
}

LONG CVolumePipelineHolder::GetStatistic(int index) { return m_pipeline ? m_pipeline->GetStatistic(index) : 0; }

// Each generated setter creates the pipeline if need be, so options can be set before the first
// render. If the creation fails the option is dropped, and Render meets the same failure and
// returns it.
#define YREL_PIPELINE_SETTER(Name)                                 \
  void CVolumePipelineHolder::Name(BOOL flag) {                    \
    if (CVolumeRenderPipeline* pipeline = Pipeline()) pipeline->Name(flag); \
  }
YREL_PIPELINE_SETTER(SetUseDisplayLists)
YREL_PIPELINE_SETTER(SetEnableTexturesIA)
YREL_PIPELINE_SETTER(SetEnablePaletteTextures)
YREL_PIPELINE_SETTER(SetUseXyTexturesOnly)
YREL_PIPELINE_SETTER(SetEnable3DTextures)
YREL_PIPELINE_SETTER(SetEnable3DTextureInterpolation)
#undef YREL_PIPELINE_SETTER

// The window.

namespace {

// Copies the settings under a shared hold; false (E_OUTOFMEMORY recorded)
// when the copy fails.
bool CopySettings(CRenderPropertyData& target, const CRenderPropertyData& source, CSharedLock& lock) {
  // The lock is held for the copy alone, so that a long render does not keep SetRenderProperties
  // waiting.
  CSharedReadGuard hold(&lock);
  if (target.Assign(&source)) return true;
  RecordOutOfMemory();
  return false;
}

}  // namespace

// The surface set gets the window's own lock, so both guard their data with the same one.
CHardwareRenderWindow::CHardwareRenderWindow() { m_surfaces.SetLock(&m_settingsLock); }

CHardwareRenderWindow::~CHardwareRenderWindow() {
  // The thread and window end first: they use what follows.
  Stop(kStopTimeoutMs);
  m_volume.Attach(nullptr);
}

// In triangle mode Render leaves meshes and no picture; the image comes from Paint.
BOOL CHardwareRenderWindow::CanReuseImage() { return m_settings.GetRenderMode() != kRenderSurfaceTriangles; }

HRESULT CHardwareRenderWindow::ReleaseResources(IRenderDevice* renderer, LONG bytes) {
  // The display lists go whatever number of bytes is asked for; the limit and the result concern
  // the pipeline alone.
  m_surfaces.DeleteDisplayLists(renderer);
  return m_pipeline.ReleaseResources(renderer, bytes);
}

void CHardwareRenderWindow::Notify(WORD code) {
  HWND window = GetWindow();
  HWND parent = window ? ::GetParent(window) : nullptr;
  if (!parent) return;
  const WORD id = static_cast<WORD>(GetWindowLongPtrA(window, GWL_ID));
  // Posted and not sent: the render thread calls this too, and a send would block it until the
  // parent's thread handles messages, which that thread does not do while it waits for the render
  // to become idle.
  PostMessageA(parent, WM_COMMAND, MAKEWPARAM(id, code), 0);
}

void CHardwareRenderWindow::StoreFrameTime(LONGLONG start, LONGLONG frequency) {
  LARGE_INTEGER end{};
  QueryPerformanceCounter(&end);
  // Without a usable counter the previous frame time stays.
  if (frequency <= 0) return;
  CSharedReadGuard hold(&m_settingsLock);
  m_frameTime = static_cast<double>(end.QuadPart - start) / static_cast<double>(frequency);
}

HRESULT CHardwareRenderWindow::StartFrame(const CRenderPropertyData& settings, BOOL forceRelease, IUnknown* volume,
                                          IUnknown* callback) {
  CProgressSink sink(callback);
  // The render must be idle before the settings and volume below are replaced, since Render uses
  // the attached volume while it draws. If the wait fails, nothing has been changed yet.
  if (IsBusy()) {
    if (HRESULT hr = WaitUntilIdle(kStopTimeoutMs); FAILED(hr)) return hr;
  }
  // The modes are compared before Assign overwrites the old one; resources made for another mode
  // are of no use to the new frame.
  if (forceRelease || settings.GetRenderMode() != m_settings.GetRenderMode()) RequestReleaseAll();
  if (!m_settings.Assign(&settings)) return RecordOutOfMemory();
  // Paint and Resize pass the object that is already attached, which is then left as it is.
  if (volume != m_volume.GetObject()) m_volume.Attach(volume);
  CSafeString text;
  if (!text.LoadTableString(settings.GetRenderMode() == kRenderSurfaceTriangles ? kTextTriangulating
                                                                                 : kTextRendering))
    return RecordOutOfMemory();
  sink.SetText(text);
  ClearRecordedError();
  if (HRESULT hr = StartRender(callback); FAILED(hr)) return hr;
  return S_OK;
}

HRESULT CHardwareRenderWindow::SetRenderProperties(const CRenderPropertyData& settings) {
  {
    // The inner block ends the exclusive hold before the repaint is requested, as painting takes
    // the same lock to copy the settings.
    CExclusiveGuard hold(&m_settingsLock);
    if (!m_settings.Assign(&settings)) return RecordOutOfMemory();
  }
  Invalidate();
  return GetRecordedError();
}

double CHardwareRenderWindow::GetFrameTime() {
  CSharedReadGuard hold(&m_settingsLock);
  return m_frameTime;
}

LONG CHardwareRenderWindow::GetStatistic(int index) {
  // The index is passed on to the stage that draws the current mode, so the same index has a
  // meaning in one mode only; voxel frames have no statistics.
  switch (m_settings.GetRenderMode()) {
    case kRenderSurfaceAccurate:
      return m_pipeline.GetStatistic(index);
    case kRenderSurfaceTriangles:
      return m_surfaces.GetDrawCount(index);
    default:
      return 0;
  }
}

std::string CHardwareRenderWindow::GetLastStatisticsText() {
  // The string is copied under the lock, because the render thread may replace it at any time.
  CSharedReadGuard hold(&m_settingsLock);
  return m_statistics;
}

HRESULT CHardwareRenderWindow::Render(IRenderDevice* renderer, CProgressSink* sink) {
  CRenderPropertyData settings;
  // The frame works from its own copy, so a change of settings during the render cannot mix two
  // states in one picture.
  if (!CopySettings(settings, m_settings, m_settingsLock)) return GetRecordedError();
  LARGE_INTEGER frequency{}, start{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  COpenGlBinding* gl = GetBinding();
  HRESULT result = S_OK;
  switch (settings.GetRenderMode()) {
    case kRenderSurfaceAccurate: {
      if (gl) gl->glDrawBuffer(GL_BACK);
      m_pipeline.SetUseDisplayLists(GetRendererKind() == 1 && m_useDisplayLists);
      m_pipeline.SetEnableTexturesIA(m_texturesIA);
      m_pipeline.SetEnablePaletteTextures(m_paletteTextures);
      m_pipeline.SetUseXyTexturesOnly(m_xyOnly);
      m_pipeline.SetEnable3DTextures(m_textures3d);
      m_pipeline.SetEnable3DTextureInterpolation(m_interpolation3d);
      // The setters above may have recorded a failure to create the pipeline. It can be cleared
      // here, because Render tries the creation again and records its own error.
      ClearRecordedError();
      result = m_pipeline.Render(renderer, settings, m_volume, sink->GetCallback());
      if (SUCCEEDED(result)) {
        if (m_benchmark || m_details) {
          // Taken before the text is drawn, so the time shown covers the volume alone; the time
          // stored after Present also includes the text and the presentation.
          const double seconds = FinishedFrameSeconds(renderer, start.QuadPart, frequency.QuadPart);
          const std::string text = VolumeStatisticsText(m_benchmark, m_details, seconds,
                                                        [this](int i) { return m_pipeline.GetStatistic(i); });
          DrawStatisticsText(renderer, text);
          // The hold ends with this block, before StoreFrameTime takes the same lock; holding it
          // on would block the thread against itself.
          CExclusiveGuard hold(&m_settingsLock);
          m_statistics = text;
        }
        result = Present();
        StoreFrameTime(start.QuadPart, frequency.QuadPart);
      }
      break;
    }
    case kRenderSurfaceTriangles:
      // Only the meshes are built here, without a Present; OnRenderDone then triggers the Paint
      // that draws them.
      result = m_surfaces.BuildFromImage(m_volume.GetObject(), sink->GetCallback(), settings);
      break;
    case kRenderSurfaceVoxels:
      // Draws into the back buffer when a swap keeps its image, else directly into the visible
      // one.
      if (gl) gl->glDrawBuffer(SwapPreservesImage() ? GL_BACK : GL_FRONT);
      result = DrawSurfaceScene(renderer, m_volume.GetObject(), sink->GetCallback(), settings);
      if (SUCCEEDED(result)) {
        result = Present();
        StoreFrameTime(start.QuadPart, frequency.QuadPart);
      }
      break;
    default:
      return RecordError(E_UNEXPECTED);
  }
  // Done before the parent is notified, so that an error is on record by the time the failure
  // message is posted.
  if (FAILED(result) && SUCCEEDED(GetRecordedError())) RecordError(result);
  Notify(SUCCEEDED(result) ? kFrameSucceeded : kFrameFailed);
  return result;
}

// Triangle frames are drawn at once from the finished meshes. The other two modes only start a
// render here and return before the picture exists.
HRESULT CHardwareRenderWindow::Paint(IRenderDevice* renderer, CProgressSink* sink) {
  switch (m_settings.GetRenderMode()) {
    case kRenderSurfaceTriangles: {
      // Display lists are used only with renderer kind 1 and only while the option is on.
      m_surfaces.SetListsEnabled(GetRendererKind() == 1 && m_useDisplayLists);
      if (COpenGlBinding* gl = GetBinding()) gl->glDrawBuffer(GL_BACK);
      LARGE_INTEGER frequency{}, start{};
      QueryPerformanceFrequency(&frequency);
      QueryPerformanceCounter(&start);
      CRenderPropertyData settings;
      if (!CopySettings(settings, m_settings, m_settingsLock)) return GetRecordedError();
      HRESULT hr = m_surfaces.Draw(renderer, settings);
      if (FAILED(hr)) return hr;
      if (m_benchmark || m_details) {
        const double seconds = FinishedFrameSeconds(renderer, start.QuadPart, frequency.QuadPart);
        const std::string text =
            SurfaceStatisticsText(seconds, [this](int i) { return m_surfaces.GetDrawCount(i); });
        DrawStatisticsText(renderer, text);
        // As in Render, the lock covers the assignment only and is free again when StoreFrameTime
        // needs it.
        CExclusiveGuard hold(&m_settingsLock);
        m_statistics = text;
      }
      hr = Present();
      StoreFrameTime(start.QuadPart, frequency.QuadPart);
      return hr;
    }
    case kRenderSurfaceAccurate:
    case kRenderSurfaceVoxels: {
      sink->SetPosition(0.0);
      // Passes the window's own settings and volume without a forced release, so the frame repeats
      // the current scene and can use the resources already loaded.
      const HRESULT hr = StartFrame(m_settings, FALSE, m_volume.GetObject(), sink->GetCallback());
      Notify(kFrameStarted);
      return hr;
    }
    default:
      return S_OK;
  }
}

void CHardwareRenderWindow::OnRenderDone() {
  const LONG mode = m_settings.GetRenderMode();
  if (mode == kRenderSurfaceTriangles) {
    // The meshes are ready but nothing has been drawn from them; the repaint does that.
    Invalidate();
  } else if (mode == kRenderSurfaceAccurate || mode == kRenderSurfaceVoxels) {
    // The render thread presented the frame itself, so no repaint follows to
    // end the update; one already asked for keeps it.
    HWND window = GetWindow();
    if (!window || !GetUpdateRect(window, nullptr, FALSE)) SetUpdatePending(false);
  }
}

HRESULT CHardwareRenderWindow::Resize(IRenderDevice* renderer, CProgressSink* sink) {
  if (renderer) {
    // Shows the plain background at the new size until the next frame is ready.
    renderer->Clear(m_settings.GetBackgroundColor());
    Present();
  }
  const LONG mode = m_settings.GetRenderMode();
  // These two modes present from the render thread, so the new size needs a new render; triangle
  // meshes do not depend on the window size and are simply drawn again by Paint.
  if (mode == kRenderSurfaceAccurate || mode == kRenderSurfaceVoxels)
    return StartFrame(m_settings, FALSE, m_volume.GetObject(), sink->GetCallback());
  return mode;
}
