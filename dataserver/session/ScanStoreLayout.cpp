/*
 * Shapes a window's image stores for the scan a recording describes. BuildStores copies the
 * recording into the main store, decides what the second store holds (an overview, a regions'
 * table or nothing), then sizes the main store and has Describe write positions, spacings and
 * spectral ranges into it. A scan's geometry has to pass FitsInMemory before a store is
 * reallocated to it. The other functions look at what a window already holds, or carry colours,
 * time stamps and overlays between scans. Nothing is kept here between calls: the results live in
 * the window's stores.
 */
#include "dataserver/session/ScanStoreLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dataserver/document/RecordingDocument.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/parameters/OleRecording.h"
#include "dataserver/session/DarvoSessionRoot.h"
#include "dataserver/session/ScanJob.h"
#include "platform/base/Utf8.h"

namespace scanstores {

namespace {

// The x86-64 user address space: 128 TiB.
constexpr uint64_t kAddressSpaceBytes = uint64_t{1} << 47;

bool ModeIs(COleRecording* recording, const char* mode) {
  return yrel::platform::EqualNoCaseUtf8(static_cast<const char*>(recording->GetScanMode()), mode);
}

// The store's voxel sizes are the recording's sample and line spacing.
bool SameSpacing(CImageDataStore* store, COleRecording* recording) {
  // The recording's spacings are scaled by 1e-6 to the store's unit before comparing. The
  // tolerance of 1e-9 is 0.001 in the recording's unit, so 0.1 and 0.1005 count as the same
  // spacing while 0.1 and 0.102 do not.
  return std::abs(store->GetVoxelSizeX() - recording->GetSampleSpacing() * 1e-6) <= 1e-9 &&
         std::abs(store->GetVoxelSizeY() - recording->GetLineSpacing() * 1e-6) <= 1e-9;
}

bool IsMeanOfRois(COleRecording* recording) { return ModeIs(recording, "MeanOfRoi") || ModeIs(recording, "StackMeanOfRoi"); }

// The channels of the recording's image channels in the types a scan of its
// mode stores (floats for the regions' table).
void SetScanChannels(CImageGeometry& geometry, COleRecording* recording) {
  const long channels = recording->GetNumberOfImageChannels();
  geometry.SetChannelCount(static_cast<int>(channels));
  for (long c = 0; c < channels; ++c) {
    const long type = recording->GetImageChannelDataType(c);
    // A type of zero or below is stored as type 1.
    geometry.SetChannelDataType(static_cast<int>(c), static_cast<int>(type > 0 ? type : 1));
  }
}

// What the scan of the recording's mode makes: its effective dimensions.
CImageGeometry ScanGeometry(COleRecording* recording) {
  CImageGeometry geometry;
  SetScanChannels(geometry, recording);
  // Negative sizes are raised to 0 before the cast, as -1 would turn into 4294967295. A size of 0
  // is then refused by FitsInMemory, whose byte count becomes 0.
  geometry.m_nSamples = static_cast<DWORD>(std::max(0L, recording->GetScanImageWidth()));
  geometry.m_nLines = static_cast<DWORD>(std::max(0L, recording->GetScanImageHeight()));
  geometry.m_nPlanes = static_cast<DWORD>(std::max(0L, recording->GetScanImagePlanes()));
  geometry.m_nTimePoints = static_cast<DWORD>(std::max(0L, recording->GetScanImageStacks()));
  return geometry;
}

// The overview frame in the second store: the image channels at the line
// selection's display size, with the main store's lookup tables.
BOOL BuildOverview(CDarvoSessionRoot* root, CRecordingDocument* window, CImageDataStore* main,
                   COleRecording* recording) {
  CImageDataStore* overview = nullptr;
  if (!window->GetStore(2, &overview, TRUE) || !overview) return FALSE;
  CChannelLookupTables* tables = nullptr;
  // The use that comes with the tables is given back once the overview has them. An overview
  // without tables is still built.
  if (main->GetLookupTables(&tables) && tables) {
    overview->SetLookupTables(tables);
    tables->DropUse();
  }
  UseSessionFolders(root, overview);
  CImageGeometry geometry;
  SetScanChannels(geometry, recording);
  const long size = recording->GetLineScanXyDisplaySize();
  // The overview is square, with the display size as both width and height.
  geometry.m_nSamples = geometry.m_nLines = static_cast<DWORD>(std::max(0L, size));
  geometry.m_nPlanes = geometry.m_nTimePoints = 1;
  int changed = 0;
  if (!FitsInMemory(geometry) || !overview->Reallocate(geometry, changed)) return FALSE;
  overview->SetImageKind(kImageKindFrame);
  Describe(overview, recording, FALSE, FALSE, 0.0);
  return TRUE;
}

// The main store's frame moves into the second store; the new main store
// takes the recording.
BOOL RetireMainStore(CRecordingDocument* window, COleRecording* recording, CImageDataStore*& store) {
  // The window has a different main store after this, so the caller's pointer is replaced through
  // the reference. The recording is copied again because the earlier copy went into the store that
  // was retired.
  window->RetireMainStore();
  COleRecording* own = nullptr;
  if (!window->GetMainStore(&store) || !store || !store->GetRecording(&own)) return FALSE;
  own->CopyFrom(recording);
  own->Release();
  return TRUE;
}

// The read-back store: one line of the curve's samples in one channel.
BOOL BuildReadBackStore(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording) {
  CImageDataStore* readBack = nullptr;
  if (!window->GetStore(kReadBackStore, &readBack, TRUE) || !readBack) return FALSE;
  UseSessionFolders(root, readBack);
  CImageGeometry geometry;
  geometry.SetChannelCount(1);
  const long type = recording->GetImageChannelDataType(0);
  geometry.SetChannelDataType(0, static_cast<int>(type > 0 ? type : 1));
  geometry.m_nSamples = static_cast<DWORD>(std::max(0L, recording->GetScanImageWidth()));
  geometry.m_nLines = geometry.m_nPlanes = geometry.m_nTimePoints = 1;
  int changed = 0;
  if (!FitsInMemory(geometry) || !readBack->Reallocate(geometry, changed)) return FALSE;
  readBack->SetImageKind(kImageKindLineScan);
  Describe(readBack, recording, FALSE, FALSE, 0.0);
  return TRUE;
}

// The live image a regions' scan shows beside its table: the frame (the
// camera's whole frame and the scanner's stored one with "whole image",
// else the frame fitted to the regions), one plane and one time point
// unless the time slices are kept, in the acquired channels' sample sizes.
CImageGeometry LiveImageGeometry(CDarvoSessionRoot* root, COleRecording* recording) {
  CImageGeometry geometry;
  const long channels = recording->GetNumberOfImageChannels();
  geometry.SetChannelCount(static_cast<int>(channels));
  for (long c = 0; c < channels; ++c)
    geometry.SetChannelDataType(static_cast<int>(c), recording->GetChannelBytesPerSample(c) == 2 ? 2 : 1);
  // Without the time slices option the live image has a single plane and time point, however long
  // the series is. With it, the planes are kept only for the stack mode.
  const bool slices = root->Options().IsMeanOfRoiTimeSlices() != 0;
  geometry.m_nTimePoints = static_cast<DWORD>(slices ? std::max(1L, recording->GetStacksPerRecord()) : 1);
  geometry.m_nPlanes =
      static_cast<DWORD>(slices && ModeIs(recording, "StackMeanOfRoi") ? std::max(1L, recording->GetPlanesPerVolume()) : 1);
  long width = 0, height = 0;
  if (root->Options().IsMeanOfRoiWholeImage()) {
    if (recording->IsCameraRecording()) {
      width = recording->GetCameraFrameWidth();
      height = recording->GetCameraFrameHeight();
    }
    if (recording->IsScannerRecording()) {
      // When camera and scanner both take part, each dimension takes the larger value: a 512 x 512
      // camera frame and 1024 x 256 scanner samples and lines give 1024 x 512, which holds either
      // image.
      width = std::max(width, recording->GetStoredSamplesPerLine());
      height = std::max(height, recording->GetStoredLinesPerPlane());
    }
  } else {
    width = recording->GetRoiFrameWidth();
    height = recording->GetRoiFrameHeight();
  }
  geometry.m_nSamples = static_cast<DWORD>(std::max(0L, width));
  geometry.m_nLines = static_cast<DWORD>(std::max(0L, height));
  return geometry;
}

// The regions' table in the second store, beside the live image.
BOOL BuildTableBesideImage(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording) {
  CImageDataStore* table = nullptr;
  if (!window->GetStore(kOverviewStore, &table, TRUE) || !table) return FALSE;
  UseSessionFolders(root, table);
  const CImageGeometry geometry = ScanGeometry(recording);
  int changed = 0;
  if (!FitsInMemory(geometry) || !table->Reallocate(geometry, changed)) return FALSE;
  table->SetImageKind(kImageKindMeanOfRoi);
  Describe(table, recording, FALSE, FALSE, 0.0);
  // The table's recording is the scan's, its regions those the planes hold.
  COleRecording* own = nullptr;
  if (table->GetRecording(&own) && own) {
    own->CopyFrom(recording);
    own->Release();
  }
  return TRUE;
}

}  // namespace

// BuildStores asks this both when it places the table and when it sizes the main store. The
// answers have to agree, or the table and the live image would not end up in different stores.
BOOL ShowsLiveImage(CDarvoSessionRoot* root, COleRecording* recording) {
  return IsMeanOfRois(recording) && root->Options().IsMeanOfRoiLiveImage();
}

// The main store is tried first because the table lies there when no live image is shown; with a
// live image it is in the second store. The result is null when neither holds a table with data.
CImageDataStore* TableStore(CRecordingDocument* window) {
  CImageDataStore* store = window->PeekMainStore();
  if (store && store->HasData() && store->GetImageKind() == kImageKindMeanOfRoi) return store;
  store = nullptr;
  if (window->GetStore(kOverviewStore, &store, FALSE) && store && store->HasData() &&
      store->GetImageKind() == kImageKindMeanOfRoi)
    return store;
  return nullptr;
}

// The stamps travel in raw form through a buffer, and the target is set to the source's count
// before it is filled. Nothing is copied when either store has no time line or the allocation
// fails.
void CopyTimeStamps(CImageDataStore* from, CImageDataStore* to) {
  CRecordingTimeLine* source = from->GetTimeLine();
  CRecordingTimeLine* target = to->GetTimeLine();
  if (!source || !target) return;
  const int count = source->GetStampCount();
  std::vector<double> stamps(static_cast<size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) source->GetTimeStampRaw(i, &stamps[static_cast<size_t>(i)]);
  if (target->AllocateTimeStamps(count)) target->SetStamps(0, count, stamps.data());
}

// A frame in the main store counts by its spacing alone, since BuildStores can move such a frame
// into the second store. A frame already in the second store has to prove that it holds something.
BOOL HasLineOverview(CRecordingDocument* window, COleRecording* recording) {
  if (!window || !recording) return FALSE;
  CImageDataStore* main = window->PeekMainStore();
  if (main && main->HasData() && main->GetImageKind() == kImageKindFrame && SameSpacing(main, recording)) return TRUE;
  CImageDataStore* overview = nullptr;
  if (!window->GetStore(kOverviewStore, &overview, FALSE) || !overview || !overview->HasData() ||
      overview->GetImageKind() != kImageKindFrame)
    return FALSE;
  // An overview set up for a line scan but never scanned holds only zeros.
  const CImageGeometry g = overview->GetGeometry();
  const int type = g.GetChannelDataType(0);
  // One line of channel 0 is read at a time in the channel's own type. Testing single bytes works
  // for every sample size, because a sample other than zero has at least one byte other than zero.
  // The search ends at the first one found.
  std::vector<unsigned char> line(g.m_nSamples * static_cast<size_t>(CImageGeometry::BytesPerSample(type)));
  for (DWORD y = 0; y < g.m_nLines; ++y) {
    if (!overview->ReadLine(0, 0, 0, static_cast<int>(y), static_cast<int>(g.m_nSamples), type, line.data()))
      return FALSE;
    for (unsigned char sample : line)
      if (sample) return TRUE;
  }
  return FALSE;
}

// BuildStores does not check the mode itself: an unlisted one would run into its last branch and
// cost the window its second image.
BOOL IsBuiltMode(COleRecording* recording) {
  for (const char* mode : {"Point", "Line", "Plane", "Stack", "ZScan", "LineSelect", "MeanOfRoi", "StackMeanOfRoi",
                           "ReadBack"})
    if (ModeIs(recording, mode)) return TRUE;
  return FALSE;
}

// Tells whether a window showing displayMode may stay as it is when the scan would give a new
// window newMode. The relation runs one way: 19 is kept where 20 is wanted, but 20 is not kept
// where 19 is wanted.
BOOL KeepsDisplayMode(int displayMode, int newMode, COleRecording* recording) {
  if (displayMode == newMode) return TRUE;
  const bool timeSeries = recording->GetTimeSeries() != 0;
  switch (newMode) {
    case 3:
      // Modes 19 and 20 are kept only for line scans and 25 only for the others, so a "Plane"
      // recording does not keep a window in mode 19.
      if (ModeIs(recording, "Line")) return (displayMode >= 3 && displayMode <= 6) || displayMode == 19 || displayMode == 20;
      return (displayMode >= 3 && displayMode <= 6) || displayMode == 25;
    case 20:
      return ModeIs(recording, "Line") && displayMode == 19;
    case 2:
      // Mode 9 needs more than one channel. Mode 10 needs a time series or several planes, and the
      // planes of a "ZScan" do not count: 20 of them without a time series give FALSE.
      if (displayMode == 14) return TRUE;
      if (displayMode == 9) return recording->GetNumberOfImageChannels() > 1;
      if (displayMode == 10)
        return timeSeries || (recording->GetPlanesPerVolume() > 1 && !ModeIs(recording, "ZScan"));
      return FALSE;
    default:
      return FALSE;
  }
}

// Two channels of 2 bytes at 1024 x 1024 with 10 planes and 5 time points make 4 * 1048576 * 50 =
// 209715200 bytes. The limit is address space, not free memory, so Reallocate can still fail after
// a TRUE.
BOOL FitsInMemory(const CImageGeometry& g) {
  uint64_t bytes = 0;
  for (DWORD c = 0; c < g.m_nChannels; ++c) bytes += static_cast<uint64_t>(g.GetChannelBytesPerSample(static_cast<int>(c)));
  // Four 32-bit factors can exceed 64 bits, and a wrapped product could look small enough to pass.
  // A geometry with no channels or a zero dimension gives 0 bytes and is refused below.
  for (DWORD factor : {g.m_nSamples, g.m_nLines, g.m_nPlanes, g.m_nTimePoints})
    if (__builtin_mul_overflow(bytes, static_cast<uint64_t>(factor), &bytes)) return FALSE;
  return bytes > 0 && bytes <= kAddressSpaceBytes;
}

// Called before Reallocate for each store built here, so the disk settings are in place when the
// memory is requested. Without a configured folder the store keeps the one it has.
void UseSessionFolders(CDarvoSessionRoot* root, CImageDataStore* store) {
  std::string folder;
  if (root->Options().GetTemporaryFilesPath(folder)) store->SetSwapFolder(folder.c_str());
  store->SetSwap(root->Options().IsUseDiskForImageMemory());
}

// FALSE does not mean that the window is unchanged: the main store's recording is replaced first,
// and the second store may already be rebuilt or released when a later step fails.
BOOL BuildStores(CDarvoSessionRoot* root, CRecordingDocument* window, COleRecording* recording) {
  CImageDataStore* store = nullptr;
  if (!window->GetMainStore(&store) || !store) return FALSE;
  COleRecording* own = nullptr;
  if (!store->GetRecording(&own)) return FALSE;
  own->CopyFrom(recording);
  // The scan replaces the image: a record the window's image was saved in
  // no longer describes it, and its save must not write over that file.
  own->LeaveDatabase();
  own->Release();
  const bool readBack = ModeIs(recording, "ReadBack");
  if (ModeIs(recording, "Line") || readBack) {
    // The window keeps an XY overview beside the line: a frame of the
    // line's spacing becomes it.
    CImageDataStore* second = nullptr;
    window->GetStore(kOverviewStore, &second, FALSE);
    // A second store that is missing, empty or filled with a regions' table is free to take the
    // frame. A usable overview is left alone, even if the main store also holds a fitting frame.
    if ((!second || !second->HasData() || second->GetImageKind() == kImageKindMeanOfRoi) &&
        store->HasData() && store->GetImageKind() == kImageKindFrame && SameSpacing(store, recording)) {
      if (!RetireMainStore(window, recording, store)) return FALSE;
    }
    // Asked again because the retired frame may now be the overview. A blank one is built only if
    // the slot still has nothing usable.
    window->GetStore(kOverviewStore, &second, FALSE);
    if ((!second || !second->HasData() || second->GetImageKind() == kImageKindMeanOfRoi) &&
        !BuildOverview(root, window, store, recording))
      return FALSE;
  } else if (ModeIs(recording, "LineSelect")) {
    // Unlike a line scan, a line selection sets up its overview anew even when the second store
    // already holds a frame.
    if (!BuildOverview(root, window, store, recording)) return FALSE;
  } else if (ShowsLiveImage(root, recording)) {
    // The main store shows the live image; the table goes beside it.
    if (!BuildTableBesideImage(root, window, recording)) return FALSE;
    // The whole image is scanned: the window's recordings no longer shrink
    // the frame to the regions.
    if (root->Options().IsMeanOfRoiWholeImage())
      for (int slot : {1, kOverviewStore}) {
        // This has to follow the building of the table, which copies the scan's recording into the
        // table's store and would bring the old setting back.
        CImageDataStore* kept = nullptr;
        COleRecording* scanned = nullptr;
        if (window->GetStore(slot, &kept, FALSE) && kept && kept->GetRecording(&scanned)) {
          scanned->SetFitFramesizeToROIs(0);
          scanned->Release();
        }
      }
  } else if (IsMeanOfRois(recording)) {
    // The table goes into the main store; a frame of the scan's spacing
    // stays beside it as background, anything else in the second store goes.
    CImageDataStore* second = nullptr;
    window->GetStore(kOverviewStore, &second, FALSE);
    if (second && second->HasData() && second->GetImageKind() != kImageKindFrame) window->ReleaseStore(kOverviewStore);
    if (store->HasData() && store->GetImageKind() == kImageKindFrame && SameSpacing(store, recording) &&
        !RetireMainStore(window, recording, store))
      return FALSE;
  } else {
    // Scans of the other modes keep no second image.
    window->ReleaseStore(kOverviewStore);
  }
  // A read-back ends here: its curve has a store of its own, so the main store is neither resized
  // nor described.
  if (readBack) return BuildReadBackStore(root, window, recording);
  UseSessionFolders(root, store);

  const bool liveImage = ShowsLiveImage(root, recording);
  const CImageGeometry geometry = liveImage ? LiveImageGeometry(root, recording) : ScanGeometry(recording);
  int changed = 0;
  // If the scan's geometry is refused, the main store is asked to take a small image of 128 x 128
  // samples in one channel instead. The result is still FALSE, and the image kind and description
  // are not updated.
  if (!FitsInMemory(geometry) || !store->Reallocate(geometry, changed)) {
    CImageGeometry fallback;
    fallback.SetChannelCount(1);
    fallback.SetChannelDataType(0, 1);
    fallback.m_nSamples = fallback.m_nLines = 128;
    fallback.m_nPlanes = fallback.m_nTimePoints = 1;
    store->Reallocate(fallback, changed);
    return FALSE;
  }
  // For a live image the kind follows the recording's time series setting, not the number of time
  // points laid out above.
  store->SetImageKind(liveImage ? (recording->GetTimeSeries() ? kImageKindFrameTimeSeries : kImageKindFrame)
                                : CScanJob::MainStoreKind(recording));
  store->SetSpectral(recording->GetSpectralScanInfo(nullptr, nullptr, nullptr));
  Describe(store, recording, FALSE, FALSE, 0.0);
  // The display is refreshed last, when size, kind and description fit together again.
  if (changed) window->ViewManager().RefreshCurrentDisplay();
  return TRUE;
}

// The store must already have its final geometry, since the plane and sample counts enter the
// results. Lengths from the recording are scaled by 1e-6, but curveLength is taken as already
// being in the store's unit.
void Describe(CImageDataStore* store, COleRecording* recording, BOOL atStart, BOOL stackCentre, double curveLength,
              BOOL keepZ) {
  const CImageGeometry g = store->GetGeometry();
  double x = 0, y = 0, z = 0;
  if (recording->GetStageAndFocusPosition(&x, &y, &z)) {
    // Moves z from the current position to the middle of the stack. The factor 5e-7 is half of
    // 1e-6, so it halves the way from first to last plane: with a first sample at 10, 21 planes
    // and a spacing of 2, z changes by -10e-6 + 20e-6.
    if (atStart && stackCentre)
      z = z - recording->GetSample0Z() * 1e-6 + (static_cast<double>(g.m_nPlanes) - 1) * recording->GetPlaneSpacing() * 5e-7;
    double ox = 0, oy = 0, oz = 0;
    // With keepZ a z already stored wins over the one just computed, while x and y are still
    // updated.
    if (keepZ && store->GetScanPosition(ox, oy, oz)) z = oz;
    store->SetScanPosition(x, y, z);
  }
  store->SetTimeInterval(recording->GetTimeBetweenStacks());
  double voxelX = recording->GetSampleSpacing() * 1e-6;
  // A curve's samples are spread over its length: 5.12e-5 over 512 samples gives 1e-7 each. A
  // length of practically zero keeps the sample spacing.
  if (curveLength > 1e-20 && g.m_nSamples > 0) voxelX = curveLength / g.m_nSamples;
  store->SetVoxelSize(voxelX, recording->GetLineSpacing() * 1e-6, recording->GetPlaneSpacing() * 1e-6);
  store->SetOrigin(recording->GetSample0X() * 1e-6, recording->GetSample0Y() * 1e-6, recording->GetSample0Z() * 1e-6);
  store->SetPositionAndRotation(recording->GetNutation(), recording->GetPrecession(), recording->GetRotation());
  long n = 0;
  double w0 = 0, w1 = 0;
  if (recording->GetSpectralScanInfo(&n, &w0, &w1) && n > 0) {
    // Splits the range from w0 to w1 into n equal bands. For 400 to 600 and n = 4 they are 400 to
    // 450, 450 to 500 and so on, before scaling by 1e-9; the end of one band is computed as the
    // start of the next, so no gaps arise.
    for (long i = 0; i < n; ++i)
      store->SetDetectionRange(static_cast<int>(i), ((n - i) * w0 + i * w1) / n * 1e-9,
                               ((n - i - 1) * w0 + (i + 1) * w1) / n * 1e-9);
  }
}

// Only the elements go, the overlays themselves stay with the store. A null store or a missing
// overlay is passed over.
void ForgetDrawnOverlays(CImageDataStore* store) {
  for (int n : {1, 2}) {
    CVectorOverlay* overlay = nullptr;
    if (!store || !store->GetOverlay(n, &overlay) || !overlay) continue;
    overlay->RemoveAllElements();
    overlay->DropUse();
  }
}

void CopyChannelColors(CRecordingDocument* window, COleRecording* recording) {
  CImageDataStore* store = window->PeekMainStore();
  CChannelColorTable* colors = nullptr;
  if (!store || !store->GetChannelColorTable(&colors) || !colors) return;
  const long channels = static_cast<long>(store->GetGeometry().m_nChannels);
  long spectral = 0;
  double w0 = 0, w1 = 0;
  const bool isSpectral = recording->GetSpectralScanInfo(&spectral, &w0, &w1) && spectral > 0;
  long next = 0;
  for (long c = 0; c < channels; ++c) {
    // Marked channels keep their name and colour and do not advance next, which counts the
    // recording's channels. If store channel 1 is marked, store channel 2 takes the name and
    // colour of recording channel 1.
    if (store->IsMarkedChannel(static_cast<int>(c))) continue;
    CSafeString name;
    if (isSpectral && next < spectral) {
      // A spectral channel is named after the middle of its band: the first of 4 bands from 400 to
      // 600 gives (3.5 * 400 + 0.5 * 600) / 4 = 425.
      name.Format("%.0lf", ((spectral - next - 0.5) * w0 + (next + 0.5) * w1) / spectral);
      colors->SetChannelColor(static_cast<int>(c), 0xFFFFFF);
    } else {
      // Unmarked channels beyond the spectral bands come here too, and next runs on instead of
      // starting again at 0.
      recording->GetImageChannelName(name, next);
      colors->SetChannelColor(static_cast<int>(c), static_cast<int>(recording->GetImageChannelColor(next)));
    }
    colors->SetChannelName(static_cast<int>(c), name);
    ++next;
  }
  colors->DropUse();
}

}  // namespace scanstores
