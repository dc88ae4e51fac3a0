/*
 * Loads a bitmap file, or a run of files with rising numbers, into an image store as the planes of
 * one image. ReadGeometry walks the numbered names to count matching files and sets the image's
 * size; ImportImages then walks the same names in the same order, so the n-th file becomes the
 * n-th plane. Each picture passes through Normalize, which leaves just two layouts for the copying
 * loop: bottom-up rows of 8 or of 24 bits. Errors are thrown and turned into a message and 0 at
 * the end of ImportImages, and -1 reports a stop.
 */
#include <cstdio>
#include <cstring>
#include <vector>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/BitmapFileFormat.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"

namespace {

constexpr DWORD kUnableToImport = 3455;  // "%s\nUnable to import from this file."
// The low part, 0x0D7F, is 3455, the same message number as kUnableToImport; this form is the one
// passed to ReportMessage.
constexpr DWORD kMsgUnableToImport = 0x08000D7Fu;

bool Stopped(CProgressThread* progress) { return progress && progress->WaitForStopRequest(0); }

// Palette pictures take one channel and direct colour takes three, one each for red, green and
// blue. The 0 for other depths makes ReadGeometry refuse a first file and end the run at a later
// one.
int ChannelsOfDepth(int bits) {
  if (bits == 1 || bits == 4 || bits == 8) return 1;
  if (bits == 16 || bits == 24 || bits == 32) return 3;
  return 0;
}

}  // namespace

bool CBitmapFileFormat::NextNumberedName(const std::string& fileName, std::string& next) {
  const size_t folder = fileName.find_last_of("/\\");
  const size_t start = folder == std::string::npos ? 0 : folder + 1;
  size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || dot < start) dot = fileName.size();
  // The name needs at least three characters between the folder and the extension, otherwise the
  // substr below would reach into the folder part or before the start.
  if (dot - start <= 2) return false;
  // The last three characters are scanned as a number: leading blanks and a
  // sign are taken, trailing characters that are not digits are not.
  const std::string digits = fileName.substr(dot - 3, 3);
  int n = 0;
  if (std::sscanf(digits.c_str(), "%03d", &n) != 1) return false;
  char number[16];
  // img007.bmp is followed by img008.bmp, and img999.bmp by img1000.bmp, since the format pads to
  // three digits but does not cut longer numbers.
  std::snprintf(number, sizeof number, "%03d", n + 1);
  next = fileName.substr(0, dot - 3) + number + fileName.substr(dot);
  return true;
}

int CBitmapFileFormat::ReadGeometry(CImageGeometry& geometry, CImageDataStore*, int imageIndex, double[3],
                                    const char* fileName) {
  // A file holds a single picture, so any index past 0 ends the caller's search without a message.
  if (imageIndex > 0) return 0;
  LONG width = 0, height = 0;
  int bits = 0;
  const int channels = GetBitmapInfo(fileName, &width, &height, &bits) ? ChannelsOfDepth(bits) : 0;
  if (channels == 0 || width <= 0 || height <= 0) {
    ReportMessage(kMsgUnableToImport, fileName ? fileName : "");
    return 0;
  }
  DWORD planes = 1;
  std::string name = fileName, next;
  // The run starts at the given file, not at the lowest number, and ends at the first name that
  // cannot be read or differs in size or channel count. With a005, a006 and a008 on disk, starting
  // at a005 gives 2 planes.
  while (NextNumberedName(name, next)) {
    LONG w = 0, h = 0;
    int b = 0;
    if (!GetBitmapInfo(next.c_str(), &w, &h, &b) || w != width || h != height || ChannelsOfDepth(b) != channels) break;
    ++planes;
    name = next;
  }
  geometry.SetChannelCount(channels);
  for (int c = 0; c < channels; ++c) geometry.SetChannelDataType(c, kImageType8Bit);
  geometry.m_nChannels = static_cast<DWORD>(channels);
  geometry.m_nTimePoints = 1;
  geometry.m_nPlanes = planes;
  geometry.m_nLines = static_cast<DWORD>(height);
  geometry.m_nSamples = static_cast<DWORD>(width);
  return 1;
}

// Takes over the bitmap and returns it, or a converted replacement, as uncompressed bottom-up rows
// of 8 or 24 bits. A null bitmap, such as one left by a failed read, is refused like an
// unsupported one.
DibPtr CBitmapFileFormat::Normalize(DibPtr dib, const char* fileName) {
  auto refuse = [&]() { return new CNotSupportedError(kUnableToImport, fileName ? fileName : ""); };
  if (!dib) throw refuse();
  const DWORD compression = DibHeader(dib.get())->biCompression;
  // Run-length rows are unpacked first, because the flip and the depth conversions below work on
  // plain rows.
  if (compression == 1 || compression == 2) {
    dib = DecodeRleDib(dib.get());
  } else if (compression != 0) {
    throw refuse();
  }
  // A negative height marks top-down rows. Flipping them here lets the import use biHeight as a
  // plain row count and read from the last stored row upwards.
  if (dib && DibHeader(dib.get())->biHeight < 0) dib = FlipDib(dib.get());
  if (!dib) throw refuse();
  switch (DibHeader(dib.get())->biBitCount) {
    case 1: dib = ConvertDib1To8(dib.get()); break;
    case 4: dib = ConvertDib4To8(dib.get()); break;
    case 32: dib = ConvertDib32To24(dib.get()); break;
    case 8: case 24: break;
    default: throw refuse();
  }
  if (!dib) throw refuse();
  return dib;
}

int CBitmapFileFormat::ImportImages(CImageDataStore* store, int, int, const char* fileName,
                                    const CImportSettings* settings, CProgressThread* progress) {
  try {
    const char* name = fileName ? fileName : "";
    int recognized = 0;
    CImageGeometry g;
    double voxels[3] = {1e-6, 1e-6, 1e-6};
    // The order counts: the geometry is read only for a store that exists and a file that was
    // recognized.
    if (!store || !Recognize(fileName, &recognized) || !recognized || ReadGeometry(g, store, 0, voxels, fileName) != 1)
      throw new CNotSupportedError(kUnableToImport, name);
    const double total = static_cast<double>(g.m_nTimePoints) * g.m_nPlanes * g.m_nLines * g.m_nSamples;
    if (progress && total > 0) progress->SetScale(1.0 / total, FALSE);
    std::string file = name;
    for (DWORD plane = 0; plane < g.m_nPlanes; ++plane) {
      DibPtr dib;
      const int read = ReadBitmap(dib, file.c_str(), progress, progress);
      if (read == -1) return -1;
      dib = Normalize(std::move(dib), file.c_str());
      const BITMAPINFOHEADER* h = DibHeader(dib.get());
      // The geometry came from the file's header alone, so the decoded picture is compared again.
      // The row buffer and the loops below rely on these sizes.
      if (static_cast<DWORD>(h->biWidth) != g.m_nSamples || static_cast<DWORD>(h->biHeight) != g.m_nLines ||
          (h->biBitCount == 24 ? 3u : 1u) != g.m_nChannels)
        throw new CNotSupportedError(kUnableToImport, file.c_str());
      uint64_t stride = 0;
      DibRowStride(h->biWidth, h->biBitCount, stride);
      const BYTE* bits = GetDibBits(dib.get());
      std::vector<BYTE> row(g.m_nSamples);
      for (DWORD y = 0; y < g.m_nLines; ++y) {
        const BYTE* source = bits + (g.m_nLines - 1 - y) * stride;
        if (h->biBitCount == 8) {
          if (!store->WriteLine(0, 0, static_cast<int>(plane), static_cast<int>(y), h->biWidth, kImageType8Bit, source))
            throw new CDarvoException();
          if (Stopped(progress)) return -1;
        } else {
          for (int c = 0; c < 3; ++c) {
            // Pixels are stored blue, green, red, so channel 0 takes byte 3 * x + 2: for x = 4
            // that is byte 14.
            for (LONG x = 0; x < h->biWidth; ++x) row[x] = source[3 * x + 2 - c];
            if (!store->WriteLine(c, 0, static_cast<int>(plane), static_cast<int>(y), h->biWidth, kImageType8Bit,
                                  row.data()))
              throw new CDarvoException();
            if (Stopped(progress)) return -1;
          }
        }
      }
      // The first plane alone decides the colours, since one palette serves the whole image; a
      // purely grey table leaves the store's lookup tables untouched.
      if (plane == 0 && h->biBitCount == 8 && HasNonGreyColors(dib.get())) {
        BYTE red[256], green[256], blue[256];
        const size_t colors = GetDibColorCount(dib.get());
        const RGBQUAD* table = GetDibColors(dib.get());
        for (size_t k = 0; k < 256; ++k) {
          // Entries past a short colour table become grey: with 16 colours, index 200 maps to 200,
          // 200, 200.
          red[k] = k < colors ? table[k].rgbRed : static_cast<BYTE>(k);
          green[k] = k < colors ? table[k].rgbGreen : static_cast<BYTE>(k);
          blue[k] = k < colors ? table[k].rgbBlue : static_cast<BYTE>(k);
        }
        CChannelLookupTables* tables = nullptr;
        if (store->GetLookupTables(&tables) && tables) {
          tables->SetRgbPalette(red, green, blue);
          tables->DropUse();
        }
      }
      // Without settings, or with m_series off, the import is complete after the first file.
      if (!settings || !settings->m_series) break;
      std::string next;
      if (!NextNumberedName(file, next)) break;
      file = next;
    }
    return 1;
  } catch (CDarvoException* e) {
    e->ShowMessage();
    e->Delete();
    return 0;
  } catch (...) {
    ReportOutOfMemory();
    return 0;
  }
}
