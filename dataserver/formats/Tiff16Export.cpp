/*
 * Exports images of a store, or rendered window bitmaps, as TIFF files. The store exports work out
 * which picture and channels go into a file and hand them to WriteImage, while window bitmaps
 * become 24-bit rows for WriteRgbBuffer. Every entry point runs its work inside Guarded, so an
 * exception caught there ends as a message and the result 0.
 */
#include <algorithm>
#include <new>
#include <vector>

#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/BitmapFileFormat.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/Tiff16Format.h"
#include "dataserver/formats/Tiff16Messages.h"
#include "dataserver/formats/WindowImageExport.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

using namespace tiff16_messages;

namespace {

// Runs the work and passes its result on unchanged. CDarvoException objects are thrown as
// pointers, so the handler must call Delete once the message is shown; any std::exception is
// reported as lack of memory.
template <class Work>
int Guarded(Work&& work) {
  try {
    return work();
  } catch (CDarvoException* e) {
    e->ShowMessage();
    e->Delete();
    return 0;
  } catch (const std::exception&) {
    ReportOutOfMemory();
    return 0;
  }
}

void StartProgress(CProgressThread* progress, double steps) {
  if (!progress) return;
  progress->SetProgressShown(TRUE);
  // The scale is the share of one step: 3 channels of 512 x 512 samples make 786432 steps of
  // 1/786432 each. An empty image gets 0 instead of a division by zero.
  progress->SetScale(steps > 0 ? 1.0 / steps : 0.0, TRUE);
}

}  // namespace

int CTiff16Format::ExportImage(CImageDataStore* store, const char* fileName, const char*,
                               const CExportSettings* settings, CProgressThread* progress) {
  return Guarded([&]() -> int {
    if (!store) throw new CInternalError(kNoPixelData);
    const CExportSettings defaults;
    const CExportSettings& s = settings ? *settings : defaults;
    const CImageGeometry g = store->GetGeometry();
    const bool one = s.m_mono || store->IsSpectral();
    const DWORD written = one ? 1 : std::min<DWORD>(g.m_nChannels, 3);
    StartProgress(progress, static_cast<double>(written) * g.m_nLines * g.m_nSamples);
    // Pictures are counted plane by plane within each time point: with 5 planes, time 2 and plane
    // 3 give 2 * 5 + 3 = 13. With a single line the planes form one x-z section, so the time index
    // alone selects it.
    int index = 0;
    if (g.m_nLines > 1) index = s.m_indexT * static_cast<int>(g.m_nPlanes) + s.m_indexZ;
    else if (g.m_nPlanes > 1) index = s.m_indexT;
    const int triple[3] = {s.m_channelForRed, s.m_channelForGreen, s.m_channelForBlue};
    return WriteImage(store, index, triple, fileName, progress, s.m_mono || s.m_singleChannel);
  });
}

int CTiff16Format::ExportSeries(CImageDataStore* store, const char* fileName, const char*,
                                const CExportSettings* settings, CProgressThread* progress) {
  return Guarded([&]() -> int {
    if (!store) throw new CInternalError(kNoPixelData);
    const CExportSettings defaults;
    const CExportSettings& s = settings ? *settings : defaults;
    const CImageGeometry g = store->GetGeometry();
    const bool spectral = store->IsSpectral() != FALSE;
    // Spectral data gets one file per channel and image; other data gets one file per image.
    const DWORD n = spectral ? g.m_nChannels : 1;
    const DWORD images = CBitmapFileFormat::PictureCount(g);
    const DWORD files = images * n;
    const DWORD written = s.m_mono || spectral ? 1 : std::min<DWORD>(g.m_nChannels, 3);
    // The first factor is a double, so the whole product is formed in floating point and cannot
    // wrap at 32 bits.
    StartProgress(progress, static_cast<double>(g.m_nTimePoints) * written * n * g.m_nPlanes * g.m_nLines *
                                g.m_nSamples);
    for (DWORD k = 0; k < files; ++k) {
      const std::string name = CBitmapFileFormat::NumberedName(fileName, k, files);
      int triple[3] = {s.m_channelForRed, s.m_channelForGreen, s.m_channelForBlue};
      // Channels run fastest: with 4 channels, file 9 holds channel 1 (9 % 4) of image 2 (9 / 4).
      if (spectral) triple[0] = static_cast<int>(k % n), triple[1] = triple[2] = -1;
      const int result =
          WriteImage(store, static_cast<int>(k / n), triple, name.c_str(), progress, s.m_mono || spectral);
      // A failure (0) or a stop (-1) ends the series at once; files finished before it are not
      // removed here.
      if (result != 1) return result;
    }
    return 1;
  });
}

int CTiff16Format::WriteBitmap(HBITMAP bitmap, const char* fileName, CProgressThread* progress,
                               const double pixelMetres[2]) {
  return Guarded([&]() -> int {
    if (!bitmap) throw new CInternalError(kNoPixelData);
    LONG width = 0, height = 0;
    std::vector<BYTE> bits;
    ReadWindowBitmapRows(bitmap, width, height, bits);
    // Rows of a 24-bit bitmap are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and
    // takes 16.
    const int stride = (3 * width + 3) & ~3;
    return WriteRgbBuffer(bits.data(), width, stride, height, fileName, progress, pixelMetres);
  });
}

int CTiff16Format::ExportWindowImages(CImageDataStore* store, const char* fileName, const char*,
                                      const CExportSettings* settings, CProgressThread* progress) {
  return Guarded([&]() -> int {
    return ExportWindowBitmaps(store, fileName, settings, progress,
                               [&](HBITMAP bitmap, const char* name, const double pixel[2]) {
      // WriteBitmap has its own guard, so a failure it catches reaches ExportWindowBitmaps as a 0
      // and not as an exception.
      return WriteBitmap(bitmap, name, progress, pixel);
    });
  });
}
