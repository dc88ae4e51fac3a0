/*
 * Copies a chosen part of one image window into a new one. The choice for each dimension is first
 * turned into a list of source indices; the list lengths give the new image's size, and a position
 * in a list is the index in the new image. Size checks come before the window is made, and once it
 * exists a failure closes it again, so the caller gets either a filled window or null.
 */
#include "dataserver/session/SubsetRecording.h"

#include <algorithm>

#include "dataserver/calc/GalleryExtractParameters.h"
#include "dataserver/document/RecordingDocument.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/ScanStoreLayout.h"

namespace subset {

namespace {
constexpr DWORD kMsgNoImageData = 3396;        // "Action aborted. No image data. "
constexpr DWORD kMsgCannotCreateWindow = 3227;
constexpr DWORD kMsgAddressSpace = 4390;
}  // namespace

std::vector<int> Indices(int first, int last, int step, bool useCurrent, int current, int count) {
  std::vector<int> kept;
  if (count < 1) return kept;
  if (useCurrent) {
    // A current index outside the dimension is pulled to its nearest end: 12 of 10 entries gives
    // 9.
    kept.push_back(std::clamp(current, 0, count - 1));
    return kept;
  }
  // Turns the 1-based range into 0-based bounds. With first 2, last 20, step 3 and count 10, from
  // is 1 and to is 9, which keeps 1, 4 and 7. A step below 1 counts as 1, as the loop would
  // otherwise never end.
  const int from = std::max(first, 1) - 1, to = std::min(last, count) - 1;
  for (int i = from; i <= to; i += std::max(step, 1)) kept.push_back(i);
  return kept;
}

CRecordingDocument* MakeSubsetWindow(CDarvoSessionRoot* root, CRecordingDocument* source,
                                 const CGalleryExtractParameters& c) {
  CImageDataStore* from = source ? source->PeekMainStore() : nullptr;
  if (!root || !from || !from->HasData()) {
    ReportMessage(kMsgNoImageData);
    return nullptr;
  }
  const CImageGeometry g = from->GetGeometry();
  const std::vector<int> times = Indices(c.m_firstTime, c.m_lastTime, c.m_everyNthTime, c.m_forceCurrentTime != 0,
                                         c.m_currentTime, static_cast<int>(g.m_nTimePoints));
  const std::vector<int> planes = Indices(c.m_firstZ, c.m_lastZ, c.m_everyNthZ, c.m_forceCurrentZ != 0, c.m_currentZ,
                                          static_cast<int>(g.m_nPlanes));
  const std::vector<int> channels =
      Indices(c.m_firstChannel, c.m_lastChannel, c.m_everyNthChannel, c.m_forceCurrentChannel != 0,
              c.m_currentChannel, static_cast<int>(g.m_nChannels));
  // An empty choice ends here without a message, unlike the other failures.
  if (times.empty() || planes.empty() || channels.empty()) return nullptr;

  CImageGeometry geometry;
  geometry.m_nSamples = g.m_nSamples;
  geometry.m_nLines = g.m_nLines;
  geometry.m_nPlanes = static_cast<DWORD>(planes.size());
  geometry.m_nTimePoints = static_cast<DWORD>(times.size());
  geometry.SetChannelCount(static_cast<int>(channels.size()));
  for (size_t i = 0; i < channels.size(); ++i)
    geometry.SetChannelDataType(static_cast<int>(i), c.m_force8Bit ? 1 : g.GetChannelDataType(channels[i]));
  // Tested before the window is made, so there is nothing to close on this path.
  if (!scanstores::FitsInMemory(geometry)) {
    ReportSystemResourcesError(kMsgAddressSpace);
    return nullptr;
  }
  CRecordingDocument* window = root->NewRecordingDocument();
  CImageDataStore* to = nullptr;
  if (!window) return nullptr;
  int changed = 0;
  // The comma expression sets the store's session folders before Reallocate runs, and only once
  // the store is known to exist.
  if (!window->GetMainStore(&to) || !to || (scanstores::UseSessionFolders(root, to), !to->Reallocate(geometry, changed))) {
    window->OnCloseDocument();
    ReportOutOfMemory();
    return nullptr;
  }
  COleRecording *own = nullptr, *theirs = nullptr;
  // Both pointers start as null and the second call is skipped when the first fails, so the
  // releases below test each one separately.
  if (from->GetRecording(&theirs) && to->GetRecording(&own)) own->CopyFrom(theirs);
  if (own) own->Release();
  if (theirs) theirs->Release();
  double x = 0, y = 0, z = 0;
  from->GetVoxelSize(x, y, z);
  // Leaving out planes widens the distance between those kept: a z spacing of 0.5 with every third
  // plane becomes 1.5. For the current plane alone the step is ignored and the spacing stays.
  const int planeStep = c.m_forceCurrentZ ? 1 : std::max(c.m_everyNthZ, 1);
  to->SetVoxelSize(x, y, z * planeStep);
  to->SetImageKind(from->GetImageKind());
  // One buffer serves all channels, with 8 bytes reserved per sample whatever the data type: 4096
  // bytes for 512 samples.
  std::vector<BYTE> line(static_cast<size_t>(g.m_nSamples) * 8);
  for (size_t ci = 0; ci < channels.size(); ++ci) {
    const int type = geometry.GetChannelDataType(static_cast<int>(ci));
    for (size_t ti = 0; ti < times.size(); ++ti)
      for (size_t pi = 0; pi < planes.size(); ++pi)
        for (DWORD l = 0; l < g.m_nLines; ++l) {
          // Reading uses the source's indices, writing the positions in the lists. Both calls name
          // the new image's data type, so the buffer is written in the format it was requested in,
          // also when 8 bits are forced.
          from->ReadLine(channels[ci], times[ti], planes[pi], static_cast<int>(l), static_cast<int>(g.m_nSamples), type,
                         line.data());
          to->WriteLine(static_cast<int>(ci), static_cast<int>(ti), static_cast<int>(pi), static_cast<int>(l),
                        static_cast<int>(g.m_nSamples), type, line.data());
        }
  }
  const int mode = source->GetDisplayMode();
  // The view is switched only after the data is complete. A source mode of 0 or less is replaced
  // by mode 2.
  if (!window->SwitchDisplayMode(mode > 0 ? mode : 2, 0)) {
    window->OnCloseDocument();
    ReportSystemResourcesError(kMsgCannotCreateWindow);
    return nullptr;
  }
  window->SetModifiedFlag(TRUE);
  return window;
}

}  // namespace subset
