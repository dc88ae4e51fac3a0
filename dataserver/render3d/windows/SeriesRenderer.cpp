/*
 * Renders a series of frames, one per output plane and time point, into an 8-bit RGB image. Run
 * works on its own copy of the caller's series; RunCopy checks the images, sets the output's pixel
 * size and then branches by render mode. Software modes are rendered frame by frame in RunCopy
 * itself, while the hardware modes go through RenderToBitmap, with Render drawing the frames on a
 * device. Both ways interpolate the settings for each frame and end in CopyBitmapToImage. Progress
 * and abort requests go through the progress sink, and Render reports failures through the
 * recorded error.
 */
#include "dataserver/render3d/windows/SeriesRenderer.h"

#include <algorithm>
#include <cmath>

#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/SafeString.h"
#include "dataserver/render3d/core/LibraryMessages.h"
#include "dataserver/render3d/core/ProgressSink.h"
#include "dataserver/render3d/device/SurfaceScene.h"
#include "dataserver/render3d/software/SoftwareRendererSet.h"
#include "dataserver/render3d/stages/SurfaceSet.h"
#include "dataserver/render3d/windows/HardwareRenderWindow.h"
#include "interfaces/dataserver/ImageDataProvider.h"
#include "platform/gl/WinGl.h"

namespace {

bool IsHardwareMode(LONG mode) { return mode == 4 || mode == 7 || mode == 8; }

// The output's needs: 3 channels of 8 bits, every count positive; the
// input's counts positive.
bool ImagesFit(CImageSource& output, CImageSource& input) {
  if (output.GetChannelCount() != 3) return false;
  for (int c = 0; c < 3; ++c)
    if (output.GetDataType(c) != 1) return false;
  if (output.GetSamplesPerLine() <= 0 || output.GetLineCount() <= 0 || output.GetPlaneCount() <= 0 ||
      output.GetTimePointCount() <= 0)
    return false;
  return input.GetSamplesPerLine() > 0 && input.GetLineCount() > 0 && input.GetPlaneCount() > 0 &&
         input.GetTimePointCount() > 0;
}

}  // namespace

// Fills the area common to both sizes; output pixels beyond the bitmap stay untouched. No common
// area counts as success.
HRESULT CSeriesImageRenderer::CopyBitmapToImage(CImageSource& output, int position, int timePoint,
                                                const CDibSurface& surface) {
  const int w = std::min(output.GetSamplesPerLine(), surface.GetWidth());
  const int h = std::min(output.GetLineCount(), surface.GetHeight());
  if (w <= 0 || h <= 0) return S_OK;
  // The three channels' planes locked at once, through two more sources on
  // the same image (a source keeps one lock open), so the bitmap is read in
  // one pass.
  CImageSource green, blue;
  if (!green.Assign(&output) || !blue.Assign(&output)) return GetRecordedError() < 0 ? GetRecordedError() : RecordError(E_FAIL);
  CImageSource* sources[3] = {&output, &green, &blue};
  BYTE** planes[3] = {};
  HRESULT result = S_OK;
  for (int c = 0; c < 3 && result == S_OK; ++c) {
    planes[c] = reinterpret_cast<BYTE**>(sources[c]->LockPlane(c, timePoint, position, CImageSource::kWrite, 1));
    if (!planes[c]) result = GetRecordedError() < 0 ? GetRecordedError() : RecordError(E_FAIL);
  }
  if (result == S_OK) {
    const auto* bits = static_cast<const DWORD*>(surface.GetBits());
    const size_t stride = static_cast<size_t>(surface.GetWidth());
    // The bitmap is bottom-up, 0x00RRGGBB.
    for (int y = 0; y < h; ++y) {
      const DWORD* pixel = bits + stride * static_cast<size_t>(h - 1 - y);
      BYTE* __restrict red = planes[0][y];
      BYTE* __restrict greenRow = planes[1][y];
      BYTE* __restrict blueRow = planes[2][y];
      for (int x = 0; x < w; ++x) {
        const DWORD p = pixel[x];
        // For example 0x00FF8040 gives red 255, green 128 and blue 64.
        red[x] = static_cast<BYTE>(p >> 16);
        greenRow[x] = static_cast<BYTE>(p >> 8);
        blueRow[x] = static_cast<BYTE>(p);
      }
    }
  }
  // Runs over all three sources even after a failed lock, so that no plane stays locked. A failing
  // unlock is reported only if nothing failed before it.
  for (CImageSource* source : sources)
    if (!source->Unlock() && result == S_OK)
      result = GetRecordedError() < 0 ? GetRecordedError() : RecordError(E_FAIL);
  return result;
}

// Tells whether one mesh can serve the whole series: the keys must agree with the first one in the
// detail limit (flag 0x1) and in the lower thresholds (flag 0x800). A value whose flag is not set
// is not compared, and a single key is shareable at once.
BOOL CSeriesImageRenderer::IsMeshShareable(CRenderSeriesData& series) {
  const int keys = series.GetKeyCount();
  const LONG flags = series.GetFlags();
  const CRenderPropertyData* first = series.GetKey(0);
  for (int k = 1; k < keys; ++k) {
    const CRenderPropertyData* key = series.GetKey(k);
    if ((flags & 0x1) && key->GetSurfaceDetailLimit() != first->GetSurfaceDetailLimit()) return FALSE;
    if (flags & 0x800)
      for (int c = 0; c < first->GetChannelCount(); ++c)
        if (std::fabs(key->GetLowerThreshold(c) - first->GetLowerThreshold(c)) > 1e-10) return FALSE;
  }
  return TRUE;
}

// Positions are the output's planes. The time points are cut to what the input has left from the
// base time index: 10 input points, index 7 and 5 output points give 3. An index at or past the
// end gives zero or less, and the frame loops do not run.
void CSeriesImageRenderer::FrameGrid(int& positions, int& timePoints) {
  positions = m_series.GetOutputImage().GetPlaneCount();
  timePoints = m_series.GetOutputImage().GetTimePointCount();
  const int remaining = m_series.GetInputImage().GetTimePointCount() - m_series.Base().GetTimeIndex();
  if (remaining < timePoints) timePoints = remaining;
}

HRESULT CSeriesImageRenderer::Run(CRenderSeriesData* series, IUnknown* surface, IUnknown* progress) {
  HRESULT result = S_OK;
  if (!series) {
    result = RecordError(E_INVALIDARG);
  } else {
    bool copied = false;
    {
      // The lock is held for the copy alone, so the rendering, which reads m_series, does not keep
      // the owner waiting.
      CSharedReadGuard hold(m_ownerLock);
      copied = m_series.Assign(series);
    }
    result = copied ? RunCopy(surface, progress) : RecordOutOfMemory();
  }
  // The cleanup is reached on success and failure alike, so RunCopy can return from anywhere. It
  // also releases a surface that Render never took over, and stops the thread before the window is
  // destroyed.
  m_series.SetInputImage(nullptr);
  m_series.SetOutputImage(nullptr);
  CProgressSink(progress).SetFinished(true);
  if (m_surface) m_surface->Release(), m_surface = nullptr;
  Stop(kStopTimeoutMs);
  Destroy();
  return result;
}

HRESULT CSeriesImageRenderer::RunCopy(IUnknown* surface, IUnknown* progress) {
  CProgressSink sink(progress);
  sink.SetFrameCounter(0);
  sink.SetTimeCounter(0);
  CImageSource& output = m_series.GetOutputImage();
  CImageSource& input = m_series.GetInputImage();
  if (!input.Connect() || !output.Connect()) return GetRecordedError() < 0 ? GetRecordedError() : RecordError(E_FAIL);
  if (!ImagesFit(output, input)) return RecordError(E_INVALIDARG);
  int positions = 0, timePoints = 0;
  FrameGrid(positions, timePoints);
  CSafeString text;
  if (!text.LoadTableString(kTextRendering) || !sink.SetText(text)) return RecordOutOfMemory();

  const CRenderPropertyData& base = m_series.Base();
  const LONG mode = base.GetRenderMode();
  // The output's pixel size: the input's diagonal over the zoom, spread over
  // the smaller side. The store keeps its own size when none can be given.
  {
    const double vx = input.GetVoxelSizeX(false), vy = input.GetVoxelSizeY(false), vz = input.GetVoxelSizeZ(false);
    const double w = input.GetSamplesPerLine(), h = input.GetLineCount(), d = input.GetPlaneCount();
    // The hardware modes zoom by the object scale, the software modes by its
    // stored reciprocal; the two part when the scale alone was set.
    const double scale = base.GetProjectionDistance();
    // A scale too small to invert is passed on as the zoom itself, fails the test below and so
    // leaves the pixel size alone.
    const double zoom = IsHardwareMode(mode) ? (scale > 1e-20 ? 1.0 / scale : scale) : base.GetProjectionZoom();
    const int W = output.GetSamplesPerLine(), H = output.GetLineCount();
    IImageDataProvider* provider = nullptr;
    if (vx >= 1e-20 && vy >= 1e-20 && vz >= 1e-20 && zoom >= 1e-20 && W > 0 && H > 0 &&
        SUCCEEDED(output.GetObject()->QueryInterface(IID_PPV_ARGS(&provider)))) {
      // For example 100 x 100 x 50 voxels of size 1 x 1 x 2 have a diagonal of 173.2; at zoom 1
      // and an output of 400 x 300 a pixel is 173.2 / 300 = 0.577 wide and high, at zoom 2 half of
      // that.
      const double size = std::sqrt((w * vx) * (w * vx) + (h * vy) * (h * vy) + (d * vz) * (d * vz)) / zoom /
                          std::min(W, H);
      provider->SetVoxelSizeX(size);
      provider->SetVoxelSizeY(size);
      provider->Release();
    }
  }
  sink.SetFinished(false);
  sink.SetTotal(static_cast<double>(positions) * timePoints);
  if (mode > 8 || mode < 0) return RecordError(E_NOTIMPL);

  if (!IsHardwareMode(mode)) {
    CRenderPropertyData frame;
    for (int t = 0; t < timePoints; ++t) {
      sink.SetTimeCounter(t);
      for (int p = 0; p < positions; ++p) {
        sink.SetFrameCounter(p);
        if (HRESULT hr = m_series.InterpolateFrame(frame, p, t); hr < 0) return hr;
        if (HRESULT hr = RenderSoftwareFrame(frame, p, t, progress); FAILED(hr)) return hr;
        // Counts finished frames: with 10 positions, t = 2 and p = 3 give 24. The abort is looked
        // at after the copy, so the frames done so far stay in the output.
        sink.SetPosition(static_cast<double>(t) * positions + p + 1);
        if (sink.IsAbortRequested()) return E_ABORT;
      }
    }
    return S_OK;
  }
  if (mode == 7 && surface) {
    surface->AddRef();
    m_surface = surface;
  }
  if (HRESULT hr = SetRendererKind(base.GetRendererType()); FAILED(hr)) return hr;
  return RenderToBitmap(output.GetSamplesPerLine(), output.GetLineCount(), progress);
}

HRESULT CSeriesImageRenderer::RenderSoftwareFrame(const CRenderPropertyData& frame, int position, int timePoint,
                                                  IUnknown* progress) {
  CDibSurface bitmap;
  CImageSource& output = m_series.GetOutputImage();
  if (HRESULT hr = bitmap.Resize(output.GetSamplesPerLine(), output.GetLineCount()); FAILED(hr)) return hr;
  const LONG mode = frame.GetRenderMode();
  if (mode > 6 || mode == 4) {
    RecordError(E_NOTIMPL);
  } else {
    CSoftwareRendererSet renderers;
    if (HRESULT hr = renderers.Render(m_series.GetInputImage().GetObject(), progress, nullptr, &frame); FAILED(hr))
      return hr;
    if (HRESULT hr = renderers.RenderToBitmap(&bitmap, &frame); FAILED(hr)) return hr;
  }
  return CopyBitmapToImage(output, position, timePoint, bitmap);
}

// Returns S_OK on each path; the caller has to look at the recorded error and the abort request.
// The pipeline and surface set live for the whole series, so that frames can share what was built.
HRESULT CSeriesImageRenderer::Render(IRenderDevice* renderer, CProgressSink* sink) {
  CVolumePipelineHolder pipeline;
  CSurfaceSet surfaces;
  CRenderPropertyData frame;
  CImageSource& input = m_series.GetInputImage();
  CImageSource& output = m_series.GetOutputImage();
  if (!input.Connect() || !output.Connect()) return S_OK;
  int positions = 0, timePoints = 0;
  FrameGrid(positions, timePoints);
  IUnknown* callback = sink ? sink->GetCallback() : nullptr;
  const LONG mode = m_series.Base().GetRenderMode();
  const BOOL shareable = IsMeshShareable(m_series);
  bool loaded = false;
  if (mode == 7 && m_surface && shareable) {
    if (SUCCEEDED(surfaces.LoadFromSource(m_surface, input.GetObject()))) {
      loaded = true;
    } else {
      // The error must go, or the check after the first frame would take it for a drawing failure
      // and end the series. The mesh is then built from the image instead.
      ClearRecordedError();
      surfaces.Assign(nullptr);
    }
  }
  // Cleared with the release, so that Run does not release it a second time.
  if (m_surface) m_surface->Release(), m_surface = nullptr;

  CDibSurface bitmap;
  int n = 0;
  for (int t = 0; t < timePoints; ++t) {
    if (sink) sink->SetTimeCounter(t);
    for (int p = 0; p < positions; ++p, ++n) {
      if (sink) sink->SetFrameCounter(p), sink->SetPosition(n);
      if (m_series.InterpolateFrame(frame, p, t) < 0) goto done;
      HRESULT drawn = S_OK;
      switch (frame.GetRenderMode()) {
        case 4:
          drawn = pipeline.Render(renderer, frame, input, callback);
          break;
        case 7:
          // A shareable mesh is built for the first frame and kept; otherwise it is rebuilt for
          // each frame from that frame's settings.
          if (!(loaded && shareable)) {
            drawn = surfaces.BuildFromImage(input.GetObject(), callback, frame);
            if (SUCCEEDED(drawn)) loaded = shareable != FALSE;
          }
          if (SUCCEEDED(drawn)) drawn = surfaces.Draw(renderer, frame);
          break;
        case 8:
          drawn = DrawSurfaceScene(renderer, input.GetObject(), callback, frame);
          break;
        default:
          drawn = RecordError(E_NOTIMPL);
      }
      // Keeps an error already recorded, and otherwise records the result, which would be lost
      // behind the S_OK returned.
      if (FAILED(drawn) && GetRecordedError() >= 0) RecordError(drawn);
      if (GetRecordedError() < 0 || (sink && sink->IsAbortRequested())) goto done;
      {
        // Read from the buffer drawn into, before any swap.
        BOOL fromBack = TRUE;
        COpenGlBinding* gl = GetDrawBinding() ? GetDrawBinding() : GetBinding();
        if (gl && GetRendererKind() <= 1) {
          // Starts as GL_BACK, so the back buffer is read if the query stores nothing. A context
          // drawing to the front buffer is read from there.
          GLint drawBuffer = GL_BACK;
          gl->glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
          fromBack = drawBuffer == GL_BACK;
        }
        if (FAILED(CopyToBitmap(&bitmap, fromBack, GetDrawBinding())) ||
            FAILED(CopyBitmapToImage(output, p, t, bitmap)))
          goto done;
      }
    }
    // The pipeline's resources are kept across the positions of one time point and released before
    // the next.
    if (mode == 4) pipeline.ReleaseResources(renderer, -1);
  }
done:
  // Failures, aborts and the normal end all meet here, while the renderer needed for the release
  // is still at hand. After a normal end in mode 4 this repeats the release made in the loop.
  if (mode == 4) pipeline.ReleaseResources(renderer, -1);
  surfaces.DeleteDisplayLists(renderer);
  return S_OK;
}
