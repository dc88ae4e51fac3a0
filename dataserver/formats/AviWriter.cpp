// Uncompressed AVI movies: one video stream of bottom-up DIB frames, 8-bit
// with the recording's lookup table as colour table or 24-bit, and the
// index of every frame. The file is mapped at its final size beside its
// target and renamed over it when complete.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/AviFile.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/MovieFrames.h"
#include "dataserver/formats/ReplacementMapping.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"

namespace {

constexpr DWORD kMsgCannotOpenFile = kCategorySystemResources | kMessageAppendSystemText | 3237;
constexpr DWORD kMsgCannotWrite = kCategorySystemResources | 3481;
constexpr DWORD kMsgTooLarge = kCategoryUserInput | 5205;  // "%s\nThe movie would be larger than 4 GB."
constexpr uint32_t kPixelsPerMetre = 2953;
constexpr uint32_t kHeaderBytes = 204;  // "RIFF" up to the "movi" list, without a colour table
constexpr uint32_t kColourTableBytes = 1024;

class Writer {
 public:
  explicit Writer(uint8_t* at) : m_at(at) {}
  void U32(uint32_t v) {
    for (int k = 0; k < 4; ++k) *m_at++ = static_cast<uint8_t>(v >> (8 * k));
  }
  void U16(uint32_t v) {
    *m_at++ = static_cast<uint8_t>(v);
    *m_at++ = static_cast<uint8_t>(v >> 8);
  }
  void Code(const char* c) {
    std::memcpy(m_at, c, 4);
    m_at += 4;
  }
  uint8_t* At() const { return m_at; }
  void Skip(size_t n) { m_at += n; }

 private:
  uint8_t* m_at;
};

struct MovieShape {
  uint32_t width, height, bytesPerPixel, frames;
  double rate;
  uint64_t RowBytes() const { return ((static_cast<uint64_t>(width) * bytesPerPixel * 8 + 31) / 32) * 4; }
  uint64_t FrameBytes() const { return RowBytes() * height; }
  uint32_t TableBytes() const { return bytesPerPixel == 1 ? kColourTableBytes : 0; }
  uint64_t MoviBytes() const { return (FrameBytes() + 8) * frames + 4; }
  uint64_t FileBytes() const { return kHeaderBytes + TableBytes() + 8 + MoviBytes() + 8 + 16ull * frames; }
  // Whether the file stays within `limit` bytes (computed without overflow).
  bool FitsIn(uint64_t limit) const {
    using Wide = unsigned __int128;
    const Wide frame = static_cast<Wide>(RowBytes()) * height;
    const Wide total = kHeaderBytes + TableBytes() + 8 + (frame + 8) * frames + 4 + 8 + Wide{16} * frames;
    return total <= limit;
  }
};

// Everything up to the first frame's chunk; returns the first frame's chunk position.
uint8_t* WriteHeaders(uint8_t* data, const MovieShape& m, const uint8_t* colours) {
  Writer w(data);
  const uint32_t table = m.TableBytes();
  w.Code("RIFF"), w.U32(static_cast<uint32_t>(m.FileBytes() - 8)), w.Code("AVI ");
  w.Code("LIST"), w.U32(kHeaderBytes + table - 20), w.Code("hdrl");
  w.Code("avih"), w.U32(56);
  w.U32(m.rate > 100 ? 10000u : static_cast<uint32_t>(1000000.0 / m.rate));
  w.U32(static_cast<uint32_t>(m.rate * m.width * m.height * m.bytesPerPixel));
  w.U32(0), w.U32(0x810), w.U32(m.frames), w.U32(0), w.U32(1), w.U32(static_cast<uint32_t>(static_cast<uint64_t>(m.width) * m.bytesPerPixel * 400));
  w.U32(m.width), w.U32(m.height), w.U32(0), w.U32(0), w.U32(0), w.U32(0);
  w.Code("LIST"), w.U32(108 + table), w.Code("strl");
  w.Code("strh"), w.U32(48);
  w.Code("vids"), w.Code("DIB "), w.U32(0), w.U16(0), w.U16(0), w.U32(0), w.U32(1);
  w.U32(static_cast<uint32_t>(m.rate)), w.U32(0), w.U32(m.frames), w.U32(0), w.U32(0xFFFFFFFFu), w.U32(0);
  w.Code("strf"), w.U32(40 + table);
  w.U32(40), w.U32(m.width), w.U32(m.height), w.U16(1), w.U16(m.bytesPerPixel * 8), w.U32(0);
  w.U32(static_cast<uint32_t>(m.FrameBytes())), w.U32(kPixelsPerMetre), w.U32(kPixelsPerMetre);
  w.U32(table ? 256 : 0), w.U32(table ? 256 : 0);
  if (table) {
    std::memcpy(w.At(), colours, kColourTableBytes);
    w.Skip(kColourTableBytes);
  }
  w.Code("LIST"), w.U32(static_cast<uint32_t>(m.MoviBytes())), w.Code("movi");
  return w.At();
}

void WriteIndex(uint8_t* at, const MovieShape& m) {
  Writer w(at);
  w.Code("idx1"), w.U32(16 * m.frames);
  for (uint32_t i = 0; i < m.frames; ++i)
    w.Code("00db"), w.U32(CAviFile::kKeyFrame), w.U32(static_cast<uint32_t>(i * (m.FrameBytes() + 8) + 4)),
        w.U32(static_cast<uint32_t>(m.FrameBytes()));
}

double Rate(const CExportSettings& s) { return std::clamp(s.m_frameRate, 0.001, 100.0); }

// The new file of a movie of that shape, refused before anything is written
// when its RIFF sizes would not fit in 32 bits.
uint8_t* CreateMovie(CReplacementMapping& file, const char* fileName, const MovieShape& m, uint64_t limit) {
  if (!m.FitsIn(std::min<uint64_t>(limit, 0xFFFFFFFFull + 8))) {
    ReportMessage(kMsgTooLarge, fileName);
    return nullptr;
  }
  uint8_t* data = file.Create(fileName, m.FileBytes());
  if (!data) ReportMessage(kMsgCannotOpenFile, fileName);
  return data;
}

}  // namespace

int CAviFile::WriteFrames(const char* fileName, CImageDataStore& store, int firstPlane, int endPlane, int firstTime,
                          int endTime, const CExportSettings& s, CProgressThread* progress) {
  const CImageGeometry g = store.GetGeometry();
  const int planes = static_cast<int>(g.m_nPlanes), times = static_cast<int>(g.m_nTimePoints);
  const int channels = static_cast<int>(g.m_nChannels);
  firstPlane = std::max(0, std::min(firstPlane, planes - 1)), endPlane = std::min(endPlane, planes);
  firstTime = std::max(0, std::min(firstTime, times - 1)), endTime = std::min(endTime, times);
  const int64_t images = static_cast<int64_t>(endPlane - firstPlane) * (endTime - firstTime);
  if (images <= 0 || channels <= 0 || g.m_nSamples == 0 || g.m_nLines == 0) return 0;
  const bool spectral = store.IsSpectral() && s.m_series == CExportSettings::eRawDataSeries;
  const bool mono = spectral || s.m_mono || s.m_singleChannel || channels == 1;
  const int perImage = spectral ? channels : 1;
  auto channel = [&](int index) { return index >= 0 && index < channels ? index : -1; };
  const int rgb[3] = {channel(s.m_channelForRed), channel(s.m_channelForGreen), channel(s.m_channelForBlue)};
  if (mono && !spectral && rgb[0] < 0) return 0;
  const uint64_t frames = static_cast<uint64_t>(images) * perImage;
  if (frames > 0xFFFFFFFFull) {
    ReportMessage(kMsgTooLarge, fileName);
    return 0;
  }
  const MovieShape m{g.m_nSamples, g.m_nLines, mono ? 1u : 3u, static_cast<uint32_t>(frames), Rate(s)};
  uint8_t colours[kColourTableBytes] = {};
  if (mono) {
    CChannelLookupTables* tables = nullptr;
    if (!store.GetLookupTables(&tables) || !tables) return 0;
    uint8_t r[256], gr[256], b[256];
    const BOOL ok = tables->GetRgbPalette(r, gr, b);
    tables->DropUse();
    if (!ok) return 0;
    for (int i = 0; i < 256; ++i) colours[4 * i] = b[i], colours[4 * i + 1] = gr[i], colours[4 * i + 2] = r[i];
  }
  CReplacementMapping file;
  uint8_t* data = CreateMovie(file, fileName, m, m_sizeLimit);
  if (!data) return 0;
  uint8_t* at = WriteHeaders(data, m, colours);
  if (progress) progress->SetScale(1.0 / (static_cast<double>(frames) * m.height * m.width), TRUE);
  const uint32_t w = m.width, h = m.height;
  const size_t row = static_cast<size_t>(m.RowBytes());
  std::vector<uint8_t> line(w);
  for (int t = firstTime; t < endTime; ++t)
    for (int z = firstPlane; z < endPlane; ++z)
      for (int k = 0; k < perImage; ++k) {
        Writer chunk(at);
        chunk.Code("00db"), chunk.U32(static_cast<uint32_t>(m.FrameBytes()));
        at = chunk.At();
        for (uint32_t r = 0; r < h; ++r) {
          const int y = static_cast<int>(h - 1 - r);
          if (mono) {
            if (!store.ReadLine(spectral ? k : rgb[0], t, z, y, static_cast<int>(w), kImageType8Bit, at)) {
              ReportMessage(kMsgCannotWrite, fileName);
              return 0;
            }
          } else {
            for (int c = 0; c < 3; ++c) {
              if (rgb[c] < 0) std::fill(line.begin(), line.end(), 0);
              else if (!store.ReadLine(rgb[c], t, z, y, static_cast<int>(w), kImageType8Bit, line.data())) {
                ReportMessage(kMsgCannotWrite, fileName);
                return 0;
              }
              // Blue, green, red.
              for (uint32_t x = 0; x < w; ++x) at[3 * x + 2 - c] = line[x];
            }
          }
          at += row;
          if (progress && progress->WaitForStopRequest(0)) return -1;
          if (progress) progress->AddProgress(w);
        }
      }
  WriteIndex(at, m);
  if (file.Commit()) return 1;
  ReportMessage(kMsgCannotWrite, fileName);
  return 0;
}

int CAviFile::WriteSeries(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
                          CProgressThread* progress) {
  Clear();
  const CExportSettings defaults;
  if (!store) return 0;
  try {
    const CImageGeometry g = store->GetGeometry();
    return WriteFrames(fileName, *store, 0, static_cast<int>(g.m_nPlanes), 0, static_cast<int>(g.m_nTimePoints),
                       settings ? *settings : defaults, progress);
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  }
}

int CAviFile::WriteImage(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
                         CProgressThread* progress) {
  Clear();
  const CExportSettings defaults;
  const CExportSettings& s = settings ? *settings : defaults;
  if (!store) return 0;
  try {
    return WriteFrames(fileName, *store, s.m_indexZ, s.m_indexZ + 1, s.m_indexT, s.m_indexT + 1, s, progress);
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  }
}

int CAviFile::WriteWindowImages(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
                                CProgressThread* progress) {
  Clear();
  if (!store || !settings || !settings->m_window) return 0;
  try {
    const CExportSettings& s = *settings;
    const CImageGeometry g = store->GetGeometry();
    const bool series =
        s.m_series == CExportSettings::eWindowSeries || s.m_series == CExportSettings::eFullResolutionSeries;
    int outer = 1, inner = 1;
    if (series && g.m_nLines >= 2) outer = static_cast<int>(g.m_nTimePoints), inner = static_cast<int>(g.m_nPlanes);
    else if (series && g.m_nPlanes >= 2) outer = static_cast<int>(g.m_nTimePoints);
    CReplacementMapping file;
    uint8_t* data = nullptr;
    uint8_t* at = nullptr;
    MovieShape m{};
    std::vector<uint8_t> rows;
    for (int t = 0; t < outer; ++t)
      for (int z = 0; z < inner; ++z) {
        LONG w = 0, h = 0;
        if (!TakeBitmapRows(RenderExportFrame(*s.m_window, s, t, z), w, h, rows)) return 0;
        if (!data) {
          m = MovieShape{static_cast<uint32_t>(w), static_cast<uint32_t>(h), 3,
                         static_cast<uint32_t>(static_cast<int64_t>(outer) * inner), Rate(s)};
          data = CreateMovie(file, fileName, m, m_sizeLimit);
          if (!data) return 0;
          at = WriteHeaders(data, m, nullptr);
          if (progress) progress->SetScale(1.0 / (static_cast<double>(m.frames) * h * w), TRUE);
        } else if (static_cast<uint32_t>(w) != m.width || static_cast<uint32_t>(h) != m.height) {
          return 0;  // every frame of a movie has the first one's size
        }
        Writer chunk(at);
        chunk.Code("00db"), chunk.U32(static_cast<uint32_t>(m.FrameBytes()));
        at = chunk.At();
        const size_t row = static_cast<size_t>(m.RowBytes());
        for (LONG y = 0; y < h; ++y) {
          std::memcpy(at, rows.data() + static_cast<size_t>(y) * row, row);
          at += row;
          if (progress && progress->WaitForStopRequest(0)) return -1;
          if (progress) progress->AddProgress(w);
        }
      }
    WriteIndex(at, m);
    if (file.Commit()) return 1;
    ReportMessage(kMsgCannotWrite, fileName);
    return 0;
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  }
}
