/*
 * Draws pictures of an image window and passes them one at a time to a writer supplied by the
 * caller. The first picture is drawn before anything else, because its size sets the progress
 * scale; single modes write it and stop, while series modes go on through the planes within each
 * time point. A writer that needs plain bytes can fetch the bitmap's rows with the reader at the
 * end, which reports failure by throwing instead of by a return code.
 */
#include "dataserver/formats/WindowImageExport.h"

#include <string>

#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/foundation/DarvoException.h"
#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/foundation/ProgressThread.h"
#include "dataserver/formats/BitmapFileFormat.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/image/ImageDataStore.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

constexpr DWORD kNoPixelData = 3393;  // "No pixel data for file export."
constexpr DWORD kInvalidExport = 3301;  // "Invalid Parameter for file Export"

// Owns one bitmap, so an early return or an exception from the writer still deletes it. A copy
// would delete the same handle twice.
struct OwnedBitmap {
  HBITMAP handle = nullptr;
  ~OwnedBitmap() { Reset(nullptr); }
  void Reset(HBITMAP next) {
    if (handle) DeleteObject(handle);
    handle = next;
  }
};

bool SizeOf(HBITMAP bitmap, LONG& width, LONG& height) {
  BITMAP info{};
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return false;
  width = info.bmWidth, height = info.bmHeight;
  return width > 0 && height > 0;
}

}  // namespace

int ExportWindowBitmaps(CImageDataStore* store, const char* fileName, const CExportSettings* settings,
                        CProgressThread* progress, const WindowBitmapWriter& write, double unitsPerPixel) {
  if (!store || !settings || !settings->m_window) return ReportInternalError(kNoPixelData);
  CRecordingViewManager& window = *settings->m_window;
  const int mode = settings->m_series;
  OwnedBitmap bitmap;
  switch (mode) {
    case CExportSettings::eGallery: bitmap.Reset(window.RenderGallery(settings->m_galleryWidth, settings->m_galleryHeight)); break;
    case CExportSettings::eWindowSingle: bitmap.Reset(window.RenderCurrentView()); break;
    case CExportSettings::eWindowSeries: bitmap.Reset(window.RenderViewImage(0, 0)); break;
    case CExportSettings::eFullResolutionSingle: bitmap.Reset(window.RenderViewSecond()); break;
    case CExportSettings::eFullResolutionSeries: bitmap.Reset(window.RenderViewSecondAt(0, 0)); break;
    default: return ReportInternalError(kNoPixelData);
  }
  LONG width = 0, height = 0;
  if (!SizeOf(bitmap.handle, width, height)) return ReportInternalError(kNoPixelData);
  // The window's pictures have the pixels of the zoom they are shown at;
  // the full-resolution ones and the gallery's tiles the recording's.
  double pixel[2] = {store->GetVoxelSizeX(), store->GetVoxelSizeY()};
  // Without a pixel size for the zoom both values become zero, which tells the writer there is
  // none; the recording's size would be wrong for these pictures.
  if (mode == CExportSettings::eWindowSingle || mode == CExportSettings::eWindowSeries)
    if (!window.GetPicturePixelSize(&pixel[0], &pixel[1])) pixel[0] = pixel[1] = 0;
  if (progress) progress->SetProgressShown(TRUE);
  const double area = static_cast<double>(width) * height * unitsPerPixel;
  if (mode != CExportSettings::eWindowSeries && mode != CExportSettings::eFullResolutionSeries) {
    if (progress) progress->SetScale(1.0 / area, TRUE);
    return write(bitmap.handle, fileName, pixel);
  }
  const CImageGeometry g = store->GetGeometry();
  // A recording with one line per plane gives one picture per time point, and one with a single
  // line and a single plane gives one in all. With 512 lines, 3 planes and 4 time points there are
  // 4 * 3 = 12 files, and t = 1, z = 2 is number 5.
  const DWORD inner = g.m_nLines > 1 ? g.m_nPlanes : 1;
  const DWORD outer = g.m_nLines == 1 && g.m_nPlanes == 1 ? 1 : g.m_nTimePoints;
  if (progress) progress->SetScale(1.0 / (static_cast<double>(outer) * inner * area), TRUE);
  const DWORD files = outer * inner;
  DWORD number = 0;
  for (DWORD t = 0; t < outer; ++t)
    for (DWORD z = 0; z < inner; ++z, ++number) {
      // Picture 0 was already drawn above to measure it.
      if (number > 0) {
        bitmap.Reset(mode == CExportSettings::eWindowSeries
                         ? window.RenderViewImage(static_cast<int>(t), static_cast<int>(z))
                         : window.RenderViewSecondAt(static_cast<int>(t), static_cast<int>(z)));
        if (!bitmap.handle) return ReportInternalError(kNoPixelData);
      }
      const std::string name = CBitmapFileFormat::NumberedName(fileName, number, files);
      const int result = write(bitmap.handle, name.c_str(), pixel);
      // Freed before the next one is drawn; otherwise two pictures would exist at once, since
      // Reset gets its argument before it deletes.
      bitmap.Reset(nullptr);
      if (result != 1) return result;
    }
  return 1;
}

void ReadWindowBitmapRows(HBITMAP bitmap, LONG& width, LONG& height, std::vector<BYTE>& rows) {
  HDC screen = GetDC(nullptr);
  if (!screen) throw new CLowOnMemoryError();
  struct Release {
    HDC dc;
    ~Release() { ReleaseDC(nullptr, dc); }
  } release{screen};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With no buffer and a bit count of 0 this call only fills in the header, which gives the size
  // and depth checked below.
  if (!GetDIBits(screen, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS)) throw new CLowOnMemoryError();
  width = info.bmiHeader.biWidth, height = info.bmiHeader.biHeight;
  if (width <= 0 || height <= 0 || info.bmiHeader.biPlanes != 1 || info.bmiHeader.biBitCount != 24)
    throw new CInternalError(kInvalidExport);
  // Rows are rounded up to 4 bytes: 5 pixels take 15 bytes and are stored in 16.
  rows.assign(static_cast<size_t>((3 * width + 3) & ~3) * height, 0);
  info.bmiHeader.biCompression = BI_RGB;
  if (GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), rows.data(), &info, DIB_RGB_COLORS) != height)
    throw new CInternalError(kInvalidExport);
}
