#include "dataserver/formats/PackedDib.h"

#include <cstring>

#include "dataserver/formats/ColorQuantizer.h"

namespace {

constexpr DWORD kRgb = 0, kRle8 = 1, kRle4 = 2;

int64_t AbsHeight(const BITMAPINFOHEADER& h) { return h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight; }

bool IsPlain40(const BYTE* dib, int bits) {
  const BITMAPINFOHEADER* h = DibHeader(dib);
  return h && h->biSize == 40 && h->biCompression == kRgb && h->biBitCount == bits && h->biWidth > 0 &&
         h->biHeight != 0;
}

}  // namespace

bool IsHoldableDibSize(int64_t width, int64_t height) {
  if (height < 0) height = -height;
  return width > 0 && width <= kMaxDibSide && height > 0 && height <= kMaxDibSide;
}

bool DibRowStride(int64_t width, int bits, uint64_t& stride) {
  if (width <= 0 || width > 0x7FFFFFFF || bits <= 0 || bits > 32) return false;
  stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  return stride <= kMaxDibImageBytes;
}

bool DibImageBytes(int64_t width, int64_t height, int bits, uint64_t& bytes) {
  uint64_t stride = 0;
  if (height < 0) height = -height;
  if (height == 0 || height > 0x7FFFFFFF || !DibRowStride(width, bits, stride)) return false;
  if (stride > kMaxDibImageBytes / static_cast<uint64_t>(height)) return false;
  bytes = stride * static_cast<uint64_t>(height);
  return true;
}

DibPtr AllocateDib(LONG width, LONG height, int bits, DWORD colors) {
  uint64_t bytes = 0;
  if (!DibImageBytes(width, height, bits, bytes) || colors > 256) return nullptr;
  const size_t total = sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD) + bytes;
  DibPtr dib(static_cast<BYTE*>(std::calloc(1, total)));
  if (!dib) return nullptr;
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bits);
  h.biCompression = kRgb;
  h.biSizeImage = static_cast<DWORD>(bytes);
  h.biXPelsPerMeter = kDibPixelsPerMetre;
  h.biYPelsPerMeter = kDibPixelsPerMetre;
  h.biClrUsed = colors;
  std::memcpy(dib.get(), &h, sizeof h);
  return dib;
}

const BITMAPINFOHEADER* DibHeader(const BYTE* dib) { return reinterpret_cast<const BITMAPINFOHEADER*>(dib); }
BITMAPINFOHEADER* DibHeader(BYTE* dib) { return reinterpret_cast<BITMAPINFOHEADER*>(dib); }

size_t GetDibColorCount(const BYTE* dib) {
  const BITMAPINFOHEADER* h = DibHeader(dib);
  if (!h || h->biSize != sizeof(BITMAPINFOHEADER)) return 0;
  if (h->biBitCount <= 8) {
    const size_t full = size_t{1} << h->biBitCount;
    return h->biClrUsed && h->biClrUsed < full ? h->biClrUsed : full;
  }
  return h->biClrUsed < 256 ? h->biClrUsed : 256;
}

RGBQUAD* GetDibColors(BYTE* dib) { return reinterpret_cast<RGBQUAD*>(dib + sizeof(BITMAPINFOHEADER)); }
const RGBQUAD* GetDibColors(const BYTE* dib) {
  return reinterpret_cast<const RGBQUAD*>(dib + sizeof(BITMAPINFOHEADER));
}
BYTE* GetDibBits(BYTE* dib) { return dib + sizeof(BITMAPINFOHEADER) + GetDibColorCount(dib) * sizeof(RGBQUAD); }
const BYTE* GetDibBits(const BYTE* dib) {
  return dib + sizeof(BITMAPINFOHEADER) + GetDibColorCount(dib) * sizeof(RGBQUAD);
}

uint64_t GetDibImageBytes(const BYTE* dib) {
  const BITMAPINFOHEADER* h = DibHeader(dib);
  if (h->biSizeImage) return h->biSizeImage;
  uint64_t bytes = 0;
  return DibImageBytes(h->biWidth, h->biHeight, h->biBitCount, bytes) ? bytes : 0;
}

uint64_t GetDibBlockBytes(const BYTE* dib) {
  return sizeof(BITMAPINFOHEADER) + GetDibColorCount(dib) * sizeof(RGBQUAD) + GetDibImageBytes(dib);
}

DibPtr CopyDib(const BYTE* dib) {
  if (!dib || DibHeader(dib)->biSize != sizeof(BITMAPINFOHEADER)) return nullptr;
  const uint64_t total = GetDibBlockBytes(dib);
  DibPtr copy(static_cast<BYTE*>(std::malloc(total)));
  if (!copy) return nullptr;
  std::memcpy(copy.get(), dib, total);
  return copy;
}

DibPtr DecodeRleDib(const BYTE* dib) {
  const BITMAPINFOHEADER* in = DibHeader(dib);
  if (!in || in->biSize != 40 || in->biSizeImage == 0 || in->biWidth <= 0) return nullptr;
  const bool four = in->biCompression == kRle4;
  if (!(four && in->biBitCount == 4) && !(in->biCompression == kRle8 && in->biBitCount == 8)) return nullptr;
  const size_t colors = GetDibColorCount(dib);
  DibPtr out = AllocateDib(in->biWidth, in->biHeight, in->biBitCount, static_cast<DWORD>(colors));
  if (!out) return nullptr;
  std::memcpy(GetDibColors(out.get()), GetDibColors(dib), colors * sizeof(RGBQUAD));
  const BYTE* src = GetDibBits(dib);
  const size_t srcLength = in->biSizeImage;
  BYTE* rows = GetDibBits(out.get());
  uint64_t stride = 0;
  DibRowStride(in->biWidth, in->biBitCount, stride);
  const int64_t width = in->biWidth, height = AbsHeight(*in);
  int64_t x = 0, y = 0;
  auto put = [&](BYTE value) {
    if (x < width && y < height) {
      BYTE* row = rows + y * stride;
      if (four) {
        BYTE& cell = row[x / 2];
        cell = (x & 1) ? static_cast<BYTE>((cell & 0xF0) | (value & 0x0F)) : static_cast<BYTE>((cell & 0x0F) | (value << 4));
      } else {
        row[x] = value;
      }
    }
    ++x;
  };
  size_t at = 0;
  while (at + 1 < srcLength && y < height) {
    const BYTE count = src[at], value = src[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (at + 1 >= srcLength) break;
      x += src[at];
      y += src[at + 1];
      at += 2;
    } else {
      const size_t bytes = four ? (value + 1) / 2 : value;
      if (at + bytes > srcLength) break;
      for (int i = 0; i < value; ++i) {
        const BYTE b = four ? src[at + i / 2] : src[at + i];
        put(four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
      }
      at += (bytes + 1) & ~size_t{1};
    }
  }
  return out;
}

DibPtr FlipDib(const BYTE* dib) {
  const BITMAPINFOHEADER* in = DibHeader(dib);
  if (!in || in->biSize != 40 || in->biCompression != kRgb || in->biSizeImage == 0 || in->biHeight >= 0)
    return nullptr;
  const size_t colors = GetDibColorCount(dib);
  DibPtr out = AllocateDib(in->biWidth, -in->biHeight, in->biBitCount, static_cast<DWORD>(colors));
  if (!out) return nullptr;
  uint64_t stride = 0;
  DibRowStride(in->biWidth, in->biBitCount, stride);
  const int64_t rows = AbsHeight(*in);
  if (static_cast<uint64_t>(rows) * stride > in->biSizeImage) return nullptr;
  std::memcpy(GetDibColors(out.get()), GetDibColors(dib), colors * sizeof(RGBQUAD));
  const BYTE* from = GetDibBits(dib);
  BYTE* to = GetDibBits(out.get());
  for (int64_t k = 0; k < rows; ++k) std::memcpy(to + k * stride, from + (rows - 1 - k) * stride, stride);
  return out;
}

namespace {

// Widens each pixel to the next depth: 1 -> 4 or 4 -> 8 bits.
DibPtr Widen(const BYTE* dib, int from, int to) {
  if (!IsPlain40(dib, from)) return nullptr;
  const BITMAPINFOHEADER* in = DibHeader(dib);
  const size_t colors = GetDibColorCount(dib);
  DibPtr out = AllocateDib(in->biWidth, in->biHeight, to, 1u << to);
  if (!out) return nullptr;
  DibHeader(out.get())->biClrImportant = static_cast<DWORD>(colors);
  DibHeader(out.get())->biXPelsPerMeter = in->biXPelsPerMeter;
  DibHeader(out.get())->biYPelsPerMeter = in->biYPelsPerMeter;
  std::memcpy(GetDibColors(out.get()), GetDibColors(dib), colors * sizeof(RGBQUAD));
  uint64_t inStride = 0, outStride = 0;
  DibRowStride(in->biWidth, from, inStride);
  DibRowStride(in->biWidth, to, outStride);
  const BYTE* src = GetDibBits(dib);
  BYTE* dst = GetDibBits(out.get());
  const int64_t rows = AbsHeight(*in), width = in->biWidth;
  const int mask = (1 << from) - 1;
  for (int64_t y = 0; y < rows; ++y) {
    const BYTE* s = src + y * inStride;
    BYTE* d = dst + y * outStride;
    for (int64_t x = 0; x < width; ++x) {
      const int shift = 8 - from - static_cast<int>((x * from) % 8);
      const int value = (s[x * from / 8] >> shift) & mask;
      if (to == 8) {
        d[x] = static_cast<BYTE>(value);
      } else {
        d[x / 2] |= static_cast<BYTE>((x & 1) ? value : value << 4);
      }
    }
  }
  return out;
}

}  // namespace

DibPtr ConvertDib1To4(const BYTE* dib) { return Widen(dib, 1, 4); }

DibPtr ConvertDib1To8(const BYTE* dib) {
  DibPtr four = ConvertDib1To4(dib);
  return four ? ConvertDib4To8(four.get()) : nullptr;
}

DibPtr ConvertDib4To8(const BYTE* dib) { return Widen(dib, 4, 8); }

DibPtr ConvertDib32To24(const BYTE* dib) {
  if (!IsPlain40(dib, 32)) return nullptr;
  const BITMAPINFOHEADER* in = DibHeader(dib);
  DibPtr out = AllocateDib(in->biWidth, in->biHeight, 24, 0);
  if (!out) return nullptr;
  DibHeader(out.get())->biXPelsPerMeter = in->biXPelsPerMeter;
  DibHeader(out.get())->biYPelsPerMeter = in->biYPelsPerMeter;
  uint64_t inStride = 0, outStride = 0;
  DibRowStride(in->biWidth, 32, inStride);
  DibRowStride(in->biWidth, 24, outStride);
  const BYTE* src = GetDibBits(dib);
  BYTE* dst = GetDibBits(out.get());
  for (int64_t y = 0; y < AbsHeight(*in); ++y)
    for (int64_t x = 0; x < in->biWidth; ++x) std::memcpy(dst + y * outStride + 3 * x, src + y * inStride + 4 * x, 3);
  return out;
}

DibPtr ReduceTo8Bit(BYTE* dib) {
  if (!IsPlain40(dib, 24)) return nullptr;
  return CColorQuantizer().Quantize(dib);
}

bool HasNonGreyColors(const BYTE* dib) {
  const size_t colors = GetDibColorCount(dib);
  const RGBQUAD* table = GetDibColors(dib);
  for (size_t k = 0; k < colors; ++k)
    if (table[k].rgbRed != k || table[k].rgbGreen != k || table[k].rgbBlue != k) return true;
  return false;
}
