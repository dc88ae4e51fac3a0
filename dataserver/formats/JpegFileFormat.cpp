/*
 * Reads and writes JPEG pictures as device-independent bitmaps through libjpeg, one row at a time.
 * Both directions follow the library's fixed call order, set up by small wrappers whose
 * destructors release its state on each way out. Fatal library errors travel as CDarvoException
 * pointers from the error hook to the catch blocks here, where they become a plain failure result.
 * Writing goes to a replacement file that is committed last; reading hands over its bitmap after
 * the whole picture has been decoded.
 */
#include "dataserver/formats/JpegFileFormat.h"

#include <cstdio>
#include <cstring>
#include <vector>

// libjpeg's header needs size_t and FILE first; the platform's INT32 stands
// (XMD_H tells libjpeg it is defined; the library's interface does not use it).
#include "platform/base/WinTypes.h"
#define XMD_H
#include <jpeglib.h>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/ReplacementFile.h"
#include "platform/base/PathLayer.h"

namespace {

// A zero wait polls without blocking, and a null source counts as not stopped.
bool Stopped(CWorkerThread* source) { return source && source->WaitForStopRequest(0); }

// libjpeg's fatal errors leave as a silent exception; its messages go nowhere.
[[noreturn]] void ThrowSilently(j_common_ptr) { throw new CDarvoException(); }
void NoMessage(j_common_ptr) {}
void NoEmit(j_common_ptr, int) {}

// The standard manager fills in all hooks first, so the three replacements must follow it.
// error_exit may not return to libjpeg, which is why its replacement throws.
void QuietErrors(jpeg_error_mgr& errors) {
  jpeg_std_error(&errors);
  errors.error_exit = ThrowSilently;
  errors.output_message = NoMessage;
  errors.emit_message = NoEmit;
}

// Owns the stream. Close clears the pointer, so the destructor does nothing after an explicit
// Close, and its result tells whether the last buffered bytes were written.
class StdioFile {
 public:
  StdioFile(const std::string& path, const char* mode) : m_file(std::fopen(path.c_str(), mode)) {}
  ~StdioFile() { Close(); }
  bool Close() {
    const bool ok = !m_file || std::fclose(m_file) == 0;
    m_file = nullptr;
    return ok;
  }
  FILE* get() const { return m_file; }

 private:
  FILE* m_file;
};

// info keeps a pointer to errors in the same object, so an instance must stay where it was built.
// The error hooks go in before jpeg_create_decompress because that call can already fail through
// them.
struct Decompressor {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  Decompressor() {
    QuietErrors(errors);
    info.err = &errors;
    jpeg_create_decompress(&info);
  }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
};

struct Compressor {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  Compressor() {
    QuietErrors(errors);
    info.err = &errors;
    jpeg_create_compress(&info);
  }
  ~Compressor() { jpeg_destroy_compress(&info); }
};

// Tested on the output space that jpeg_read_header proposes; a file whose colours libjpeg cannot
// identify has JCS_UNKNOWN there and is refused.
bool AcceptedColorSpace(J_COLOR_SPACE space) {
  return space == JCS_GRAYSCALE || space == JCS_RGB || space == JCS_YCbCr || space == JCS_CMYK || space == JCS_YCCK;
}

bool PosixOf(const char* fileName, std::string& posix) {
  return fileName && yrel::platform::ToPosixPath(fileName, posix);
}

}  // namespace

// LibraryQuality truncates the product with 100, so the writing rows pass 100, 78 and 15 to
// libjpeg.
CJpegFileFormat::CJpegFileFormat(Row row)
    : m_row(row), m_quality(row == eMedium ? 0.78 : row == eHighestCompression ? 0.15 : 1.0) {}

const char* CJpegFileFormat::GetName() const {
  switch (m_row) {
    case eInterchange: return "JPEG - JPEG File Interchange Format (*.jpg)";
    case eBest: return "JPEG - Best Quality (*.jpg)";
    case eMedium: return "JPEG - Medium Quality (*.jpg)";
    case eHighestCompression: break;
  }
  return "JPEG - Highest Compression (*.jpg)";
}

bool CJpegFileFormat::AppendFilter(CSafeString& filter, bool) const { return AppendEntry(filter, "*.jpg"); }

bool CJpegFileFormat::GetNameForExportFormat(CSafeString& out, enumExportFormats value) const {
  const enumExportFormats own = m_row == eBest     ? eExportJpegAccurate
                                : m_row == eMedium ? eExportJpegMedium
                                : m_row == eHighestCompression ? eExportJpegPoor
                                                               : eExportNone;
  // The reading row has no export value; without the first test a request for eExportNone would
  // match it.
  if (own == eExportNone || value != own) return false;
  out.Assign(GetName());
  return true;
}

// Returns 1 when written, 0 on failure and -1 when stopped. Accepts uncompressed 8 or 24-bit
// bitmaps with a 40-byte header and positive height, meaning the bottom row is stored first.
int CJpegFileFormat::WriteBitmap(const char* fileName, const BYTE* dib, CProgressThread* progress) {
  if (!fileName || !dib) return 0;
  const BITMAPINFOHEADER* h = DibHeader(dib);
  if (h->biSize != 40 || h->biCompression != 0 || (h->biBitCount != 8 && h->biBitCount != 24) || h->biWidth <= 0 ||
      h->biHeight <= 0)
    return 0;
  uint64_t stride = 0, bytes = 0;
  if (!DibRowStride(h->biWidth, h->biBitCount, stride) || !DibImageBytes(h->biWidth, h->biHeight, h->biBitCount, bytes) ||
      h->biWidth > JPEG_MAX_DIMENSION || h->biHeight > JPEG_MAX_DIMENSION)
    return 0;
  // An 8-bit bitmap with a coloured table has to be expanded to three components, as JPEG has no
  // palettes.
  const bool rgb = h->biBitCount == 24 || HasNonGreyColors(dib);
  CReplacementFile target;
  if (!target.Create(fileName)) return 0;
  // Declared after target, so on an early return the stream is closed before target is destroyed.
  StdioFile file(target.PosixPath(), "wb");
  if (!file.get()) return 0;
  const JDIMENSION width = static_cast<JDIMENSION>(h->biWidth), height = static_cast<JDIMENSION>(h->biHeight);
  try {
    Compressor c;
    c.info.image_width = width;
    c.info.image_height = height;
    c.info.input_components = rgb ? 3 : 1;
    // 24-bit rows go in as they stand: libjpeg-turbo takes blue, green, red.
    c.info.in_color_space = h->biBitCount == 24 ? JCS_EXT_BGR : rgb ? JCS_RGB : JCS_GRAYSCALE;
    // The defaults depend on in_color_space, so it is set before this call; they also reset
    // density and quality, so those are set after it.
    jpeg_set_defaults(&c.info);
    jpeg_default_colorspace(&c.info);
    c.info.density_unit = 2;  // dots per centimetre
    // Pixels per metre become whole dots per centimetre: 2835 gives 28.
    c.info.X_density = static_cast<UINT16>(h->biXPelsPerMeter / 100);
    c.info.Y_density = static_cast<UINT16>(h->biYPelsPerMeter / 100);
    jpeg_set_quality(&c.info, LibraryQuality(), TRUE);
    jpeg_stdio_dest(&c.info, file.get());
    jpeg_start_compress(&c.info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * (rgb ? 3 : 1));
    const BYTE* bits = GetDibBits(dib);
    const RGBQUAD* table = GetDibColors(dib);
    const size_t colors = GetDibColorCount(dib);
    for (JDIMENSION y = 0; y < height; ++y) {
      // JPEG wants the top row first, which is the last one in the bitmap: with height 100, y = 0
      // reads stored row 99.
      const BYTE* src = bits + (height - 1 - y) * stride;
      JSAMPROW rows[1] = {row.data()};
      if (h->biBitCount == 24) {
        // The library takes a non-const pointer but just reads the row, so no copy is made.
        rows[0] = const_cast<JSAMPLE*>(src);
      } else if (rgb) {
        for (JDIMENSION x = 0; x < width; ++x) {
          // A pixel value beyond the end of the colour table is written as black.
          const RGBQUAD q = src[x] < colors ? table[src[x]] : RGBQUAD{};
          row[3 * x] = q.rgbRed;
          row[3 * x + 1] = q.rgbGreen;
          row[3 * x + 2] = q.rgbBlue;
        }
      } else {
        std::memcpy(row.data(), src, width);
      }
      jpeg_write_scanlines(&c.info, rows, 1);
      if (Stopped(progress)) return -1;
      if (progress) progress->AddProgress(width);
    }
    jpeg_finish_compress(&c.info);
  } catch (CDarvoException* e) {
    e->Delete();
    return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Closing flushes the stream, so a full disk may show up here; the commit must wait for it or a
  // truncated picture could replace the target.
  if (!file.Close()) return 0;
  return target.Commit() ? 1 : 0;
}

// Returns 1, 0 or -1 as WriteBitmap does; dib is non-null after a 1 and empty otherwise.
int CJpegFileFormat::ReadBitmap(DibPtr& dib, const char* fileName, CProgressThread* progress,
                                CWorkerThread* stopSource) {
  dib.reset();
  std::string posix;
  if (!PosixOf(fileName, posix)) return 0;
  StdioFile file(posix, "rb");
  if (!file.get()) return 0;
  try {
    Decompressor d;
    jpeg_stdio_src(&d.info, file.get());
    jpeg_read_header(&d.info, TRUE);
    if (!AcceptedColorSpace(d.info.out_color_space)) return 0;
    const bool grey = d.info.out_color_space == JCS_GRAYSCALE;
    // Colour rows come out blue, green, red, as the bitmap keeps them.
    if (!grey) d.info.out_color_space = JCS_EXT_BGR;
    if (d.info.image_width > 0x7FFFFFFF || d.info.image_height > 0x7FFFFFFF) return 0;
    DibPtr out = AllocateDib(static_cast<LONG>(d.info.image_width), static_cast<LONG>(d.info.image_height),
                             grey ? 8 : 24, grey ? 256 : 0);
    if (!out) return 0;
    if (grey) {
      RGBQUAD* table = GetDibColors(out.get());
      // The decoded bytes are grey levels used as indexes, so entry k must be grey k.
      for (int k = 0; k < 256; ++k) table[k].rgbRed = table[k].rgbGreen = table[k].rgbBlue = static_cast<BYTE>(k);
    }
    jpeg_start_decompress(&d.info);
    if (d.info.output_components != (grey ? 1 : 3)) return 0;
    const JDIMENSION width = d.info.output_width, height = d.info.output_height;
    if (width != d.info.image_width || height != d.info.image_height) return 0;
    uint64_t stride = 0;
    DibRowStride(width, grey ? 8 : 24, stride);
    BYTE* bits = GetDibBits(out.get());
    for (JDIMENSION y = 0; y < height; ++y) {
      // libjpeg decodes straight into the bitmap, first row to the highest stored position,
      // leaving the padding at the row ends alone.
      JSAMPROW rows[1] = {bits + (height - 1 - y) * stride};
      if (jpeg_read_scanlines(&d.info, rows, 1) != 1) return 0;
      if (Stopped(stopSource)) return -1;
      if (progress) progress->AddProgress(width);
    }
    jpeg_finish_decompress(&d.info);
    // Handed over after the finishing call, so an error there still leaves dib empty.
    dib = std::move(out);
    return 1;
  } catch (CDarvoException* e) {
    e->Delete();
    return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// Reads the header without decoding pixels. Each output pointer may be null, and none is written
// on failure.
bool CJpegFileFormat::GetBitmapInfo(const char* fileName, LONG* width, LONG* height, int* bitsPerPixel) {
  std::string posix;
  if (!PosixOf(fileName, posix)) return false;
  StdioFile file(posix, "rb");
  if (!file.get()) return false;
  unsigned char magic[3] = {};
  if (std::fread(magic, 1, 3, file.get()) != 3 || magic[0] != 0xFF || magic[1] != 0xD8 || magic[2] != 0xFF)
    return false;
  // libjpeg must see the start marker itself, so the three bytes just read are given back.
  std::rewind(file.get());
  try {
    Decompressor d;
    jpeg_stdio_src(&d.info, file.get());
    jpeg_read_header(&d.info, TRUE);
    if (!AcceptedColorSpace(d.info.out_color_space)) return false;
    if (d.info.image_width > 0x7FFFFFFF || d.info.image_height > 0x7FFFFFFF) return false;
    if (width) *width = static_cast<LONG>(d.info.image_width);
    if (height) *height = static_cast<LONG>(d.info.image_height);
    if (bitsPerPixel) *bitsPerPixel = d.info.out_color_space == JCS_GRAYSCALE ? 8 : 24;
    return true;
  } catch (CDarvoException* e) {
    e->Delete();
    return false;
  }
}
