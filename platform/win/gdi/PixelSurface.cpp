#include "platform/win/gdi/PixelSurface.h"

#include <sys/mman.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace yrel::platform::gdi {

namespace {

std::vector<RGBQUAD> DefaultColors(int bpp) {
  std::vector<RGBQUAD> colors;
  if (bpp == 1) {
    colors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  } else if (bpp == 4) {
    // The sixteen standard colours, blue first as the table stores them.
    static const BYTE kBgr[16][3] = {{0, 0, 0},       {0, 0, 128},     {0, 128, 0},   {0, 128, 128},
                                     {128, 0, 0},     {128, 0, 128},   {128, 128, 0}, {192, 192, 192},
                                     {128, 128, 128}, {0, 0, 255},     {0, 255, 0},   {0, 255, 255},
                                     {255, 0, 0},     {255, 0, 255},   {255, 255, 0}, {255, 255, 255}};
    for (const auto& c : kBgr) colors.push_back(RGBQUAD{c[0], c[1], c[2], 0});
  } else if (bpp == 8) {
    // A grey ramp until the owner sets its table.
    for (int i = 0; i < 256; ++i) colors.push_back(RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0});
  }
  return colors;
}

// From this many 32-bit pixels a span is filled by one string store.
constexpr int kStringStorePixels = 256;

// Large surfaces take fresh anonymous pages, zero until written; small ones
// come from the heap.
constexpr size_t kMappedBytes = 1 << 16;

BYTE* AllocateZeroed(size_t bytes) {
  void* bits = bytes >= kMappedBytes
                   ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                   : std::calloc(bytes ? bytes : 1, 1);
  if (bits == MAP_FAILED || !bits) throw std::bad_alloc();
  return static_cast<BYTE*>(bits);
}

}  // namespace

void PixelSurface::Release::operator()(BYTE* bits) const {
  if (bytes >= kMappedBytes) munmap(bits, bytes);
  else std::free(bits);
}

PixelSurface::PixelSurface(int width, int height, int bitsPerPixel, bool topDown)
    : width_(width), height_(height), bpp_(bitsPerPixel), topDown_(topDown), stride_(StrideFor(width, bitsPerPixel)),
      owned_(AllocateZeroed(static_cast<size_t>(stride_) * height), Release{static_cast<size_t>(stride_) * height}),
      bits_(owned_.get()),
      colors_(DefaultColors(bitsPerPixel)) {}

PixelSurface::PixelSurface(int width, int height, int bitsPerPixel, bool topDown, BYTE* bits)
    : width_(width), height_(height), bpp_(bitsPerPixel), topDown_(topDown), stride_(StrideFor(width, bitsPerPixel)),
      bits_(bits), colors_(DefaultColors(bitsPerPixel)) {}

PixelSurface::PixelSurface(const PixelSurface& other)
    : width_(other.width_), height_(other.height_), bpp_(other.bpp_), topDown_(other.topDown_), stride_(other.stride_),
      owned_(AllocateZeroed(other.ByteSize()), Release{other.ByteSize()}),
      bits_(owned_.get()),
      colors_(other.colors_) {
  std::memcpy(bits_, other.bits_, other.ByteSize());
}

uint32_t PixelSurface::Get(int x, int y) const {
  const BYTE* row = Row(y);
  switch (bpp_) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF;  // the high nibble is the left pixel
    case 8: return row[x];
    case 24: {
      const BYTE* p = row + x * 3;
      return uint32_t(p[0]) << 0 | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
    default: {
      const BYTE* p = row + x * 4;
      return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
  }
}

void PixelSurface::SetPacked(int x, int y, uint32_t value) {
  BYTE* row = Row(y);
  switch (bpp_) {
    case 1: {
      BYTE bit = BYTE(0x80 >> (x & 7));
      if (value & 1) row[x >> 3] |= bit;
      else row[x >> 3] &= BYTE(~bit);
      break;
    }
    case 4: {
      BYTE& pair = row[x >> 1];
      pair = x & 1 ? BYTE((pair & 0xF0) | (value & 0xF)) : BYTE((pair & 0x0F) | (value & 0xF) << 4);
      break;
    }
    case 8: row[x] = BYTE(value); break;
    case 24: {
      BYTE* p = row + x * 3;
      p[0] = BYTE(value), p[1] = BYTE(value >> 8), p[2] = BYTE(value >> 16);
      break;
    }
    default: {
      BYTE* p = row + x * 4;
      p[0] = BYTE(value), p[1] = BYTE(value >> 8), p[2] = BYTE(value >> 16), p[3] = 0;
      break;
    }
  }
}

void PixelSurface::FillSpan(int y, int left, int right, uint32_t value) {
  if (left >= right) return;
  BYTE* row = Row(y);
  switch (bpp_) {
    case 8: std::memset(row + left, static_cast<BYTE>(value), static_cast<size_t>(right - left)); break;
    case 24: {
      // Sixteen pixels at a time from a pattern, the rest one by one; short
      // spans are not worth the pattern.
      const BYTE b0 = BYTE(value), b1 = BYTE(value >> 8), b2 = BYTE(value >> 16);
      BYTE* p = row + left * 3;
      BYTE* const end = row + right * 3;
      if (end - p >= 96) {
        BYTE pattern[48];
        for (int i = 0; i < 48; i += 3) pattern[i] = b0, pattern[i + 1] = b1, pattern[i + 2] = b2;
        for (; end - p >= 48; p += 48) std::memcpy(p, pattern, 48);
      }
      for (; p < end; p += 3) p[0] = b0, p[1] = b1, p[2] = b2;
      break;
    }
    case 32: {
      const uint32_t pixel = value & 0xFFFFFF;
      BYTE* p = row + left * 4;
#if defined(__x86_64__)
      // A string store: the processor writes whole cache lines of a long
      // span without reading them first, as memset does.
      if (right - left >= kStringStorePixels) {
        size_t count = static_cast<size_t>(right - left);
        asm volatile("rep stosl" : "+D"(p), "+c"(count) : "a"(pixel) : "memory");
        break;
      }
#endif
      // Sixteen pixels at a time from a pattern, as for 24 bits.
      BYTE* const end = row + right * 4;
      if (end - p >= 128) {
        BYTE pattern[64];
        for (int i = 0; i < 64; i += 4) std::memcpy(pattern + i, &pixel, 4);
        for (; end - p >= 64; p += 64) std::memcpy(p, pattern, 64);
      }
      for (; p < end; p += 4) std::memcpy(p, &pixel, 4);
      break;
    }
    default:
      for (int x = left; x < right; ++x) Set(x, y, value);
      break;
  }
}

// Values hold blue in the low byte (the memory order of a DIB pixel).
uint32_t PixelSurface::ValueOf(COLORREF color) const {
  int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  if (bpp_ > 8) return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16;
  uint32_t best = 0;
  int bestDistance = INT_MAX;
  for (size_t i = 0; i < colors_.size(); ++i) {
    int dr = colors_[i].rgbRed - r, dg = colors_[i].rgbGreen - g, db = colors_[i].rgbBlue - b;
    int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) bestDistance = distance, best = uint32_t(i);
  }
  return best;
}

COLORREF PixelSurface::ColorOf(uint32_t value) const {
  if (bpp_ > 8) return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  if (value >= colors_.size()) return 0;
  const RGBQUAD& q = colors_[value];
  return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

}  // namespace yrel::platform::gdi
