/*
 * Renders a series of views from a source image into a destination image on a job thread.
 * PrepareDestination sets the geometry, SetStores then supplies both images, and Run wraps them in
 * bridges and calls the series' Render. Run also publishes the series' progress interface under
 * m_progressLock; RequestStop uses it to abort the render and the getters use it to report how far
 * it is.
 */
#include "dataserver/calc/RenderSeriesJob.h"

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/image/ImageDataBridge.h"
#include "dataserver/image/ImageMessages.h"
#include "platform/base/ThreadObject.h"
#include "platform/com/Apartment.h"

CRenderSeriesJob::CRenderSeriesJob(IRenderSeries* series, const RenderSeriesSettings& settings)
    : m_series(series), m_settings(settings) {
  if (m_series) m_series->AddRef();
}

CRenderSeriesJob::~CRenderSeriesJob() {
  // Stop precedes the releases because Run uses all of these pointers.
  Stop(kDefaultStopTimeoutMs);
  if (m_progress) m_progress->Release();
  if (m_series) m_series->Release();
  if (m_source) m_source->Release();
  if (m_destination) m_destination->Release();
}

void CRenderSeriesJob::SetStores(CImageDataStore* source, CImageDataStore* destination) {
  // Both new stores are counted before the old ones are released, so setting the same store again
  // cannot destroy it.
  if (source) source->AddRef();
  if (destination) destination->AddRef();
  if (m_source) m_source->Release();
  if (m_destination) m_destination->Release();
  m_source = source;
  m_destination = destination;
}

int CRenderSeriesJob::PrepareDestination(CImageGeometry& destination, const RenderSeriesSettings* settings,
                                         const CImageGeometry& source) {
  auto fail = [] {
    ReportImageMessage(kInvalidParameters);
    return 0;
  };
  if (!settings || !m_series || settings->width <= 0 || settings->height <= 0) return fail();
  destination.m_nSamples = static_cast<DWORD>(settings->width);
  destination.m_nLines = static_cast<DWORD>(settings->height);
  // Kind 4 puts the source channels on the time axis: a source of 3 channels gives 1 plane and 3
  // time points.
  if (settings->kind == 4) {
    destination.m_nPlanes = 1;
    destination.m_nTimePoints = source.m_nChannels;
  } else {
    destination.m_nTimePoints = 1;
    // A frame count of 0 or less becomes 0 planes, which the check further down rejects unless the
    // series has at most one frame.
    destination.m_nPlanes = settings->frameCount > 0 ? static_cast<DWORD>(settings->frameCount) : 0;
  }
  LONG frames = 0;
  if (FAILED(m_series->get_Count(&frames))) return fail();
  // A series of no or one frame overrides the layout chosen above, whatever the kind and the frame
  // count say.
  if (frames == 0 || frames == 1) {
    destination.m_nPlanes = 1;
    destination.m_nTimePoints = source.m_nChannels;
  }
  // An image without planes or time points could never be rendered into.
  if (destination.m_nPlanes == 0 || destination.m_nTimePoints == 0) return fail();
  if (!destination.SetChannelCount(3)) return fail();
  for (int c = 0; c < 3; ++c) destination.SetChannelDataType(c, kImageType8Bit);
  return 1;
}

// Only kind 3 adds option bits. With options 0 and 3 set, the word is 0xE000 | 0x3B8 | 0x6 =
// 0xE3BE.
LONG CRenderSeriesJob::GetFlagWord() const {
  LONG flags = 0xE000;
  if (m_settings.kind == 3) {
    const LONG bits[6] = {0x3B8, 0x400, 0x800, 0x6, 0x40, 0x1000};
    for (int i = 0; i < 6; ++i)
      if (m_settings.options[i]) flags |= bits[i];
  }
  return flags;
}

// The reference is added under the lock, so Run cannot release the interface between reading the
// pointer and counting it. The caller releases what it gets; null means no render has published
// its progress yet.
IRenderProgress* CRenderSeriesJob::Progress() const {
  std::lock_guard<std::mutex> guard(m_progressLock);
  if (m_progress) m_progress->AddRef();
  return m_progress;
}

DWORD CRenderSeriesJob::Run() {
  try {
    // Thrown to the handler at the end of this method, which shows the message and deletes the
    // exception.
    if (!m_source || !m_destination) throw new CUserInputError(kInvalidParameters & 0xFFFF);
    if (m_source->ReportIfEmpty(TRUE)) throw new CUserInputError(kInvalidParameters & 0xFFFF);
    // The flag 0 asks for the multithreaded apartment.
    CoInitializeEx(nullptr, 0);
    CImageDataBridge* output = nullptr;
    CImageDataBridge* input = nullptr;
    if (SUCCEEDED(CreateImageDataBridge(&output)) && SUCCEEDED(CreateImageDataBridge(&input))) {
      output->AddRef();
      input->AddRef();
      output->SetStore(m_destination);
      input->SetStore(m_source);
      IRenderProgress* progress = nullptr;
      // Done before Render, which keeps this thread busy, so other threads can follow and abort
      // the render while it runs.
      if (m_series && SUCCEEDED(m_series->QueryInterface(IID_PPV_ARGS(&progress)))) {
        std::lock_guard<std::mutex> guard(m_progressLock);
        if (m_progress) m_progress->Release();
        // The reference from QueryInterface moves to m_progress, so it is not released here; the
        // destructor or the next run does that.
        m_progress = progress;
      }
      if (m_series) {
        const HRESULT rendered = m_series->Render(static_cast<IImageDataProvider*>(output),
                                                  static_cast<IImageDataProvider*>(input), nullptr, GetFlagWord());
        // A stop asked for is no error; any other failure goes to the main
        // thread, which shows it once the job has ended.
        if (FAILED(rendered) && rendered != E_ABORT) {
          RecordFailureOf(m_series, rendered);
          ForwardRecordedError(GetCurrentThreadId());
        }
      }
    }
    if (output) output->Release();
    if (input) input->Release();
    CoUninitialize();
  } catch (CDarvoException* e) {
    e->ShowMessage();
    e->Delete();
  } catch (...) {
  }
  // The return value is 1 on failure too, so it does not tell whether the image was rendered.
  return 1;
}

BOOL CRenderSeriesJob::RequestStop() {
  // The abort goes first because Run sits inside Render and cannot react to the base class's stop
  // request until that call returns. Without a published progress only the base request is made.
  if (IRenderProgress* progress = Progress()) {
    progress->put_Abort(VARIANT_TRUE);
    progress->Release();
  }
  return CJobThread::RequestStop();
}

double CRenderSeriesJob::GetProgress() const {
  // Remains 0 as long as Progress returns null.
  double fraction = 0.0;
  if (IRenderProgress* progress = Progress()) {
    progress->get_Fraction(&fraction);
    progress->Release();
  }
  return fraction;
}

LONG CRenderSeriesJob::GetStepCount() const {
  LONG frame = 0;
  // Each query takes its own reference and gives it back, so a new run may replace m_progress
  // meanwhile.
  if (IRenderProgress* progress = Progress()) {
    progress->get_Counter2(&frame);
    progress->Release();
  }
  return frame;
}

LONG CRenderSeriesJob::GetStepTotal() const {
  LONG time = 0;
  if (IRenderProgress* progress = Progress()) {
    progress->get_Counter3(&time);
    progress->Release();
  }
  return time;
}
