/*
 * Keeps one DIB section selected in a memory device context and reuses it from one redraw to the
 * next. Prepare must succeed before the context, bits or stride can be used: it either keeps the
 * present bitmap or calls Release and builds another, and a failure leaves the object empty. Fill
 * writes straight into the pixel memory that the context draws on.
 */
#include "dataserver/topography/OffscreenBitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dataserver/foundation/MessageReporter.h"
#include "dataserver/topography/DiagramMessages.h"
#include "platform/win/WinUser.h"

void COffscreenBitmap::Release() {
  if (m_dc) {
    // GDI does not delete a bitmap that is still selected into a context, so the former one is put
    // back and the context deleted before m_bitmap goes.
    if (m_previous) SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
  }
  if (m_bitmap) DeleteObject(m_bitmap);
  m_width = m_height = m_stride = m_allocatedWidth = m_allocatedHeight = 0;
  m_bits = nullptr;
  m_dc = nullptr;
  m_bitmap = nullptr;
  m_previous = nullptr;
}

BOOL COffscreenBitmap::Prepare(HDC dc, const RECT& rect, BOOL silent, BOOL exactSize) {
  HDC screen = nullptr;
  DWORD failure = 0;
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (!dc) {
    screen = ::GetDC(nullptr);
    dc = screen;
    if (!dc) failure = kMsgOutputLowOnMemory;
  }
  // 64-bit arithmetic: a huge width times a huge height must not wrap.
  if (!failure && (rect.left != 0 || rect.top != 0 || width < 0 || height < 0 ||
                   static_cast<long long>(width) * height > kMaximumPixels))
    failure = kMsgInvalidOutputBitmap;
  if (!failure && m_bitmap &&
      (exactSize ? m_allocatedWidth == width && m_allocatedHeight == height
                 : m_allocatedWidth >= width && m_allocatedHeight >= height)) {
    // Only the requested size changes here; the stride still follows the allocated width.
    m_width = width, m_height = height;
    if (screen) ::ReleaseDC(nullptr, screen);
    return TRUE;
  }
  if (!failure) {
    // Without exactSize neither side shrinks: a bitmap of 800 × 600 asked to hold 1000 × 400
    // becomes 1000 × 600.
    const int w = exactSize ? width : std::max(width, m_allocatedWidth);
    const int h = exactSize ? height : std::max(height, m_allocatedHeight);
    // A header and a grey ramp of 256 entries (used by one-byte pixels only).
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    // The positive height makes a bottom-up DIB, so m_bits starts at the lowest line of the
    // picture.
    info->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, h, 1, static_cast<WORD>(8 * m_bytesPerPixel),
                                       BI_RGB, 0, 0, 0, 0, 0};
    auto* colours = reinterpret_cast<RGBQUAD*>(block.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    Release();
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = bitmap ? CreateCompatibleDC(dc) : nullptr;
    // A new memory context has no bitmap: the selection is proved by the current one.
    HGDIOBJ previous = memory ? SelectObject(memory, bitmap) : nullptr;
    if (!bitmap || !bits) {
      failure = kMsgLastSystemError;
    } else if (!memory || GetCurrentObject(memory, OBJ_BITMAP) != bitmap) {
      failure = kMsgOutputLowOnMemory;
    }
    if (failure) {
      if (memory) DeleteDC(memory);
      if (bitmap) DeleteObject(bitmap);
    } else {
      m_bitmap = bitmap, m_dc = memory, m_previous = previous;
      m_bits = static_cast<BYTE*>(bits);
      m_allocatedWidth = w, m_allocatedHeight = h;
      // DIB rows are padded to a multiple of four bytes: 5 pixels of three bytes take 15 bytes and
      // are stored as 16.
      m_stride = m_bytesPerPixel == 1 ? (w + 3) & ~3 : (w * 3 + 3) & ~3;
      m_width = width, m_height = height;
    }
  }
  if (screen) ::ReleaseDC(nullptr, screen);
  if (!failure) return TRUE;
  if (!silent) ReportMessage(failure);
  Release();
  return FALSE;
}

void COffscreenBitmap::Fill(COLORREF colour) {
  if (!m_bits) return;
  const BYTE b = GetBValue(colour), g = GetGValue(colour), r = GetRValue(colour);
  BYTE* row = m_bits;
  // Pixels lie in memory as blue, green, red. Only the first row is worked out; the others are
  // copied from it, padding included.
  for (int x = 0; x < m_allocatedWidth; ++x) row[3 * x] = b, row[3 * x + 1] = g, row[3 * x + 2] = r;
  for (int y = 1; y < m_allocatedHeight; ++y) std::memcpy(m_bits + static_cast<size_t>(y) * m_stride, row, m_stride);
}
