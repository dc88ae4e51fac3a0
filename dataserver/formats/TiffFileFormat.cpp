/*
 * Converts between Windows bitmaps in memory and TIFF files by way of libtiff. WriteBitmap takes
 * uncompressed 8- and 24-bit bitmaps and fills a replacement file that it commits only at the end.
 * ReadBitmap and GetBitmapInfo both judge a file by ReadShape, so they apply the same format
 * rules. Bitmap rows lie bottom-up in blue, green, red order, so both directions flip the rows and
 * swap the colours. Reading and writing return 1 for success, 0 for failure and -1 for a stop
 * request.
 */
#include "dataserver/formats/TiffFileFormat.h"

#include <tiffio.h>

#include <cstring>
#include <vector>

#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/ReplacementFile.h"
#include "platform/base/PathLayer.h"

namespace {

bool Stopped(CWorkerThread* source) { return source && source->WaitForStopRequest(0); }

class TiffHandle {
 public:
  // TIFFOpen returns null on failure, so callers must test get() before using it.
  TiffHandle(const std::string& path, const char* mode) : m_tiff(TIFFOpen(path.c_str(), mode)) {}
  ~TiffHandle() { Close(); }
  // Clearing the pointer lets WriteBitmap close early without the destructor closing the file a
  // second time.
  void Close() {
    if (m_tiff) TIFFClose(m_tiff);
    m_tiff = nullptr;
  }
  TIFF* get() const { return m_tiff; }

 private:
  TIFF* m_tiff;
};

struct TiffShape {
  uint32_t width = 0, height = 0;
  uint16_t photometric = 0, samples = 1, bits = 1, planar = PLANARCONFIG_CONTIG;
};

// The acceptance rules of the reader.
bool ReadShape(TIFF* tiff, TiffShape& s) {
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &s.width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &s.height))
    return false;
  // A missing tag counts as PHOTOMETRIC_MINISWHITE, whose value is 0, so ReadBitmap inverts such
  // rows.
  if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &s.photometric)) s.photometric = 0;
  if (!TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &s.samples)) s.samples = 1;
  if (!TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &s.bits)) s.bits = 1;
  if (s.width == 0 || s.height == 0) return false;
  switch (s.photometric) {
    case PHOTOMETRIC_MINISWHITE: case PHOTOMETRIC_MINISBLACK: case PHOTOMETRIC_RGB: case PHOTOMETRIC_PALETTE:
    case PHOTOMETRIC_SEPARATED: break;
    default: return false;
  }
  if (s.samples != 1 && s.samples != 3 && s.samples != 4) return false;
  if (s.bits != 1 && s.bits != 4 && s.bits != 8) return false;
  const bool colour = s.photometric == PHOTOMETRIC_RGB || s.photometric == PHOTOMETRIC_SEPARATED;
  // Colour files must state their planar configuration; it decides how ReadBitmap walks the
  // samples.
  if (colour && (s.samples <= 2 || !TIFFGetField(tiff, TIFFTAG_PLANARCONFIG, &s.planar))) return false;
  // With this rule three or more samples always mean colour, which ReadBitmap relies on when it
  // tests the sample count alone.
  if (!colour && s.samples != 1) return false;
  if (colour && s.bits != 8) return false;  // the colour rows are read as bytes
  return true;
}

bool PosixOf(const char* fileName, std::string& posix) {
  return fileName && yrel::platform::ToPosixPath(fileName, posix);
}

}  // namespace

const char* CTiffFileFormat::GetName() const {
  return m_compressed ? "TIFLZW - Compressed TIFF (*.tif)" : "TIF - Tagged Image File (*.tif)";
}

bool CTiffFileFormat::AppendFilter(CSafeString& filter, bool) const { return AppendEntry(filter, "*.tif"); }

bool CTiffFileFormat::GetNameForExportFormat(CSafeString& out, enumExportFormats value) const {
  if (value != (m_compressed ? eExportTiffLzw : eExportTiff)) return false;
  out.Assign(GetName());
  return true;
}

int CTiffFileFormat::WriteBitmap(const char* fileName, const BYTE* dib, CProgressThread* progress) {
  if (!fileName || !dib) return 0;
  const BITMAPINFOHEADER* h = DibHeader(dib);
  // Only positive heights pass, because a negative one marks a top-down bitmap and the row order
  // below assumes bottom-up.
  if (h->biSize != 40 || h->biCompression != 0 || (h->biBitCount != 8 && h->biBitCount != 24) || h->biWidth <= 0 ||
      h->biHeight <= 0)
    return 0;
  uint64_t stride = 0, bytes = 0;
  if (!DibRowStride(h->biWidth, h->biBitCount, stride) || !DibImageBytes(h->biWidth, h->biHeight, h->biBitCount, bytes))
    return 0;
  const bool colour = h->biBitCount == 24;
  const bool mapped = !colour && HasNonGreyColors(dib);
  std::vector<uint16_t> map;
  if (mapped) {
    // libtiff takes the colour map as three runs of 256 16-bit values: all reds, then greens, then
    // blues. Multiplying by 257 stretches a byte to the full range, 128 to 32896 and 255 to 65535.
    // Indexes beyond the bitmap's own table get a grey ramp.
    map.resize(3 * 256);
    const size_t colors = GetDibColorCount(dib);
    const RGBQUAD* table = GetDibColors(dib);
    for (size_t k = 0; k < 256; ++k) {
      map[k] = static_cast<uint16_t>((k < colors ? table[k].rgbRed : k) * 257);
      map[256 + k] = static_cast<uint16_t>((k < colors ? table[k].rgbGreen : k) * 257);
      map[512 + k] = static_cast<uint16_t>((k < colors ? table[k].rgbBlue : k) * 257);
    }
  }
  // Declared before the TIFF handle, so that on an early return the handle is destroyed, and the
  // file closed, before the target goes.
  CReplacementFile target;
  if (!target.Create(fileName)) return 0;
  TiffHandle tiff(target.PosixPath(), "wl");
  TIFF* t = tiff.get();
  if (!t) return 0;
  const uint32_t width = static_cast<uint32_t>(h->biWidth), height = static_cast<uint32_t>(h->biHeight);
  bool tags = TIFFSetField(t, TIFFTAG_SUBFILETYPE, 0) && TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width) &&
              TIFFSetField(t, TIFFTAG_IMAGELENGTH, height) && TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8) &&
              TIFFSetField(t, TIFFTAG_COMPRESSION, m_compressed ? COMPRESSION_LZW : COMPRESSION_NONE) &&
              TIFFSetField(t, TIFFTAG_PHOTOMETRIC,
                           colour ? PHOTOMETRIC_RGB : mapped ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_MINISBLACK) &&
              TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, colour ? 3 : 1) &&
              TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // The header counts pixels per metre and the tags use centimetres: 3780 becomes 37.8. The tags
  // are left out unless both values are positive.
  if (tags && h->biXPelsPerMeter > 0 && h->biYPelsPerMeter > 0)
    tags = TIFFSetField(t, TIFFTAG_XRESOLUTION, h->biXPelsPerMeter / 100.0) &&
           TIFFSetField(t, TIFFTAG_YRESOLUTION, h->biYPelsPerMeter / 100.0) &&
           TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
  if (tags && mapped) tags = TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
  // The line size follows from the width, depth and sample tags, so it can only be asked for once
  // they are set.
  const tmsize_t line = TIFFScanlineSize(t);
  if (!tags || line <= 0) return 0;
  // Strips aim at 8192 bytes: lines of 3000 bytes give two rows per strip, and longer lines than
  // 8192 give one.
  tags = TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(8192 / line > 0 ? 8192 / line : 1));
  if (!tags) return 0;
  std::vector<BYTE> row(static_cast<size_t>(stride));
  const BYTE* bits = GetDibBits(dib);
  for (uint32_t y = 0; y < height; ++y) {
    const BYTE* src = bits + (height - 1 - y) * stride;
    // The row is copied first because the colour swap must not change the caller's bitmap.
    std::memcpy(row.data(), src, stride);
    if (colour)
      for (uint32_t x = 0; x < width; ++x) std::swap(row[3 * x], row[3 * x + 2]);
    if (TIFFWriteScanline(t, row.data(), y, 0) < 0) return 0;
    if (Stopped(progress)) return -1;
    if (progress) progress->AddProgress(width);
  }
  // Flushing and writing the directory explicitly brings errors to light, as TIFFClose returns no
  // result.
  if (!TIFFFlushData(t) || !TIFFWriteDirectory(t)) return 0;
  // The file has to be closed before it is committed, so that no open handle remains on it.
  tiff.Close();
  return target.Commit() ? 1 : 0;
}

int CTiffFileFormat::ReadBitmap(DibPtr& dib, const char* fileName, CProgressThread* progress,
                                CWorkerThread* stopSource) {
  // The caller's bitmap is emptied at once and set only at the very end, so a failed or stopped
  // read leaves it empty.
  dib.reset();
  std::string posix;
  if (!PosixOf(fileName, posix)) return 0;
  TiffHandle tiff(posix, "r");
  TIFF* t = tiff.get();
  TiffShape s;
  if (!t || !ReadShape(t, s)) return 0;
  if (s.width > 0x7FFFFFFF || s.height > 0x7FFFFFFF) return 0;
  const bool colour = s.samples >= 3;
  // Four-sample files also become 24-bit bitmaps; the fourth sample gets no channel of its own.
  const int depth = colour ? s.bits * 3 : s.bits;
  const DWORD colors = colour ? 0 : 1u << s.bits;
  DibPtr out = AllocateDib(static_cast<LONG>(s.width), static_cast<LONG>(s.height), depth, colors);
  if (!out) return 0;
  if (!colour) {
    RGBQUAD* table = GetDibColors(out.get());
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue) && red && green && blue) {
      // Some files store 8-bit values in the 16-bit colour map. If no entry exceeds 255 the values
      // are taken as bytes, otherwise the high byte of each is used.
      bool wide = false;
      for (DWORD k = 0; k < colors; ++k) wide = wide || red[k] > 255 || green[k] > 255 || blue[k] > 255;
      for (DWORD k = 0; k < colors; ++k) {
        table[k].rgbRed = static_cast<BYTE>(wide ? red[k] >> 8 : red[k]);
        table[k].rgbGreen = static_cast<BYTE>(wide ? green[k] >> 8 : green[k]);
        table[k].rgbBlue = static_cast<BYTE>(wide ? blue[k] >> 8 : blue[k]);
      }
    } else {
      // Spreads the indexes evenly from black to white: with 16 colours, index 1 becomes 17 and
      // index 15 becomes 255.
      for (DWORD k = 0; k < colors; ++k)
        table[k].rgbRed = table[k].rgbGreen = table[k].rgbBlue = static_cast<BYTE>(k * 255 / (colors - 1));
    }
  }
  uint64_t stride = 0;
  DibRowStride(s.width, depth, stride);
  const tmsize_t line = TIFFScanlineSize(t);
  if (line <= 0) return 0;
  // libtiff fills a whole scan line; rows of the bitmap may be shorter.
  std::vector<BYTE> buffer(static_cast<size_t>(line) > stride ? static_cast<size_t>(line) : stride);
  BYTE* bits = GetDibBits(out.get());
  auto rowOf = [&](uint32_t y) { return bits + (s.height - 1 - y) * stride; };
  if (!colour) {
    // Rounded up to whole bytes: 10 pixels of 1 bit use 2 bytes.
    const uint64_t used = (static_cast<uint64_t>(s.width) * s.bits + 7) / 8;
    for (uint32_t y = 0; y < s.height; ++y) {
      if (TIFFReadScanline(t, buffer.data(), y, 0) < 0) return 0;
      BYTE* row = rowOf(y);
      std::memcpy(row, buffer.data(), used < static_cast<uint64_t>(line) ? used : static_cast<size_t>(line));
      // Zero means white in these files while the ramp above starts at black, so the bits are
      // inverted: a 4-bit 0 turns into 15.
      if (s.photometric == PHOTOMETRIC_MINISWHITE)
        for (uint64_t i = 0; i < used; ++i) row[i] = static_cast<BYTE>(~row[i]);
      if (Stopped(stopSource)) return -1;
      if (progress) progress->AddProgress(s.width);
    }
  } else if (s.planar == PLANARCONFIG_CONTIG) {
    const bool cmyk = s.photometric == PHOTOMETRIC_SEPARATED && s.samples == 4;
    // The loop below reads `samples` bytes for each pixel, so a shorter line would leave part of
    // them undecoded.
    if (static_cast<uint64_t>(line) < static_cast<uint64_t>(s.width) * s.samples) return 0;
    for (uint32_t y = 0; y < s.height; ++y) {
      if (TIFFReadScanline(t, buffer.data(), y, 0) < 0) return 0;
      BYTE* row = rowOf(y);
      for (uint32_t x = 0; x < s.width; ++x) {
        const BYTE* p = buffer.data() + static_cast<size_t>(x) * s.samples;
        if (cmyk) {
          // Each ink is inverted and scaled by what black leaves over: with no cyan and a black of
          // 55, red is 255 * 200 / 255 = 200.
          const int k = 255 - p[3];
          row[3 * x] = static_cast<BYTE>((255 - p[2]) * k / 255);
          row[3 * x + 1] = static_cast<BYTE>((255 - p[1]) * k / 255);
          row[3 * x + 2] = static_cast<BYTE>((255 - p[0]) * k / 255);
        } else {
          row[3 * x] = p[2];
          row[3 * x + 1] = p[1];
          row[3 * x + 2] = p[0];
        }
      }
      if (Stopped(stopSource)) return -1;
      if (progress) progress->AddProgress(s.width);
    }
  } else {
    if (static_cast<uint64_t>(line) < s.width) return 0;
    // Each plane fills one byte of every pixel, plane 0 going to byte 2. A fourth plane is not
    // read.
    for (uint16_t plane = 0; plane < 3; ++plane) {
      for (uint32_t y = 0; y < s.height; ++y) {
        if (TIFFReadScanline(t, buffer.data(), y, plane) < 0) return 0;
        BYTE* row = rowOf(y);
        for (uint32_t x = 0; x < s.width; ++x) row[3 * x + 2 - plane] = buffer[x];
        if (Stopped(stopSource)) return -1;
        // Each row is visited three times, so a third of the width per visit adds up to the same
        // total as in the other layouts.
        if (progress) progress->AddProgress(s.width / 3.0);
      }
    }
  }
  dib = std::move(out);
  return 1;
}

bool CTiffFileFormat::GetBitmapInfo(const char* fileName, LONG* width, LONG* height, int* bitsPerPixel) {
  std::string posix;
  if (!PosixOf(fileName, posix)) return false;
  TiffHandle tiff(posix, "r");
  TiffShape s;
  // The size limits match those of ReadBitmap and keep the casts to LONG exact.
  if (!tiff.get() || !ReadShape(tiff.get(), s) || s.width > 0x7FFFFFFF || s.height > 0x7FFFFFFF) return false;
  // Each output pointer may be null if the caller does not need that value.
  if (width) *width = static_cast<LONG>(s.width);
  if (height) *height = static_cast<LONG>(s.height);
  // Reports the depth ReadBitmap would produce, so a four-sample file counts as 24 bits and not
  // 32.
  if (bitsPerPixel) *bitsPerPixel = s.bits * (s.samples == 4 ? 3 : s.samples);
  return true;
}
