/*
 * Writes 16-bit TIFF files into a mapping whose exact size is computed beforehand. WriteFile plans
 * the layout, asks a row function for each row from the top down, then adds the tables and the
 * directory. WriteImage supplies the rows from an image store, WriteRgbBuffer from a bottom-up
 * 24-bit buffer. Both run inside Guarded, which reports the exceptions it catches and returns 0; a
 * finished file gives 1 and a stop request -1.
 */
#include <algorithm>
#include <new>
#include <vector>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/ByteOrder.h"
#include "dataserver/formats/ExportedImage.h"
#include "dataserver/formats/ReplacementMapping.h"
#include "dataserver/formats/Tiff16Format.h"
#include "dataserver/formats/Tiff16Messages.h"
#include "dataserver/formats/TiffTag.h"
#include "dataserver/image/ImageDataStore.h"

using namespace tiff16_messages;

// The file holds, in order, the 8-byte header, the pixels, the strip sizes and offsets, the three
// bit depths for RGB, the two resolutions and the directory; parts that are not needed take no
// space. `fill` receives a row number and room for width x samples words, and returns false to
// abort. Neither width nor height may be zero, because the strip sizes are found by division.
template <class RowSource>
int CTiff16Format::WriteFile(const char* fileName, uint32_t width, uint32_t height, int samples,
                             CProgressThread* progress, const double pixelMetres[2], RowSource&& fill) {
  const bool rgb = samples == 3;
  const uint64_t rowBytes = static_cast<uint64_t>(width) * samples * 2;
  // Strips hold about 8192 pixels: width 1000 gives 8 rows, a width above 8192 gives one, and a
  // low image is a single strip.
  const uint32_t rowsPerStrip = std::min(std::max(8192u / width, 1u), height);
  const uint64_t strips = (height + rowsPerStrip - 1) / rowsPerStrip;
  const uint64_t fullStrip = rowsPerStrip * rowBytes;
  const uint64_t imageBytes = rowBytes * height;
  // A 1000 x 20 grey image has full strips of 16000 bytes and 40000 bytes in all, so its last
  // strip holds 8000. No remainder means that the last strip is full too.
  const uint64_t lastStrip = imageBytes % fullStrip ? imageBytes % fullStrip : fullStrip;
  const uint64_t tables = 8 + imageBytes;
  // Each strip takes 4 bytes in both tables. A single strip needs neither, as its offset and size
  // fit into their directory entries.
  const uint64_t bpsTable = tables + (strips > 1 ? 8 * strips : 0);
  const bool resolution = pixelMetres && pixelMetres[0] > 0 && pixelMetres[1] > 0;
  const uint64_t rationals = bpsTable + (rgb ? 6 : 0);
  const uint64_t ifd = rationals + (resolution ? 16 : 0);
  const int entries = (rgb ? 11 : 10) + (resolution ? 3 : 0);
  const uint64_t total = ifd + 2 + 12 * entries + 4;
  // TIFF offsets have 32 bits. Checking the total here keeps the narrowing casts below exact, and
  // happens before the target file is created.
  if (total > 0xFFFFFFFFull) throw new CUserInputError(kUnableToWrite, fileName);

  CReplacementMapping target;
  uint8_t* data = CreateTiffFileMapping(target, fileName, total);
  if (!data) return 0;
  PutLe<uint16_t>(data, 0x4949);
  PutLe<uint16_t>(data + 2, 42);
  // The directory offset stays 0 until the directory has been written completely.
  PutLe<uint32_t>(data + 4, 0);
  std::vector<uint16_t> words(static_cast<size_t>(width) * samples);
  for (uint32_t r = 0; r < height; ++r) {
    if (!fill(r, words.data())) throw new CDarvoException();
    std::memcpy(data + 8 + r * rowBytes, words.data(), rowBytes);
    // Returning here skips Commit, so a stopped export is never committed.
    if (progress && progress->WaitForStopRequest(0)) return -1;
    if (progress) progress->AddSteps(width * samples);
  }
  if (strips > 1) {
    uint32_t offset = 8;
    for (uint64_t s = 0; s < strips; ++s) {
      const uint32_t bytes = static_cast<uint32_t>(s + 1 < strips ? fullStrip : lastStrip);
      // The sizes come first and the offsets 4 x strips bytes later; entries 279 and 273 below
      // must point to them in that way.
      PutLe<uint32_t>(data + tables + 4 * s, bytes);
      PutLe<uint32_t>(data + tables + 4 * strips + 4 * s, offset);
      offset += bytes;
    }
  }
  if (rgb)
    for (int k = 0; k < 3; ++k) PutLe<uint16_t>(data + bpsTable + 2 * k, 16);
  for (int k = 0; resolution && k < 2; ++k) {
    uint32_t numerator = 0, denominator = 1;
    TiffRational(PixelsPerCentimetre(pixelMetres[k]), numerator, denominator);
    PutLe<uint32_t>(data + rationals + 8 * k, numerator);
    PutLe<uint32_t>(data + rationals + 8 * k + 4, denominator);
  }
  size_t cursor = static_cast<size_t>(ifd);
  // The count must match the tags written below: ten for every file, one more for RGB and three
  // more with a resolution.
  PutLe<uint16_t>(data + cursor, static_cast<uint16_t>(entries));
  cursor += 2;
  const uint32_t many = static_cast<uint32_t>(strips);
  WriteTiffTag(data, cursor, kTiffLong, 254, 1, 0);
  WriteTiffTag(data, cursor, kTiffLong, 256, 1, width);
  WriteTiffTag(data, cursor, kTiffLong, 257, 1, height);
  // Three SHORT values do not fit into the entry's 4-byte value field, so RGB stores the table's
  // offset while grey stores the depth itself.
  WriteTiffTag(data, cursor, kTiffShort, 258, rgb ? 3 : 1, rgb ? static_cast<uint32_t>(bpsTable) : 16);
  WriteTiffTag(data, cursor, kTiffShort, 259, 1, 1);
  WriteTiffTag(data, cursor, kTiffShort, 262, 1, rgb ? 2 : 1);
  WriteTiffTag(data, cursor, kTiffLong, 273, many, strips > 1 ? static_cast<uint32_t>(tables + 4 * strips) : 8);
  WriteTiffTag(data, cursor, kTiffLong, 278, 1, rowsPerStrip);
  WriteTiffTag(data, cursor, kTiffLong, 279, many,
               strips > 1 ? static_cast<uint32_t>(tables) : static_cast<uint32_t>(imageBytes));
  WriteTiffTag(data, cursor, kTiffShort, 277, 1, rgb ? 3 : 1);
  if (resolution) {
    WriteTiffTag(data, cursor, kTiffRational, 282, 1, static_cast<uint32_t>(rationals));
    WriteTiffTag(data, cursor, kTiffRational, 283, 1, static_cast<uint32_t>(rationals + 8));
  }
  if (rgb) WriteTiffTag(data, cursor, kTiffShort, 284, 1, 1);
  if (resolution) WriteTiffTag(data, cursor, kTiffShort, 296, 1, kTiffCentimetre);
  PutLe<uint32_t>(data + cursor, 0);
  PutLe<uint32_t>(data + 4, static_cast<uint32_t>(ifd));
  if (!target.Commit()) throw new CSystemResourcesError(TiffWriteFailure(fileName), fileName);
  return 1;
}

namespace {

// The parameter checks belong inside `work`, so that the exceptions they throw are handled here as
// well.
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
    ReportMessage(TiffWriteFailure(fileName), fileName ? fileName : "");
    return 0;
  }
}

}  // namespace

int CTiff16Format::WriteImage(CImageDataStore* store, int imageIndex, const int channels[3], const char* fileName,
                              CProgressThread* progress, BOOL mono) {
  return Guarded(fileName, [&]() -> int {
    if (!store || !fileName || !channels) throw new CInternalError(kInvalidWrite);
    const CImageGeometry g = store->GetGeometry();
    const int count = static_cast<int>(g.m_nChannels);
    // Negative numbers pass this check; in RGB output they mark a channel that is filled with
    // zeros.
    for (int k = 0; k < 3; ++k)
      if (channels[k] >= count) throw new CInternalError(kInvalidWrite);
    ExportedImage image;
    if (!image.Select(g, imageIndex)) throw new CInternalError(kInvalidWrite);
    const uint32_t rows = image.rows;
    const uint32_t width = g.m_nSamples;
    // The store delivers 12-bit samples. A shift of 4 spreads them over 16 bits, so 0x0FFF becomes
    // 0xFFF0.
    const int shift = m_b12Bit ? 0 : 4;
    // A store with one channel is written as grey even if `mono` is not set.
    const bool rgb = !mono && count > 1;
    double pixel[2];
    image.PixelSize(store->GetVoxelSizeX(), store->GetVoxelSizeY(), store->GetVoxelSizeZ(), pixel[0], pixel[1]);
    std::vector<uint16_t> line(width);
    auto read = [&](int channel, uint32_t r, uint16_t* out) {
      int t, z, y;
      image.At(r, t, z, y);
      return store->ReadLine(channel, t, z, y, static_cast<int>(width), kImageType12Bit, out) != 0;
    };
    if (!rgb)
      return WriteFile(fileName, width, rows, 1, progress, pixel, [&](uint32_t r, uint16_t* out) {
        if (!read(channels[0], r, out)) return false;
        for (uint32_t x = 0; x < width; ++x) out[x] = static_cast<uint16_t>(out[x] << shift);
        return true;
      });
    return WriteFile(fileName, width, rows, 3, progress, pixel, [&](uint32_t r, uint16_t* out) {
      for (int k = 0; k < 3; ++k) {
        if (channels[k] < 0) {
          std::fill(line.begin(), line.end(), 0);
        } else if (!read(channels[k], r, line.data())) {
          return false;
        }
        // Channel k of pixel x goes to word 3x + k, which interleaves the three lines read one
        // after another.
        for (uint32_t x = 0; x < width; ++x) out[3 * x + k] = static_cast<uint16_t>(line[x] << shift);
      }
      return true;
    });
  });
}

int CTiff16Format::WriteRgbBuffer(const BYTE* bits, int width, int stride, int height, const char* fileName,
                                  CProgressThread* progress, const double pixelMetres[2]) {
  return Guarded(fileName, [&]() -> int {
    // The stride may be larger than three bytes per pixel, which allows for padded rows.
    if (!bits || !fileName || width <= 0 || height <= 0 || stride < 3 * width) throw new CInternalError(kInvalidWrite);
    // A byte of 255 becomes 0x0FF0 in 12-bit mode and 0xFF00 otherwise.
    const int shift = m_b12Bit ? 4 : 8;
    return WriteFile(fileName, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 3, progress, pixelMetres,
                     [&](uint32_t r, uint16_t* out) {
                       // File row 0 is the last row of the buffer. The index 2 - k below turns the
                       // buffer's blue, green, red order into red, green, blue.
                       const BYTE* row = bits + static_cast<size_t>(height - 1 - static_cast<int>(r)) * stride;
                       for (int x = 0; x < width; ++x)
                         for (int k = 0; k < 3; ++k) out[3 * x + k] = static_cast<uint16_t>(row[3 * x + 2 - k] << shift);
                       return true;
                     });
  });
}
