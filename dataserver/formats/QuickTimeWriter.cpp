/*
 * Builds uncompressed QuickTime movies laid out as an 8-byte mdat header, the raw frames back to
 * back, then a moov atom that indexes them. Two entry points read channel lines from an image
 * store and share WriteFrames, while the third renders a window for each frame and copies its
 * bitmap. Both paths work out the full file size first, because the file is created at that size
 * and filled through one advancing pointer. That makes the length of the moov atom part of the
 * calculation before any pixel is written. Commit comes last, so a failure (0) or a stop (-1)
 * leaves the new file uncommitted.
 */
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/MovieFrames.h"
#include "dataserver/formats/QuickTimeMovie.h"
#include "dataserver/formats/ReplacementMapping.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr DWORD kCannotOpenFile = 0x100CA5u;  // "%s\nCan not open file." and the system text

// Big-endian fields appended to a block.
struct Block {
  std::vector<uint8_t> b;
  // QuickTime numbers are big-endian, so the top byte goes first: 10 is stored as 00 00 00 0A.
  void U32(uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
  }
  // Keeps the low 16 bits of its argument, which lets callers pass 32-bit sizes and products
  // without a cast.
  void U16(uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
  }
  // Copies exactly four characters without a terminator, so t must point to at least four.
  void Type(const char* t) { b.insert(b.end(), t, t + 4); }
  void Zeros(size_t n) { b.insert(b.end(), n, 0); }
  void Append(const Block& o) { b.insert(b.end(), o.b.begin(), o.b.end()); }
  // Writes an identity transform. The first two columns are 16.16 numbers and the last is 2.30,
  // which is why 1.0 appears both as 0x00010000 and as 0x40000000.
  void Matrix() {
    const uint32_t m[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    for (uint32_t v : m) U32(v);
  }
};

// The size field counts its own four bytes and the type as well as the body: the 4-byte alis body
// becomes an atom of 12. Nested atoms are therefore built from the inside out, since a parent
// needs the finished length of its children.
Block Atom(const char* type, const Block& body) {
  Block a;
  a.U32(static_cast<uint32_t>(body.b.size() + 8));
  a.Type(type);
  a.Append(body);
  return a;
}

Block Handler(const char* type, const char* subtype) {
  Block h;
  h.U32(0);
  h.Type(type);
  h.Type(subtype);
  h.U32(0), h.U32(0), h.U32(0);
  // A zero length byte stands for an empty component name.
  h.b.push_back(0);
  return Atom("hdlr", h);
}

// The movie atom of N frames of W x H at B bytes per pixel; `colours`
// (256 x red, green, blue) for 8-bit frames.
Block Moov(uint32_t n, uint32_t w, uint32_t h, uint32_t bytesPerPixel, const uint8_t* colours, double rate) {
  const uint32_t sampleSize = bytesPerPixel * w * h;
  Block mvhd;
  // The time scale is 10 units per second and the duration n units, so one frame lasts one unit.
  // The track, edit list and media headers repeat n and rely on this same scale.
  mvhd.U32(0), mvhd.U32(0), mvhd.U32(0), mvhd.U32(10), mvhd.U32(n);
  // The frame rate takes effect only here, as a 16.16 playback rate; the sample tables don't
  // change with it. 25 frames per second gives 166400, a rate of about 2.54.
  mvhd.U32(static_cast<uint32_t>(rate * 6656));
  mvhd.U16(0), mvhd.Zeros(10), mvhd.Matrix();
  for (int k = 0; k < 6; ++k) mvhd.U32(0);
  // The next free track number; the one track below uses 2.
  mvhd.U32(3);
  Block tkhd;
  tkhd.U32(0x0000000F), tkhd.U32(0), tkhd.U32(0), tkhd.U32(2), tkhd.U32(0), tkhd.U32(n), tkhd.Zeros(8);
  tkhd.U16(0), tkhd.U16(0), tkhd.U16(0), tkhd.Zeros(2), tkhd.Matrix();
  tkhd.U32(w << 16), tkhd.U32(h << 16);
  Block elst;
  elst.U32(0), elst.U32(1), elst.U32(n), elst.U32(0), elst.U32(0x00010000);
  Block mdhd;
  mdhd.U32(0), mdhd.U32(0), mdhd.U32(0), mdhd.U32(10), mdhd.U32(n), mdhd.U16(0), mdhd.U16(0);
  Block vmhd;
  vmhd.U32(1), vmhd.U16(0x0040), vmhd.U16(128), vmhd.U16(128), vmhd.U16(128);
  Block alis;
  // Flag 1 says that the media data is in this same file, so no alias record follows.
  alis.U32(1);
  Block dref;
  dref.U32(0), dref.U32(1), dref.Append(Atom("alis", alis));
  Block entry;
  // The sample description without its leading size field, which is added when stsd is assembled.
  // The fields must keep this order and these widths.
  entry.Type("raw "), entry.Zeros(6), entry.U16(1), entry.U16(1), entry.U16(1), entry.U32(0), entry.U32(0);
  entry.U32(1023), entry.U16(w), entry.U16(h), entry.U32(0x00480000), entry.U32(0x00480000), entry.U32(0);
  entry.U16(1);
  // The compressor name is a counted string in a fixed 32-byte field: 1 length byte, 4 characters
  // and 27 zeros.
  entry.b.push_back(4), entry.Type("None"), entry.Zeros(27);
  // Depth 40 with table id 0 announces 8-bit samples whose colour table follows directly; depth 24
  // with id 0xFFFF announces that there is no table.
  entry.U16(colours ? 40 : 24), entry.U16(colours ? 0 : 0xFFFF);
  if (colours) {
    // The table header holds the last index, 255, rather than the count of 256. Each 8-bit colour
    // is widened to 16 bits by multiplying by 255, so 255 becomes 65025.
    entry.U32(0), entry.U16(0x8000), entry.U16(255);
    for (int i = 0; i < 256; ++i)
      entry.U16(0), entry.U16(colours[3 * i] * 255u), entry.U16(colours[3 * i + 1] * 255u), entry.U16(colours[3 * i + 2] * 255u);
  }
  Block stsd;
  // The added 4 is the entry's own size field: 82 bytes of fields give 86 without a colour table,
  // and 2142 with the 2056 bytes of one.
  stsd.U32(0), stsd.U32(1), stsd.U32(static_cast<uint32_t>(entry.b.size() + 4)), stsd.Append(entry);
  Block stts;
  stts.U32(0), stts.U32(1), stts.U32(n), stts.U32(1);
  Block stsc;
  // One frame per chunk, so the chunk offsets in stco are also the frame offsets.
  stsc.U32(0), stsc.U32(1), stsc.U32(1), stsc.U32(1), stsc.U32(1);
  Block stsz;
  stsz.U32(0), stsz.U32(sampleSize), stsz.U32(n);
  Block stco;
  stco.U32(0), stco.U32(n);
  // Offsets count from the start of the file, and the 8 skips the mdat header. With 512 x 512
  // frames of 3 bytes, frame 2 starts at 8 + 2 * 786432 = 1572872. This holds only while frames
  // are written without gaps or row padding.
  for (uint32_t i = 0; i < n; ++i) stco.U32(8 + i * sampleSize);
  Block stbl;
  for (const Block& a : {Atom("stsd", stsd), Atom("stts", stts), Atom("stsc", stsc), Atom("stsz", stsz), Atom("stco", stco)})
    stbl.Append(a);
  Block minf;
  minf.Append(Atom("vmhd", vmhd)), minf.Append(Handler("dhlr", "alis")), minf.Append(Atom("dinf", Atom("dref", dref)));
  minf.Append(Atom("stbl", stbl));
  Block mdia;
  mdia.Append(Atom("mdhd", mdhd)), mdia.Append(Handler("mhlr", "vide")), mdia.Append(Atom("minf", minf));
  Block trak;
  trak.Append(Atom("tkhd", tkhd)), trak.Append(Atom("edts", Atom("elst", elst))), trak.Append(Atom("mdia", mdia));
  Block moov;
  moov.Append(Atom("mvhd", mvhd)), moov.Append(Atom("trak", trak));
  return Atom("moov", moov);
}

double Rate(const CExportSettings& s) { return std::clamp(s.m_frameRate, 0.001, 100.0); }

// The new file of a movie; reports when it cannot be made.
uint8_t* CreateMovie(CReplacementMapping& file, const char* fileName, uint64_t size) {
  uint8_t* data = file.Create(fileName, size);
  if (!data) ReportSystemResourcesError(kCannotOpenFile, fileName ? fileName : "");
  return data;
}

// The size covers the 8 header bytes too, so a reader that skips the atom lands exactly on moov.
void MdatHeader(uint8_t* data, uint64_t frameBytes) {
  const uint32_t size = static_cast<uint32_t>(8 + frameBytes);
  for (int k = 0; k < 4; ++k) data[k] = static_cast<uint8_t>(size >> (24 - 8 * k));
  std::memcpy(data + 4, "mdat", 4);
}

}  // namespace

// Ranges are half-open. Returns 1 when the file is committed, 0 on failure and -1 when stopped.
int CQuickTimeMovie::WriteFrames(const char* fileName, CImageDataStore& store, int firstPlane, int endPlane,
                                 int firstTime, int endTime, const CExportSettings& s, CProgressThread* progress) {
  const CImageGeometry g = store.GetGeometry();
  const int planes = static_cast<int>(g.m_nPlanes), times = static_cast<int>(g.m_nTimePoints);
  const int channels = static_cast<int>(g.m_nChannels);
  // A start beyond the data moves back to the last plane or time point: with 10 planes, the
  // request 12 to 13 becomes 9 to 10 and writes the last plane.
  firstPlane = std::max(0, std::min(firstPlane, planes - 1)), endPlane = std::min(endPlane, planes);
  firstTime = std::max(0, std::min(firstTime, times - 1)), endTime = std::min(endTime, times);
  const int64_t images = static_cast<int64_t>(endPlane - firstPlane) * (endTime - firstTime);
  if (images <= 0 || channels <= 0) return 0;
  const bool spectral = store.IsSpectral() && s.m_series == CExportSettings::eRawDataSeries;
  const bool eight = spectral || s.m_mono || s.m_singleChannel || channels == 1;
  // In a raw spectral export the channels become successive frames of their own instead of being
  // merged into colours.
  const int perImage = spectral ? channels : 1;
  const uint32_t w = g.m_nSamples, h = g.m_nLines, bpp = eight ? 1 : 3;
  const uint64_t frames = static_cast<uint64_t>(images) * perImage;
  const uint64_t frameBytes = static_cast<uint64_t>(bpp) * w * h;
  uint8_t colours[768] = {};
  if (eight) {
    CChannelLookupTables* tables = nullptr;
    // The palette is stored inside the movie, so an 8-bit export can't go on without lookup
    // tables.
    if (!store.GetLookupTables(&tables) || !tables) return 0;
    uint8_t r[256], gr[256], b[256];
    const BOOL ok = tables->GetRgbPalette(r, gr, b);
    // The use is dropped before the result is tested, so the failing path releases the tables as
    // well.
    tables->DropUse();
    if (!ok) return 0;
    for (int i = 0; i < 256; ++i) colours[3 * i] = r[i], colours[3 * i + 1] = gr[i], colours[3 * i + 2] = b[i];
  }
  // Built before any frame because its length belongs to the file size; it grows by 4 bytes per
  // frame through the offset table.
  const Block moov = Moov(static_cast<uint32_t>(frames), w, h, bpp, eight ? colours : nullptr, Rate(s));
  const uint64_t total = 8 + frames * frameBytes + moov.b.size();
  if (frames > 0xFFFFFFFFull || total > m_sizeLimit) return 0;
  CReplacementMapping file;
  uint8_t* data = CreateMovie(file, fileName, total);
  if (!data) return 0;
  MdatHeader(data, frames * frameBytes);
  if (progress) {
    progress->SetMode(1);
    // Progress is counted in pixels: a finished row adds w, and the scale brings frames * h * w to
    // 1.0.
    progress->SetScale(1.0 / (static_cast<double>(frames) * h * w), TRUE);
  }
  // An index outside the store's channels becomes -1, which the loop below writes as zeros instead
  // of failing.
  auto channel = [&](int index) { return index >= 0 && index < channels ? index : -1; };
  const int rgb[3] = {channel(s.m_channelForRed), channel(s.m_channelForGreen), channel(s.m_channelForBlue)};
  std::vector<uint8_t> line(w);
  uint8_t* at = data + 8;
  // The frame order is time point, then plane, then spectral channel, with rows from top to
  // bottom. Since at only moves forward, changing the nesting changes the order of the movie's
  // frames.
  for (int t = firstTime; t < endTime; ++t)
    for (int z = firstPlane; z < endPlane; ++z)
      for (int k = 0; k < perImage; ++k)
        for (uint32_t y = 0; y < h; ++y) {
          if (eight) {
            // A non-spectral 8-bit movie takes its samples from the channel chosen for red; green
            // and blue play no part.
            const int c = spectral ? k : rgb[0];
            if (c < 0) std::memset(at, 0, w);
            else if (!store.ReadLine(c, t, z, static_cast<int>(y), static_cast<int>(w), kImageType8Bit, at)) return 0;
          } else {
            // ReadLine delivers one channel at a time while the movie wants red, green and blue
            // interleaved, so the row goes through a buffer. The 8-bit case reads straight into
            // the file.
            for (int c = 0; c < 3; ++c) {
              if (rgb[c] < 0) std::fill(line.begin(), line.end(), 0);
              else if (!store.ReadLine(rgb[c], t, z, static_cast<int>(y), static_cast<int>(w), kImageType8Bit, line.data()))
                return 0;
              for (uint32_t x = 0; x < w; ++x) at[3 * x + c] = line[x];
            }
          }
          at += static_cast<size_t>(bpp) * w;
          if (progress && progress->WaitForStopRequest(0)) return -1;
          if (progress) progress->AddProgress(w);
        }
  // After the last row, at equals data + 8 + frames * frameBytes, which leaves exactly the room
  // reserved for moov.
  std::memcpy(at, moov.b.data(), moov.b.size());
  return file.Commit() ? 1 : 0;
}

int CQuickTimeMovie::WriteSeriesFile(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
                                     CProgressThread* progress) {
  Clear();
  const CExportSettings defaults;
  if (!store) return 0;
  // Building the blocks and the line buffer can run out of memory; callers then see the ordinary
  // failure value 0.
  try {
    const CImageGeometry g = store->GetGeometry();
    return WriteFrames(fileName, *store, 0, static_cast<int>(g.m_nPlanes), 0, static_cast<int>(g.m_nTimePoints),
                       settings ? *settings : defaults, progress);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// Uses the plane and time point named in the settings, or in default settings when none are given.
// A spectral raw export still yields one frame per channel.
int CQuickTimeMovie::WriteImageFile(const char* fileName, CImageDataStore* store, const CExportSettings* settings,
                                    CProgressThread* progress) {
  Clear();
  const CExportSettings defaults;
  const CExportSettings& s = settings ? *settings : defaults;
  if (!store) return 0;
  try {
    return WriteFrames(fileName, *store, s.m_indexZ, s.m_indexZ + 1, s.m_indexT, s.m_indexT + 1, s, progress);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// Needs settings with a window, since the frames are rendered rather than read from the store. The
// movie always has 24-bit frames without a colour table.
int CQuickTimeMovie::WriteWindowImagesFile(const char* fileName, CImageDataStore* store,
                                           const CExportSettings* settings, CProgressThread* progress) {
  Clear();
  if (!store || !settings || !settings->m_window) return 0;
  try {
    const CExportSettings& s = *settings;
    const CImageGeometry g = store->GetGeometry();
    const bool series = s.m_series == CExportSettings::eWindowSeries || s.m_series == CExportSettings::eFullResolutionSeries;
    int outer = 1, inner = 1;
    // Images with more than one line give a frame for each time point and plane. With a single
    // line but several planes, there is one frame per time point; otherwise the movie has one
    // frame.
    if (series && g.m_nLines > 1) outer = static_cast<int>(g.m_nTimePoints), inner = static_cast<int>(g.m_nPlanes);
    else if (series && g.m_nPlanes > 1) outer = static_cast<int>(g.m_nTimePoints);
    const uint64_t frames = static_cast<uint64_t>(outer) * inner;
    CReplacementMapping file;
    uint8_t* data = nullptr;
    uint8_t* at = nullptr;
    LONG width = 0, height = 0;
    std::vector<uint8_t> rows;
    for (int t = 0; t < outer; ++t)
      for (int z = 0; z < inner; ++z) {
        LONG w = 0, h = 0;
        if (!TakeBitmapRows(RenderExportFrame(*s.m_window, s, t, z), w, h, rows)) return 0;
        // The frame size is known only after the first rendering, so the file is created here,
        // inside the loop. This Moov call serves just to measure the atom.
        if (!data) {
          width = w, height = h;
          const uint64_t frameBytes = 3ull * w * h;
          const uint64_t total = 8 + frames * frameBytes +
                                 Moov(static_cast<uint32_t>(frames), static_cast<uint32_t>(w),
                                      static_cast<uint32_t>(h), 3, nullptr, Rate(s)).b.size();
          if (total > m_sizeLimit) return 0;
          data = CreateMovie(file, fileName, total);
          if (!data) return 0;
          MdatHeader(data, frames * frameBytes);
          at = data + 8;
          if (progress) {
            progress->SetMode(1);
            progress->SetScale(1.0 / (static_cast<double>(frames) * h * w), TRUE);
          }
        } else if (w != width || h != height) {
          return 0;  // every frame of a movie has the first one's size
        }
        // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes of pixels
        // and a stride of 16.
        const size_t stride = static_cast<size_t>((3 * w + 3) & ~3);
        for (LONG y = 0; y < h; ++y) {
          // The bitmap is stored bottom row first and the movie top row first: with h = 4, y = 0
          // reads stored row 3.
          const uint8_t* row = rows.data() + static_cast<size_t>(h - 1 - y) * stride;
          // Swaps blue, green, red into red, green, blue and leaves the padding behind.
          for (LONG x = 0; x < w; ++x) at[3 * x] = row[3 * x + 2], at[3 * x + 1] = row[3 * x + 1], at[3 * x + 2] = row[3 * x];
          at += 3 * static_cast<size_t>(w);
          if (progress && progress->WaitForStopRequest(0)) return -1;
          if (progress) progress->AddProgress(w);
        }
      }
    // The arguments match those of the measuring call, so the atom has the length already counted
    // in total.
    const Block moov = Moov(static_cast<uint32_t>(frames), static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                            3, nullptr, Rate(s));
    std::memcpy(at, moov.b.data(), moov.b.size());
    return file.Commit() ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
