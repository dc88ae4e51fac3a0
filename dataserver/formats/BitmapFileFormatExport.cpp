/*
 * Turns pictures from an image store, or ready-made window bitmaps, into bitmap files on disk.
 * ExportSeries and ExportImage pick picture numbers and meet in RenderImageToBitmap, which fills a
 * packed bitmap line by line; window bitmaps take a shorter path through ExportBitmapHandle. Both
 * paths end in WriteBitmap, whose result Written turns into 1, -1 or an exception. Guarded wraps
 * the outer exports, so an exception that reaches it becomes a message and the result 0, while -1
 * stands for a stop request.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/FileHelpers.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/BitmapFileFormat.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/WindowImageExport.h"
#include "dataserver/image/ImageDataStore.h"
#include "dataserver/overlay/ChannelLookupTables.h"

namespace {

constexpr DWORD kNoExportFilter = 3385;  // "%s\nNo export filter for this format."
constexpr DWORD kNoPixelData = 0x02000D41u;
constexpr DWORD kOutOfDiskSpace = 3419;  // "%s\nOut of disk space."

// The zero wait makes this a poll that does not hold up the work; without a progress thread
// nothing can stop it.
bool Stopped(CProgressThread* progress) { return progress && progress->WaitForStopRequest(0); }

// Shows a thrown message, reports any other failure as low memory, and gives 0.
template <class Work>
int Guarded(Work&& work) {
  try {
    return work();
  } catch (CDarvoException* e) {
    e->ShowMessage();
    // Exceptions are thrown as pointers here, so the handler that ends one has to release it
    // through Delete.
    e->Delete();
    return 0;
  } catch (...) {
    // Whatever else ends the work (a failed allocation, a library's own
    // exception) is reported the way a failed allocation is.
    ReportOutOfMemory();
    return 0;
  }
}

}  // namespace

DWORD CBitmapFileFormat::PictureCount(const CImageGeometry& g) {
  // With two or more lines each frame is a picture: 3 time points of 5 planes give 15. With single
  // lines the planes stack into one section per time point, and if there is just one plane as
  // well, the time points stack into a single picture.
  if (g.m_nLines >= 2) return g.m_nTimePoints * g.m_nPlanes;
  if (g.m_nPlanes >= 2) return g.m_nTimePoints;
  return 1;
}

// With n = 3 and i = 1, out.bmp becomes out001.bmp, while a.b/pic becomes a.b/pic001, because a
// dot ahead of the last separator belongs to a folder. A lone picture keeps its name. Numbers
// above 999 simply grow longer, as the format sets a minimum width.
std::string CBitmapFileFormat::NumberedName(const char* fileName, DWORD i, DWORD n) {
  std::string name = fileName ? fileName : "";
  if (n <= 1) return name;
  const size_t folder = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  const size_t cut = dot != std::string::npos && (folder == std::string::npos || dot > folder) ? dot : name.size();
  char number[16];
  std::snprintf(number, sizeof number, "%03u", static_cast<unsigned>(i));
  return name.substr(0, cut) + number + name.substr(cut);
}

int CBitmapFileFormat::ExportSeries(CImageDataStore* store, const char* fileName, const char* formatName,
                                    const CExportSettings* settings, CProgressThread* progress) {
  return Guarded([&]() -> int {
    if (!store) throw new CInternalError(kNoPixelData & kMessageTextMask);
    const CExportSettings defaults;
    const CExportSettings& s = settings ? *settings : defaults;
    const CImageGeometry g = store->GetGeometry();
    const bool spectral = s.m_spectral;
    // A spectral export writes one file per channel of each picture. With 3 channels, i = 7 is
    // channel 1 of picture 2. An image without channels makes n zero, so the loop that divides by
    // factor does not run.
    const DWORD factor = spectral ? g.m_nChannels : 1;
    const DWORD n = PictureCount(g) * factor;
    // Multiplying as double avoids the wrap-round a DWORD product could have. The scale makes the
    // pixels of all the pictures together count as 1.
    const double total = static_cast<double>(g.m_nTimePoints) * g.m_nPlanes * g.m_nLines * g.m_nSamples * factor;
    if (progress && total > 0) progress->SetScale(1.0 / total, FALSE);
    for (DWORD i = 0; i < n; ++i) {
      const std::string name = NumberedName(fileName, i, n);
      const int result = spectral ? RenderImageToBitmap(store, i / factor, static_cast<int>(i % factor), name.c_str(),
                                                        formatName, s, progress)
                                  : RenderImageToBitmap(store, i, -1, name.c_str(), formatName, s, progress);
      // The first picture that does not succeed ends the series; files finished before it are not
      // removed here.
      if (result != 1) return result;
    }
    return 1;
  });
}

int CBitmapFileFormat::ExportImage(CImageDataStore* store, const char* fileName, const char* formatName,
                                   const CExportSettings* settings, CProgressThread* progress) {
  // Tested ahead of Guarded, so a missing store is reported directly and nothing is thrown.
  if (!store) {
    ReportMessage(kNoPixelData);
    return 0;
  }
  return Guarded([&]() -> int {
    const CExportSettings defaults;
    const CExportSettings& s = settings ? *settings : defaults;
    const CImageGeometry g = store->GetGeometry();
    if (progress && g.m_nLines * g.m_nSamples > 0) progress->SetScale(1.0 / (g.m_nLines * g.m_nSamples), FALSE);
    DWORD picture = 0;
    if (g.m_nLines >= 2) {
      // Frames are numbered plane first: with 5 planes, time 2 and plane 3 give 5 * 2 + 3 = 13.
      // RenderImageToBitmap splits that again into 13 / 5 and 13 % 5, so both places must use the
      // same order.
      picture = g.m_nPlanes * static_cast<DWORD>(s.m_indexT) + static_cast<DWORD>(s.m_indexZ);
    } else if (g.m_nPlanes >= 2) {
      picture = static_cast<DWORD>(s.m_indexT);
    }
    return RenderImageToBitmap(store, picture, -1, fileName, formatName, s, progress);
  });
}

// Failures leave as exceptions and only 1 or -1 is returned, so callers need Guarded around this.
// A forcedChannel of -1 leaves the choice of channels to the settings.
int CBitmapFileFormat::RenderImageToBitmap(CImageDataStore* store, DWORD picture, int forcedChannel,
                                           const char* fileName, const char* formatName,
                                           const CExportSettings& s, CProgressThread* progress) {
  const char* name = formatName ? formatName : "";
  if (!store) throw new CNotSupportedError(kNoExportFilter, name);
  const CImageGeometry g = store->GetGeometry();
  if (picture >= PictureCount(g)) throw new CNotSupportedError(kNoExportFilter, name);
  int sources[3] = {s.m_channelForRed, s.m_channelForGreen, s.m_channelForBlue};
  if (forcedChannel >= 0 && s.m_spectral) sources[0] = forcedChannel, sources[1] = sources[2] = -1;
  // A channel number past the image's last becomes -1, the mark for no source. A grey picture then
  // fails at its first row, while a colour picture skips that component.
  for (int& c : sources)
    if (c >= static_cast<int>(g.m_nChannels)) c = -1;
  // Two channels still give a 24-bit picture, but components is then 2, so blue is not read even
  // if the settings name a channel for it.
  const int components = s.m_mono || s.m_spectral ? 1 : static_cast<int>(g.m_nChannels < 3 ? g.m_nChannels : 3);
  const bool grey = components <= 1;
  const LONG width = static_cast<LONG>(g.m_nSamples);
  const bool frames = g.m_nLines >= 2;
  // The vertical axis is chosen by the same tests as in PictureCount; a change to one has to be
  // made in the other, or picture numbers and row counts disagree.
  const DWORD rows = frames ? g.m_nLines : g.m_nPlanes >= 2 ? g.m_nPlanes : g.m_nTimePoints;
  DibPtr dib = AllocateDib(width, static_cast<LONG>(rows), grey ? 8 : 24, grey ? 256 : 0);
  if (!dib) throw new CLowOnMemoryError();
  if (grey) {
    RGBQUAD* table = GetDibColors(dib.get());
    CChannelLookupTables* tables = nullptr;
    bool identity = true;
    BYTE red[256], green[256], blue[256];
    if (store->GetLookupTables(&tables) && tables) {
      for (int c = 0; c < tables->GetChannelCount(); ++c) identity = identity && tables->IsIdentity(c);
      // When the palette cannot be had, identity turns true again. The loop below then writes a
      // grey ramp and does not read the three arrays, which would still be unfilled.
      if (!identity) identity = !tables->GetRgbPalette(red, green, blue);
      tables->DropUse();
    }
    for (int k = 0; k < 256; ++k) {
      table[k].rgbRed = identity ? static_cast<BYTE>(k) : red[k];
      table[k].rgbGreen = identity ? static_cast<BYTE>(k) : green[k];
      table[k].rgbBlue = identity ? static_cast<BYTE>(k) : blue[k];
    }
  }
  const int time = frames ? static_cast<int>(picture / g.m_nPlanes) : g.m_nPlanes >= 2 ? static_cast<int>(picture) : 0;
  const int plane = frames ? static_cast<int>(picture % g.m_nPlanes) : 0;
  auto coordinates = [&](DWORD r, int& t, int& z, int& y) {
    if (frames) {
      t = time, z = plane, y = static_cast<int>(r);
    } else if (g.m_nPlanes >= 2) {
      t = time, z = static_cast<int>(r), y = 0;
    } else {
      t = static_cast<int>(r), z = 0, y = 0;
    }
  };
  uint64_t stride = 0;
  DibRowStride(width, grey ? 8 : 24, stride);
  BYTE* bits = GetDibBits(dib.get());
  std::vector<BYTE> row(static_cast<size_t>(width));
  for (DWORD r = 0; r < rows; ++r) {
    int t = 0, z = 0, y = 0;
    coordinates(r, t, z, y);
    // Rows are stored bottom-up: in a picture of 480 rows, row 0 goes to stored row 479.
    BYTE* target = bits + (rows - 1 - r) * stride;
    if (grey) {
      if (sources[0] < 0 || !store->ReadLine(sources[0], t, z, y, width, kImageType8Bit, target))
        throw new CDarvoException();
      if (Stopped(progress)) return -1;
    } else {
      for (int c = 0; c < 3; ++c) {
        const int offset = 2 - c;  // red at byte 3k + 2
        if (sources[c] >= 0 && c < components) {
          if (!store->ReadLine(sources[c], t, z, y, width, kImageType8Bit, row.data())) throw new CDarvoException();
          for (LONG k = 0; k < width; ++k) target[3 * k + offset] = row[k];
        }
        if (Stopped(progress)) return -1;
      }
    }
  }
  // Frames by their sample and line spacing, the sections over planes by
  // the sample and plane spacing; the sections over time have no size along it.
  if (frames || g.m_nPlanes >= 2)
    TakePixelSize(dib.get(), store->GetVoxelSizeX(), frames ? store->GetVoxelSizeY() : store->GetVoxelSizeZ());
  return Written(WriteBitmap(fileName, dib.get(), progress), fileName, name);
}

void CBitmapFileFormat::TakePixelSize(BYTE* dib, double x, double y) const {
  // Written as negated comparisons so that a NaN size is turned away along with zero and negative
  // ones.
  if (!WritesPixelSize() || !dib || !(x > 0) || !(y > 0)) return;
  BITMAPINFOHEADER* h = DibHeader(dib);
  // Metres per pixel become pixels per metre, rounded: 0.25e-6 gives 4000000. The upper limit
  // matters for tiny sizes, since converting a double beyond the range of LONG is undefined.
  h->biXPelsPerMeter = static_cast<LONG>(std::min(1.0 / x + 0.5, 2147483647.0));
  h->biYPelsPerMeter = static_cast<LONG>(std::min(1.0 / y + 0.5, 2147483647.0));
}

// A result of 0 does not get past this point: it becomes a disk space error if no byte is free for
// the file, and a format error otherwise.
int CBitmapFileFormat::Written(int result, const char* fileName, const char* formatName) {
  if (result == 1 || result == -1) return result;
  if (fileName && GetDiskFreeBytes(fileName) == 0) throw new CSystemResourcesError(kOutOfDiskSpace, fileName);
  throw new CNotSupportedError(kNoExportFilter, formatName ? formatName : "");
}

int CBitmapFileFormat::ExportWindowImages(CImageDataStore* store, const char* fileName, const char* formatName,
                                          const CExportSettings* settings, CProgressThread* progress) {
  return Guarded([&]() -> int {
    // The lambda adds the format name and the progress thread to each bitmap it is handed, so
    // window bitmaps are written and checked by ExportBitmapHandle.
    return ExportWindowBitmaps(store, fileName, settings, progress,
                               [&](HBITMAP bitmap, const char* name, const double pixel[2]) {
      return ExportBitmapHandle(bitmap, name, formatName, progress, pixel);
    }, 1.0);  // the rows' writers count pixels
  });
}

int CBitmapFileFormat::ExportBitmapHandle(HBITMAP bitmap, const char* fileName, const char* formatName,
                                          CProgressThread* progress, const double pixelMetres[2]) {
  if (!bitmap) throw new CNotSupportedError(kNoExportFilter, formatName ? formatName : "");
  LONG width = 0, height = 0;
  std::vector<BYTE> rows;
  ReadWindowBitmapRows(bitmap, width, height, rows);
  DibPtr dib = AllocateDib(width, height, 24, 0);
  if (!dib) throw new CLowOnMemoryError();
  uint64_t stride = 0;
  DibRowStride(width, 24, stride);
  // The rows that were read are taken as padded to 4 bytes: a width of 5 has 15 pixel bytes and a
  // step of (15 + 3) & ~3 = 16. Source and target keep their own steps, and the padding is not
  // copied.
  const size_t given = static_cast<size_t>((3 * width + 3) & ~3);
  BYTE* bits = GetDibBits(dib.get());
  // Both are bottom-up rows of blue, green and red bytes.
  for (LONG r = 0; r < height; ++r)
    std::memcpy(bits + static_cast<size_t>(r) * stride, rows.data() + static_cast<size_t>(r) * given,
                static_cast<size_t>(3 * width));
  if (pixelMetres) TakePixelSize(dib.get(), pixelMetres[0], pixelMetres[1]);
  return Written(WriteBitmap(fileName, dib.get(), progress), fileName, formatName);
}
