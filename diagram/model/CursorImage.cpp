/*
 * Turns the picture into a two-colour cursor of the system's size and keeps the handle for later
 * calls. MakeCursor finds the box around the visible pixels, fits it into the cursor, and sets one
 * bit per pixel in an AND and an XOR plane. Pixels of the transparent colour let the screen
 * through, black stays black, and each other colour becomes white.
 */
#include "diagram/model/CursorImage.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"
#include "platform/base/Module.h"
#include "platform/com/HResult.h"
#include "platform/win/SystemMetrics.h"
#include "platform/win/gdi/WinGdi.h"

namespace {
constexpr uint32_t kTransparent = 0xC0C0C0;
}

void CCursorImage::DestroyCursor() {
  // The screen must not keep showing a destroyed cursor.
  if (m_cursor && GetCursor() == m_cursor) SetCursor(nullptr);
  if (m_cursor) ::DestroyCursor(m_cursor);
  m_cursor = nullptr;
}

HRESULT CCursorImage::MakeCursor(HCURSOR* cursor) {
  if (!cursor) return RecordError(E_POINTER);
  if (m_cursor) {
    *cursor = m_cursor;
    // The handle still belongs to this object, so callers must not destroy it. A changed picture
    // shows only after DestroyCursor.
    return S_OK;
  }
  *cursor = nullptr;
  int bytesPerPixel = GetBytesPerPixel();
  // A full palette of 256 entries makes every one-byte pixel a valid index.
  if (!(bytesPerPixel == 4 || (bytesPerPixel == 1 && Palette().size() == 256)) || !GetPixels())
    return RecordError(E_UNEXPECTED);
  const int width = GetWidth(), height = GetHeight();
  const uint8_t* pixels = GetPixels();
  // The colour at (x, y), y counted from the top.
  auto colour = [&](int x, int y) -> uint32_t {
    // Row order 0 has the bottom row first: with height 32, y = 0 reads row 31.
    int row = GetRowOrder() == 0 ? height - 1 - y : y;
    const uint8_t* p = pixels + static_cast<size_t>(row) * GetStride();
    if (bytesPerPixel == 1) return Palette()[p[x]] & 0xFFFFFF;
    uint32_t value;
    std::memcpy(&value, p + 4 * x, 4);
    return value & 0xFFFFFF;
  };

  const int cursorWidth = GetSystemMetrics(SM_CXCURSOR), cursorHeight = GetSystemMetrics(SM_CYCURSOR);
  // The box starts empty at the centre, so it always reaches the centre; right and bottom are
  // exclusive. A fully transparent picture leaves it empty and gives an invisible cursor.
  int left = width / 2, right = width / 2, top = height / 2, bottom = height / 2;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (colour(x, y) != kTransparent) {
        left = std::min(left, x);
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
  // Narrower than the cursor: centred; wider: its middle part from 0.
  auto place = [](int boxStart, int boxSize, int cursorSize, int* from, int* count, int* to) {
    // For a cursor size of 32, a box of 10 lands at 11, and a box of 40 loses 4 pixels on each
    // side.
    if (boxSize < cursorSize) {
      *from = boxStart, *count = boxSize, *to = (cursorSize - boxSize) / 2;
    } else {
      *from = boxStart + (boxSize - cursorSize) / 2, *count = cursorSize, *to = 0;
    }
  };
  int fromX, countX, toX, fromY, countY, toY;
  place(left, right - left, cursorWidth, &fromX, &countX, &toX);
  place(top, bottom - top, cursorHeight, &fromY, &countY, &toY);

  const int rowBytes = (cursorWidth + 15) / 16 * 2;  // the platform's plane rows
  // AND bits of 1 with XOR bits of 0 leave the screen unchanged, so pixels never drawn are
  // transparent.
  std::vector<uint8_t> andPlane(static_cast<size_t>(rowBytes) * cursorHeight, 0xFF);
  std::vector<uint8_t> xorPlane(andPlane.size(), 0x00);
  for (int dy = 0; dy < countY; ++dy)
    for (int dx = 0; dx < countX; ++dx) {
      uint32_t c = colour(fromX + dx, fromY + dy);
      if (c == kTransparent) continue;
      int x = toX + dx, y = toY + dy;
      size_t at = static_cast<size_t>(y) * rowBytes + x / 8;
      // The leftmost pixel is the top bit: x = 10 is bit 0x20 of byte 1.
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      andPlane[at] &= static_cast<uint8_t>(~bit);
      if (c != 0) xorPlane[at] |= bit;
    }
  // Where the centre pixel lands (the halved sums of the box edges would be
  // one off for odd box and picture sizes).
  int hotX = toX + width / 2 - fromX;
  int hotY = toY + height / 2 - fromY;
  m_cursor = CreateCursor(yrel::platform::ModuleOfAddress(reinterpret_cast<const void*>(&kTransparent)), hotX, hotY,
                          cursorWidth, cursorHeight, andPlane.data(), xorPlane.data());
  // After a failure m_cursor is null, so the next call tries again.
  if (!m_cursor) return RecordOsError(kPlotwerkErrOsError);
  *cursor = m_cursor;
  return S_OK;
}
