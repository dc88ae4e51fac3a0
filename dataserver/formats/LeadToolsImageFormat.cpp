/*
 * Reads and writes picture files by passing rows between device-independent bitmaps and the
 * run-time-loaded kit. The two sides differ in layout: a DIB here stores its bottom row first with
 * blue, green, red pixels, while the kit wrapper counts from the top with red, green, blue, so
 * both directions flip rows and swap colours. The export entry points store the format name in
 * m_formatName before any writing, and WriteBitmap looks up its kit code and quality by it. Reads
 * and writes return 1 for done, 0 for failed and -1 for stopped.
 */
#include "dataserver/formats/LeadToolsImageFormat.h"

#include <cstring>
#include <new>
#include <vector>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/ReplacementFile.h"
#include "dataserver/formats/WindowImageExport.h"

namespace {

constexpr DWORD kNoExportFilter = 3385;     // "%s\nNo export filter for this format."
constexpr DWORD kOutOfDiskSpace = 3419;     // "%s\nOut of disk space."

// The zero wait makes this a poll that does not block; a null source counts as not stopped.
bool Stopped(CWorkerThread* source) { return source && source->WaitForStopRequest(0); }

// Frees the operation's kit bitmap on every path.
struct BitmapRelease {
  LeadToolsApi& api;
  ~BitmapRelease() {
    if (api.bitmapLive) api.FreeBitmap();
  }
};

}  // namespace

// Callable from const methods because m_api is mutable. The member is set after a complete load,
// so a non-null m_api means that the entry points were found; a kit that fails to load is
// destroyed with the local pointer.
LeadToolsApi* CLeadToolsImageFormat::EnsureLoaded() const {
  if (m_api) return m_api.get();
  std::unique_ptr<LeadToolsApi> api(new (std::nothrow) LeadToolsApi);
  if (!api || !api->LoadLibraries()) return nullptr;
  m_api = std::move(api);
  return m_api.get();
}

// The answer is in isThis; the return value is true even without the kit. A null name is answered
// with 0 and does not trigger loading.
bool CLeadToolsImageFormat::IsFormat(const char* name, int* isThis) const {
  LeadToolsApi* api = name ? EnsureLoaded() : nullptr;
  if (isThis) *isThis = api && api->FindFormatCode(name) >= 0;
  return true;
}

bool CLeadToolsImageFormat::Recognize(const char* fileName, int* recognized) {
  LeadToolsApi* api = EnsureLoaded();
  // Cleared before the kit test so that the caller has a defined answer even when false is
  // returned. False means no kit; a file that the kit does not know gives true with 0.
  if (recognized) *recognized = FALSE;
  if (!api) return false;
  if (recognized) *recognized = api->FileInfo(fileName);
  return true;
}

bool CLeadToolsImageFormat::AppendFilter(CSafeString& filter, bool forExport) const {
  LeadToolsApi* api = EnsureLoaded();
  // A missing kit counts as success and leaves the filter unchanged.
  return !api || api->AppendFilterRows(filter, forExport);
}

bool CLeadToolsImageFormat::GetNameForExportFormat(CSafeString& out, enumExportFormats value) const {
  LeadToolsApi* api = EnsureLoaded();
  return api && api->FindNameByExportCode(out, value);
}

bool CLeadToolsImageFormat::GetBitmapInfo(const char* fileName, LONG* width, LONG* height, int* bitsPerPixel) {
  LeadToolsApi* api = EnsureLoaded();
  if (!api || !api->FileInfo(fileName)) return false;
  if (width) *width = api->fileInfo.width;
  if (height) *height = api->fileInfo.height;
  if (bitsPerPixel) *bitsPerPixel = api->fileInfo.bitsPerPixel;
  return true;
}

// The caller's dib is replaced on success alone; a failure or a stop leaves it as it was. Lack of
// memory for the result is thrown, not returned.
int CLeadToolsImageFormat::ReadBitmap(DibPtr& dib, const char* fileName, CProgressThread* progress,
                                      CWorkerThread* stopSource) {
  LeadToolsApi* api = EnsureLoaded();
  if (!api || !api->FileInfo(fileName)) return 0;
  // Files above 8 bits per pixel are read as 24-bit and the rest as 8-bit with 256 colours, so a
  // 16-bit file becomes 24-bit and a 1-bit file becomes 8-bit.
  const bool rgb = api->fileInfo.bitsPerPixel > 8;
  if (!api->LoadBitmap(fileName, rgb)) return 0;
  // Placed after the successful load so that each later return, and the throw, frees the kit
  // bitmap. Without it the next LoadBitmap would refuse.
  BitmapRelease release{*api};
  const LONG width = api->bitmap.width, height = api->bitmap.height;
  DibPtr result = AllocateDib(width, height, rgb ? 24 : 8, rgb ? 0 : 256);
  if (!result) throw new CLowOnMemoryError();
  if (!rgb) {
    BYTE red[256], green[256], blue[256];
    api->GetPalette(red, green, blue);
    RGBQUAD* table = GetDibColors(result.get());
    for (int k = 0; k < 256; ++k) table[k] = RGBQUAD{blue[k], green[k], red[k], 0};
  }
  uint64_t stride = 0;
  DibRowStride(width, rgb ? 24 : 8, stride);
  // GetRow passes bytesPerLine to the kit as the row length, so the buffer has that size, and at
  // least one byte.
  std::vector<BYTE> row(static_cast<size_t>(api->bitmap.bytesPerLine > 0 ? api->bitmap.bytesPerLine : 1));
  // Protects the copy below, which reads width pixels from the row: 101 pixels of 24 bits need 303
  // bytes.
  if (row.size() < static_cast<size_t>(width) * (rgb ? 3 : 1)) return 0;
  BYTE* bits = GetDibBits(result.get());
  for (LONG y = 0; y < height; ++y) {
    if (!api->GetRow(row.data(), static_cast<int>(y))) return 0;
    // Top row 0 goes to the last DIB row: with height 100, y = 0 lands at 99 strides. The stride
    // includes the DIB's padding to four bytes, so 303 bytes of pixels take 304.
    BYTE* target = bits + static_cast<uint64_t>(height - 1 - y) * stride;
    if (rgb) {
      for (LONG x = 0; x < width; ++x)
        target[3 * x] = row[3 * x + 2], target[3 * x + 1] = row[3 * x + 1], target[3 * x + 2] = row[3 * x];
    } else {
      std::memcpy(target, row.data(), static_cast<size_t>(width));
    }
    // Either thread can stop the read, and both are asked after each row.
    if (Stopped(stopSource) || Stopped(progress)) return -1;
  }
  dib = std::move(result);
  return 1;
}

// Takes no format argument, so m_formatName must be set beforehand; a name that is not in the
// loaded set's write table ends in 0.
int CLeadToolsImageFormat::WriteBitmap(const char* fileName, const BYTE* dib, CProgressThread* progress) {
  LeadToolsApi* api = EnsureLoaded();
  const int kitCode = api ? api->FindFormatCode(m_formatName.c_str()) : -1;
  if (!api || !dib || !fileName || kitCode < 0) return 0;
  const BITMAPINFOHEADER* h = DibHeader(dib);
  const int bits = h->biBitCount;
  const LONG width = h->biWidth, height = h->biHeight;
  // Accepts uncompressed 8-bit and 24-bit DIBs with a positive height. A negative height marks a
  // DIB stored top row first, which the row flip below would turn upside down.
  if ((bits != 8 && bits != 24) || width <= 0 || height <= 0 || h->biCompression != 0) return 0;
  bool created;
  if (bits == 8) {
    BYTE red[256], green[256], blue[256];
    const RGBQUAD* table = GetDibColors(dib);
    const size_t colors = GetDibColorCount(dib);
    for (size_t k = 0; k < 256; ++k) {
      // A colour table shorter than 256 is completed with greys: with 16 colours, entry 16 becomes
      // (16, 16, 16) and entry 255 white.
      red[k] = k < colors ? table[k].rgbRed : static_cast<BYTE>(k);
      green[k] = k < colors ? table[k].rgbGreen : static_cast<BYTE>(k);
      blue[k] = k < colors ? table[k].rgbBlue : static_cast<BYTE>(k);
    }
    created = api->CreateBitmap(width, height, 8, red, green, blue);
  } else {
    created = api->CreateBitmap(width, height, 24);
  }
  if (!created) return 0;
  BitmapRelease release{*api};
  uint64_t stride = 0;
  DibRowStride(width, bits, stride);
  const BYTE* pixels = GetDibBits(dib);
  std::vector<BYTE> row(static_cast<size_t>(width) * (bits / 8));
  for (LONG y = 0; y < height; ++y) {
    const BYTE* source = pixels + static_cast<uint64_t>(height - 1 - y) * stride;
    if (bits == 24) {
      for (LONG x = 0; x < width; ++x)
        row[3 * x] = source[3 * x + 2], row[3 * x + 1] = source[3 * x + 1], row[3 * x + 2] = source[3 * x];
    } else {
      std::memcpy(row.data(), source, row.size());
    }
    if (!api->PutRow(row.data(), static_cast<int>(y))) return 0;
    if (progress) {
      if (Stopped(progress)) return -1;
      // Steps are counted in pixels, so a complete picture adds width times height.
      progress->AddSteps(static_cast<unsigned>(width));
    }
  }
  // The kit writes by name: into a new file beside the target, renamed over
  // it once whole.
  CReplacementFile replacement;
  if (!replacement.Create(fileName)) return 0;
  // The commit comes last, so a failed save returns before the target is replaced. The quality
  // comes from the same row as the kit code.
  if (!api->SaveBitmap(replacement.PosixPath().c_str(), kitCode, bits, api->FindQuality(m_formatName.c_str())))
    return 0;
  return replacement.Commit() ? 1 : 0;
}

// Returns 1 or -1; a result of 0 from WriteBitmap is turned into an exception, so callers need a
// handler.
int CLeadToolsImageFormat::WriteWindowBitmap(HBITMAP bitmap, const char* fileName, const char* formatName,
                                             CProgressThread* progress) {
  m_formatName = formatName ? formatName : "";
  if (!bitmap || !EnsureLoaded()) throw new CNotSupportedError(kNoExportFilter, m_formatName.c_str());
  LONG width = 0, height = 0;
  std::vector<BYTE> rows;
  ReadWindowBitmapRows(bitmap, width, height, rows);
  DibPtr dib = AllocateDib(width, height, 24, 0);
  if (!dib) throw new CLowOnMemoryError();
  // Copied as one block, so the rows must already have the layout of a 24-bit DIB, padding
  // included.
  std::memcpy(GetDibBits(dib.get()), rows.data(), rows.size());
  const int result = WriteBitmap(fileName, dib.get(), progress);
  if (result != 0) return result;
  // WriteBitmap does not say why it failed, so a disk with no free bytes is taken as the cause;
  // other failures are reported as a missing filter.
  if (fileName && GetDiskFreeBytes(fileName) == 0) throw new CSystemResourcesError(kOutOfDiskSpace, fileName);
  throw new CNotSupportedError(kNoExportFilter, m_formatName.c_str());
}

int CLeadToolsImageFormat::ExportSeries(CImageDataStore* source, const char* fileName, const char* formatName,
                                        const CExportSettings* settings, CProgressThread* progress) {
  // Stored before the base class runs, because WriteBitmap receives no format name. A null name
  // becomes an empty one.
  m_formatName = formatName ? formatName : "";
  return CBitmapFileFormat::ExportSeries(source, fileName, formatName, settings, progress);
}

int CLeadToolsImageFormat::ExportImage(CImageDataStore* source, const char* fileName, const char* formatName,
                                       const CExportSettings* settings, CProgressThread* progress) {
  m_formatName = formatName ? formatName : "";
  return CBitmapFileFormat::ExportImage(source, fileName, formatName, settings, progress);
}

int CLeadToolsImageFormat::ExportWindowImages(CImageDataStore* source, const char* fileName, const char* formatName,
                                              const CExportSettings* settings, CProgressThread* progress) {
  try {
    // The lambda passes each window bitmap to WriteWindowBitmap, whose exceptions end in the
    // handlers below and become a result of 0.
    return ExportWindowBitmaps(source, fileName, settings, progress,
                               [&](HBITMAP bitmap, const char* name, const double*) {
      return WriteWindowBitmap(bitmap, name, formatName, progress);
    });
  } catch (CDarvoException* e) {
    // The message has to be shown before Delete disposes of the exception.
    e->ShowMessage();
    e->Delete();
    return 0;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return 0;
  }
}
