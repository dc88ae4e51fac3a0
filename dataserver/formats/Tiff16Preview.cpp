/*
 * Builds a reduced bitmap of a 16-bit TIFF by taking one source sample per preview pixel and
 * channel, without averaging. A first pass over those samples finds the bits in use above the low
 * byte, and a second writes them with the shift that follows. A stop request in either pass
 * deletes the bitmap and returns null, as a failure does.
 */
#include <algorithm>
#include <vector>

#include "dataserver/foundation/WorkerThread.h"
#include "dataserver/formats/PreviewBitmap.h"
#include "dataserver/formats/Tiff16File.h"
#include "dataserver/formats/Tiff16Format.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

HBITMAP CTiff16Format::CreatePreview(const char* fileName, CWorkerThread* stopSource, int boxWidth, int boxHeight) {
  if (!fileName || boxWidth < 1 || boxHeight < 1) return nullptr;
  Tiff16Info header;
  if (!ParseHeader(fileName, &header, FALSE, nullptr)) return nullptr;
  // Declared outside the try block so that the handler can still delete it.
  HBITMAP bitmap = nullptr;
  try {
    Tiff16File f;
    if (!f.Map(fileName, TRUE) || !f.info.Parse(f.data, f.size) || !f.info.AllRowsInside(f.data, f.size))
      return nullptr;
    const int64_t w = f.info.nWidth, h = f.info.nHeight;
    const PreviewSize box = FitPreviewBox(w, h, boxWidth, boxHeight);
    const int64_t pw = box.width, ph = box.height;
    const bool rgb = f.info.bRgb != 0;
    BYTE* pixels = nullptr;
    uint64_t stride = 0;
    bitmap = CreatePreviewSection(box, rgb, nullptr, &pixels, &stride);
    if (!bitmap) return nullptr;
    const int samples = rgb ? 3 : 1;
    // With 1000 source and 200 preview columns, column 199 reads source column 995.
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
    // The smallest shift that brings every picked sample into a byte. If `high` is 0x0F the shift
    // is 4, and 0x0FFF becomes 0xFF; samples below 256 stay unchanged.
    int shift = 0;
    while (high >> shift) ++shift;
    BYTE* bits = pixels;
    for (int64_t y = 0; y < ph; ++y) {
      // The bitmap is stored bottom row first, so preview row 0 goes last in memory.
      BYTE* to = bits + static_cast<uint64_t>(ph - 1 - y) * stride;
      for (int s = 0; s < samples; ++s) {
        const uint64_t row = f.RowOf(sourceY(y), s);
        for (int64_t x = 0; x < pw; ++x) {
          const BYTE v = static_cast<BYTE>(f.Sample(row, sourceX(x), f.info.bChunky ? s : 0) >> shift);
          // Bitmap pixels are in blue, green, red order: sample 0 lands in byte 2.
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
