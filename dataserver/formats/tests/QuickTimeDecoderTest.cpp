/*
 * Tests the QuickTime sample decoders and the Video 1 decoder on single samples, without a movie
 * reader around them. Encode has ffmpeg make a short movie, split it into samples and decode it
 * again; the first test feeds those samples in order into one buffer and compares it with ffmpeg's
 * frames. The other two tests use bytes written by hand: small samples whose result can be worked
 * out on paper, and damaged ones for which a decoder must return 0 instead of 1.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "NativeFileSupport.h"
#include "TiffSupport.h"
#include "dataserver/formats/QuickTimeMovie.h"

using namespace native_test;
using namespace tiff_test;

namespace {

// These must agree with the 32x16 and the 3 frames spelled out in Encode's first ffmpeg command.
constexpr int kWidth = 32, kHeight = 16, kFrames = 3;

// A movie encoded by ffmpeg from its test pattern: its samples one by one
// and the frames ffmpeg decodes from them in `referenceFormat`.
struct Encoded {
  std::vector<Bytes> samples;
  std::vector<Bytes> frames;
};

Encoded Encode(const TempFolder& folder, const std::string& codec, const std::string& pixelFormat,
               const std::string& extension, const std::string& referenceFormat, size_t frameBytes) {
  Encoded e;
  const std::string movie = folder.File("m." + extension), frames = folder.File("frames.raw");
  RunCommand("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=32x16:rate=2 -frames:v 3 -c:v " + codec +
             " -pix_fmt " + pixelFormat + " " + movie);
  RunCommand("ffmpeg -loglevel error -y -i " + movie + " -c copy -f image2 " + folder.File("s%d.bin"));
  RunCommand("ffmpeg -loglevel error -y -i " + movie + " -f rawvideo -pix_fmt " + referenceFormat + " " + frames);
  for (int k = 1; k <= kFrames; ++k) {
    const std::string sample = folder.File("s" + std::to_string(k) + ".bin");
    // A missing file shortens the list instead of failing here; the caller's check for three
    // samples reports it.
    if (std::filesystem::exists(sample)) e.samples.push_back(ReadBytes(sample));
  }
  const Bytes all = std::filesystem::exists(frames) ? ReadBytes(frames) : Bytes();
  for (size_t at = 0; at + frameBytes <= all.size(); at += frameBytes)
    e.frames.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at),
                          all.begin() + static_cast<std::ptrdiff_t>(at + frameBytes));
  return e;
}

}  // namespace

TEST(QuickTimeDecoders, SamplesEncodedByFfmpegDecodeToTheFramesFfmpegDecodes) {
  if (!HaveTool("ffmpeg")) GTEST_SKIP() << "ffmpeg missing";
  struct Case {
    const char* name;
    const char* codec;
    const char* pixelFormat;
    const char* extension;
    uint32_t code;  // 0: the AVI decoder
    int depth;
    const char* reference;  // bgra: compare blue, green, red; rgb555le: the 5-bit components; pal8: indexes
  } cases[] = {
      {"raw 24", "rawvideo", "rgb24", "mov", CQuickTimeMovie::Code("raw "), 24, "bgra"},
      {"raw 32", "rawvideo", "argb", "mov", CQuickTimeMovie::Code("raw "), 32, "bgra"},
      {"raw 16", "rawvideo", "rgb555be", "mov", CQuickTimeMovie::Code("raw "), 16, "rgb555le"},
      {"animation 24", "qtrle", "rgb24", "mov", CQuickTimeMovie::Code("rle "), 24, "bgra"},
      {"animation 32", "qtrle", "argb", "mov", CQuickTimeMovie::Code("rle "), 32, "bgra"},
      {"animation 16", "qtrle", "rgb555be", "mov", CQuickTimeMovie::Code("rle "), 16, "rgb555le"},
      {"animation grey", "qtrle", "gray", "mov", CQuickTimeMovie::Code("rle "), 8, "pal8"},
      {"apple video", "rpza", "rgb555be", "mov", CQuickTimeMovie::Code("rpza"), 16, "rgb555le"},
      {"apple graphics", "smc", "pal8", "mov", CQuickTimeMovie::Code("smc "), 8, "pal8"},
      {"video 1", "msvideo1", "rgb555le", "avi", 0, 16, "rgb555le"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string reference = c.reference;
    const bool indexed = reference == "gray" || reference == "pal8";
    const size_t pixels = static_cast<size_t>(kWidth) * kHeight;
    // With 512 pixels a bgra frame takes 2048 bytes, rgb555le 1024 and pal8 1536, because ffmpeg
    // puts a palette of 256 four-byte entries after the indexes.
    const size_t frameBytes = reference == "bgra" ? 4 * pixels : reference == "rgb555le" ? 2 * pixels
                              : reference == "pal8" ? pixels + 1024 : pixels;
    const Encoded e = Encode(folder, c.codec, c.pixelFormat, c.extension, c.reference, frameBytes);
    ASSERT_EQ(e.samples.size(), static_cast<size_t>(kFrames)) << c.name;
    ASSERT_EQ(e.frames.size(), static_cast<size_t>(kFrames)) << c.name;
    // One buffer serves the three frames of a case, because a sample may code just what changed
    // since the frame before; clearing it in between would lose the unchanged pixels. Its 2880
    // bytes exceed the 2048 that four bytes per pixel need.
    Bytes buffer((kHeight + 4) * (kWidth + 4) * 4, 0);
    for (int k = 0; k < kFrames; ++k) {
      const Bytes& s = e.samples[k];
      const int ok = c.code ? CQuickTimeMovie::DecodeSample(buffer.data(), s.data(), s.size(), kWidth, kHeight, c.depth,
                                                            nullptr, c.code)
                            : DecodeVideo1Rgb15(buffer.data(), s.data(), s.size(), kWidth, kHeight, nullptr);
      ASSERT_EQ(ok, 1) << c.name << " frame " << k;
      const Bytes& f = e.frames[k];
      int differ = 0;
      for (size_t i = 0; i < pixels; ++i) {
        if (indexed) {
          differ += buffer[i] != f[i];
        } else if (reference == "bgra") {
          differ += buffer[4 * i] != f[4 * i] || buffer[4 * i + 1] != f[4 * i + 1] || buffer[4 * i + 2] != f[4 * i + 2];
        } else {
          // A little-endian word with blue in bits 0 to 4, green in 5 to 9 and red in 10 to 14.
          // Comparing the top five bits of the decoded bytes leaves the lower three free: 0x7C00
          // gives red 31, which matches 0xF8 as well as 0xFF.
          const int v = f[2 * i] | f[2 * i + 1] << 8;
          differ += buffer[4 * i] >> 3 != (v & 31) || buffer[4 * i + 1] >> 3 != ((v >> 5) & 31) ||
                    buffer[4 * i + 2] >> 3 != ((v >> 10) & 31);
        }
      }
      EXPECT_EQ(differ, 0) << c.name << " frame " << k;
    }
  }
}

TEST(QuickTimeDecoders, UncompressedShallowDepthsAndAnimationEdges) {
  Bytes out(64, 0xEE);
  // Two rows of eight pixels, one byte each, highest bit first: 0xA5 is 10100101.
  const Bytes bits{0xA5, 0x0F};
  ASSERT_EQ(CQuickTimeMovie::DecodeSample(out.data(), bits.data(), bits.size(), 8, 2, 1, nullptr,
                                          CQuickTimeMovie::Code("raw ")), 1);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), (Bytes{1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 1, 1}));
  // High nibble first, so these are the pixels 0, 15, 3, 10. The palette passed below is all zero;
  // getting the plain indexes back shows that its presence, not its colours, changes the output.
  const Bytes nibbles{0x0F, 0x3A};
  uint8_t palette[1024] = {};
  ASSERT_EQ(CQuickTimeMovie::DecodeRaw4(out.data(), nibbles.data(), 2, 4, 1, nullptr), 1);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{0, 240, 48, 160})) << "without a palette: nibble x 16";
  ASSERT_EQ(CQuickTimeMovie::DecodeRaw4(out.data(), nibbles.data(), 2, 4, 1, palette), 1);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{0, 15, 3, 10}));
  ASSERT_EQ(CQuickTimeMovie::DecodeRaw8(out.data(), nullptr, 0, 4, 1, nullptr), 1) << "an empty sample";
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{0, 15, 3, 10})) << "leaves the frame as it was";

  // 8-bit Animation updating lines 1 and 2 of 4 (header bit 8) keeps the rest.
  Bytes frame(16 * 4, 7);
  const Bytes partial{0, 0, 0, 0, 0, 8, 0, 1, 0, 0, 0, 2, 0, 0,
                      1, 0x01, 1, 2, 3, 4, 0xFF,        // line 1: one unit of four pixels
                      2, 0xFE, 9, 9, 9, 9, 0xFF,        // line 2: skip one unit, repeat twice
                      0};
  ASSERT_EQ(CQuickTimeMovie::DecodeAnimation(frame.data(), partial.data(), partial.size(), 16, 4, 8), 1);
  EXPECT_EQ(Bytes(frame.begin() + 16, frame.begin() + 20), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(Bytes(frame.begin() + 36, frame.begin() + 44), (Bytes{9, 9, 9, 9, 9, 9, 9, 9}));
  EXPECT_EQ(frame[44], 7);
  EXPECT_EQ(frame[0], 7);
  EXPECT_EQ(frame[63], 7);
  EXPECT_EQ(frame[20], 7);
  // 1-bit Animation: clear bits give 1.
  Bytes mono(16, 5);
  // 0x80 starts the row without a skip and 0x01 copies one unit of 16 pixels. In 0xF0, 0x0F the
  // first and last four bits are set and give 0; the eight between give 1.
  const Bytes one{0, 0, 0, 0, 0, 0, 0x80, 0x01, 0xF0, 0x0F, 0, 0};
  ASSERT_EQ(CQuickTimeMovie::DecodeAnimation(mono.data(), one.data(), one.size(), 16, 1, 1), 1);
  EXPECT_EQ(mono[0], 0);
  EXPECT_EQ(mono[4], 1);
  EXPECT_EQ(mono[15], 0);
  // Short samples: unchanged and fine, except at 16 bits.
  const Bytes tiny{1, 2, 3};
  EXPECT_EQ(CQuickTimeMovie::DecodeAnimation(frame.data(), tiny.data(), tiny.size(), 16, 4, 8), 1);
  EXPECT_EQ(CQuickTimeMovie::DecodeAnimation(frame.data(), tiny.data(), tiny.size(), 16, 4, 16), 0);
  EXPECT_EQ(CQuickTimeMovie::DecodeSample(frame.data(), tiny.data(), tiny.size(), 16, 4, 12, nullptr,
                                          CQuickTimeMovie::Code("rle ")), 0)
      << "no decoder for that depth";
}

TEST(QuickTimeDecoders, MalformedSamplesFailWithoutLeavingTheirBounds) {
  // Each runs past its data or codes pixels outside the picture.
  struct Case {
    const char* name;
    uint32_t codec;
    int depth;
    Bytes sample;
  } cases[] = {
      {"animation skip past the row", CQuickTimeMovie::Code("rle "), 24, {0, 0, 0, 0, 0, 0, 200, 0x01, 1, 2, 3, 0xFF}},
      {"animation run past the row", CQuickTimeMovie::Code("rle "), 32, {0, 0, 0, 0, 0, 0, 1, 0x81, 1, 2, 3, 4, 0xFF}},
      {"animation lines past the picture", CQuickTimeMovie::Code("rle "), 16,
       {0, 0, 0, 0, 0, 8, 0, 3, 0, 0, 0, 5, 0, 0, 1, 0xFF, 1, 0xFF, 1, 0xFF}},
      {"animation ends in a run", CQuickTimeMovie::Code("rle "), 8, {0, 0, 0, 0, 0, 0, 1, 0x05, 1, 2}},
      {"apple video length", CQuickTimeMovie::Code("rpza"), 16, {0xE1, 0, 0, 9, 0xA0, 0x7F, 0xFF, 0, 0}},
      {"apple video too many blocks", CQuickTimeMovie::Code("rpza"), 16, {0xE1, 0, 0, 7, 0xBF, 0x7F, 0xFF}},
      {"apple video opcode", CQuickTimeMovie::Code("rpza"), 16, {0xE1, 0, 0, 5, 0xE0}},
      {"apple graphics repeat before the first", CQuickTimeMovie::Code("smc "), 8, {0x80, 0, 0, 5, 0x20}},
      {"apple graphics colours cut", CQuickTimeMovie::Code("smc "), 8, {0x80, 0, 0, 6, 0x80, 1}},
      {"planar rows past the data", CQuickTimeMovie::Code("8BPS"), 8, {0, 200, 0, 1, 0x05, 1}},
  };
  for (const Case& c : cases) {
    // A buffer of exactly the picture, so any stray write is caught by the sanitizers.
    std::vector<uint8_t> buffer(8 * 4 * 4);
    EXPECT_EQ(CQuickTimeMovie::DecodeSample(buffer.data(), c.sample.data(), c.sample.size(), 8, 4, c.depth, nullptr,
                                            c.codec), 0)
        << c.name;
  }
  std::vector<uint8_t> buffer(8 * 4 * 4);
  const Bytes cut{0x12, 0x00, 0x01};  // two colours promised, none given
  EXPECT_EQ(DecodeVideo1Rgb15(buffer.data(), cut.data(), cut.size(), 8, 4, nullptr), 0);
  // The little-endian word 0xFC00 is the fill flag 0x8000 plus red 31, and 31 << 3 gives the 0xF8
  // expected below. The picture is now 4 x 4, a single block.
  const Bytes fill{0x00, 0x80 | 0x7C, 0x00, 0x00};  // a red block, then the end
  ASSERT_EQ(DecodeVideo1Rgb15(buffer.data(), fill.data(), fill.size(), 4, 4, nullptr), 1);
  EXPECT_EQ(buffer[2], 0xF8) << "red";
  EXPECT_EQ(buffer[0], 0) << "blue";
}
