/*
 * Expands single movie samples into pixel buffers, one byte per pixel for indexed output and four
 * (blue, green, red, fourth) for colour. DecodeSample picks a decoder from codec and depth;
 * DecodeVideo1Rgb15 is not reached through it. The packed decoders draw bytes through the
 * bounds-checked Input and mostly write through Pixels or Indexes, which refuse positions off the
 * image. Skip codes leave pixels as they are, so the buffer must still hold the preceding picture
 * when a sample codes only changes. The result is 1 for success and 0 for failure, and pixels
 * written before a failure stay.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "dataserver/formats/QuickTimeMovie.h"

namespace {

// The sample's bytes: every read is checked.
struct Input {
  const uint8_t* p;
  size_t n;
  size_t at = 0;
  bool Byte(uint8_t& v) {
    if (at >= n) return false;
    v = p[at++];
    return true;
  }
  bool Word(uint16_t& v) {  // big-endian
    // The min keeps the unsigned subtraction from wrapping, since AnimationHeader sets the
    // position without checking it.
    if (n - std::min(at, n) < 2) return false;
    v = static_cast<uint16_t>(p[at] << 8 | p[at + 1]);
    at += 2;
    return true;
  }
  // The first test must come before n - at, which would wrap for a position past the end.
  bool Has(size_t count) const { return at <= n && count <= n - at; }
  // Returns a pointer into the sample itself, valid as long as the sample is. A failed call does
  // not move the position.
  const uint8_t* Take(size_t count) {
    if (!Has(count)) return nullptr;
    const uint8_t* q = p + at;
    at += count;
    return q;
  }
};

// Colour output: pixel (x, y) of width x height, checked.
struct Pixels {
  uint8_t* out;
  int width, height;
  bool Inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // Does no range check, so the position has to pass Inside first, as in Put. The cast to size_t
  // comes before the multiplication so that large images do not overflow int.
  uint8_t* At(int64_t x, int64_t y) const { return out + 4 * (static_cast<size_t>(y) * width + static_cast<size_t>(x)); }
  // With fourth false the fourth byte keeps whatever the buffer held; otherwise it becomes 0.
  bool Put(int64_t x, int64_t y, uint8_t b, uint8_t g, uint8_t r, bool fourth = true) const {
    if (!Inside(x, y)) return false;
    uint8_t* q = At(x, y);
    q[0] = b, q[1] = g, q[2] = r;
    if (fourth) q[3] = 0;
    return true;
  }
  // Each 5-bit channel moves to the top of its byte, so 31 becomes 248 and not 255. Bit 15 is
  // ignored, which lets callers pass colours whose top bit served as a flag.
  bool Put555(int64_t x, int64_t y, uint16_t c, bool fourth = true) const {
    return Put(x, y, static_cast<uint8_t>((c & 0x1F) << 3), static_cast<uint8_t>(((c >> 5) & 0x1F) << 3),
               static_cast<uint8_t>(((c >> 10) & 0x1F) << 3), fourth);
  }
};

// Indexed output.
struct Indexes {
  uint8_t* out;
  int width, height;
  bool Put(int64_t x, int64_t y, uint8_t v) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    out[static_cast<size_t>(y) * width + static_cast<size_t>(x)] = v;
    return true;
  }
};

// A zero or negative side counts as no pixels, so the raw decoders then copy nothing.
size_t PixelCount(int width, int height) {
  return width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
}

// The common header of an Animation sample: false when it is too short
// for its own fields.
bool AnimationHeader(Input& in, int height, int& start, int& lines) {
  uint16_t header = 0;
  // The first four bytes are stepped over unread.
  in.at = 4;
  if (!in.Word(header)) return false;
  start = 0, lines = height;
  if (header & 0x0008) {
    uint16_t s = 0, unused = 0, l = 0;
    if (!in.Word(s) || !in.Word(unused) || !in.Word(l) || !in.Word(unused)) return false;
    start = s, lines = l;
  }
  return true;
}

// Depths 8 to 32. A line holds a start skip and then codes up to 0xFF; a zero start skip ends the
// sample early with success.
int AnimationDeep(uint8_t* out, Input& in, int width, int height, int depth) {
  int start = 0, lines = 0;
  if (!AnimationHeader(in, height, start, lines)) return 0;
  const Pixels px{out, width, height};
  const Indexes ix{out, width, height};
  // Units: 4 pixels at depth 8, one pixel otherwise.
  const int unitPixels = depth == 8 ? 4 : 1;
  const size_t unitBytes = depth == 8 ? 4 : depth / 8;
  // Writes one unit at a unit column and reports false when it leaves the image, which makes the
  // whole decode return 0.
  auto write = [&](int64_t unit, int64_t y, const uint8_t* u) {
    const int64_t x = unit * unitPixels;
    switch (depth) {
      case 8:
        for (int k = 0; k < 4; ++k)
          if (!ix.Put(x + k, y, u[k])) return false;
        return true;
      case 16: return px.Put555(x, y, static_cast<uint16_t>(u[0] << 8 | u[1]));
      case 24: return px.Put(x, y, u[2], u[1], u[0]);
      // The first of the four bytes is not used; red, green and blue follow it.
      default: return px.Put(x, y, u[3], u[2], u[1]);
    }
  };
  for (int64_t line = start; line < static_cast<int64_t>(start) + lines; ++line) {
    uint8_t skip = 0;
    if (!in.Byte(skip)) return 0;
    if (skip == 0) return 1;
    // Skips are stored plus one, because 0 is the end mark: a skip of 1 starts at unit 0.
    int64_t unit = static_cast<int64_t>(skip) - 1;
    for (;;) {
      uint8_t c = 0;
      if (!in.Byte(c)) return 0;
      // Has to be tested before the repeat range, where 0xFF would read as a run of one.
      if (c == 0xFF) break;
      if (c == 0) {
        uint8_t n = 0;
        if (!in.Byte(n)) return 0;
        // A stored 0 steps back one unit, so unit can become negative; the signed type lets the
        // write check reject that.
        unit += static_cast<int64_t>(n) - 1;
      } else if (c >= 0x80) {
        const uint8_t* u = in.Take(unitBytes);
        if (!u) return 0;
        // The code is a negative signed byte: 0xFD repeats the one unit 256 - 253 = 3 times.
        for (int k = 0; k < 256 - c; ++k)
          if (!write(unit++, line, u)) return 0;
      } else {
        // A code below 0x80 is a count of separate units, each with its own bytes.
        for (int k = 0; k < c; ++k) {
          const uint8_t* u = in.Take(unitBytes);
          if (!u || !write(unit++, line, u)) return 0;
        }
      }
    }
  }
  return 1;
}

// Depths 1, 2 and 4: groups of 2 bytes (16 one-bit pixels) or 4 bytes
// (16 two-bit or 8 four-bit pixels).
int AnimationShallow(uint8_t* out, Input& in, int width, int height, int depth) {
  int start = 0, lines = 0;
  if (!AnimationHeader(in, height, start, lines)) return 0;
  const Indexes ix{out, width, height};
  const size_t groupBytes = depth == 1 ? 2 : 4;
  const int groupPixels = static_cast<int>(groupBytes * 8 / depth);
  auto put = [&](int64_t group, int64_t y, const uint8_t* g) {
    for (int k = 0; k < groupPixels; ++k) {
      const int bit = k * depth;
      // Pixels run from the high bits down. At depth 4, pixel 1 has bit offset 4, so the shift is
      // 8 - 4 - 4 = 0 and the low nibble of byte 0 is taken.
      const uint8_t v = static_cast<uint8_t>((g[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1));
      // One-bit output is inverted: a set bit is stored as index 0.
      if (!ix.Put(group * groupPixels + k, y, depth == 1 ? static_cast<uint8_t>(1 - v) : v)) return false;
    }
    return true;
  };
  // Shared by both loops below: 0x80 and up repeats one group 256 - f times, smaller values copy f
  // groups. The group column moves on by reference, so the next code carries on behind the run.
  auto runs = [&](uint8_t f, int64_t& group, int64_t line) {
    if (f >= 0x80) {
      const uint8_t* g = in.Take(groupBytes);
      if (!g) return false;
      for (int k = 0; k < 256 - f; ++k)
        if (!put(group++, line, g)) return false;
    } else {
      for (int k = 0; k < f; ++k) {
        const uint8_t* g = in.Take(groupBytes);
        if (!g || !put(group++, line, g)) return false;
      }
    }
    return true;
  };
  int changes = 0;
  if (depth == 1) {
    // Starts one line above the band because the first code is expected to carry the new-line bit,
    // which brings line to start. Data placed without that bit at start 0 would fall on line -1
    // and fail.
    int64_t line = static_cast<int64_t>(start) - 1, group = 0;
    while (changes <= lines) {
      uint8_t e = 0, f = 0;
      if (!in.Byte(e) || !in.Byte(f)) return 0;
      if (f == 0) return 1;
      // This pair only moves to the next line. It is caught before the run handling, which would
      // take 0xFF as a run of one group.
      if (e == 0x80 && f == 0xFF) {
        ++line, group = 0, ++changes;
        continue;
      }
      // With the high bit set the column is absolute on a new line, otherwise it is relative. For
      // example, 0x83 moves down a line to group 3, and a later 0x02 skips two groups.
      if (e & 0x80) ++line, group = e & 0x7F, ++changes;
      else group += e;
      if (changes > lines) break;
      if (!runs(f, group, line)) return 0;
    }
    return 1;
  }
  // A group of -1 means that a start skip is due before the next code. Runs only raise the column,
  // so it returns to -1 solely at a line end.
  int64_t line = start, group = -1;
  // The <= allows one more pass after the last line, in which the closing zero is read.
  while (changes <= lines) {
    uint8_t e = 0, f = 0;
    if (group < 0) {
      if (!in.Byte(e)) return 0;
      if (e == 0) return 1;
      if (e & 0x80) {
        ++line, ++changes;
        group = e & 0x7F;
      } else {
        group = static_cast<int64_t>(e) - 1;
      }
      if (changes > lines) break;
    }
    if (!in.Byte(f)) return 0;
    if (f == 0) return 1;
    if (f == 0xFF) {
      ++line, ++changes, group = -1;
      continue;
    }
    if (!runs(f, group, line)) return 0;
  }
  return 1;
}

// A 4 x 4 block walk in raster order.
struct Blocks {
  // Only whole blocks are covered, so a remainder of up to three columns or rows at the right and
  // bottom is left alone. Callers compare the index with Count before using X or Y, because a
  // width below 4 would make these divide by zero.
  int width, height;
  int64_t index = 0;
  int64_t Count() const { return static_cast<int64_t>(width / 4) * (height / 4); }
  int64_t X(int64_t i) const { return (i % (width / 4)) * 4; }
  int64_t Y(int64_t i) const { return (i / (width / 4)) * 4; }
};

// Blends two 5-bit channels with weights that add up to 32, so the result stays within 5 bits: 31
// and 0 at 21 and 11 give 651 / 32 = 20.
int Scale5(int a, int b, int wa, int wb) { return (wa * a + wb * b) / 32; }

}  // namespace

// Must agree with the decoders' output: true means one byte per pixel, false means four. It
// therefore also tells how large a buffer DecodeSample needs.
bool CQuickTimeMovie::IsIndexed(uint32_t codec, int depth) {
  if (codec == Code("raw ") || codec == Code("rle ")) return depth <= 8;
  return codec == Code("smc ") || (codec == Code("8BPS") && depth == 8);
}

int CQuickTimeMovie::DecodeSample(uint8_t* buffer, const uint8_t* sample, size_t bytes, int width, int height,
                                  int depth, const uint8_t* palette, uint32_t codec) {
  // A null sample is accepted only with a length of zero.
  if (!buffer || (!sample && bytes) || width <= 0 || height <= 0) return 0;
  if (codec == Code("raw ")) {
    switch (depth) {
      case 1: return DecodeRaw1(buffer, sample, bytes, width, height, palette);
      case 4: return DecodeRaw4(buffer, sample, bytes, width, height, palette);
      case 8: return DecodeRaw8(buffer, sample, bytes, width, height, palette);
      case 16: return DecodeRaw16(buffer, sample, bytes, width, height, palette);
      case 24: return DecodeRaw24(buffer, sample, bytes, width, height, palette);
      case 32: return DecodeRaw32(buffer, sample, bytes, width, height, palette);
      default: return 0;
    }
  }
  if (codec == Code("rle ")) {
    // The depth must be limited here: AnimationDeep treats any unlisted depth as four-byte pixels,
    // and AnimationShallow divides by the depth.
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return 0;
    return DecodeAnimation(buffer, sample, bytes, width, height, depth);
  }
  if ((codec == Code("rpza") || codec == Code("azpr")) && depth == 16)
    return DecodeAppleVideo(buffer, sample, bytes, width, height, palette);
  if (codec == Code("smc ") && depth == 8) return DecodeAppleGraphics(buffer, sample, bytes, width, height, palette);
  if (codec == Code("8BPS") && depth == 8) return DecodePlanarRgb8(buffer, sample, bytes, width, height, palette);
  if (codec == Code("8BPS") && depth == 24) return DecodePlanarRgb24(buffer, sample, bytes, width, height, palette);
  if (codec == Code("yuv2") && depth == 24) return DecodeComponentVideo(buffer, sample, bytes, width, height, palette);
  return 0;
}

int CQuickTimeMovie::DecodeRaw1(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t*) {
  // A short sample fills the leading pixels, leaves the rest untouched and still counts as
  // success.
  const size_t n = std::min(PixelCount(width, height), bytes * 8);
  for (size_t i = 0; i < n; ++i) out[i] = (in[i / 8] >> (7 - i % 8)) & 1;
  return 1;
}

int CQuickTimeMovie::DecodeRaw4(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                                const uint8_t* palette) {
  const size_t n = std::min(PixelCount(width, height), bytes * 2);
  for (size_t i = 0; i < n; ++i) {
    // The even pixel is the high nibble.
    const uint8_t nibble = static_cast<uint8_t>((in[i / 2] >> (i % 2 ? 0 : 4)) & 0x0F);
    // The palette is tested only for being there. Without one the nibble is spread over the byte
    // as a grey level, so 15 becomes 240.
    out[i] = palette ? nibble : static_cast<uint8_t>(nibble * 16);
  }
  return 1;
}

int CQuickTimeMovie::DecodeRaw8(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t*) {
  const size_t n = std::min(PixelCount(width, height), bytes);
  // The test keeps memcpy from being called with the null pointer that an empty sample may have.
  if (n) std::memcpy(out, in, n);
  return 1;
}

int CQuickTimeMovie::DecodeRaw16(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                                 const uint8_t*) {
  const size_t n = std::min(PixelCount(width, height), bytes / 2);
  const Pixels px{out, width, height};
  // Samples are big-endian, and the fourth byte of each pixel is left alone.
  for (size_t i = 0; i < n; ++i)
    px.Put555(static_cast<int64_t>(i % width), static_cast<int64_t>(i / width),
              static_cast<uint16_t>(in[2 * i] << 8 | in[2 * i + 1]), false);
  return 1;
}

int CQuickTimeMovie::DecodeRaw24(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                                 const uint8_t*) {
  const size_t n = std::min(PixelCount(width, height), bytes / 3);
  // Red, green, blue input is turned round to the output's blue, green, red order.
  for (size_t i = 0; i < n; ++i) out[4 * i] = in[3 * i + 2], out[4 * i + 1] = in[3 * i + 1], out[4 * i + 2] = in[3 * i];
  return 1;
}

int CQuickTimeMovie::DecodeRaw32(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                                 const uint8_t*) {
  const size_t n = std::min(PixelCount(width, height), bytes / 4);
  // The first byte of each input pixel is dropped and the output's fourth byte is not written.
  for (size_t i = 0; i < n; ++i)
    out[4 * i] = in[4 * i + 3], out[4 * i + 1] = in[4 * i + 2], out[4 * i + 2] = in[4 * i + 1];
  return 1;
}

int CQuickTimeMovie::DecodeAnimation(uint8_t* out, const uint8_t* sample, size_t bytes, int width, int height,
                                     int depth) {
  // A sample too short for a header and data means an unchanged picture and succeeds with the
  // buffer as it was, except at depth 16, where it fails.
  if (bytes < 8) return depth == 16 ? 0 : 1;
  Input in{sample, bytes};
  return depth >= 8 ? AnimationDeep(out, in, width, height, depth) : AnimationShallow(out, in, width, height, depth);
}

int CQuickTimeMovie::DecodeAppleVideo(uint8_t* out, const uint8_t* sample, size_t bytes, int width, int height,
                                      const uint8_t*) {
  Input in{sample, bytes};
  // Bytes 1 to 3 hold the sample's length, big-endian, and must match exactly. The size test comes
  // first so that these bytes exist.
  if (bytes < 4 || (static_cast<size_t>(sample[1]) << 16 | sample[2] << 8 | sample[3]) != bytes) return 0;
  in.at = 4;
  const Pixels px{out, width, height};
  Blocks blocks{width, height};
  const int64_t total = blocks.Count();
  // A reference, so that moving b also moves the block that the lambdas below write to.
  int64_t& b = blocks.index;
  auto fill = [&](uint16_t colour) {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        if (!px.Put555(blocks.X(b) + x, blocks.Y(b) + y, colour)) return false;
    return true;
  };
  auto fourColours = [&](uint16_t a, uint16_t c) {
    uint16_t table[4];
    table[0] = c, table[3] = a;
    auto mix = [&](int wa, int wc) {
      int v = 0;
      // Channels are blended one by one so that none carries into its neighbour.
      for (int shift : {0, 5, 10}) v |= Scale5((a >> shift) & 0x1F, (c >> shift) & 0x1F, wa, wc) << shift;
      return static_cast<uint16_t>(v);
    };
    table[1] = mix(21, 11), table[2] = mix(11, 21);
    for (int y = 0; y < 4; ++y) {
      uint8_t row = 0;
      // One byte covers a row of four pixels, two bits each, the leftmost in the top bits.
      if (!in.Byte(row)) return false;
      for (int x = 0; x < 4; ++x)
        if (!px.Put555(blocks.X(b) + x, blocks.Y(b) + y, table[(row >> (6 - 2 * x)) & 3])) return false;
    }
    return true;
  };
  while (in.at < in.n) {
    uint8_t op = 0;
    in.Byte(op);
    if (op >= 0xE0) return 0;
    if (op >= 0x80) {
      // The low five bits hold the count less one: 0x83 skips 4 blocks and 0xA2 fills 3 with one
      // colour.
      const int n = (op & 0x1F) + 1;
      if (op < 0xA0) {
        // A skip may pass the last block; this does no harm by itself, because each branch that
        // writes compares b with total first.
        b += n;
        continue;
      }
      uint16_t a = 0, c = 0;
      if (!in.Word(a)) return 0;
      if (op >= 0xC0 && !in.Word(c)) return 0;
      for (int k = 0; k < n; ++k, ++b) {
        if (b >= total) return 0;
        if (!(op < 0xC0 ? fill(a) : fourColours(a, c))) return 0;
      }
      continue;
    }
    uint8_t low = 0;
    uint16_t c = 0;
    if (!in.Byte(low) || !in.Word(c)) return 0;
    // An opcode below 0x80 is already the high byte of a colour. The top bit of the following word
    // then decides between a four-colour block and 16 separate colours, of which these are the
    // first two.
    const uint16_t a = static_cast<uint16_t>(op << 8 | low);
    if (b >= total) return 0;
    if (c & 0x8000) {
      if (!fourColours(a, c)) return 0;
    } else {
      uint16_t colours[16] = {a, c};
      for (int k = 2; k < 16; ++k)
        if (!in.Word(colours[k])) return 0;
      for (int k = 0; k < 16; ++k)
        if (!px.Put555(blocks.X(b) + k % 4, blocks.Y(b) + k / 4, colours[k])) return 0;
    }
    ++b;
  }
  return 1;
}

int CQuickTimeMovie::DecodeAppleGraphics(uint8_t* out, const uint8_t* sample, size_t bytes, int width, int height,
                                         const uint8_t*) {
  if (bytes < 4 || (static_cast<size_t>(sample[1]) << 16 | sample[2] << 8 | sample[3]) != bytes) return 0;
  Input in{sample, bytes};
  in.at = 4;
  const Indexes ix{out, width, height};
  Blocks blocks{width, height};
  const int64_t total = blocks.Count();
  int64_t& b = blocks.index;
  // Recently used colour sets, 256 of each size, kept for the length of this sample. The
  // byte-sized positions wrap from 255 to 0, so the oldest set is overwritten next.
  std::vector<uint8_t> pairs(256 * 2), quads(256 * 4), octets(256 * 8);
  uint8_t pairAt = 0, quadAt = 0, octetAt = 0;
  // Gives a raw address without a range check, so both the source and the target block must have
  // been checked against total.
  auto pixel = [&](int64_t block, int k) -> uint8_t* {
    const int64_t x = blocks.X(block) + k % 4, y = blocks.Y(block) + k / 4;
    return out + static_cast<size_t>(y) * width + static_cast<size_t>(x);
  };
  auto put = [&](int k, uint8_t v) { return ix.Put(blocks.X(b) + k % 4, blocks.Y(b) + k / 4, v); };
  while (in.at < in.n) {
    uint8_t op = 0, count = 0;
    in.Byte(op);
    const int high = op & 0xF0;
    int n = (op & 0x0F) + 1;
    // These opcodes carry the count in a byte of its own: 0x23 means 4 blocks, while 0x30 followed
    // by 0x13 means 20.
    if (high == 0x10 || high == 0x30 || high == 0x50 || high == 0x70) {
      if (!in.Byte(count)) return 0;
      n = count + 1;
    }
    switch (high) {
      case 0x00:
      case 0x10: b += n; break;
      case 0x20:
      case 0x30:
        for (int k = 0; k < n; ++k, ++b) {
          // The first block has no predecessor to copy.
          if (b < 1 || b >= total) return 0;
          for (int p = 0; p < 16; ++p) *pixel(b, p) = *pixel(b - 1, p);
        }
        break;
      case 0x40:
      case 0x50:
        // The count is in pairs. As b advances, the source two blocks back becomes a block just
        // copied, so blocks A B continue as A B A B.
        for (int k = 0; k < 2 * n; ++k, ++b) {
          if (b < 2 || b >= total) return 0;
          for (int p = 0; p < 16; ++p) *pixel(b, p) = *pixel(b - 2, p);
        }
        break;
      case 0x60:
      case 0x70: {
        uint8_t colour = 0;
        if (!in.Byte(colour)) return 0;
        for (int k = 0; k < n; ++k, ++b) {
          if (b >= total) return 0;
          for (int p = 0; p < 16; ++p) put(p, colour);
        }
        break;
      }
      case 0x80:
      case 0x90:
      case 0xA0:
      case 0xB0:
      case 0xC0:
      case 0xD0: {
        const int colours = high < 0xA0 ? 2 : high < 0xC0 ? 4 : 8;
        std::vector<uint8_t>& cache = colours == 2 ? pairs : colours == 4 ? quads : octets;
        uint8_t& at = colours == 2 ? pairAt : colours == 4 ? quadAt : octetAt;
        const uint8_t* set = nullptr;
        // These opcodes bring a new colour set and store it; the other three name a stored one by
        // its index.
        if (high == 0x80 || high == 0xA0 || high == 0xC0) {
          const uint8_t* c = in.Take(static_cast<size_t>(colours));
          if (!c) return 0;
          std::memcpy(&cache[at * colours], c, static_cast<size_t>(colours));
          set = &cache[at * colours];
          ++at;
        } else {
          uint8_t index = 0;
          if (!in.Byte(index)) return 0;
          set = &cache[index * colours];
        }
        for (int k = 0; k < n; ++k, ++b) {
          if (b >= total) return 0;
          if (colours == 2) {
            uint16_t flags = 0;
            if (!in.Word(flags)) return 0;
            // One bit per pixel, the top bit for the upper left one.
            for (int p = 0; p < 16; ++p) put(p, set[(flags >> (15 - p)) & 1]);
          } else if (colours == 4) {
            const uint8_t* rows = in.Take(4);
            if (!rows) return 0;
            for (int p = 0; p < 16; ++p) put(p, set[(rows[p / 4] >> (6 - 2 * (p % 4))) & 3]);
          } else {
            uint16_t w[3];
            if (!in.Word(w[0]) || !in.Word(w[1]) || !in.Word(w[2])) return 0;
            // Eight colours need 3 bits per pixel, 48 bits in three words. The upper 12 bits of
            // each word make one of the first three rows.
            for (int row = 0; row < 3; ++row)
              for (int x = 0; x < 4; ++x) put(4 * row + x, set[(w[row] >> (13 - 3 * x)) & 7]);
            // The last row is put together from the low four bits of the three words: with nibbles
            // 1, 2 and 3 it is 0x123.
            const int last = (w[0] & 0xF) << 8 | (w[1] & 0xF) << 4 | (w[2] & 0xF);
            for (int x = 0; x < 4; ++x) put(12 + x, set[(last >> (9 - 3 * x)) & 7]);
          }
        }
        break;
      }
      case 0xE0:
        for (int k = 0; k < n; ++k, ++b) {
          const uint8_t* c = in.Take(16);
          if (!c || b >= total) return 0;
          for (int p = 0; p < 16; ++p) put(p, c[p]);
        }
        break;
      default: {
        // The remaining opcodes take one byte and change nothing.
        uint8_t ignored = 0;
        in.Byte(ignored);
        break;
      }
    }
  }
  return 1;
}

namespace {

// One PackBits-coded row of `width` bytes at stride `step` (1 or 4).
bool UnpackRow(const uint8_t* in, size_t length, uint8_t* out, int width, int step) {
  // The row has its own Input, so a damaged row cannot read into the next one.
  Input row{in, length};
  int x = 0;
  while (x < width && row.at < row.n) {
    uint8_t code = 0;
    row.Byte(code);
    // 0x80 is a filler without data. It must be left out before the repeat branch, which would
    // take it as a run of 129.
    if (code == 0x80) continue;
    if (code < 0x80) {
      // A literal run has code + 1 bytes; output past the row width is cut off rather than
      // failing.
      for (int k = 0; k <= code && x < width; ++k) {
        uint8_t v = 0;
        if (!row.Byte(v)) return false;
        out[static_cast<size_t>(x++) * step] = v;
      }
    } else {
      uint8_t v = 0;
      if (!row.Byte(v)) return false;
      // 0xFE repeats the byte 257 - 254 = 3 times.
      for (int k = 0; k < 257 - code && x < width; ++k) out[static_cast<size_t>(x++) * step] = v;
    }
  }
  return true;
}

int PlanarRgb(uint8_t* out, const uint8_t* sample, size_t bytes, int width, int height, int planes) {
  Input in{sample, bytes};
  // All row lengths come before the pixel data, plane after plane. With three planes of 10 rows,
  // row 4 of plane 2 is entry 24.
  std::vector<uint16_t> lengths(static_cast<size_t>(planes) * height);
  for (uint16_t& l : lengths)
    if (!in.Word(l)) return 0;
  for (int plane = 0; plane < planes; ++plane)
    for (int y = 0; y < height; ++y) {
      const uint16_t length = lengths[static_cast<size_t>(plane) * height + y];
      // Rows are found by adding up the stored lengths, so a row that unpacks early does not shift
      // those after it. A length of 0 leaves its row unchanged.
      const uint8_t* row = in.Take(length);
      if (!row) return 0;
      // Planes arrive as red, green, blue. Plane 0 goes to offset 2 and plane 2 to offset 0, and
      // the step of 4 in UnpackRow passes over the other channels.
      uint8_t* target = planes == 1 ? out + static_cast<size_t>(y) * width
                                    : out + static_cast<size_t>(y) * width * 4 + (2 - plane);
      if (!UnpackRow(row, length, target, width, planes == 1 ? 1 : 4)) return 0;
    }
  return 1;
}

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

int CQuickTimeMovie::DecodePlanarRgb8(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                                      const uint8_t*) {
  return PlanarRgb(out, in, bytes, width, height, 1);
}

int CQuickTimeMovie::DecodePlanarRgb24(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                                       const uint8_t*) {
  return PlanarRgb(out, in, bytes, width, height, 3);
}

int CQuickTimeMovie::DecodeComponentVideo(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                                          const uint8_t*) {
  // Video-range luma and chroma (chroma stored with its sign bit inverted),
  // two pixels per group sharing one pair of chroma values.
  const size_t pairs = std::min(PixelCount(width, height) / 2, bytes / 4);
  for (size_t i = 0; i < pairs; ++i) {
    const uint8_t* g = in + 4 * i;
    // Flipping the top bit and subtracting 128 reads the byte as signed: 0x00 gives 0 and 0xFF
    // gives 127 - 128 = -1.
    const int u = (g[1] ^ 0x80) - 128, v = (g[3] ^ 0x80) - 128;
    for (int k = 0; k < 2; ++k) {
      // Factors are scaled by 256, and the 128 added below rounds before the shift. Luma 235
      // without chroma gives 298 * 219 + 128 = 65390, shifted to 255; luma 16 gives 0.
      const int c = 298 * (g[2 * k] - 16);
      uint8_t* p = out + 4 * (2 * i + k);
      p[0] = Clamp((c + 516 * u + 128) >> 8);
      p[1] = Clamp((c - 100 * u - 208 * v + 128) >> 8);
      p[2] = Clamp((c + 409 * v + 128) >> 8);
    }
  }
  return 1;
}

// Decodes 4 x 4 blocks stored from the bottom block row upwards, left to right, into a top-down
// picture. Skipped blocks keep their old pixels.
int DecodeVideo1Rgb15(uint8_t* out, const uint8_t* data, size_t bytes, int width, int height, const uint8_t*) {
  if (!out || !data || width <= 0 || height <= 0) return 0;
  Input in{data, bytes};
  // Words are little-endian here, so Input::Word cannot be used.
  auto word = [&](uint16_t& v) {
    const uint8_t* q = in.Take(2);
    if (!q) return false;
    v = static_cast<uint16_t>(q[0] | q[1] << 8);
    return true;
  };
  const Pixels px{out, width, height};
  const int blocksWide = width / 4;
  // One more than the block count, leaving room for the closing zero word. The count falls by one
  // per code and so bounds the loop as well.
  int64_t remaining = static_cast<int64_t>(width) * height / 16 + 1;
  int64_t blockRow = height / 4 - 1, column = 0;
  auto advance = [&]() {
    if (++column >= blocksWide) column = 0, --blockRow;
  };
  // Pixel (x, y) of the block with y counted from the block's bottom row.
  auto put = [&](int x, int y, uint16_t c) { return px.Put555(column * 4 + x, blockRow * 4 + 3 - y, c); };
  while (blockRow >= 0 && remaining > 0) {
    uint16_t code = 0;
    if (!word(code)) return 0;
    // Zero ends the sample only at the last place; earlier it is an ordinary two-colour block with
    // no bits set.
    if (code == 0 && remaining == 1) return 1;
    --remaining;
    // The low ten bits are a skip count: 0x8405 passes over 5 blocks. This range must be tested
    // before the one-colour case, which shares the top bit.
    if (code >= 0x8400 && code <= 0x87FF) {
      for (int k = 0; k < code - 0x8400 && blockRow >= 0; ++k) advance();
      continue;
    }
    if (code & 0x8000) {
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          if (!put(x, y, code)) return 0;
      advance();
      continue;
    }
    uint16_t c[8];
    if (!word(c[0]) || !word(c[1])) return 0;
    // The top bit of the first colour selects eight colours, a pair for each 2 x 2 quarter, over
    // two for the whole block.
    if (c[0] & 0x8000) {
      for (int k = 2; k < 8; ++k)
        if (!word(c[k])) return 0;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          const int quadrant = (y >= 2 ? 2 : 0) + (x >= 2 ? 1 : 0);
          // Bits run from the lowest up, starting at the block's bottom left pixel. A set bit
          // takes the first colour of the pair, so x = 3, y = 2 uses bit 11 and, in quarter 3,
          // c[6] or c[7].
          const int bit = (code >> (4 * y + x)) & 1;
          if (!put(x, y, c[2 * quadrant + (bit ? 0 : 1)])) return 0;
        }
    } else {
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          if (!put(x, y, c[(code >> (4 * y + x)) & 1 ? 0 : 1])) return 0;
    }
    advance();
  }
  return 1;
}
