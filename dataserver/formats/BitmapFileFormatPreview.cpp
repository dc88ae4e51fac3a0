#include <cstring>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/formats/BitmapFileFormat.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

// As the import normalises, but top-down rows stay.
DibPtr PreviewDepth(DibPtr dib) {
  if (!dib) return nullptr;
  const DWORD compression = DibHeader(dib.get())->biCompression;
  if (compression == 1 || compression == 2) dib = DecodeRleDib(dib.get());
  else if (compression != 0) return nullptr;
  if (!dib) return nullptr;
  switch (DibHeader(dib.get())->biBitCount) {
    case 1: return ConvertDib1To8(dib.get());
    case 4: return ConvertDib4To8(dib.get());
    case 32: return ConvertDib32To24(dib.get());
    case 8: case 24: return dib;
    default: return nullptr;
  }
}

}  // namespace

HBITMAP CBitmapFileFormat::CreatePreview(const char* fileName, CWorkerThread* stopSource, int width, int height) {
  LONG fileWidth = 0, fileHeight = 0;
  int bits = 0;
  if (width <= 0 || height <= 0 || !GetBitmapInfo(fileName, &fileWidth, &fileHeight, &bits)) return nullptr;
  try {
    DibPtr dib;
    if (ReadBitmap(dib, fileName, nullptr, stopSource) != 1) return nullptr;
    dib = PreviewDepth(std::move(dib));
    if (!dib) return nullptr;
    const BITMAPINFOHEADER* h = DibHeader(dib.get());
    const int64_t fw = h->biWidth, fh = h->biHeight < 0 ? -static_cast<int64_t>(h->biHeight) : h->biHeight;
    int64_t pw = width, ph = height;
    if (fw <= 0 || fh <= 0) {
      pw = ph = 1;
    } else if (static_cast<int64_t>(height) * fw < static_cast<int64_t>(width) * fh) {
      pw = fw * height / fh;
    } else {
      ph = fh * width / fw;
    }
    if (pw < 1) pw = 1;
    if (ph < 1) ph = 1;
    const bool eight = h->biBitCount == 8;
    std::vector<uint32_t> info((sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)) / 4, 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = static_cast<LONG>(pw);
    bi->bmiHeader.biHeight = static_cast<LONG>(ph);
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = eight ? 8 : 24;
    if (eight) {
      bi->bmiHeader.biClrUsed = 256;
      RGBQUAD* table = bi->bmiColors;
      for (int k = 0; k < 256; ++k) table[k] = RGBQUAD{static_cast<BYTE>(k), static_cast<BYTE>(k), static_cast<BYTE>(k), 0};
      std::memcpy(table, GetDibColors(dib.get()), GetDibColorCount(dib.get()) * sizeof(RGBQUAD));
    }
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    void* pixels = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!bitmap || !pixels) return bitmap;
    uint64_t fileStride = 0, previewStride = 0;
    DibRowStride(fw, eight ? 8 : 24, fileStride);
    DibRowStride(pw, eight ? 8 : 24, previewStride);
    const int bytes = eight ? 1 : 3;
    const BYTE* source = GetDibBits(dib.get());
    BYTE* target = static_cast<BYTE*>(pixels);
    const bool topDown = h->biHeight < 0;
    for (int64_t y = 0; y < ph; ++y) {
      int64_t fy = y * fh / ph;
      if (fy >= fh) fy = fh - 1;
      const BYTE* from = source + (topDown ? fy : fh - 1 - fy) * fileStride;
      BYTE* to = target + (ph - 1 - y) * previewStride;
      for (int64_t x = 0; x < pw; ++x) {
        int64_t fx = x * fw / pw;
        if (fx >= fw) fx = fw - 1;
        std::memcpy(to + x * bytes, from + fx * bytes, bytes);
      }
    }
    return bitmap;
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return nullptr;
  }
}
