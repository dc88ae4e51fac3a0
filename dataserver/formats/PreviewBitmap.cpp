#include "dataserver/formats/PreviewBitmap.h"

#include <algorithm>
#include <vector>

#include "dataserver/formats/PackedDib.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

PreviewSize FitPreviewBox(int64_t width, int64_t height, int boxWidth, int boxHeight) {
  PreviewSize size{boxWidth, boxHeight};
  if (static_cast<int64_t>(boxHeight) * width < static_cast<int64_t>(boxWidth) * height)
    size.width = std::max<int64_t>(1, width * boxHeight / height);
  else
    size.height = std::max<int64_t>(1, height * boxWidth / width);
  return size;
}

HBITMAP CreatePreviewSection(const PreviewSize& size, bool colour, const RGBQUAD* colours, BYTE** rows,
                             uint64_t* stride) {
  uint64_t rowBytes = 0;
  if (!DibRowStride(size.width, colour ? 24 : 8, rowBytes) || size.height < 1) return nullptr;
  std::vector<uint32_t> info((sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)) / 4, 0);
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi->bmiHeader.biWidth = static_cast<LONG>(size.width);
  bi->bmiHeader.biHeight = static_cast<LONG>(size.height);
  bi->bmiHeader.biPlanes = 1;
  bi->bmiHeader.biBitCount = colour ? 24 : 8;
  if (!colour) {
    bi->bmiHeader.biClrUsed = 256;
    for (int k = 0; k < 256; ++k)
      bi->bmiColors[k] = colours ? colours[k] : RGBQUAD{static_cast<BYTE>(k), static_cast<BYTE>(k), static_cast<BYTE>(k), 0};
  }
  HDC screen = GetDC(nullptr);
  if (!screen) return nullptr;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!bitmap || !pixels) {
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  if (rows) *rows = static_cast<BYTE*>(pixels);
  if (stride) *stride = rowBytes;
  return bitmap;
}
