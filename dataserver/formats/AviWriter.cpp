// Uncompressed AVI movies: one video stream of bottom-up DIB frames, 8-bit
// with the recording's lookup table as colour table or 24-bit, and the
// index of every frame. The sizes are known before the first byte, so the
// file is written front to back beside its target and renamed over it when
// complete.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/AviFile.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/MovieFrames.h"
#include "dataserver/formats/ReplacementFile.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"

namespace {

constexpr DWORD kMsgCannotOpenFile = kCategorySystemResources | kMessageAppendSystemText | 3237;
constexpr DWORD kMsgCannotWrite = kCategorySystemResources | 3481;
constexpr DWORD kMsgDiskFull = kCategorySystemResources | 3419;  // "%s\nOut of disk space."
constexpr DWORD kMsgTooLarge = kCategoryUserInput | 5205;  // "%s\nThe movie would be larger than 4 GB."
constexpr uint32_t kPixelsPerMetre = 2953;
// The parts are 12 for RIFF, 12 for the hdrl list head, 64 for avih, 12 for the strl list head, 56
// for strh and 48 for strf. Headers sizes its buffer from this sum, so a field added there must be
// counted here.
constexpr uint32_t kHeaderBytes = 204;  // "RIFF" up to the "movi" list, without a colour table
constexpr uint32_t kColourTableBytes = 1024;

// A cursor that stores numbers low byte first, as RIFF wants, whatever the host. It checks no
// bounds: the caller must size the buffer for everything it writes.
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
  void Copy(const uint8_t* data, size_t n) {
    std::memcpy(m_at, data, n);
    m_at += n;
  }

 private:
  uint8_t* m_at;
};

// The new file beside the target, written in order.
class MovieOutput {
 public:
  // Closes a file that never reached Commit. This runs before m_replacement is destroyed, so the
  // stream is no longer open by then.
  ~MovieOutput() {
    if (m_file) std::fclose(m_file);
  }
  bool Create(const char* target) {
    if (!m_replacement.Create(target)) return false;
    m_file = std::fopen(m_replacement.PosixPath().c_str(), "wb");
    return m_file != nullptr;
  }
  // After the first failure nothing more is written and each later call returns false, so a caller
  // may test any one of them.
  bool Write(const uint8_t* data, size_t bytes) {
    if (m_ok && std::fwrite(data, 1, bytes, m_file) != bytes) Failed();
    return m_ok;
  }
  bool Commit() {
    // Closing flushes the last buffered bytes, so a full drive may show only here. The result must
    // be known before the target is replaced.
    if (std::fclose(m_file) != 0) Failed();
    m_file = nullptr;
    return m_ok && m_replacement.Commit();
  }
  // A write refused for want of room: the drive is full, whatever it
  // reports free afterwards.
  bool NoSpaceLeft() const { return m_noSpace; }

 private:
  void Failed() {
    m_ok = false;
    // errno still belongs to the stdio call that has just failed; any other call before this line
    // could change it. Once set, the flag stays set.
    m_noSpace = m_noSpace || errno == ENOSPC || errno == EDQUOT;
  }

  CReplacementFile m_replacement;
  std::FILE* m_file = nullptr;
  bool m_ok = true;
  bool m_noSpace = false;
};

// A movie that could not be written: "Out of disk space." when a write found
// no room or the file's drive has no free byte, else "Unable to write to
// image file.".
void ReportWriteFailure(const MovieOutput& file, const char* fileName) {
  ReportMessage(file.NoSpaceLeft() || GetDiskFreeBytes(fileName) == 0 ? kMsgDiskFull : kMsgCannotWrite, fileName);
}

// The numbers that fix each size in the file. Headers, Index and the frame loops take their sizes
// from here, so what the headers announce is what gets written.
struct MovieShape {
  uint32_t width, height, bytesPerPixel, frames;
  double rate;
  // Rows are padded to 4 bytes: 5 pixels of 3 bytes are 120 bits, which round up to 16 bytes.
  uint64_t RowBytes() const { return ((static_cast<uint64_t>(width) * bytesPerPixel * 8 + 31) / 32) * 4; }
  uint64_t FrameBytes() const { return RowBytes() * height; }
  uint32_t TableBytes() const { return bytesPerPixel == 1 ? kColourTableBytes : 0; }
  // Each frame adds its 8-byte chunk head, and the 4 are the "movi" characters, which count as
  // part of the list.
  uint64_t MoviBytes() const { return (FrameBytes() + 8) * frames + 4; }
  // The two 8s are the heads of the movi list and of idx1. Ten 8-bit frames of 640 x 480 give 204
  // + 1024 + 8 + 3072084 + 8 + 160 = 3073488 bytes.
  uint64_t FileBytes() const { return kHeaderBytes + TableBytes() + 8 + MoviBytes() + 8 + 16ull * frames; }
  // Whether the file stays within `limit` bytes (computed without overflow).
  bool FitsIn(uint64_t limit) const {
    using Wide = unsigned __int128;
    // Width, height and frame count may each need 32 bits, so their product can exceed 64.
    // CreateMovie makes this test before the 64-bit sizes are relied on.
    const Wide frame = static_cast<Wide>(RowBytes()) * height;
    const Wide total = kHeaderBytes + TableBytes() + 8 + (frame + 8) * frames + 4 + 8 + Wide{16} * frames;
    return total <= limit;
  }
};

// Everything up to the first frame's chunk.
std::vector<uint8_t> Headers(const MovieShape& m, const uint8_t* colours) {
  // The extra 12 bytes are the head of the movi list with its type.
  std::vector<uint8_t> data(kHeaderBytes + m.TableBytes() + 12);
  Writer w(data.data());
  const uint32_t table = m.TableBytes();
  // A RIFF size leaves out its own first 8 bytes. CreateMovie has made sure that the rest fits in
  // 32 bits.
  w.Code("RIFF"), w.U32(static_cast<uint32_t>(m.FileBytes() - 8)), w.Code("AVI ");
  // Leaves out the 12 bytes of the RIFF head and the list's own 8: 184 without a colour table,
  // 1208 with one.
  w.Code("LIST"), w.U32(kHeaderBytes + table - 20), w.Code("hdrl");
  w.Code("avih"), w.U32(56);
  // Microseconds per frame: 25 frames a second give 40000. At the lowest rate of 0.001 the value
  // is 1000000000, which still fits.
  w.U32(m.rate > 100 ? 10000u : static_cast<uint32_t>(1000000.0 / m.rate));
  w.U32(static_cast<uint32_t>(m.rate * m.width * m.height * m.bytesPerPixel));
  // 0x810 includes the bit the reader knows as kHasIndex, so a movie written here is read back
  // through its idx1. The 1 after the frame count is the number of streams.
  w.U32(0), w.U32(0x810), w.U32(m.frames), w.U32(0), w.U32(1), w.U32(static_cast<uint32_t>(static_cast<uint64_t>(m.width) * m.bytesPerPixel * 400));
  w.U32(m.width), w.U32(m.height), w.U32(0), w.U32(0), w.U32(0), w.U32(0);
  // The type takes 4 bytes, strh 56 and strf 48, which make 108.
  w.Code("LIST"), w.U32(108 + table), w.Code("strl");
  w.Code("strh"), w.U32(48);
  w.Code("vids"), w.Code("DIB "), w.U32(0), w.U16(0), w.U16(0), w.U32(0), w.U32(1);
  w.U32(static_cast<uint32_t>(m.rate)), w.U32(0), w.U32(m.frames), w.U32(0), w.U32(0xFFFFFFFFu), w.U32(0);
  w.Code("strf"), w.U32(40 + table);
  // The positive height declares the rows bottom-up, so the frame loops must store the last line
  // first.
  w.U32(40), w.U32(m.width), w.U32(m.height), w.U16(1), w.U16(m.bytesPerPixel * 8), w.U32(0);
  w.U32(static_cast<uint32_t>(m.FrameBytes())), w.U32(kPixelsPerMetre), w.U32(kPixelsPerMetre);
  w.U32(table ? 256 : 0), w.U32(table ? 256 : 0);
  // colours is read only for 8-bit movies; a 24-bit one may pass null.
  if (table) w.Copy(colours, kColourTableBytes);
  w.Code("LIST"), w.U32(static_cast<uint32_t>(m.MoviBytes())), w.Code("movi");
  return data;
}

// Can be built without looking at the file, since uncompressed frames of one shape lie at equal
// distances.
std::vector<uint8_t> Index(const MovieShape& m) {
  std::vector<uint8_t> data(8 + 16ull * m.frames);
  Writer w(data.data());
  w.Code("idx1"), w.U32(16 * m.frames);
  // Offsets count from the "movi" characters: 4 for the first frame and, with frames of 307200
  // bytes, 307212 for the second. No frame depends on another, so each is marked as a key frame.
  for (uint32_t i = 0; i < m.frames; ++i)
    w.Code("00db"), w.U32(CAviFile::kKeyFrame), w.U32(static_cast<uint32_t>(i * (m.FrameBytes() + 8) + 4)),
        w.U32(static_cast<uint32_t>(m.FrameBytes()));
  return data;
}

// A frame's chunk head.
void ChunkHead(uint8_t* at, const MovieShape& m) {
  // Padded rows make the frame size a multiple of 4, so no pad byte is needed between chunks.
  Writer w(at);
  w.Code("00db"), w.U32(static_cast<uint32_t>(m.FrameBytes()));
}

// The lower bound keeps the division for the frame period away from zero: a setting of 0 becomes
// 0.001.
double Rate(const CExportSettings& s) { return std::clamp(s.m_frameRate, 0.001, 100.0); }

// The new file of a movie of that shape with its headers, refused before
// anything is written when its RIFF sizes would not fit in 32 bits.
bool CreateMovie(MovieOutput& file, const char* fileName, const MovieShape& m, uint64_t limit,
                 const uint8_t* colours) {
  // The RIFF size field does not count the first 8 bytes, so the file itself may be 8 bytes longer
  // than the largest 32-bit number.
  if (!m.FitsIn(std::min<uint64_t>(limit, 0xFFFFFFFFull + 8))) {
    ReportMessage(kMsgTooLarge, fileName);
    return false;
  }
  if (!file.Create(fileName)) {
    ReportMessage(kMsgCannotOpenFile, fileName);
    return false;
  }
  const std::vector<uint8_t> headers = Headers(m, colours);
  if (file.Write(headers.data(), headers.size())) return true;
  ReportWriteFailure(file, fileName);
  return false;
}

// The index after the last frame, then the file in place of its target.
int FinishMovie(MovieOutput& file, const char* fileName, const MovieShape& m) {
  const std::vector<uint8_t> index = Index(m);
  // The target is replaced only when the index has been written in full.
  if (file.Write(index.data(), index.size()) && file.Commit()) return 1;
  ReportWriteFailure(file, fileName);
  return 0;
}

}  // namespace

// Returns 1 when written, 0 on failure and -1 when stopped. Returns before FinishMovie leave the
// output uncommitted, and its destructor closes it.
int CAviFile::WriteFrames(const char* fileName, CImageDataStore& store, int firstPlane, int endPlane, int firstTime,
                          int endTime, const CExportSettings& s, CProgressThread* progress) {
  const CImageGeometry g = store.GetGeometry();
  const int planes = static_cast<int>(g.m_nPlanes), times = static_cast<int>(g.m_nTimePoints);
  const int channels = static_cast<int>(g.m_nChannels);
  // A start past the end falls back to the last plane or time: with 10 planes, a request for plane
  // 12 alone becomes 9 to 10 and writes plane 9.
  firstPlane = std::max(0, std::min(firstPlane, planes - 1)), endPlane = std::min(endPlane, planes);
  firstTime = std::max(0, std::min(firstTime, times - 1)), endTime = std::min(endTime, times);
  const int64_t images = static_cast<int64_t>(endPlane - firstPlane) * (endTime - firstTime);
  if (images <= 0 || channels <= 0 || g.m_nSamples == 0 || g.m_nLines == 0) return 0;
  const bool spectral = store.IsSpectral() && s.m_series == CExportSettings::eRawDataSeries;
  const bool mono = spectral || s.m_mono || s.m_singleChannel || channels == 1;
  // Spectral raw data gives each channel a frame of its own: 10 time points of one plane with 32
  // channels become 320 frames.
  const int perImage = spectral ? channels : 1;
  // A channel setting outside the store becomes -1. A colour movie then shows that component as
  // black, while a movie of one channel has nothing to write and is refused.
  auto channel = [&](int index) { return index >= 0 && index < channels ? index : -1; };
  const int rgb[3] = {channel(s.m_channelForRed), channel(s.m_channelForGreen), channel(s.m_channelForBlue)};
  if (mono && !spectral && rgb[0] < 0) return 0;
  const uint64_t frames = static_cast<uint64_t>(images) * perImage;
  // The headers hold the frame count in 32 bits, and MovieShape takes it as such, so it is tested
  // before the cast.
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
    // Given back before the result is tested, so that the failure path does not keep the tables in
    // use.
    tables->DropUse();
    if (!ok) return 0;
    // Entries are blue, green, red and a zero byte, the order in which ImportFile reads them back.
    for (int i = 0; i < 256; ++i) colours[4 * i] = b[i], colours[4 * i + 1] = gr[i], colours[4 * i + 2] = r[i];
  }
  MovieOutput file;
  if (!CreateMovie(file, fileName, m, m_sizeLimit, colours)) return 0;
  // Each row later adds its width, so the whole movie adds up to 1.
  if (progress) progress->SetScale(1.0 / (static_cast<double>(frames) * m.height * m.width), TRUE);
  const uint32_t w = m.width, h = m.height;
  const size_t row = static_cast<size_t>(m.RowBytes());
  // One frame's chunk at a time: its head, then its rows bottom-up.
  std::vector<uint8_t> chunk(8 + static_cast<size_t>(m.FrameBytes()), 0), lines(mono ? 0 : 3ull * w);
  // The head is the same for every frame, so it is filled in once and the loop replaces only the
  // pixels behind it.
  ChunkHead(chunk.data(), m);
  // Frames follow each other by channel within a plane, by plane within a time point, then by
  // time.
  for (int t = firstTime; t < endTime; ++t)
    for (int z = firstPlane; z < endPlane; ++z)
      for (int k = 0; k < perImage; ++k) {
        uint8_t* at = chunk.data() + 8;
        for (uint32_t r = 0; r < h; ++r, at += row) {
          const int y = static_cast<int>(h - 1 - r);
          bool read = true;
          if (mono) {
            read = store.ReadLine(spectral ? k : rgb[0], t, z, y, static_cast<int>(w), kImageType8Bit, at);
          } else {
            // One buffer holds the three component lines one after another; they are interleaved
            // into the row once all are read.
            uint8_t* red = lines.data();
            uint8_t* green = red + w;
            uint8_t* blue = green + w;
            uint8_t* planes[3] = {red, green, blue};
            for (int c = 0; c < 3 && read; ++c) {
              if (rgb[c] < 0) std::fill(planes[c], planes[c] + w, 0);
              else read = store.ReadLine(rgb[c], t, z, y, static_cast<int>(w), kImageType8Bit, planes[c]);
            }
            for (uint32_t x = 0; x < w; ++x) at[3 * x] = blue[x], at[3 * x + 1] = green[x], at[3 * x + 2] = red[x];
          }
          if (!read) {
            ReportWriteFailure(file, fileName);
            return 0;
          }
          // Asked after each row, so a stop does not have to wait for the whole frame.
          if (progress && progress->WaitForStopRequest(0)) return -1;
          if (progress) progress->AddProgress(w);
        }
        if (!file.Write(chunk.data(), chunk.size())) {
          ReportWriteFailure(file, fileName);
          return 0;
        }
      }
  return FinishMovie(file, fileName, m);
}

// Writes every plane of every time point. Without settings the defaults apply, and running out of
// memory is reported here rather than passed on.
int CAviFile::WriteSeriesFile(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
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

int CAviFile::WriteImageFile(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
                         CProgressThread* progress) {
  Clear();
  const CExportSettings defaults;
  const CExportSettings& s = settings ? *settings : defaults;
  if (!store) return 0;
  try {
    // Ranges of length one pick a single plane and time point; WriteFrames fits them to the store.
    return WriteFrames(fileName, *store, s.m_indexZ, s.m_indexZ + 1, s.m_indexT, s.m_indexT + 1, s, progress);
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  }
}

int CAviFile::WriteWindowImagesFile(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
                                CProgressThread* progress) {
  Clear();
  if (!store || !settings || !settings->m_window) return 0;
  try {
    const CExportSettings& s = *settings;
    const CImageGeometry g = store->GetGeometry();
    const bool series =
        s.m_series == CExportSettings::eWindowSeries || s.m_series == CExportSettings::eFullResolutionSeries;
    // A store with two or more lines gives a frame per plane and time point. One with a single
    // line gives a frame per time point if it has several planes, else one frame in all.
    int outer = 1, inner = 1;
    if (series && g.m_nLines >= 2) outer = static_cast<int>(g.m_nTimePoints), inner = static_cast<int>(g.m_nPlanes);
    else if (series && g.m_nPlanes >= 2) outer = static_cast<int>(g.m_nTimePoints);
    MovieOutput file;
    // The frame size is known only once the first picture is rendered, so the file and its headers
    // have to wait for it.
    bool created = false;
    MovieShape m{};
    std::vector<uint8_t> rows, chunk;
    for (int t = 0; t < outer; ++t)
      for (int z = 0; z < inner; ++z) {
        LONG w = 0, h = 0;
        if (!TakeBitmapRows(RenderExportFrame(*s.m_window, s, t, z), w, h, rows)) return 0;
        if (!created) {
          m = MovieShape{static_cast<uint32_t>(w), static_cast<uint32_t>(h), 3,
                         static_cast<uint32_t>(static_cast<int64_t>(outer) * inner), Rate(s)};
          // No colour table is passed, since rendered pictures are stored with 3 bytes per pixel.
          if (!CreateMovie(file, fileName, m, m_sizeLimit, nullptr)) return 0;
          created = true;
          chunk.assign(8 + static_cast<size_t>(m.FrameBytes()), 0);
          ChunkHead(chunk.data(), m);
          if (progress) progress->SetScale(1.0 / (static_cast<double>(m.frames) * h * w), TRUE);
        } else if (static_cast<uint32_t>(w) != m.width || static_cast<uint32_t>(h) != m.height) {
          return 0;  // every frame of a movie has the first one's size
        }
        const size_t row = static_cast<size_t>(m.RowBytes());
        for (LONG y = 0; y < h; ++y) {
          // Copied as they are, so the rendered rows must already be bottom-up, in blue, green,
          // red order and padded to RowBytes.
          std::memcpy(chunk.data() + 8 + static_cast<size_t>(y) * row, rows.data() + static_cast<size_t>(y) * row, row);
          if (progress && progress->WaitForStopRequest(0)) return -1;
          if (progress) progress->AddProgress(w);
        }
        if (!file.Write(chunk.data(), chunk.size())) {
          ReportWriteFailure(file, fileName);
          return 0;
        }
      }
    return FinishMovie(file, fileName, m);
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  }
}
