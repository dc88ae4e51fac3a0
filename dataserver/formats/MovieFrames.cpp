/*
 * Moves pictures between GDI bitmaps and plain pixel rows, in both directions. A window rendering
 * made by RenderExportFrame can go straight into TakeBitmapRows, which reports false for a null
 * one and otherwise uses the bitmap up. MakeFramePreview goes the other way and builds a bitmap
 * from a decoded frame.
 */
#include "dataserver/formats/MovieFrames.h"

#include <algorithm>
#include <cstring>

#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/formats/ExportSettings.h"
#include "dataserver/formats/PreviewBitmap.h"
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
  // Without a buffer and with a bit count of 0, GetDIBits only fills in the header, so size and
  // format are known before rows are allocated.
  bool ok = screen && GetDIBits(screen, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS);
  width = info.bmiHeader.biWidth, height = info.bmiHeader.biHeight;
  ok = ok && width > 0 && height > 0 && info.bmiHeader.biPlanes == 1 && info.bmiHeader.biBitCount == 24;
  if (ok) {
    // Rows round up to 4 bytes: a width of 5 gives (15 + 3) & ~3 = 16.
    rows.assign(static_cast<size_t>((3 * width + 3) & ~3) * height, 0);
    info.bmiHeader.biCompression = BI_RGB;
    ok = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), rows.data(), &info, DIB_RGB_COLORS) == height;
  }
  if (screen) ReleaseDC(nullptr, screen);
  DeleteObject(bitmap);
  return ok;
}

HBITMAP MakeFramePreview(const uint8_t* frame, uint32_t W, uint32_t H, bool colour, const uint8_t* palette,
                         int boxWidth, int boxHeight, uint32_t fitWidth, uint32_t fitHeight) {
  if (!frame || W == 0 || H == 0 || boxWidth < 1 || boxHeight < 1) return nullptr;
  if (fitWidth == 0 || fitHeight == 0) fitWidth = W, fitHeight = H;
  const PreviewSize box = FitPreviewBox(fitWidth, fitHeight, boxWidth, boxHeight);
  const int64_t pw = box.width, ph = box.height;
  RGBQUAD colours[256];
  // RGBQUAD starts with blue, as the palette entries do; without a palette the loop does not run
  // and null is passed on.
  for (int i = 0; palette && i < 256; ++i) colours[i] = RGBQUAD{palette[4 * i], palette[4 * i + 1], palette[4 * i + 2], 0};
  BYTE* pixels = nullptr;
  uint64_t stride = 0;
  HBITMAP bitmap = CreatePreviewSection(box, colour, palette ? colours : nullptr, &pixels, &stride);
  if (!bitmap) return nullptr;
  const int64_t w = W, h = H;
  // With h = 100 and ph = 50, y = 0 samples frame row 99 and y = 49 samples row 1.
  for (int64_t y = 0; y < ph; ++y) {
    // The bitmap is bottom-up, the frame top-down.
    const int64_t sy = h - 1 - std::min(y * h / ph, h - 1);
    BYTE* to = pixels + static_cast<size_t>(y) * stride;
    for (int64_t x = 0; x < pw; ++x) {
      const int64_t sx = std::min(x * w / pw, w - 1);
      // Source pixels are 4 bytes wide and target pixels 3, so the fourth byte is dropped.
      if (colour) std::memcpy(to + 3 * x, frame + (static_cast<size_t>(sy) * W + static_cast<size_t>(sx)) * 4, 3);
      else to[x] = frame[static_cast<size_t>(sy) * W + static_cast<size_t>(sx)];
    }
  }
  return bitmap;
}
