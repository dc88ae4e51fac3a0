#include "dataserver/formats/MovieFrames.h"

#include <algorithm>
#include <cstring>

#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/formats/ExportSettings.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

HBITMAP RenderExportFrame(CRecordingViewManager& window, const CExportSettings& s, int t, int z) {
  switch (s.m_series) {
    case CExportSettings::eGallery: return window.RenderGallery(s.m_galleryWidth, s.m_galleryHeight);
    case CExportSettings::eWindowSingle: return window.RenderCurrentView();
    case CExportSettings::eWindowSeries: return window.RenderViewImage(t, z);
    case CExportSettings::eFullResolutionSingle: return window.RenderViewSecond();
    case CExportSettings::eFullResolutionSeries: return window.RenderViewSecondAt(t, z);
    default: return nullptr;
  }
}

bool TakeBitmapRows(HBITMAP bitmap, LONG& width, LONG& height, std::vector<uint8_t>& rows) {
  if (!bitmap) return false;
  HDC screen = GetDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bool ok = screen && GetDIBits(screen, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS);
  width = info.bmiHeader.biWidth, height = info.bmiHeader.biHeight;
  ok = ok && width > 0 && height > 0 && info.bmiHeader.biPlanes == 1 && info.bmiHeader.biBitCount == 24;
  if (ok) {
    rows.assign(static_cast<size_t>((3 * width + 3) & ~3) * height, 0);
    info.bmiHeader.biCompression = BI_RGB;
    ok = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), rows.data(), &info, DIB_RGB_COLORS) == height;
  }
  if (screen) ReleaseDC(nullptr, screen);
  DeleteObject(bitmap);
  return ok;
}

HBITMAP MakeFramePreview(const uint8_t* frame, uint32_t W, uint32_t H, bool colour, const uint8_t* palette,
                         int boxWidth, int boxHeight) {
  if (!frame || W == 0 || H == 0 || boxWidth < 1 || boxHeight < 1) return nullptr;
  int64_t pw = boxWidth, ph = boxHeight;
  if (static_cast<int64_t>(boxHeight) * W < static_cast<int64_t>(boxWidth) * H)
    pw = std::max<int64_t>(1, static_cast<int64_t>(W) * boxHeight / H);
  else
    ph = std::max<int64_t>(1, static_cast<int64_t>(H) * boxWidth / W);
  std::vector<uint32_t> info((sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)) / 4, 0);
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi->bmiHeader.biWidth = static_cast<LONG>(pw);
  bi->bmiHeader.biHeight = static_cast<LONG>(ph);
  bi->bmiHeader.biPlanes = 1;
  bi->bmiHeader.biBitCount = colour ? 24 : 8;
  bi->bmiHeader.biClrUsed = 256;
  for (int i = 0; i < 256; ++i)
    bi->bmiColors[i] = palette ? RGBQUAD{palette[4 * i], palette[4 * i + 1], palette[4 * i + 2], 0}
                               : RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  HDC screen = GetDC(nullptr);
  if (!screen) return nullptr;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!bitmap || !pixels) {
    if (bitmap) DeleteObject(bitmap);
    return nullptr;
  }
  const int64_t w = W, h = H;
  const size_t stride = colour ? (3 * static_cast<size_t>(pw) + 3) & ~size_t{3} : (static_cast<size_t>(pw) + 3) & ~size_t{3};
  for (int64_t y = 0; y < ph; ++y) {
    // The bitmap is bottom-up, the frame top-down.
    const int64_t sy = h - 1 - std::min(y * h / ph, h - 1);
    BYTE* to = static_cast<BYTE*>(pixels) + static_cast<size_t>(y) * stride;
    for (int64_t x = 0; x < pw; ++x) {
      const int64_t sx = std::min(x * w / pw, w - 1);
      if (colour) std::memcpy(to + 3 * x, frame + (static_cast<size_t>(sy) * W + static_cast<size_t>(sx)) * 4, 3);
      else to[x] = frame[static_cast<size_t>(sy) * W + static_cast<size_t>(sx)];
    }
  }
  return bitmap;
}
