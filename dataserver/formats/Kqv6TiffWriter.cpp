/*
 * Turns channel rows or window bitmaps into complete 8-bit TIFF files. The export methods choose
 * picture, channels and information block and end in WriteImage or WriteRgbBuffer, which build a
 * list of directory entries and a row-filling callback. WriteKqv6 then fixes all file positions,
 * maps the target at its final size, writes directory, pixels and thumbnail, and commits last.
 * Results are 1 for success, 0 for a reported error and -1 for a requested stop. Errors are thrown
 * inside and turned into 0 by Guarded at each public entry.
 */
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/BitmapFileFormat.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/ExportedImage.h"
#include "dataserver/formats/ImageInfoBlock.h"
#include "dataserver/formats/SeriesImageKind.h"
#include "dataserver/formats/Kqv6TiffFormat.h"
#include "dataserver/formats/NativePlaneLayout.h"
#include "dataserver/formats/ReplacementMapping.h"
#include "dataserver/formats/TiffTag.h"
#include "dataserver/formats/WindowImageExport.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr DWORD kInvalidWrite = 3342;          // "Invalid parameter on write tiff file."
constexpr DWORD kUnableToWrite = 0x13000D99u;  // "%s\nUnable to write to image file."
constexpr DWORD kNoPixelData = 3393;           // "No pixel data for file export."
// String resource numbers for the texts of tags 271, 272 and 305.
constexpr UINT kMake = 3879, kModel = 3880, kSoftware = 3881;

// One directory entry; values that do not fit the entry go to the value area.
struct Entry {
  uint16_t tag, type;
  uint32_t count;
  uint32_t value = 0;
  std::vector<uint8_t> bytes;  // the values, when they are not a single number
  // An entry has a 4-byte value field, so larger values go elsewhere. Three shorts take 6 bytes
  // and are external, two shorts fit; a rational takes 8 bytes and never fits. Layout and
  // WriteDirectory both depend on this answer, so it must not change between them.
  bool External() const {
    return (type == kTiffShort && count > 2) || (type == kTiffLong && count > 1) || (type == 1 && count > 4) ||
           (type == 2 && count > 4) || type == kTiffRational;
  }
};

Entry Number(uint16_t tag, uint16_t type, uint32_t value) { return Entry{tag, type, 1, value, {}}; }

// The count is the number of values, not bytes. The values are copied in memory order, which
// matches the file on a little-endian machine.
Entry Shorts(uint16_t tag, const std::vector<uint16_t>& values) {
  Entry e{tag, kTiffShort, static_cast<uint32_t>(values.size()), 0, {}};
  e.bytes.resize(values.size() * 2);
  std::memcpy(e.bytes.data(), values.data(), e.bytes.size());
  return e;
}

Entry Rational(uint16_t tag, double value) {
  uint32_t numerator = 0, denominator = 1;
  TiffRational(value, numerator, denominator);
  Entry e{tag, kTiffRational, 1, 0, std::vector<uint8_t>(8)};
  PutLe<uint32_t>(e.bytes.data(), numerator);
  PutLe<uint32_t>(e.bytes.data() + 4, denominator);
  return e;
}

// The count includes the terminating zero, as TIFF text requires. A string that cannot be loaded
// is treated as lack of memory.
Entry Text(uint16_t tag, UINT id) {
  CSafeString text;
  if (!text.LoadString(id)) throw new CLowOnMemoryError();
  const char* s = text;
  Entry e{tag, 2, static_cast<uint32_t>(std::strlen(s) + 1), 0, {}};
  e.bytes.assign(s, s + e.count);
  return e;
}

// Lays out header, directory and value area; the pixel data starts at the
// returned (even) offset. `stripOffsets` receives the position of the strip
// offsets' values (table or entry field).
uint64_t Layout(std::vector<Entry>& entries, uint64_t& valueArea) {
  // 8 header bytes and 2 for the entry count come first, then 12 per entry and 4 for the offset of
  // the next directory. With 14 entries the value area starts at 10 + 168 + 4 = 182.
  valueArea = 10 + 12 * entries.size() + 4;
  uint64_t end = valueArea;
  for (const Entry& e : entries)
    if (e.External()) end += e.bytes.size();
  return (end + 1) & ~uint64_t{1};
}

// Writes the directory at 8 and the value area; returns the file position
// of the values of entry `tag`.
uint64_t WriteDirectory(uint8_t* data, const std::vector<Entry>& entries, uint64_t valueArea, uint16_t tag) {
  // The little-endian mark and the TIFF number 42, followed by the offset of the first directory.
  PutLe<uint16_t>(data, 0x4949);
  PutLe<uint16_t>(data + 2, 42);
  PutLe<uint32_t>(data + 4, 8);
  PutLe<uint16_t>(data + 8, static_cast<uint16_t>(entries.size()));
  size_t cursor = 10;
  uint64_t at = valueArea, found = 0;
  // Walks the entries in the order Layout summed them, so the external values exactly fill the
  // space reserved for them.
  for (const Entry& e : entries) {
    uint32_t value = e.value;
    if (e.External()) {
      std::memcpy(data + at, e.bytes.data(), e.bytes.size());
      value = static_cast<uint32_t>(at);
      if (e.tag == tag) found = at;
      at += e.bytes.size();
    } else if (!e.bytes.empty()) {
      // Short lists are packed into the field itself; bytes they do not fill keep the zeros of
      // e.value.
      std::memcpy(&value, e.bytes.data(), std::min<size_t>(4, e.bytes.size()));
    }
    const size_t field = WriteTiffTag(data, cursor, e.type, e.tag, e.count, value);
    if (e.tag == tag && !e.External()) found = field;
  }
  // Zero ends the chain of directories. WriteKqv6 overwrites it when a thumbnail page follows.
  PutLe<uint32_t>(data + cursor, 0);
  return found;
}

// Runs the work and turns exceptions into a message and 0. Calls nest, for example ExportImage
// around WriteImage: the inner one reports and returns 0, so the outer one sees a plain result and
// shows no second message. The library's exceptions are thrown as pointers and must be released
// here with Delete.
template <class Work>
int Guarded(const char* fileName, Work&& work) {
  try {
    return work();
  } catch (CDarvoException* e) {
    e->ShowMessage();
    e->Delete();
    return 0;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return 0;
  } catch (const std::exception&) {
    ReportMessage(kUnableToWrite, fileName ? fileName : "");
    return 0;
  }
}

// The thumbnail page behind the image that the information tag announces,
// as the native format lays it out: a reduced copy of the picture, grey or
// red, green and blue planes, in the box of the native thumbnails.
constexpr int kThumbnailEntries = 10;
struct ThumbnailPage {
  int width = 0, height = 0, samples = 0;
  uint64_t directory = 0, values = 0, data = 0, end = 0;  // file positions
};

// Computes positions only and writes nothing, so that the file's total size is known before the
// mapping is created. The directory starts at the next even offset behind the picture.
ThumbnailPage PlanThumbnail(uint32_t width, uint32_t height, int samples, uint64_t after) {
  ThumbnailPage t;
  CNativePlaneLayout::ThumbnailBox(static_cast<int>(width), static_cast<int>(height), t.width, t.height);
  CNativePlaneLayout::FitThumbnail(static_cast<int>(width), static_cast<int>(height), t.width, t.height);
  t.samples = samples;
  t.directory = (after + 1) & ~uint64_t{1};
  t.values = t.directory + 2 + 12 * kThumbnailEntries + 4;
  // RGB needs room for three shorts (6 bytes), three plane offsets (12) and three byte counts
  // (12). For grey these single values fit in their entries and the pixels start at once.
  t.data = t.values + (samples == 3 ? 6 + 12 + 12 : 0);
  t.end = t.data + static_cast<uint64_t>(t.width) * t.height * samples;
  return t;
}

// The thumbnail's directory and pixels, sampled from the picture written at
// `start` (nearest sample, as the previews take it).
void WriteThumbnail(uint8_t* data, const ThumbnailPage& t, uint32_t width, uint32_t height, bool planar,
                    uint64_t start) {
  const bool rgb = t.samples == 3;
  const uint32_t bytes = static_cast<uint32_t>(t.width * t.height);
  uint32_t bits = 8, offsets = static_cast<uint32_t>(t.data), counts = bytes;
  if (rgb) {
    // From here the three variables hold table positions instead of values, in the order in which
    // PlanThumbnail reserved the 30 bytes.
    bits = static_cast<uint32_t>(t.values), offsets = bits + 6, counts = bits + 18;
    for (int k = 0; k < 3; ++k) {
      PutLe<uint16_t>(data + bits + 2 * k, 8);
      PutLe<uint32_t>(data + offsets + 4 * k, static_cast<uint32_t>(t.data + k * uint64_t{bytes}));
      PutLe<uint32_t>(data + counts + 4 * k, bytes);
    }
  }
  size_t cursor = static_cast<size_t>(t.directory);
  PutLe<uint16_t>(data + cursor, kThumbnailEntries);
  cursor += 2;
  const uint32_t n = rgb ? 3 : 1;
  WriteTiffTag(data, cursor, kTiffLong, 254, 1, 1);
  WriteTiffTag(data, cursor, kTiffLong, 256, 1, static_cast<uint32_t>(t.width));
  WriteTiffTag(data, cursor, kTiffLong, 257, 1, static_cast<uint32_t>(t.height));
  WriteTiffTag(data, cursor, kTiffShort, 258, n, bits);
  WriteTiffTag(data, cursor, kTiffShort, 259, 1, 1);
  WriteTiffTag(data, cursor, kTiffShort, 262, 1, rgb ? 2 : 1);
  WriteTiffTag(data, cursor, kTiffLong, 273, n, offsets);
  WriteTiffTag(data, cursor, kTiffShort, 277, 1, n);
  WriteTiffTag(data, cursor, kTiffLong, 279, n, counts);
  // The thumbnail is stored as separate planes even when the main picture is chunky.
  WriteTiffTag(data, cursor, kTiffShort, 284, 1, 2);
  PutLe<uint32_t>(data + cursor, 0);
  const uint64_t planeBytes = static_cast<uint64_t>(width) * height;
  for (int k = 0; k < t.samples; ++k)
    for (int y = 0; y < t.height; ++y) {
      // Scales by integer division: with 1000 rows reduced to 100, thumbnail row 37 takes row 370.
      // The bound keeps the index on the last row at most.
      const uint64_t sy = std::min<uint64_t>(static_cast<uint64_t>(y) * height / t.height, height - 1);
      for (int x = 0; x < t.width; ++x) {
        const uint64_t sx = std::min<uint64_t>(static_cast<uint64_t>(x) * width / t.width, width - 1);
        // Grey and planar pictures are addressed plane by plane, with k = 0 for grey. Chunky ones
        // have 3 bytes per pixel, so pixel 10 of row 0 has its green at start + 31.
        const uint64_t at = !rgb || planar ? start + k * planeBytes + sy * width + sx : start + (sy * width + sx) * 3 + k;
        data[t.data + k * uint64_t{bytes} + static_cast<uint64_t>(y) * t.width + x] = data[at];
      }
    }
}

// The resolution entries that restate the information block's pixel sizes (µm at 32 and 36).
void AddResolution(std::vector<Entry>& entries, const BYTE* block) {
  float size[2];
  std::memcpy(size, block + 32, sizeof size);
  // Written as a negated test so that NaN is rejected along with zero and negative sizes. The file
  // then simply has no resolution entries.
  if (!(size[0] > 0) || !(size[1] > 0)) return;
  entries.push_back(Rational(282, PixelsPerCentimetre(size[0] * 1e-6)));
  entries.push_back(Rational(283, PixelsPerCentimetre(size[1] * 1e-6)));
  entries.push_back(Number(296, kTiffShort, kTiffCentimetre));
  // TIFF wants entries in ascending tag order, and 282, 283 and 296 were appended behind higher
  // tags such as 305.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
}

// Writes a file of `planes` strips (1 grey or chunky, 3 planar) whose pixel
// rows `fill` gives: fill(plane, row, out) writes rowBytes bytes; with a
// thumbnail page behind the picture when the entries carry the information tag.
template <class Fill>
int WriteKqv6(const char* fileName, std::vector<Entry> entries, uint32_t width, uint32_t height, int samples,
              bool planar, CProgressThread* progress, Fill&& fill) {
  const uint64_t planeBytes = static_cast<uint64_t>(width) * height;
  const uint64_t rowBytes = planar ? width : static_cast<uint64_t>(width) * samples;
  uint64_t valueArea = 0;
  const uint64_t start = Layout(entries, valueArea);
  const bool announced =
      std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return e.tag == ImageInfoBlock::kTag; });
  const ThumbnailPage thumbnail =
      announced ? PlanThumbnail(width, height, samples, start + planeBytes * samples) : ThumbnailPage{};
  const uint64_t total = announced ? thumbnail.end : start + planeBytes * samples;
  // TIFF offsets are 32 bits wide, so a larger file is refused before anything is created.
  if (total > 0xFFFFFFFFull) throw new CUserInputError(kUnableToWrite, fileName);
  // The strip offsets now that the data start is known.
  for (Entry& e : entries)
    if (e.tag == 273) {
      // Filling in the offsets leaves the layout valid, as BaseEntries already reserved 12 bytes
      // for the planar case. For 512 by 512 pixels the planes start 262144 bytes apart.
      if (planar) {
        e.bytes.resize(12);
        for (int k = 0; k < 3; ++k) PutLe<uint32_t>(e.bytes.data() + 4 * k, static_cast<uint32_t>(start + k * planeBytes));
      } else {
        e.value = static_cast<uint32_t>(start);
      }
    }
  CReplacementMapping target;
  uint8_t* data = target.Create(fileName, total);
  if (!data) throw new CSystemResourcesError(kUnableToWrite, fileName);
  WriteDirectory(data, entries, valueArea, 273);
  for (int plane = 0; plane < (planar ? samples : 1); ++plane)
    for (uint32_t r = 0; r < height; ++r) {
      // A row that cannot be delivered abandons the file: the exception leaves before Commit, as
      // does the -1 of a requested stop.
      if (!fill(plane, r, data + start + plane * planeBytes + r * rowBytes)) throw new CDarvoException();
      if (progress && progress->WaitForStopRequest(0)) return -1;
      // Progress counts bytes written; the exports set their scale as one over an expected byte
      // total.
      if (progress) progress->AddSteps(static_cast<unsigned>(rowBytes));
    }
  if (announced) {
    WriteThumbnail(data, thumbnail, width, height, planar, start);
    // Links the thumbnail as the next directory, in the 4 bytes behind the last entry that
    // WriteDirectory had set to zero.
    PutLe<uint32_t>(data + 10 + 12 * entries.size(), static_cast<uint32_t>(thumbnail.directory));
  }
  if (!target.Commit()) throw new CSystemResourcesError(kUnableToWrite, fileName);
  return 1;
}

// Builds the entries common to all files, already in ascending tag order. A caller that appends
// others must keep that order or have AddResolution sort the list.
std::vector<Entry> BaseEntries(uint32_t width, uint32_t height, int samples, bool planar, bool threeBits,
                               uint16_t photometric) {
  // A product too large for 32 bits does not reach a file, since WriteKqv6 repeats the calculation
  // in 64 bits and refuses the size.
  const uint32_t planeBytes = width * height;
  std::vector<Entry> e;
  e.push_back(Number(254, kTiffLong, 0));
  e.push_back(Number(256, kTiffLong, width));
  e.push_back(Number(257, kTiffLong, height));
  e.push_back(threeBits ? Shorts(258, {8, 8, 8}) : Number(258, kTiffShort, 8));
  e.push_back(Number(259, kTiffShort, 1));
  e.push_back(Number(262, kTiffShort, photometric));
  e.push_back(Text(271, kMake));
  e.push_back(Text(272, kModel));
  if (planar) {
    // The 12 zero bytes hold the place of three offsets so that Layout counts them; WriteKqv6
    // fills them in.
    e.push_back(Entry{273, kTiffLong, 3, 0, std::vector<uint8_t>(12)});
  } else {
    e.push_back(Number(273, kTiffLong, 0));
  }
  e.push_back(Number(277, kTiffShort, static_cast<uint32_t>(samples)));
  if (planar) {
    Entry counts{279, kTiffLong, 3, 0, std::vector<uint8_t>(12)};
    for (int k = 0; k < 3; ++k) PutLe<uint32_t>(counts.bytes.data() + 4 * k, planeBytes);
    e.push_back(counts);
  } else {
    e.push_back(Number(279, kTiffLong, planeBytes * static_cast<uint32_t>(samples)));
  }
  if (samples == 3) e.push_back(Number(284, kTiffShort, planar ? 2 : 1));
  e.push_back(Text(305, kSoftware));
  return e;
}

// Adding this entry has a second effect: WriteKqv6 looks for its tag and then appends a thumbnail
// page.
Entry Block(const BYTE* block, int size) {
  Entry e{ImageInfoBlock::kTag, 1, static_cast<uint32_t>(size), 0, {}};
  e.bytes.assign(block, block + size);
  return e;
}

}  // namespace

int CKqv6TiffFormat::WriteImage(CImageDataStore* store, int imageIndex, const int channels[3], const char* fileName,
                                const BYTE* infoBlock, int infoSize, CProgressThread* progress, BOOL chunky,
                                BOOL mono) {
  return Guarded(fileName, [&]() -> int {
    if (!store || !fileName || !channels || (infoBlock && infoSize <= 0)) throw new CInternalError(kInvalidWrite);
    const CImageGeometry g = store->GetGeometry();
    for (int k = 0; k < 3; ++k)
      if (channels[k] >= static_cast<int>(g.m_nChannels)) throw new CInternalError(kInvalidWrite);
    ExportedImage image;
    if (!image.Select(g, imageIndex)) throw new CInternalError(kInvalidWrite);
    // A recording with one channel is written grey even when mono is not requested, and the chunky
    // choice then has no effect.
    const bool rgb = g.m_nChannels >= 2 && !mono;
    const bool planar = rgb && !chunky;
    const uint32_t width = g.m_nSamples, height = image.rows;
    CChannelLookupTables* tables = nullptr;
    std::vector<WORD> map;
    if (store->GetLookupTables(&tables) && tables) {
      // A palette is added only if the lookup tables change something. If it cannot be obtained,
      // the map is emptied and the file is written without one.
      if (!tables->IsIdentity(-1)) {
        map.resize(768);
        if (!tables->GetRgbPalette16(map.data(), map.data() + 256, map.data() + 512)) map.clear();
      }
      // Gives back the use of the tables obtained above, after the last access to them.
      tables->DropUse();
    }
    std::vector<Entry> entries =
        BaseEntries(width, height, rgb ? 3 : 1, planar, rgb, rgb ? 2 : (map.empty() ? 1 : 3));
    if (!map.empty()) entries.push_back(Shorts(320, map));
    if (infoBlock) entries.push_back(Block(infoBlock, infoSize));
    // The sizes read there end at byte 40, so a shorter block cannot supply them.
    if (infoBlock && infoSize >= 40) AddResolution(entries, infoBlock);
    std::vector<BYTE> line(width);
    auto read = [&](int channel, uint32_t r, BYTE* out) {
      if (channel < 0) {
        std::memset(out, 0, width);
        return true;
      }
      int t, z, y;
      image.At(r, t, z, y);
      return store->ReadLine(channel, t, z, y, static_cast<int>(width), kImageType8Bit, out) != 0;
    };
    return WriteKqv6(fileName, std::move(entries), width, height, rgb ? 3 : 1, planar, progress,
                     [&](int plane, uint32_t r, uint8_t* out) {
                       if (!rgb) return channels[0] >= 0 && read(channels[0], r, out);
                       if (planar) return read(channels[plane], r, out);
                       // Reads one channel row at a time into the shared line buffer and spreads
                       // it over every third byte, so pixel x of component k lands at 3x + k.
                       for (int k = 0; k < 3; ++k) {
                         if (!read(channels[k], r, line.data())) return false;
                         for (uint32_t x = 0; x < width; ++x) out[3 * x + k] = line[x];
                       }
                       return true;
                     });
  });
}

int CKqv6TiffFormat::WriteRgbBuffer(const BYTE* bits, int width, int stride, int height, const char* fileName,
                                    const BYTE* infoBlock, int infoSize, CProgressThread* progress, BOOL chunky) {
  return Guarded(fileName, [&]() -> int {
    // The stride may exceed three bytes per pixel, because bitmap rows are padded, but must not be
    // smaller.
    if (!bits || !fileName || width <= 0 || height <= 0 || stride < 3 * width || (infoBlock && infoSize <= 0))
      throw new CInternalError(kInvalidWrite);
    const bool planar = !chunky;
    std::vector<Entry> entries = BaseEntries(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 3, planar,
                                             planar, 2);
    if (infoBlock) entries.push_back(Block(infoBlock, infoSize));
    if (infoBlock && infoSize >= 40) AddResolution(entries, infoBlock);
    return WriteKqv6(fileName, std::move(entries), static_cast<uint32_t>(width), static_cast<uint32_t>(height), 3,
                     planar, progress, [&](int plane, uint32_t r, uint8_t* out) {
                       // The buffer's last row is the top of the picture: with height 4, file row
                       // 0 comes from buffer row 3.
                       const BYTE* row = bits + static_cast<size_t>(height - 1 - static_cast<int>(r)) * stride;
                       if (planar) {
                         // Source pixels are blue, green, red, so plane 0 (red) reads offset 2 and
                         // plane 2 (blue) reads offset 0.
                         for (int x = 0; x < width; ++x) out[x] = row[3 * x + 2 - plane];
                       } else {
                         for (int x = 0; x < width; ++x)
                           for (int k = 0; k < 3; ++k) out[3 * x + k] = row[3 * x + 2 - k];
                       }
                       return true;
                     });
  });
}

void CKqv6TiffFormat::ExportBlock(CImageDataStore& store, BYTE* block, int channelsWritten, int imageIndex,
                                  double third) {
  const CImageGeometry g = store.GetGeometry();
  // Gives 5, 10 or 15 for one to three channels. These values stay below 16, so the flags added
  // next do not overlap them. Parse reads 16 back as bAnimation and 32 as bTimeSeries.
  int flags = 5 * channelsWritten;
  if (store.GetDataKind() == 2) flags |= 16;
  if (store.GetImageKind() == kSeriesKindFrameTimeSeries) flags |= 32;
  if (g.m_nPlanes > 1) flags |= 128;
  // X and Y are converted from metres to micrometres here, whereas the third size is stored as
  // given, so the caller must choose its unit.
  MakeKqv6InfoBlock(block, flags, static_cast<int>(g.m_nSamples), static_cast<int>(g.m_nLines), imageIndex,
                    static_cast<float>(store.GetVoxelSizeX() * 1e6), static_cast<float>(store.GetVoxelSizeY() * 1e6),
                    static_cast<float>(third));
}

int CKqv6TiffFormat::ExportImage(CImageDataStore* store, const char* fileName, const char*,
                                 const CExportSettings* settings, CProgressThread* progress) {
  return Guarded(fileName, [&]() -> int {
    if (!store) throw new CInternalError(kNoPixelData);
    const CExportSettings defaults;
    const CExportSettings& s = settings ? *settings : defaults;
    const CImageGeometry g = store->GetGeometry();
    const bool mono = s.m_mono || s.m_singleChannel;
    const int written = mono ? 1 : static_cast<int>(std::min<DWORD>(g.m_nChannels, 3));
    if (progress) {
      progress->SetProgressShown(TRUE);
      // The lower bound of 1 avoids a division by zero for an empty recording.
      progress->SetScale(1.0 / std::max(1.0, static_cast<double>(written) * g.m_nLines * g.m_nSamples), TRUE);
    }
    int index = 0;
    // Pictures are numbered plane by plane within each time point: with 10 planes, time 2 and
    // plane 3 give 2 * 10 + 3 = 23. With a single line per plane, the time index alone selects the
    // picture.
    if (g.m_nLines > 1) index = s.m_indexT * static_cast<int>(g.m_nPlanes) + s.m_indexZ;
    else if (g.m_nPlanes > 1) index = s.m_indexT;
    BYTE block[kKqv6InfoSize];
    ExportBlock(*store, block, written, 0, store->GetVoxelSizeZ() * 1e6);
    const int triple[3] = {s.m_channelForRed, s.m_channelForGreen, s.m_channelForBlue};
    return WriteImage(store, index, triple, fileName, block, kKqv6InfoSize, progress, m_bChunky, mono);
  });
}

int CKqv6TiffFormat::ExportSeries(CImageDataStore* store, const char* fileName, const char*,
                                  const CExportSettings* settings, CProgressThread* progress) {
  return Guarded(fileName, [&]() -> int {
    if (!store) throw new CInternalError(kNoPixelData);
    const CExportSettings defaults;
    const CExportSettings& s = settings ? *settings : defaults;
    const CImageGeometry g = store->GetGeometry();
    const bool spectral = store->IsSpectral() != FALSE;
    // A spectral recording gives one grey file per channel for each picture, others one file per
    // picture.
    const DWORD n = spectral ? g.m_nChannels : 1;
    const DWORD files = CBitmapFileFormat::PictureCount(g) * n;
    const bool mono = s.m_mono || spectral;
    const int written = mono ? 1 : static_cast<int>(std::min<DWORD>(g.m_nChannels, 3));
    if (progress) {
      progress->SetProgressShown(TRUE);
      progress->SetScale(1.0 / std::max(1.0, static_cast<double>(g.m_nTimePoints) * written * n * g.m_nPlanes *
                                                  g.m_nLines * g.m_nSamples),
                         TRUE);
    }
    // For a frame time series the third size is the time of point 1 rather than a distance between
    // planes.
    const double third = store->GetImageKind() == kSeriesKindFrameTimeSeries ? store->GetTimeOfPoint(1)
                                                                                : store->GetVoxelSizeZ() * 1e6;
    for (DWORD k = 0; k < files; ++k) {
      const std::string name = CBitmapFileFormat::NumberedName(fileName, k, files);
      int triple[3] = {s.m_channelForRed, s.m_channelForGreen, s.m_channelForBlue};
      // Channels vary fastest. With 8 channels, file 19 holds channel 3 (19 % 8) of picture 2 (19
      // / 8). The other two components are unused, as spectral files are mono.
      if (spectral) triple[0] = static_cast<int>(k % n), triple[1] = triple[2] = -1;
      BYTE block[kKqv6InfoSize];
      // Rebuilt for each file because the block carries the file's own number within the series.
      ExportBlock(*store, block, written, static_cast<int>(k), third);
      const int result = WriteImage(store, static_cast<int>(k / n), triple, name.c_str(), block, kKqv6InfoSize,
                                    progress, m_bChunky, mono);
      // A failure or stop ends the series with that result; files finished before it stay on disk.
      if (result != 1) return result;
    }
    return 1;
  });
}

int CKqv6TiffFormat::WriteBitmap(CImageDataStore* store, HBITMAP bitmap, const char* fileName,
                                 CProgressThread* progress, const double pixelMetres[2]) {
  return Guarded(fileName, [&]() -> int {
    if (!bitmap || !store) throw new CInternalError(kNoPixelData);
    LONG width = 0, height = 0;
    std::vector<BYTE> bits;
    ReadWindowBitmapRows(bitmap, width, height, bits);
    // Rows of a 24-bit bitmap are padded to multiples of 4 bytes: a width of 5 needs 15 and takes
    // 16.
    const int stride = (3 * width + 3) & ~3;
    BYTE block[kKqv6InfoSize];
    // 15 is the value ExportBlock computes for three channels. No series flags are set, since the
    // picture is a rendered window.
    MakeKqv6InfoBlock(block, 15, width, height, 0, static_cast<float>(pixelMetres[0] * 1e6),
                      static_cast<float>(pixelMetres[1] * 1e6), static_cast<float>(store->GetVoxelSizeZ() * 1e6));
    return WriteRgbBuffer(bits.data(), width, stride, height, fileName, block, kKqv6InfoSize, progress, m_bChunky);
  });
}

int CKqv6TiffFormat::ExportWindowImages(CImageDataStore* store, const char* fileName, const char*,
                                        const CExportSettings* settings, CProgressThread* progress) {
  return Guarded(fileName, [&]() -> int {
    // The shared helper supplies each bitmap with its file name and pixel size; the callback's
    // result goes back to it as 1, 0 or -1.
    return ExportWindowBitmaps(store, fileName, settings, progress,
                               [&](HBITMAP bitmap, const char* name, const double pixel[2]) {
      return WriteBitmap(store, bitmap, name, progress, pixel);
    });
  });
}
