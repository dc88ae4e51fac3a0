#pragma once
// Movies in the QuickTime file format. This part holds the sample decoders:
// each unpacks one video sample into a decode buffer that the caller owns
// and keeps from frame to frame (indexed output one byte per pixel, colour
// output blue, green, red and a fourth byte per pixel; rows of decode-width
// pixels, top row first). Every read stays inside the sample's bytes and
// every write inside width x height pixels: a malformed sample fails.
// Stateless; any thread.
#include <cstddef>
#include <cstdint>

class CQuickTimeMovie {
 public:
  // The four-character code of a codec as it stands in the file.
  static constexpr uint32_t Code(const char (&c)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(c[0])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(c[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(c[2])) << 8 | static_cast<uint8_t>(c[3]);
  }
  // Whether a decoder writes one byte (palette index) per pixel.
  static bool IsIndexed(uint32_t codec, int depth);

  // 1 decoded, 0 failed or no decoder for the codec and depth. `palette`
  // (256 x blue, green, red, 0) may be null.
  static int DecodeSample(uint8_t* buffer, const uint8_t* sample, size_t bytes, int width, int height, int depth,
                          const uint8_t* palette, uint32_t codec);

  static int DecodeRaw1(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
  static int DecodeRaw4(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
  static int DecodeRaw8(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
  static int DecodeRaw16(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
  static int DecodeRaw24(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
  static int DecodeRaw32(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
  // Animation at depth 1, 2, 4, 8, 16, 24 or 32.
  static int DecodeAnimation(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, int depth);
  static int DecodeAppleVideo(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                              const uint8_t* palette);
  static int DecodeAppleGraphics(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                                 const uint8_t* palette);
  static int DecodePlanarRgb8(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                              const uint8_t* palette);
  static int DecodePlanarRgb24(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                               const uint8_t* palette);
  static int DecodeComponentVideo(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height,
                                  const uint8_t* palette);
};

// Microsoft Video 1 at 16 bits (4 x 4 blocks, bottom block row first) into
// blue, green, red, 0 pixels of rows of `width`, top row first. 1 decoded,
// 0 for data that ends early or codes past the picture.
int DecodeVideo1Rgb15(uint8_t* out, const uint8_t* in, size_t bytes, int width, int height, const uint8_t* palette);
