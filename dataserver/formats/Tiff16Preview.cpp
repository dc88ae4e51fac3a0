#include <algorithm>
#include <vector>

#include "dataserver/foundation/WorkerThread.h"
#include "dataserver/formats/PackedDib.h"
#include "dataserver/formats/Tiff16File.h"
#include "dataserver/formats/Tiff16Format.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

HBITMAP CTiff16Format::CreatePreview(const char* fileName, CWorkerThread* stopSource, int boxWidth, int boxHeight) {
  if (!fileName || boxWidth < 1 || boxHeight < 1) return nullptr;
  Tiff16Info header;
  if (!ParseHeader(fileName, &header, FALSE, nullptr)) return nullptr;
  HBITMAP bitmap = nullptr;
  try {
    Tiff16File f;
    if (!f.Map(fileName, TRUE) || !f.info.Parse(f.data, f.size) || !f.info.AllRowsInside(f.data, f.size))
      return nullptr;
    const int64_t w = f.info.nWidth, h = f.info.nHeight;
    int64_t pw = boxWidth, ph = boxHeight;
    if (static_cast<int64_t>(boxHeight) * w < static_cast<int64_t>(boxWidth) * h)
      pw = std::max<int64_t>(1, w * boxHeight / h);
    else
      ph = std::max<int64_t>(1, h * boxWidth / w);
    const bool rgb = f.info.bRgb != 0;
    std::vector<uint32_t> info((sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)) / 4, 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = static_cast<LONG>(pw);
    bi->bmiHeader.biHeight = static_cast<LONG>(ph);
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = rgb ? 24 : 8;
    if (!rgb) {
      bi->bmiHeader.biClrUsed = 256;
      for (int k = 0; k < 256; ++k)
        bi->bmiColors[k] = RGBQUAD{static_cast<BYTE>(k), static_cast<BYTE>(k), static_cast<BYTE>(k), 0};
    }
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    void* pixels = nullptr;
    bitmap = CreateDIBSection(screen, bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !pixels) {
      if (bitmap) DeleteObject(bitmap);
      return nullptr;
    }
    const int samples = rgb ? 3 : 1;
    auto sourceX = [&](int64_t x) { return static_cast<uint32_t>(std::min(x * w / pw, w - 1)); };
    auto sourceY = [&](int64_t y) { return static_cast<uint32_t>(std::min(y * h / ph, h - 1)); };
    auto stopped = [&]() {
      if (!stopSource || !stopSource->WaitForStopRequest(0)) return false;
      DeleteObject(bitmap);
      bitmap = nullptr;
      return true;
    };
    uint32_t high = 0;
    for (int64_t y = 0; y < ph; ++y) {
      for (int s = 0; s < samples; ++s) {
        const uint64_t row = f.RowOf(sourceY(y), s);
        for (int64_t x = 0; x < pw; ++x) high |= f.Sample(row, sourceX(x), f.info.bChunky ? s : 0) >> 8;
      }
      if (stopped()) return nullptr;
    }
    int shift = 0;
    while (high >> shift) ++shift;
    uint64_t stride = 0;
    DibRowStride(pw, rgb ? 24 : 8, stride);
    BYTE* bits = static_cast<BYTE*>(pixels);
    for (int64_t y = 0; y < ph; ++y) {
      BYTE* to = bits + static_cast<uint64_t>(ph - 1 - y) * stride;
      for (int s = 0; s < samples; ++s) {
        const uint64_t row = f.RowOf(sourceY(y), s);
        for (int64_t x = 0; x < pw; ++x) {
          const BYTE v = static_cast<BYTE>(f.Sample(row, sourceX(x), f.info.bChunky ? s : 0) >> shift);
          if (rgb) to[3 * x + 2 - s] = v;
          else to[x] = v;
        }
      }
      if (stopped()) return nullptr;
    }
    return bitmap;
  } catch (...) {
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
}
