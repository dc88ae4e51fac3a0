/*
 * Tests the GIF reader, writer and LZW coder against exact bytes as well as by round trips.
 * Written files are checked at fixed offsets and decoded again, while the reader is fed small
 * files assembled by Gif89 and Frame, whose palette and pixels are known in advance. CodesOf is a
 * separate parser of the LZW stream, so code widths are checked without relying on the decoder
 * under test. Calls return 1 for success, 0 for a file that gives no picture and -1 for a stopped
 * write. Bitmaps are stored bottom-up, so the first bytes in memory are the picture's last row.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "RasterSupport.h"
#include "dataserver/formats/ColorQuantizer.h"
#include "dataserver/formats/GifFileFormat.h"
#include "dataserver/formats/GifLzwDecoder.h"
#include "dataserver/formats/GifLzwEncoder.h"

using namespace raster_test;

namespace {

// Standard error is merged into the result, so a complaint from the tool shows up in a failed
// comparison. If the pipe can't be opened the result is an empty string.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  char buffer[512];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
  if (pipe) pclose(pipe);
  return out;
}

// The shell prints the tool's path or name when it is found, which lets the test skip its external
// check on machines without it.
bool HaveIdentify() { return RunCommand("command -v identify").find("identify") != std::string::npos; }

// The codes of an LZW stream with the widths a GIF decoder reads them at.
std::vector<std::pair<int, int>> CodesOf(const Bytes& lzw) {
  std::vector<std::pair<int, int>> codes;
  Bytes data;
  // Byte 0 is the minimum code size and is skipped. After it come sub-blocks of one length byte
  // and that many data bytes, up to a length of zero; joining them is needed because a code may
  // straddle two sub-blocks.
  for (size_t at = 1; at < lzw.size() && lzw[at];) {
    data.insert(data.end(), lzw.begin() + at + 1, lzw.begin() + at + 1 + lzw[at]);
    at += 1 + lzw[at];
  }
  // These start values fit 8-bit pixels only: 256 clears the table, 257 ends the stream and 258 is
  // the first free code.
  int width = 9, next = 258;
  bool previous = false;
  uint64_t bits = 0;
  int count = 0;
  for (uint8_t byte : data) {
    // Codes are packed from the lowest bit up, so new bytes go in above the bits still waiting.
    bits |= uint64_t{byte} << count;
    count += 8;
    while (count >= width) {
      const int code = static_cast<int>(bits & ((1u << width) - 1));
      bits >>= width;
      count -= width;
      codes.emplace_back(code, width);
      if (code == 257) return codes;
      if (code == 256) {
        width = 9, next = 258, previous = false;
        continue;
      }
      // The first code after a clear adds no table entry, as it has no predecessor to extend; each
      // later one adds one until the table holds 4096. When next reaches 512 the width goes from 9
      // to 10, and it stops growing at 12.
      if (previous && next < 4096 && ++next == (1 << width) && width < 12) ++width;
      previous = true;
    }
  }
  return codes;
}

class GifFormat : public ::testing::Test {
 protected:
  TempFolder folder;
  CGifFileFormat gif;
};

TEST_F(GifFormat, InterlacedRowsFollowTheFourPasses) {
  // The passes start at rows 0, 4, 2 and 1 with steps of 8, 8, 4 and 2. With 17 rows the first
  // pass gives 0, 8, 16 and the second 4, 12.
  const uint32_t want[] = {0, 8, 16, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15};
  for (uint32_t k = 0; k < 17; ++k) EXPECT_EQ(CGifFileFormat::InterlacedRow(k, 17), want[k]) << k;
  // In a picture of 3 rows the second pass, starting at row 4, is empty, so row 2 comes right
  // after row 0 and row 1 is last.
  EXPECT_EQ(CGifFileFormat::InterlacedRow(1, 3), 2u);
  EXPECT_EQ(CGifFileFormat::InterlacedRow(2, 3), 1u);
}

TEST_F(GifFormat, AColourPictureIsWrittenWithItsMedianCutTableThenBlack) {
  DibPtr dib = AllocateDib(8, 2, 24, 0);
  // Pixels are in blue, green, red order, so this row alternates pairs of red 200 and red 16. Its
  // 24 bytes are already a multiple of 4 and need no padding.
  const Bytes px = {0, 0, 200, 0, 0, 200, 0, 0, 16, 0, 0, 16, 0, 0, 200, 0, 0, 200, 0, 0, 16, 0, 0, 16};
  std::memcpy(GetDibBits(dib.get()), px.data(), px.size());
  std::memcpy(GetDibBits(dib.get()) + 24, px.data(), px.size());
  const std::string path = folder.File("c.gif");
  ASSERT_EQ(gif.WriteBitmap(path.c_str(), dib.get(), nullptr), 1);
  const Bytes f = ReadBytes(path);
  // 13 bytes of signature and screen descriptor, 768 of colour table, then a 10-byte image
  // descriptor and the minimum code size. The fixed offsets 781 and 791 below follow from this.
  ASSERT_GT(f.size(), 13u + 768u + 11u);
  EXPECT_EQ(Bytes(f.begin(), f.begin() + 6), (Bytes{'G', 'I', 'F', '8', '7', 'a'}));
  // Width and height are little-endian. 0xF7 announces a global table, and its low three bits, 7,
  // mean 256 entries.
  EXPECT_EQ(Bytes(f.begin() + 6, f.begin() + 13), (Bytes{8, 0, 2, 0, 0xF7, 0, 0}));
  EXPECT_EQ(Bytes(f.begin() + 13, f.begin() + 19), (Bytes{16, 0, 0, 200, 0, 0}));
  for (size_t i = 19; i < 13 + 768; ++i) ASSERT_EQ(f[i], 0) << "triple " << (i - 13) / 3;
  // 0x2C opens the image descriptor. In the flags byte 0x47, bit 0x40 marks the rows as
  // interlaced, and the unset top bit means there is no local table.
  EXPECT_EQ(Bytes(f.begin() + 781, f.begin() + 791), (Bytes{0x2C, 0, 0, 0, 0, 8, 0, 2, 0, 0x47}));
  EXPECT_EQ(f[791], 8);
  EXPECT_EQ(f.back(), 0x3B);
  EXPECT_EQ(GetDibBits(dib.get())[2], 200) << "the caller's picture is left as it was";
  DibPtr back;
  ASSERT_EQ(gif.ReadBitmap(back, path.c_str(), nullptr, nullptr), 1);
  EXPECT_EQ(DibHeader(back.get())->biBitCount, 8);
  // The darker red 16 is entry 0 and red 200 entry 1, so the pairs come back as 1, 1, 0, 0.
  EXPECT_EQ(Bytes(GetDibBits(back.get()), GetDibBits(back.get()) + 8), (Bytes{1, 1, 0, 0, 1, 1, 0, 0}));
  if (HaveIdentify()) {
    const std::string info = RunCommand("identify -format '%m %w %h %[colorspace] %z' " + path);
    EXPECT_EQ(info, "GIF 8 2 sRGB 8") << info;
  }
}

TEST_F(GifFormat, ATableOfSixteenColoursIsPaddedToTwoHundredFiftySixTriples) {
  DibPtr dib = MakeDib8(100, 3, false);
  DibHeader(dib.get())->biClrUsed = 16;
  // 16 entries: rebuild the block so the rows follow the shorter table.
  DibPtr sixteen = AllocateDib(100, 3, 8, 16);
  for (int k = 0; k < 16; ++k) GetDibColors(sixteen.get())[k] = RGBQUAD{static_cast<BYTE>(k), 1, 2, 0};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 100; ++x) GetDibBits(sixteen.get())[y * 100 + x] = static_cast<BYTE>((y * 5 + x) & 15);
  const std::string path = folder.File("16.gif");
  ASSERT_EQ(gif.WriteBitmap(path.c_str(), sixteen.get(), nullptr), 1);
  const Bytes f = ReadBytes(path);
  EXPECT_EQ(f[10], 0xF7);
  // RGBQUAD holds blue first while the file stores red first, so the last entry {15, 1, 2} appears
  // as 2, 1, 15, at 45 bytes into the table.
  EXPECT_EQ(Bytes(f.begin() + 13 + 45, f.begin() + 13 + 48), (Bytes{2, 1, 15}));
  for (size_t i = 13 + 48; i < 13 + 768; ++i) ASSERT_EQ(f[i], 0);
  // Rows in file order 0, 2, 1: the decoded indexes start with picture rows 0 and 2.
  CGifLzwDecoder decoder;
  Bytes indexes;
  size_t used = 0;
  ASSERT_EQ(decoder.Decode(f.data() + 791, f.size() - 791, 300, indexes, used, nullptr, nullptr), 1);
  ASSERT_EQ(indexes.size(), 300u);
  const BYTE* bits = GetDibBits(sixteen.get());
  // Picture row 0 is the last row in memory, at byte 200. The second row in the file is picture
  // row 2, which sits at byte 0.
  EXPECT_EQ(Bytes(indexes.begin(), indexes.begin() + 100), Bytes(bits + 200, bits + 300));
  EXPECT_EQ(Bytes(indexes.begin() + 100, indexes.begin() + 200), Bytes(bits, bits + 100));
  DibPtr back;
  ASSERT_EQ(gif.ReadBitmap(back, path.c_str(), nullptr, nullptr), 1);
  EXPECT_TRUE(SamePixels(back.get(), sixteen.get()));
}

TEST_F(GifFormat, CodeWidthsGrowAfterCode512AndAFullTableClearsAtTwelveBits) {
  // One long run of one colour fills the table slowly; noise fills it fast.
  for (bool noise : {false, true}) {
    // A run of one colour makes each string one pixel longer than the last. Filling the 3838 free
    // codes takes 1 + 2 + ... + 3838, about 7.4 million pixels, so the run needs this 8.4 million
    // pixel image to force a clear.
    const uint32_t width = noise ? 512 : 4096, rows = noise ? 64 : 2048;
    Bytes indexes(static_cast<size_t>(width) * rows, 3);
    std::mt19937 random(1);
    if (noise) {
      for (auto& v : indexes) v = static_cast<uint8_t>(random());
      // The first 300 pixels repeat no pair: each sends one code.
      for (size_t i = 0; i < 300; ++i) indexes[i] = static_cast<uint8_t>(i < 256 ? i : i * 5);
    }
    Bytes lzw;
    CGifLzwEncoder encoder;
    ASSERT_EQ(encoder.Encode(indexes.data(), width, rows, lzw, nullptr), 1);
    EXPECT_EQ(lzw.back(), 0);
    const auto codes = CodesOf(lzw);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), std::make_pair(256, 9));
    EXPECT_EQ(codes.back().first, 257);
    // codes[k] is sent before code 257 + k is added: the code sent after 511
    // was added is 9 bits wide, the one after 512 was added 10 bits.
    if (noise) {
      EXPECT_EQ(codes[255].second, 9);
      EXPECT_EQ(codes[256].second, 10);
    }
    size_t clears = 0;
    // The opening clear at index 0 is 9 bits wide and is left out. Any later clear must come at
    // full width, and the code after it must be back at 9 bits.
    for (size_t i = 1; i < codes.size(); ++i)
      if (codes[i].first == 256) {
        ++clears;
        EXPECT_EQ(codes[i].second, 12);
        EXPECT_EQ(codes[i - 1].second, 12);
        if (i + 1 < codes.size()) {
          EXPECT_EQ(codes[i + 1].second, 9);
        }
      }
    EXPECT_GE(clears, 1u);
    CGifLzwDecoder decoder;
    Bytes back;
    size_t used = 0;
    ASSERT_EQ(decoder.Decode(lzw.data(), lzw.size(), indexes.size(), back, used, nullptr, nullptr), 1);
    // The count of bytes used includes the closing zero-length block, so a reader can carry on
    // right behind the image data.
    EXPECT_EQ(used, lzw.size());
    EXPECT_TRUE(back == indexes);
  }
}

// A GIF89a screen built by hand: `body` follows the global table.
Bytes Gif89(uint16_t w, uint16_t h, int sizeField, const Bytes& body) {
  // A size field n stands for 2 << n colours, so 0 gives 2 and 3 gives 16. Entry k has red k * 10,
  // which lets a test recognise index 2 by red 20.
  Bytes f = {'G', 'I', 'F', '8', '9', 'a', static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8),
             static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(0x80 | sizeField), 0, 0};
  for (int k = 0; k < (2 << sizeField); ++k) f.insert(f.end(), {static_cast<uint8_t>(k * 10), 0, 0});
  f.insert(f.end(), body.begin(), body.end());
  f.push_back(0x3B);
  return f;
}

// An image block of w x h pixels of one index (minimum code size 2: clear 4, end 5).
Bytes Frame(uint16_t left, uint16_t top, uint16_t w, uint16_t h, uint8_t index, uint8_t flags = 0) {
  // Index must be 0 to 3, the literals of a 2-bit code size. Positions and sides must be below
  // 256, because their high bytes are written as zero.
  Bytes indexes(static_cast<size_t>(w) * h, index);
  Bytes codes;  // 3-bit literal codes, no table growth: clear before each pixel
  uint32_t bits = 0;
  int count = 0;
  auto emit = [&](int code, int width) {
    // For a single pixel of index 1 the codes 4, 1, 5 add up to 4 + (1 << 3) + (5 << 6) = 0x14C,
    // written as the bytes 0x4C and 0x01.
    bits |= static_cast<uint32_t>(code) << count;
    count += width;
    while (count >= 8) {
      codes.push_back(static_cast<uint8_t>(bits));
      bits >>= 8;
      count -= 8;
    }
  };
  for (uint8_t v : indexes) {
    emit(4, 3);
    emit(v, 3);
  }
  emit(5, 3);
  // The codes seldom end on a byte boundary, so the remaining bits go out in a last byte padded
  // with zeros.
  if (count) codes.push_back(static_cast<uint8_t>(bits));
  Bytes f = {0x2C, static_cast<uint8_t>(left), 0, static_cast<uint8_t>(top), 0, static_cast<uint8_t>(w), 0,
             static_cast<uint8_t>(h), 0, flags, 2};
  // A sub-block's length is a single byte, so data longer than 255 bytes is split.
  for (size_t at = 0; at < codes.size(); at += 255) {
    const size_t n = std::min<size_t>(255, codes.size() - at);
    f.push_back(static_cast<uint8_t>(n));
    f.insert(f.end(), codes.begin() + at, codes.begin() + at + n);
  }
  f.push_back(0);
  return f;
}

TEST_F(GifFormat, ExtensionsAreSkippedAndFramesArePaintedAtTheirPlacesClippedToTheScreen) {
  const Bytes control = {0x21, 0xF9, 4, 0, 0, 0, 0, 0};
  const Bytes comment = {0x21, 0xFE, 3, 'a', 'b', 'c', 0};
  Bytes body = control;
  body.insert(body.end(), comment.begin(), comment.end());
  // The first frame covers the whole screen. The second starts at (2, 1) and is 4 x 4, so just
  // columns 2 and 3 of rows 1 and 2 are visible. The third changes one pixel in the bottom left
  // corner; being last in the file, it wins there.
  const Bytes f1 = Frame(0, 0, 4, 3, 1), f2 = Frame(2, 1, 4, 4, 2), f3 = Frame(0, 2, 1, 1, 3);
  for (const Bytes* f : {&f1, &f2, &f3}) body.insert(body.end(), f->begin(), f->end());
  const std::string path = folder.File("anim.gif");
  WriteBytes(path, Gif89(4, 3, 3, body));  // 16 colours: a 4-bit bitmap
  DibPtr dib;
  ASSERT_EQ(gif.ReadBitmap(dib, path.c_str(), nullptr, nullptr), 1);
  EXPECT_EQ(DibHeader(dib.get())->biBitCount, 4);
  EXPECT_EQ(DibHeader(dib.get())->biClrUsed, 16u);
  EXPECT_EQ(GetDibColors(dib.get())[2].rgbRed, 20);
  const BYTE* p = GetDibBits(dib.get());
  // DIB rows bottom-up, 4 bytes each: picture row 2, 1, 0.
  EXPECT_EQ(Bytes(p, p + 2), (Bytes{0x31, 0x22})) << "bottom row: frame 3 at (0, 2), frame 2 from column 2";
  EXPECT_EQ(Bytes(p + 4, p + 6), (Bytes{0x11, 0x22}));
  EXPECT_EQ(Bytes(p + 8, p + 10), (Bytes{0x11, 0x11}));

  WriteBytes(path, Gif89(4, 3, 3, Frame(0, 3, 1, 1, 1)));
  EXPECT_EQ(gif.ReadBitmap(dib, path.c_str(), nullptr, nullptr), 0) << "an image starting below the screen";
}

// An image fails only when it reaches past the screen from beyond its edge:
// an empty image on the right or bottom edge paints nothing and the
// frames before it stay. The left edge is first rounded down to a whole
// byte (two pixels at 4 bits).
TEST_F(GifFormat, AnEmptyImageOnTheScreensEdgeIsReadAndOneReachingPastItFromThereFails) {
  // Left 5 lies past the 4-pixel screen but rounds down to 4, its right edge. That is why the
  // empty image at 5 is accepted while the one a pixel wide fails.
  struct Case {
    uint16_t left, top, w, h;
    int result;
  } cases[] = {{4, 0, 0, 3, 1}, {0, 3, 2, 0, 1}, {4, 3, 0, 0, 1}, {4, 0, 1, 1, 0}, {0, 3, 1, 1, 0}, {5, 0, 1, 1, 0}, {5, 0, 0, 1, 1}};
  const std::string path = folder.File("edge.gif");
  for (const Case& c : cases) {
    // A full frame of index 1 goes first and the edge image uses index 2, so a stray pixel painted
    // by it would break the 0x11 bytes expected below.
    Bytes body = Frame(0, 0, 4, 3, 1);
    const Bytes edge = Frame(c.left, c.top, c.w, c.h, 2);
    body.insert(body.end(), edge.begin(), edge.end());
    WriteBytes(path, Gif89(4, 3, 3, body));
    DibPtr dib;
    ASSERT_EQ(gif.ReadBitmap(dib, path.c_str(), nullptr, nullptr), c.result) << c.left << "," << c.top;
    if (c.result != 1) continue;
    const BYTE* p = GetDibBits(dib.get());
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(Bytes(p + 4 * row, p + 4 * row + 2), (Bytes{0x11, 0x11})) << c.left << "," << c.top << " row " << row;
  }
}

TEST_F(GifFormat, SmallTablesGiveFourAndOneBitBitmaps) {
  for (int field : {0, 1}) {
    const std::string path = folder.File("small.gif");
    WriteBytes(path, Gif89(9, 1, field, Frame(0, 0, 9, 1, 1)));
    LONG w = 0, h = 0;
    int bits = 0;
    ASSERT_TRUE(gif.GetBitmapInfo(path.c_str(), &w, &h, &bits));
    EXPECT_EQ(w, 9);
    // Two colours fit 1 bit per pixel; four colours go straight to a 4-bit bitmap.
    EXPECT_EQ(bits, field == 0 ? 1 : 4);
    DibPtr dib;
    ASSERT_EQ(gif.ReadBitmap(dib, path.c_str(), nullptr, nullptr), 1);
    const BYTE* p = GetDibBits(dib.get());
    if (field == 0) {
      // Nine pixels of index 1 fill one byte at 1 bit, and the ninth lands in the top bit of the
      // next, 0x80. At 4 bits they fill four bytes, and the ninth is the high half of the fifth,
      // 0x10.
      EXPECT_EQ(p[0], 0xFF);
      EXPECT_EQ(p[1], 0x80);
    } else {
      EXPECT_EQ(p[0], 0x11);
      EXPECT_EQ(p[4], 0x10);
    }
  }
}

TEST_F(GifFormat, IndexesBeyondTheDepthAreMaskedAndSurplusDataIsDropped) {
  const std::string path = folder.File("mask.gif");
  // A 1-bit screen, a frame claiming 2 pixels whose data holds 4 of index 3.
  Bytes frame = Frame(0, 0, 4, 1, 3);
  // Offset 5 is the low byte of the width in the image descriptor. The compressed data still holds
  // four pixels.
  frame[5] = 2;
  WriteBytes(path, Gif89(2, 1, 0, frame));
  DibPtr dib;
  ASSERT_EQ(gif.ReadBitmap(dib, path.c_str(), nullptr, nullptr), 1);
  // Index 3 masked to one bit is 1, so the two pixels set the top two bits, 0xC0.
  EXPECT_EQ(GetDibBits(dib.get())[0], 0xC0);
  EXPECT_EQ(GetDibBits(dib.get())[1], 0) << "nothing past the picture's two pixels";
}

TEST_F(GifFormat, AStopWhileWritingKeepsThePreviousFileAndLeavesNoPartialOne) {
  const std::string path = folder.File("keep.gif");
  // A complete small file is written first, so the stopped write has something it could damage.
  ASSERT_EQ(gif.WriteBitmap(path.c_str(), MakeDib8(4, 4, true).get(), nullptr), 1);
  const Bytes before = ReadBytes(path);
  StopAfter stop(3);
  EXPECT_EQ(gif.WriteBitmap(path.c_str(), MakeDib8(64, 64, true).get(), &stop), -1);
  EXPECT_EQ(ReadBytes(path), before);
  // One name in the folder means that neither a temporary nor a partial file was left beside the
  // old one.
  EXPECT_EQ(folder.Names().size(), 1u);
}

TEST_F(GifFormat, AFileWithoutAnImageGivesNoPictureWhateverScreenItDeclares) {
  // An 8192 x 8192 screen with a full table and nothing in it but the
  // trailer: no picture, and no screen made for it.
  Bytes f = {'G', 'I', 'F', '8', '9', 'a', 0x00, 0x20, 0x00, 0x20, 0x87, 0, 0};
  f.insert(f.end(), 3 * 256, 0x40);
  f.push_back(0x3B);
  const std::string path = folder.File("empty.gif");
  WriteBytes(path, f);
  DibPtr dib;
  EXPECT_EQ(gif.ReadBitmap(dib, path.c_str(), nullptr, nullptr), 0);
  EXPECT_FALSE(dib);
  // With one image the screen is made, in the file's colours.
  WriteBytes(path, Gif89(4, 3, 3, Frame(0, 0, 1, 1, 1)));
  ASSERT_EQ(gif.ReadBitmap(dib, path.c_str(), nullptr, nullptr), 1);
  EXPECT_EQ(GetDibColors(dib.get())[2].rgbRed, 20);
}

// A screen with a side longer than the program's images is refused by the
// reader and the information query before anything is made for it (the
// fuzzer's 143-byte file declared 37265 x 37265 and kept the reader busy
// for 36 s); at the limit the screen is made.
TEST_F(GifFormat, AScreenTooLargeToHoldIsRefusedAtOnce) {
  const struct {
    uint16_t width, height;
    bool read;
  } cases[] = {{32769, 2, false}, {2, 32769, false}, {37265, 37265, false}, {32768, 1, true}};
  const std::string path = folder.File("screen.gif");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // The file is otherwise well formed, with a small valid frame, so a refusal can come from the
    // screen size alone.
    WriteBytes(path, Gif89(c.width, c.height, 0, Frame(0, 0, 1, 1, 1)));
    LONG w = 0, h = 0;
    int bits = 0;
    EXPECT_EQ(gif.GetBitmapInfo(path.c_str(), &w, &h, &bits), c.read);
    DibPtr dib;
    EXPECT_EQ(gif.ReadBitmap(dib, path.c_str(), nullptr, nullptr), c.read ? 1 : 0);
    if (!c.read) continue;
    ASSERT_TRUE(dib);
    EXPECT_EQ(DibHeader(dib.get())->biWidth, c.width);
    // At 1 bit per pixel the leftmost pixel is the top bit, and the frame sets no other.
    EXPECT_EQ(GetDibBits(dib.get())[0], 0x80) << "the frame's pixel of index 1";
  }
}

TEST_F(GifFormat, TruncatedAndBitFlippedFilesFailCleanly) {
  const std::string good = folder.File("good.gif");
  ASSERT_EQ(gif.WriteBitmap(good.c_str(), MakeDib24(61, 33).get(), nullptr), 1);
  const Bytes original = ReadBytes(good);
  const std::string path = folder.File("bad.gif");
  // The fixed seed gives the same damaged files on each run, so a failure can be repeated.
  std::mt19937 random(3);
  for (int round = 0; round < 400; ++round) {
    Bytes f = original;
    if (round % 3 == 0) {
      // The remainder is below the full length, so the file always loses at least one byte and may
      // end up empty.
      f.resize(random() % f.size());
    } else {
      // Three single-bit flips at random places. Some hit just pixel or colour data, so a damaged
      // file may still be read and a result of 1 is allowed.
      for (int k = 0; k < 3; ++k) f[random() % f.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
    }
    WriteBytes(path, f);
    DibPtr dib;
    const int result = gif.ReadBitmap(dib, path.c_str(), nullptr, nullptr);
    EXPECT_TRUE(result == 0 || result == 1);
    // The result and the bitmap must agree: a picture is handed out exactly when the read
    // succeeds, so no half-built one may escape from a failed read.
    EXPECT_EQ(result == 1, static_cast<bool>(dib));
  }
}

}  // namespace
