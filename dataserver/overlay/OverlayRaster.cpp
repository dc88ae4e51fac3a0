#include "dataserver/overlay/OverlayRaster.h"

#include <cstring>

COverlayRaster::COverlayRaster(int width, int height) {
  if (width <= 0 || height <= 0 || width > 0x7FFFFFF0 / 4) return;
  m_width = (width + 3) / 4 * 4;
  m_height = height;
  // No context given: one like the desktop's, without making the desktop's.
  m_dc = CreateCompatibleDC(nullptr);
  if (!m_dc) return;
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = m_width;
  info.header.biHeight = m_height;
  info.header.biPlanes = 1;
  info.header.biBitCount = 8;
  info.header.biCompression = BI_RGB;
  info.header.biClrUsed = 256;
  for (int i = 0; i < 256; ++i) {
    const BYTE v = static_cast<BYTE>(i);
    info.colours[i] = RGBQUAD{v, v, v, 0};
  }
  void* bits = nullptr;
  m_bitmap = CreateDIBSection(m_dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!m_bitmap || !bits) return;
  m_oldBitmap = SelectObject(m_dc, m_bitmap);
  m_oldPen = SelectObject(m_dc, GetStockObject(BLACK_PEN));
  // A fresh context may hold no bitmap (nothing to give back), so the
  // selection is checked by what the context holds now.
  if (GetCurrentObject(m_dc, OBJ_BITMAP) == m_bitmap) m_bits = static_cast<BYTE*>(bits);
}

COverlayRaster::~COverlayRaster() {
  if (m_dc) {
    if (m_oldPen) SelectObject(m_dc, m_oldPen);
    if (m_oldBitmap) SelectObject(m_dc, m_oldBitmap);
    DeleteDC(m_dc);
  }
  if (m_bitmap) DeleteObject(m_bitmap);
}

BYTE COverlayRaster::ValueOf(COLORREF colour) {
  // Drawn into a corner and read back, then the corner is restored.
  BYTE& corner = m_bits[0];
  const BYTE kept = corner;
  SetPixelV(m_dc, 0, m_height - 1, colour);
  GdiFlush();
  const BYTE value = corner;
  corner = kept;
  return value;
}

void COverlayRaster::Fill(BYTE value) {
  if (m_bits) std::memset(m_bits, value, static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
}

void COverlayRaster::PaintBorder(BYTE value) {
  if (!m_bits) return;
  std::memset(Row(0), value, static_cast<size_t>(m_width));
  std::memset(Row(m_height - 1), value, static_cast<size_t>(m_width));
  for (int y = 0; y < m_height; ++y) {
    BYTE* row = Row(y);
    row[0] = value;
    row[m_width - 1] = value;
  }
}
