// Bitmap helpers: background replacement, the disabled look, bitmaps from
// BMP file images and from the module's resources.
#include <cstring>
#include <vector>

#include "dataserver/drawing/GdiHelpers.h"
#include "dataserver/drawing/GdiScopes.h"
#include "platform/afx/Dialog.h"
#include "platform/win/Resources.h"
#include "platform/base/Module.h"

using namespace gdi_scope;

namespace {

// The bitmap's pixels as 32-bit values, top row first, through a DIB copy.
struct PixelBlock {
  int width = 0, height = 0;
  std::vector<DWORD> pixels;  // 0x00RRGGBB
  // Filled by ReadPixels and used again by WritePixels, so both transfers share one layout.
  BITMAPINFO info{};
};

bool ReadPixels(HDC hdc, HBITMAP bitmap, PixelBlock& block) {
  RECT r{};
  if (!GetBitmapRect(bitmap, &r) || r.right <= 0 || r.bottom <= 0) return false;
  block.width = r.right, block.height = r.bottom;
  // The cast comes before the product, so the pixel count is computed in size_t and not in int.
  block.pixels.assign(static_cast<std::size_t>(block.width) * block.height, 0);
  block.info.bmiHeader = BITMAPINFOHEADER{40, block.width, -block.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  // GetDIBits returns the number of rows copied; fewer than the full height counts as failure.
  return GetDIBits(hdc, bitmap, 0, block.height, block.pixels.data(), &block.info, DIB_RGB_COLORS) == block.height;
}

bool WritePixels(HDC hdc, HBITMAP bitmap, const PixelBlock& block) {
  return SetDIBits(hdc, bitmap, 0, block.height, block.pixels.data(), &block.info, DIB_RGB_COLORS) == block.height;
}

// Swaps red and blue between COLORREF and DIB order, and Unpack reverses it: RGB(255, 128, 0) is
// 0x000080FF and packs to 0x00FF8000.
DWORD Pack(COLORREF c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }
COLORREF Unpack(DWORD p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

}  // namespace

BOOL GetResourceBitmapRect(UINT id, RECT* out) {
  Owned<HBITMAP> bitmap(LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(id)));
  return GetBitmapRect(bitmap.get(), out);
}

// Replaces the background if asked, then centres the bitmap in dest. The replacement is written
// into the caller's bitmap and outlasts the call. Black wins if both flags are set.
BOOL DrawBitmapEx(HDC hdc, HBITMAP bitmap, const RECT& dest, const RECT* clip, BOOL blackBackground,
                  BOOL faceBackground) {
  if (!hdc) return FALSE;
  ScreenDC screen;
  PixelBlock block;
  if (!ReadPixels(screen.get(), bitmap, block)) return FALSE;
  // The top left pixel defines the background. The mask drops the high byte, which carries no
  // colour in this format.
  DWORD background = block.pixels[0] & 0xFFFFFF;
  if (blackBackground || faceBackground) {
    const DWORD replacement = blackBackground ? 0 : Pack(GetSysColor(COLOR_BTNFACE));
    for (DWORD& p : block.pixels)
      if ((p & 0xFFFFFF) == background) p = replacement;
    // Must come before source selects the bitmap, because SetDIBits requires one that is not
    // selected into a context.
    if (!WritePixels(screen.get(), bitmap, block)) return FALSE;
    background = replacement;
  }
  const int width = dest.right - dest.left, height = dest.bottom - dest.top;
  RECT placed{dest.left, dest.top, dest.left + block.width, dest.top + block.height};
  // A bitmap 40 wide in a dest 100 wide moves right by 30. Nothing is scaled.
  if (block.width != width || block.height != height)
    OffsetRect(&placed, (width - block.width) / 2, (height - block.height) / 2);
  MemoryDC source(hdc, bitmap);
  if (!source.ok()) return FALSE;
  // Without a clip the border around the bitmap is filled with its background. With one, only the
  // overlap is copied and the border is left alone.
  if (!clip) {
    if (!FillRectAroundInner(hdc, placed, dest, Unpack(background))) return FALSE;
    return BitBlt(hdc, placed.left, placed.top, block.width, block.height, source.get(), 0, 0, SRCCOPY);
  }
  RECT part{};
  if (!IntersectRect(&part, &placed, clip)) return TRUE;
  // The offset of part within placed is also the starting point in the bitmap, so the visible
  // piece keeps its place.
  return BitBlt(hdc, part.left, part.top, part.right - part.left, part.bottom - part.top, source.get(),
                part.left - placed.left, part.top - placed.top, SRCCOPY);
}

BOOL DrawResourceBitmap(HDC hdc, UINT id, const RECT& dest, const RECT* clip, BOOL blackBackground,
                        BOOL faceBackground) {
  Owned<HBITMAP> bitmap(LoadBitmapA(YREL_THIS_MODULE(), MAKEINTRESOURCEA(id)));
  if (!bitmap.get()) return FALSE;
  return DrawBitmapEx(hdc, bitmap.get(), dest, clip, blackBackground, faceBackground);
}

// Redraws the bitmap in place as an engraved shape: whatever is not pure white becomes shadow,
// with a highlight one pixel right and down, on the button face colour.
BOOL MakeBitmapDisabled(HBITMAP bitmap, HDC hdc) {
  ScreenDC screen;
  if (!hdc) hdc = screen.get();
  PixelBlock block;
  if (!ReadPixels(hdc, bitmap, block)) return FALSE;
  const int w = block.width, h = block.height;
  std::vector<char> shape(block.pixels.size());
  for (std::size_t i = 0; i < shape.size(); ++i) shape[i] = (block.pixels[i] & 0xFFFFFF) != 0xFFFFFF;
  const DWORD face = Pack(GetSysColor(COLOR_BTNFACE)), light = Pack(GetSysColor(COLOR_BTNHIGHLIGHT)),
              shadow = Pack(GetSysColor(COLOR_BTNSHADOW));
  std::fill(block.pixels.begin(), block.pixels.end(), face);
  // Stops one short of the last row and column, because the highlight goes to x + 1 and y + 1.
  for (int y = 0; y + 1 < h; ++y)
    for (int x = 0; x + 1 < w; ++x)
      if (shape[static_cast<std::size_t>(y) * w + x]) block.pixels[static_cast<std::size_t>(y + 1) * w + x + 1] = light;
  // Shadow comes second and covers the highlight where they meet. A lone pixel at (3, 3) ends as
  // shadow there and highlight at (4, 4).
  for (std::size_t i = 0; i < shape.size(); ++i)
    if (shape[i]) block.pixels[i] = shadow;
  return WritePixels(hdc, bitmap, block);
}

// Takes the pixels from bits, or from the file image itself when bits is null. No length is
// passed, so the buffer must reach as far as its headers say. The caller owns the returned bitmap.
HBITMAP CreateBitmapFromDib(HDC hdc, const BYTE* bmpFile, const void* bits) {
  if (!bmpFile || bmpFile[0] != 'B' || bmpFile[1] != 'M') return nullptr;
  BITMAPFILEHEADER file{};
  std::memcpy(&file, bmpFile, sizeof file);
  // The information header and colour table, copied to aligned memory (they
  // start at byte 14 of the file).
  BITMAPINFOHEADER header{};
  std::memcpy(&header, bmpFile + sizeof file, sizeof header);
  // Room for the header, 256 colours and three masks: 40 + 1024 + 12 = 1076 bytes.
  constexpr DWORD kMaximumInfoBytes = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + 3 * sizeof(DWORD);
  // The subtraction is unsigned, so an offset below 14 wraps to a huge number and is refused by
  // the test below.
  const DWORD infoBytes = file.bfOffBits - static_cast<DWORD>(sizeof file);
  if (header.biSize < sizeof header || file.bfOffBits < sizeof file + header.biSize || infoBytes > kMaximumInfoBytes)
    return nullptr;
  // The full maximum is allocated and zeroed, so a colour table shorter than expected reads as
  // black entries and not past the end.
  std::vector<DWORD> infoCopy((kMaximumInfoBytes + 3) / 4, 0);
  std::memcpy(infoCopy.data(), bmpFile + sizeof file, infoBytes);
  const auto* info = reinterpret_cast<const BITMAPINFO*>(infoCopy.data());
  if (!bits) bits = bmpFile + file.bfOffBits;
  ScreenDC screen;
  if (!hdc) hdc = screen.get();
  return CreateDIBitmap(hdc, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
}
