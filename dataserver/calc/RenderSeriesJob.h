#pragma once
// The job that renders a series of views of a source image into a
// destination image through the 3D rendering library's render series,
// handing both images over as image data bridges. The image calculation
// engine's 3D reconstruction runs it; its destination is an 8-bit colour
// image of one plane per rendered frame (or one time point per source
// channel).
//
// Ownership: the owner makes the job with the render series (a reference is
// taken), prepares the destination's geometry, allocates the destination,
// sets both stores (a use of each is taken until the job is destroyed) and
// runs the thread. Threads: PrepareDestination, SetStores and RequestStop on
// the owner's thread; Run on the job's; the progress getters from any.
#include <mutex>

#include "dataserver/foundation/JobThread.h"
#include "platform/atl/CComPtr.h"
#include "dataserver/image/ImageDataStore.h"
#include "interfaces/render3d/RenderSeries.h"

// What the render-series settings give the job.
struct RenderSeriesSettings {
  LONG kind = 0;        // 3: key frames of a 3D rendering; 4: one frame per source channel
  LONG width = 0;       // output samples per line
  LONG height = 0;      // output lines
  LONG frameCount = 0;  // output planes
  LONG options[6] = {};  // kind 3: what the frames take from the key frames
  LONG mode = 0;
};

// The 3D reconstruction an image calculation runs (operation 18): the
// render series (one reference) and its settings.
struct CRenderSeriesRequest {
  CComPtr<IRenderSeries> series;
  RenderSeriesSettings settings;
};

class CRenderSeriesJob : public CJobThread {
 public:
  static constexpr DWORD kInvalidParameters = 0x12000CF9;  // "Invalid parameters for render series operation."

  CRenderSeriesJob(IRenderSeries* series, const RenderSeriesSettings& settings);
  ~CRenderSeriesJob() override;

  // Gives the destination its geometry from the settings, the source and the
  // series' frame count: 3 channels of 8 bits. 0 (reported) on failure.
  int PrepareDestination(CImageGeometry& destination, const RenderSeriesSettings* settings,
                         const CImageGeometry& source);
  void SetStores(CImageDataStore* source, CImageDataStore* destination);
  // What the frames take from the key frames, as the series' Render expects it.
  LONG GetFlagWord() const;

  // Asks a running render to abort, then stops as every job does.
  BOOL RequestStop() override;
  // From the series' progress once the render has started; 0 before.
  double GetProgress() const override;
  LONG GetStepCount() const override;  // the frame being rendered
  LONG GetStepTotal() const override;  // the time point being rendered
  // The render into the destination; 1, errors shown as they happen. The
  // job's thread, or the thread of a calculation that runs it.
  DWORD Run() override;

 private:
  IRenderProgress* Progress() const;

  IRenderSeries* m_series;
  RenderSeriesSettings m_settings;
  CImageDataStore* m_source = nullptr;
  CImageDataStore* m_destination = nullptr;
  mutable std::mutex m_progressLock;
  IRenderProgress* m_progress = nullptr;  // one reference, from the first run on
};
