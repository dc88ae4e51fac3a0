// The view's measurements of its recording and of the reference image beside
// it, through the display the view is bound to.
#include <cstdlib>
#include <new>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/engine/EngineEntryPoints.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/views/base/RecordingViewDocInterface.h"

// Answers 0 without a recording or a bound display; otherwise passes on what ComputeRowMeans
// returns.
int CRecordingViewDocInterface::GetMeasureValues(int channel, int time, int plane, int left, int top, int right,
                                                 int bottom, double* lengths, double* means, BOOL silent) const {
  CImageDataStore* store = QueryRecording();
  if (!store || !m_display) return 0;
  return ComputeRowMeans(&m_display->Parameters(), store, channel, time, plane, left, top, right, bottom, lengths,
                         means, silent);
}

// Reads the reference store instead of the recording. The plane handed back through rows is the
// caller's to release with std::free, as CreateReferenceImage does.
int CRecordingViewDocInterface::CalcReferenceImage(BYTE** rows, int* width, int* height, int channel, int x, int y,
                                                   int z, int t, int shift, BOOL silent) const {
  CImageDataStore* reference = QueryReferenceData();
  if (!reference || !m_display) return 0;
  return ExtractPlaneThroughTable(rows, width, height, &m_display->Parameters(), reference, channel, x, y, z, t, shift,
                                  silent);
}

// Extracts one plane per channel, then writes them as 8-bit lines into target, or into a new store
// when target is null. A new store belongs to the caller and is released here on failure; a given
// target is never released, but may be left partly written.
CImageDataStore* CRecordingViewDocInterface::CreateReferenceImage(CImageDataStore* target, BOOL silent) const {
  CImageDataStore* reference = QueryReferenceData();
  if (!reference || !m_display) return nullptr;
  // The display's section and tables, in the reference's own orientation.
  CDisplayParameters p;
  if (!p.CopyFrom(m_display->Parameters())) return nullptr;
  // Only the copy is changed, so the window keeps its orientation.
  for (int& reverse : p.m_axisGroupZoom) reverse = 0;
  const int channels = static_cast<int>(reference->GetGeometry().m_nChannels);
  std::vector<BYTE*> planes(static_cast<size_t>(channels), nullptr);
  int width = 0, height = 0;
  bool ok = channels > 0;
  for (int c = 0; ok && c < channels; ++c) {
    int w = 0, h = 0;
    // Channel 0 sets the size; a later channel of another size fails the call, because one
    // Allocate serves all channels.
    ok = ExtractPlaneThroughTable(&planes[static_cast<size_t>(c)], &w, &h, &p, reference, c, p.m_sectionX,
                                  p.m_sectionY, p.m_sectionZ, p.m_timeIndex, 0, silent) == 1 &&
         planes[static_cast<size_t>(c)] && w > 0 && h > 0 && (c == 0 || (w == width && h == height));
    width = w, height = h;
  }
  CImageDataStore* made = nullptr;
  if (ok) {
    made = target ? target : new (std::nothrow) CImageDataStore;
    const std::vector<int> types(static_cast<size_t>(channels), kImageType8Bit);
    ok = made && made->Allocate(channels, 1, 1, height, width, types.data(), 0, nullptr);
    // Rows are packed without padding: at width 512, row 3 starts at byte 1536.
    for (int c = 0; ok && c < channels; ++c)
      for (int y = 0; ok && y < height; ++y)
        ok = made->WriteLine(c, 0, 0, y, width, kImageType8Bit,
                             planes[static_cast<size_t>(c)] + static_cast<size_t>(y) * width) != 0;
    if (ok) made->SetVoxelSize(reference->GetVoxelSizeX(), reference->GetVoxelSizeY(), reference->GetVoxelSizeZ());
  }
  // Reached on success and failure alike; entries not filled are still null, which free accepts.
  for (BYTE* plane : planes) std::free(plane);
  if (ok) return made;
  if (made && made != target) made->Release();
  return nullptr;
}
