// The frame decoders of AVI movies: uncompressed bitmaps of 4, 8, 16 and 24
// bits, 8-bit run-length bitmaps and Microsoft Video 1 at 8 and 16 bits.
#include <algorithm>
#include <cstring>
#include <vector>

#include "dataserver/formats/AviFile.h"
#include "dataserver/formats/PackedDib.h"
#include "dataserver/formats/QuickTimeMovie.h"

namespace {

// A colour of an index: the stream's table, or grey without one.
void IndexColour(const AviStream& s, unsigned index, uint8_t* bgr0) {
  const size_t entry = static_cast<size_t>(index) * 4;
  // The whole 4-byte entry must lie inside the table; an index beyond a short table falls back to
  // grey.
  if (entry + 3 < s.colours.size()) {
    std::memcpy(bgr0, &s.colours[entry], 3);
  } else {
    // Multiplying by 17 spreads 4-bit indexes over the full range: 0 stays 0 and 15 becomes 255.
    const uint8_t grey = static_cast<uint8_t>(s.bitsPerPixel == 4 ? index * 17 : index);
    bgr0[0] = bgr0[1] = bgr0[2] = grey;
  }
  bgr0[3] = 0;
}

// Bottom-up padded rows of 4, 8, 16 or 24 bits.
bool DecodeRgb(const AviStream& s, const uint8_t* data, size_t bytes, bool indexed, std::vector<uint8_t>& out) {
  // Rows are padded to whole 32-bit words. A width of 5 at 24 bits is 120 bits, which rounds up to
  // 4 words, or 16 bytes. The check below requires all rows, so the loops can read without further
  // tests.
  const uint64_t row = ((static_cast<uint64_t>(s.width) * s.bitsPerPixel + 31) / 32) * 4;
  if (row * s.height > bytes) return false;
  const size_t pixel = indexed ? 1 : 4;
  out.assign(static_cast<size_t>(s.width) * s.height * pixel, 0);
  for (uint32_t y = 0; y < s.height; ++y) {
    // The output has its top row first, so rows stored bottom-up are fetched from the end.
    const uint8_t* in = data + (s.topDown ? y : s.height - 1 - y) * row;
    uint8_t* to = out.data() + static_cast<size_t>(y) * s.width * pixel;
    for (uint32_t x = 0; x < s.width; ++x) {
      uint8_t* p = to + x * pixel;
      switch (s.bitsPerPixel) {
        case 4: {
          // The high half of a byte is the left pixel of the pair.
          const unsigned v = (x & 1) ? in[x / 2] & 0x0F : in[x / 2] >> 4;
          // Indexed output moves the 4 bits to the top of the byte, so index 5 is delivered as 80.
          if (indexed) *p = static_cast<uint8_t>(v << 4);
          else IndexColour(s, v, p);
          break;
        }
        case 8:
          if (indexed) *p = in[x];
          else IndexColour(s, in[x], p);
          break;
        case 16: {
          // Little-endian 5-5-5 pixels with blue in the low bits. Each part times 8 reaches at
          // most 248.
          const unsigned v = in[2 * x] | in[2 * x + 1] << 8;
          p[0] = static_cast<uint8_t>((v & 0x1F) * 8);
          p[1] = static_cast<uint8_t>(((v >> 5) & 0x1F) * 8);
          p[2] = static_cast<uint8_t>(((v >> 10) & 0x1F) * 8);
          break;
        }
        default:
          std::memcpy(p, in + 3 * x, 3);
          break;
      }
    }
  }
  return true;
}

// Indexes of a decoded bitmap-ordered picture (rows of `stride`, bottom-up)
// into the output, as indexes or colours.
void PutIndexes(const AviStream& s, const uint8_t* rows, size_t stride, bool bottomUp, bool indexed,
                std::vector<uint8_t>& out) {
  const size_t pixel = indexed ? 1 : 4;
  out.assign(static_cast<size_t>(s.width) * s.height * pixel, 0);
  for (uint32_t y = 0; y < s.height; ++y) {
    // Stepping by stride while copying only the stream's width drops padding and the extra columns
    // of an aligned picture.
    const uint8_t* in = rows + (bottomUp ? (s.height - 1 - y) : y) * stride;
    uint8_t* to = out.data() + static_cast<size_t>(y) * s.width * pixel;
    for (uint32_t x = 0; x < s.width; ++x) {
      if (indexed) to[x] = in[x];
      else IndexColour(s, in[x], to + 4 * x);
    }
  }
}

bool DecodeRle8(const AviStream& s, const uint8_t* data, size_t bytes, bool indexed, std::vector<uint8_t>& out) {
  // Wraps the run-length data as a packed bitmap, header, 256 colours, then bits, which is the
  // form DecodeRleDib takes. The colours stay zero because PutIndexes reads only the indexes and
  // looks colours up in the stream.
  std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * 4 + bytes, 0);
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = static_cast<LONG>(s.width);
  h->biHeight = static_cast<LONG>(s.height);
  h->biPlanes = 1;
  h->biBitCount = 8;
  h->biCompression = 1;
  h->biSizeImage = static_cast<DWORD>(bytes);
  h->biClrUsed = 256;
  if (bytes == 0) return false;
  std::memcpy(block.data() + sizeof(BITMAPINFOHEADER) + 256 * 4, data, bytes);
  DibPtr plain = DecodeRleDib(block.data());
  if (!plain) return false;
  uint64_t stride = 0;
  DibRowStride(s.width, 8, stride);
  PutIndexes(s, GetDibBits(plain.get()), static_cast<size_t>(stride), true, indexed, out);
  return true;
}

// Microsoft Video 1 at 8 bits: 4 x 4 blocks from the bottom block row up,
// one, two or eight palette indexes per block. Into top-down rows of the
// aligned width.
bool DecodeVideo1Indexed(const AviStream& s, const uint8_t* data, size_t bytes, std::vector<uint8_t>& picture) {
  const uint32_t W = s.alignedWidth, H = s.alignedHeight;
  // A picture of the right size is kept, since skipped blocks must show the previous frame. It is
  // cleared only when the size differs, as on the first frame.
  if (picture.size() != static_cast<size_t>(W) * H) picture.assign(static_cast<size_t>(W) * H, 0);
  size_t at = 0;
  auto take = [&](size_t n) -> const uint8_t* {
    // Compares with the bytes left rather than adding to the position, so the sum can't overflow.
    // A null result makes the decoder fail.
    if (n > bytes - std::min(at, bytes)) return nullptr;
    const uint8_t* p = data + at;
    at += n;
    return p;
  };
  const int64_t blocksWide = W / 4;
  int64_t blockRow = static_cast<int64_t>(H / 4) - 1, column = 0;
  int64_t remaining = blocksWide * (H / 4);
  auto advance = [&]() {
    if (++column >= blocksWide) column = 0, --blockRow;
    --remaining;
  };
  // Pixel (x, y) of the block, y counted from the block's bottom row.
  auto put = [&](int x, int y, uint8_t v) {
    // The picture is top-down while y counts upwards, hence 3 - y. In block row 0, y = 0 lands on
    // picture row 3.
    const int64_t px = column * 4 + x, py = blockRow * 4 + 3 - y;
    picture[static_cast<size_t>(py) * W + static_cast<size_t>(px)] = v;
  };
  while (remaining > 0) {
    const uint8_t* code = take(2);
    if (!code) return false;
    const uint8_t a = code[0], b = code[1];
    // Has to be tested before the block codes, because a zero b would otherwise read as a
    // two-colour block.
    if (a == 0 && b == 0) return true;  // end of the frame
    if ((b & 0xFC) == 0x84) {
      // The low two bits of b extend the count to 10 bits: a = 5 with b = 0x85 skips 256 + 5 = 261
      // blocks. The loop also stops at the last block, so a larger count can't leave the picture.
      int64_t skip = ((b - 0x84) << 8) + a;
      while (skip-- > 0 && remaining > 0) advance();
      continue;
    }
    // One bit per pixel, bit 4 * y + x, starting at the bottom left of the block. A set bit picks
    // the first colour of a pair, a clear bit the second.
    const unsigned flags = static_cast<unsigned>(b) << 8 | a;
    if (b < 0x80) {
      const uint8_t* c = take(2);
      if (!c) return false;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) put(x, y, c[(flags >> (4 * y + x)) & 1 ? 0 : 1]);
    } else if (b >= 0x90) {
      const uint8_t* c = take(8);
      if (!c) return false;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          // Each 2 x 2 quarter has its own pair of colours. Pixel (3, 0) is in quadrant 1, so bit
          // 3 chooses between c[2] and c[3].
          const int quadrant = (y >= 2 ? 2 : 0) + (x >= 2 ? 1 : 0);
          put(x, y, c[2 * quadrant + ((flags >> (4 * y + x)) & 1 ? 0 : 1)]);
        }
    } else {
      // What is left, b from 0x80 to 0x83 or 0x88 to 0x8F, fills the block with the single index
      // a.
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) put(x, y, a);
    }
    advance();
  }
  return true;
}

}  // namespace

// Chooses the decoder by compression and depth. Only Video 1 uses the caller's picture, which has
// to be passed again for the next frame of the same stream; the other forms rebuild the whole
// output from this frame's data.
bool CAviFile::DecodeFrame(const AviStream& s, const uint8_t* data, size_t bytes, bool indexed,
                           std::vector<uint8_t>& picture, std::vector<uint8_t>& out) {
  if (!s.video || !data || s.width == 0 || s.height == 0) return false;
  // Deeper streams have no indexes, so such a request yields colours, and the output then has 4
  // bytes a pixel instead of 1.
  indexed = indexed && s.bitsPerPixel <= 8;
  if (s.compression == Code("RGB ")) return DecodeRgb(s, data, bytes, indexed, out);
  if (s.compression == Code("RLE8")) return DecodeRle8(s, data, bytes, indexed, out);
  // The coded picture must cover the visible one, because the copies below read the stream's width
  // and height out of it.
  if (s.compression != Code("CRAM") || s.alignedWidth < s.width || s.alignedHeight < s.height) return false;
  if (s.bitsPerPixel == 8) {
    if (!DecodeVideo1Indexed(s, data, bytes, picture)) return false;
    PutIndexes(s, picture.data(), s.alignedWidth, false, indexed, out);
    return true;
  }
  const size_t pictureBytes = static_cast<size_t>(s.alignedWidth) * s.alignedHeight * 4;
  if (picture.size() != pictureBytes) picture.assign(pictureBytes, 0);
  if (!DecodeVideo1Rgb15(picture.data(), data, bytes, static_cast<int>(s.alignedWidth),
                         static_cast<int>(s.alignedHeight), nullptr))
    return false;
  // Cuts the aligned picture down to the visible size. The copy leaves the picture itself whole
  // for the next frame.
  out.assign(static_cast<size_t>(s.width) * s.height * 4, 0);
  for (uint32_t y = 0; y < s.height; ++y)
    std::memcpy(out.data() + static_cast<size_t>(y) * s.width * 4,
                picture.data() + static_cast<size_t>(y) * s.alignedWidth * 4, static_cast<size_t>(s.width) * 4);
  return true;
}
