/*
 * Imports a recorded series whose TIFF files are listed in an index file, joining them into one
 * image with channels, planes and time points. Find leads from a file name to the index and its
 * series record, and the other steps build on that record. ReadGeometry turns it into dimensions
 * and, when given a store, adds sizes, times and spectral ranges. ImportImages first checks the
 * geometry without a store, then allocates, then reads each listed file through the 12-bit or
 * 8-bit TIFF reader into a scratch store and copies its lines to their place. The series record is
 * looked up afresh on each call; the two readers are shared by the methods.
 */
#include "dataserver/formats/LeiExperimentFormat.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/SeriesImageKind.h"
#include "dataserver/formats/Tiff16Format.h"
#include "dataserver/formats/TiffFileFormat.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/RecordingTimeLine.h"

namespace {

constexpr DWORD kUnableToImport = 3455;  // "%s\nUnable to import from this file."
constexpr UINT kChannelWord = 3857, kChannelsWord = 3858;

// Splits the spectral range evenly among the channels. With start 500, range 100 and 4 channels,
// channel 0 covers 500 to 525 and channel 3 covers 575 to 600.
void SetSpectralRanges(CImageDataStore& store, const LeiSeriesInfo& s) {
  if (!s.spectral) return;
  store.SetSpectral(TRUE);
  for (int i = 0; i < s.channels; ++i)
    store.SetDetectionRange(i, s.spectralStart + i * s.spectralRange / s.channels,
                            s.spectralStart + (i + 1) * s.spectralRange / s.channels);
}

// Keeps the trailing slash so that a file name can be appended directly: "/data/a.tif" gives
// "/data/". A name without a slash gives an empty folder and stays relative. The argument must not
// be null.
std::string FolderOf(const char* fileName) {
  const std::string path = fileName;
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Lets unique_ptr hold a store, which is given up through Release and not by delete.
struct StoreRelease {
  void operator()(CImageDataStore* s) const { s->Release(); }
};

}  // namespace

CLeiExperimentFormat::CLeiExperimentFormat()
    : m_tiff12(new CTiff16Format(CTiff16Format::eTwelveBit, 12)), m_tiff8(new CTiffFileFormat(false)) {}

CLeiExperimentFormat::~CLeiExperimentFormat() = default;

// A null or empty name fails before the index is searched. The info is usable only when both the
// index file and the series in it were found.
bool CLeiExperimentFormat::Find(const char* fileName, LeiSeriesInfo& info) {
  std::string index;
  return fileName && *fileName && CLeiIndexFile::FindIndexFile(fileName, index) &&
         CLeiIndexFile::FindSeries(index, fileName, info);
}

// The reader's return value and its flag must both be set; the call can succeed and still answer
// no.
bool CLeiExperimentFormat::IsTwelveBit(const char* fileName) {
  int recognized = 0;
  return m_tiff12->Recognize(fileName, &recognized) && recognized;
}

// The return value is true in any case; the flag tells whether an index lists the file.
bool CLeiExperimentFormat::Recognize(const char* fileName, int* recognized) {
  LeiSeriesInfo info;
  if (recognized) *recognized = Find(fileName, info) ? 1 : 0;
  return true;
}

// Accepts image index 0 alone. The named file decides the data type, 12 or 8 bits, for all
// channels of the series. Without a store it fills the geometry and voxel sizes and stops there.
int CLeiExperimentFormat::ReadGeometry(CImageGeometry& g, CImageDataStore* store, int imageIndex,
                                       double voxelSizes[3], const char* fileName) {
  LeiSeriesInfo s;
  if (imageIndex != 0 || !Find(fileName, s)) return 0;
  const int type = IsTwelveBit(fileName) ? kImageType12Bit : kImageType8Bit;
  if (!g.SetChannelCount(s.channels)) return 0;
  for (int c = 0; c < s.channels; ++c) g.SetChannelDataType(c, type);
  g.m_nChannels = static_cast<DWORD>(s.channels);
  g.m_nLines = static_cast<DWORD>(s.y);
  g.m_nTimePoints = static_cast<DWORD>(s.t);
  g.m_nPlanes = static_cast<DWORD>(s.z);
  g.m_nSamples = static_cast<DWORD>(s.x);
  // The z size can carry a sign, while a voxel size is a length, so the sign is dropped here and
  // for the store.
  if (voxelSizes) voxelSizes[0] = s.xSize, voxelSizes[1] = s.ySize, voxelSizes[2] = std::fabs(s.zSize);
  if (!store) return 1;
  store->SetVoxelSize(s.xSize, s.ySize, std::fabs(s.zSize));
  // There is one stamp per plane and channel, and the first of each time point is used. With 10
  // planes and 2 channels, 60 stamps make 3 time points, taken from stamps 0, 20 and 40.
  const size_t perTime = static_cast<size_t>(s.z) * s.channels;
  if (perTime < s.stamps.size()) {
    const size_t n = s.stamps.size() / perTime;
    std::vector<double> seconds(n);
    // Stamps are in days, so the factor 86400 gives seconds since the first stamp: half a day
    // becomes 43200.
    for (size_t t = 0; t < n; ++t) seconds[t] = (s.stamps[t * perTime] - s.stamps[0]) * 86400.0;
    if (CRecordingTimeLine* line = store->GetTimeLine()) {
      line->AllocateTimeStamps(static_cast<int>(n));
      line->SetStamps(0, static_cast<int>(n), seconds.data());
    }
  }
  const int kind = SeriesImageKind(s.t, s.z, s.y);
  // A negative kind means that none was determined, and the store keeps its own.
  if (kind >= 0) store->SetImageKind(kind);
  SetSpectralRanges(*store, s);
  return 1;
}

// Returns 1 when done, 0 on failure and -1 when stopped. Lines are written straight into the
// store, so a failure or stop midway leaves the part copied so far.
int CLeiExperimentFormat::ImportImages(CImageDataStore* store, int, int, const char* fileName,
                                       const CImportSettings* settings, CProgressThread* progress) {
  const char* name = fileName ? fileName : "";
  // Reports a file that cannot be imported and supplies the 0 to return; failed allocations return
  // 0 without this message.
  auto refuse = [&]() {
    ReportNotSupportedError(kUnableToImport, name);
    return 0;
  };
  try {
    int recognized = 0;
    CImageGeometry g;
    LeiSeriesInfo s;
    if (!store || !Recognize(fileName, &recognized) || !recognized || ReadGeometry(g, nullptr, 0, nullptr, name) != 1 ||
        !Find(fileName, s))
      return refuse();
    // A store that already has this geometry is reused without a new allocation.
    if (!store->GetGeometry().SameAs(g) && !store->AllocateLike(g)) return 0;
    // The second pass has the store and adds what the first, made only to check the series, left
    // out.
    ReadGeometry(g, store, 0, nullptr, name);
    if (progress) {
      progress->SetProgressShown(TRUE);
      // One step is one line of one channel: 2 channels, 5 time points, 10 planes and 512 lines
      // make 51200 steps.
      progress->SetScale(1.0 / (static_cast<double>(s.channels) * s.t * s.z * s.y), TRUE);
    }
    const std::string folder = FolderOf(name);
    const int fileChannels = s.rgb ? 3 : 1;
    // An RGB file carries three channels at once, so one pass per plane is enough; otherwise each
    // channel has its own file.
    const int passes = s.rgb ? 1 : s.channels;
    std::vector<double> totals(static_cast<size_t>(s.channels) * 3, 0.0);
    std::vector<int> palettes(static_cast<size_t>(s.channels), 0);
    std::vector<uint16_t> line(static_cast<size_t>(s.x));
    // Walks the file list with channels fastest, then planes, then time points. With 2 channels
    // and 10 planes, t = 1, z = 3, c = 1 is entry 27.
    size_t entry = 0;
    for (int t = 0; t < s.t; ++t)
      for (int z = 0; z < s.z; ++z)
        for (int c = 0; c < passes; ++c, ++entry) {
          if (entry >= s.files.size() || s.files[entry].empty()) return refuse();
          const std::string path = folder + s.files[entry];
          int yes = 0;
          CImageFileFormat* reader = nullptr;
          int type = kImageType8Bit;
          // The 12-bit reader is asked first and the 8-bit one is the fallback. The flag is reset
          // in between so that an earlier answer cannot leak into the second test.
          if (m_tiff12->Recognize(path.c_str(), &yes) && yes) {
            reader = m_tiff12.get(), type = kImageType12Bit;
          } else if (yes = 0, m_tiff8->Recognize(path.c_str(), &yes) && yes) {
            reader = m_tiff8.get();
          } else {
            return refuse();
          }
          CImageGeometry one;
          if (!one.SetChannelCount(fileChannels)) return 0;
          for (int k = 0; k < fileChannels; ++k) one.SetChannelDataType(k, type);
          one.m_nChannels = static_cast<DWORD>(fileChannels);
          one.m_nPlanes = one.m_nTimePoints = 1;
          one.m_nLines = static_cast<DWORD>(s.y);
          one.m_nSamples = static_cast<DWORD>(s.x);
          std::unique_ptr<CImageDataStore, StoreRelease> scratch(new CImageDataStore);
          if (!scratch->AllocateLike(one)) throw std::bad_alloc();
          // No progress object is passed on, because the copy loop below counts the lines itself.
          // A result other than 1 goes to the caller unchanged.
          const int result = reader->ImportImages(scratch.get(), 0, 0, path.c_str(), settings, nullptr);
          if (result != 1) return result;
          const CImageGeometry got = scratch->GetGeometry();
          // The store is looked at again after the import. The size must match because the line
          // buffer holds s.x values; extra channels are tolerated and ignored.
          if (got.m_nSamples != one.m_nSamples || got.m_nLines != one.m_nLines ||
              static_cast<int>(got.m_nChannels) < fileChannels)
            return refuse();
          for (int k = 0; k < fileChannels; ++k)
            for (int y = 0; y < s.y; ++y) {
              // One of c and k is 0 here: RGB files have a single pass, and the others have a
              // single channel.
              if (!scratch->ReadLine(k, 0, 0, y, s.x, type, line.data()) ||
                  !store->WriteLine(c + k, t, z, y, s.x, type, line.data()))
                return refuse();
              if (progress) progress->AddProgress(1.0);
            }
          CChannelLookupTables* tables = nullptr;
          if (scratch->GetLookupTables(&tables) && tables) {
            bool identity = true;
            // Tables that map each value to itself hold no colours worth keeping, so one differing
            // channel is needed before the palette is used.
            for (int k = 0; k < tables->GetChannelCount(); ++k) identity = identity && tables->IsIdentity(k);
            BYTE rgb[3][256];
            if (!identity && tables->GetRgbPalette(rgb[0], rgb[1], rgb[2])) {
              // A single-channel series takes the palette whole, and a later file replaces an
              // earlier one's. With several channels the palettes are summed, to become one colour
              // per channel at the end.
              if (s.channels == 1) {
                CChannelLookupTables* target = nullptr;
                if (store->GetLookupTables(&target) && target) {
                  target->SetRgbPalette(rgb[0], rgb[1], rgb[2]);
                  target->DropUse();
                }
              } else {
                for (int k = 0; k < 3; ++k)
                  for (int i = 0; i < 256; ++i) totals[static_cast<size_t>(c) * 3 + k] += rgb[k][i];
                ++palettes[static_cast<size_t>(c)];
              }
            }
            tables->DropUse();
          }
          if (progress) {
            progress->SetCurrentPlane(z), progress->SetCurrentTimePoint(t);
            if (progress->WaitForStopRequest(0)) return -1;
          }
        }
    CChannelColorTable* colours = nullptr;
    if (!s.rgb && store->GetChannelColorTable(&colours) && colours) {
      for (int c = 0; c < s.channels; ++c) {
        const int n = palettes[static_cast<size_t>(c)];
        // Channels whose files brought no palette keep the colour they have.
        if (n <= 0) continue;
        double v[3];
        // A ramp from 0 to 255 sums to 32640, and 32640 / 128 is 255, so a plain red ramp gives
        // full red. Dividing by n averages over the channel's files.
        for (int k = 0; k < 3; ++k) v[k] = totals[static_cast<size_t>(c) * 3 + k] / (128.0 * n);
        const double top = std::max({v[0], v[1], v[2]});
        // Palettes brighter than a ramp can exceed 255, so the three parts are scaled together to
        // keep the hue: (510, 255, 0) becomes (255, 127.5, 0).
        if (top > 255)
          for (double& x : v) x *= 255 / top;
        // Red goes into the lowest byte and fractions are cut off: (255, 127.5, 0) packs to 32767.
        const int colour = static_cast<int>(v[0]) | static_cast<int>(v[1]) << 8 | static_cast<int>(v[2]) << 16;
        colours->SetChannelColor(c, colour);
      }
      colours->DropUse();
    }
    return 1;
  } catch (...) {
    ReportOutOfMemory();
    return 0;
  }
}

// Previews the named file alone, not the series, choosing the reader as the import does.
HBITMAP CLeiExperimentFormat::CreatePreview(const char* fileName, CWorkerThread* stopSource, int width, int height) {
  return IsTwelveBit(fileName) ? m_tiff12->CreatePreview(fileName, stopSource, width, height)
                               : m_tiff8->CreatePreview(fileName, stopSource, width, height);
}

bool CLeiExperimentFormat::DescribeFile(CSafeString& out, const char* fileName) {
  CImageGeometry g;
  double voxel[3] = {1e-6, 1e-6, 1e-6};
  if (ReadGeometry(g, nullptr, 0, voxel, fileName) != 1) return false;
  // Both texts are fetched before out is touched, so a failure here leaves the caller's string
  // alone.
  CSafeString part, word, size;
  if (!word.LoadString(g.m_nChannels < 2 ? kChannelWord : kChannelsWord) || !GetFileSizeText(size, fileName))
    return false;
  out.Format("%ld x %ld", static_cast<long>(g.m_nSamples), static_cast<long>(g.m_nLines));
  // Dimensions of one are left out: 10 planes at a single time point read "512 x 512 x 10".
  if (g.m_nPlanes > 1) part.Format(" x %ld", static_cast<long>(g.m_nPlanes)), out.Append(part);
  if (g.m_nTimePoints > 1) part.Format(" x %ld", static_cast<long>(g.m_nTimePoints)), out.Append(part);
  part.Format("\n%ld ", static_cast<long>(g.m_nChannels));
  out.Append(part);
  out.Append(word);
  out.Append("\n");
  const double um = 1e6;
  // Voxel sizes are in metres, so 512 samples of 0.5e-6 come out as 256.00. A stack shows one
  // decimal instead of two. The bytes C2 B5 are the micro sign in UTF-8.
  if (g.m_nPlanes == 1)
    part.Format("%.2lf \xC2\xB5m x %.2lf \xC2\xB5m\n", g.m_nSamples * voxel[0] * um, g.m_nLines * voxel[1] * um);
  else
    part.Format("%.1lf \xC2\xB5m x %.1lf \xC2\xB5m x %.1lf \xC2\xB5m\n", g.m_nSamples * voxel[0] * um,
                g.m_nLines * voxel[1] * um, g.m_nPlanes * voxel[2] * um);
  out.Append(part);
  out.Append(size);
  return true;
}
