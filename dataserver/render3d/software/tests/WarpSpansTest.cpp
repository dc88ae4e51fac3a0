/*
 * Runs the span samplers and fills one destination element at a time on tiny sources and compares
 * the results with hand-worked numbers or an integer model. Args packs a call's parameters, with
 * positions in 16.16 fixed point, and PackedModel recomputes one byte lane of the packed sampler.
 * The random and colour-over tests build their expected pixels from that model, so its truncating
 * shifts must follow the sampler's bit for bit.
 */
#include "dataserver/render3d/software/WarpSpans.h"

#include <gtest/gtest.h>

#include "platform/com/HResult.h"

#include <cstdint>
#include <random>
#include <vector>

namespace {

// The stride counts source elements, so 2 describes a 2 x 2 source. The zero steps suffice for the
// one-element spans sampled here.
WarpSpanArgs Args(void* dest, const void* source, int count, int stride, LONG u, LONG v, LONG du = 0, LONG dv = 0,
                  DWORD p = 0, double brightness = 1.0) {
  // The initialiser is positional and depends on the field order of WarpSpanArgs; the brightness
  // parameters start at 0 and are filled by the split below.
  WarpSpanArgs a{dest, source, count, stride, 2, u, v, du, dv, p, 0, 0, 0};
  SplitWarpParameterDouble(brightness, &a.parameter2, &a.parameter3);
  return a;
}

// The packed colour sampler's lanes, from its definition.
uint32_t PackedModel(const uint32_t* p, int stride, LONG u, LONG v, bool shifted, int lane) {
  // Widens a byte to 15 bits, 255 becoming 32767. Each of the two weightings then loses two bits,
  // giving 8191 and 2047, and the final shift by 3 returns 255.
  auto e = [lane](uint32_t pixel) { return static_cast<int32_t>((((pixel >> (8 * lane)) & 0xFF) * 257) >> 1); };
  // Fractions keep 14 bits, so a pair of weights sums to 0x4000.
  const int32_t fx = (u & 0xFFFF) >> 2, fy = (v & 0xFFFF) >> 2;
  auto hi = [](int32_t a, int32_t b) { return (a * b) >> 16; };
  const int32_t top = hi(e(p[0]), 0x4000 - fx) + hi(e(p[1]), fx);
  const int32_t bottom = hi(e(p[stride]), 0x4000 - fx) + hi(e(p[stride + 1]), fx);
  const int32_t s = hi(top, 0x4000 - fy) + hi(bottom, fy);
  // The unshifted sum, at most 2047, is what the colour-over test needs for its own products.
  if (!shifted) return static_cast<uint32_t>(s);
  const int32_t b = s >> 3;
  return static_cast<uint32_t>(b < 0 ? 0 : (b > 255 ? 255 : b));
}

TEST(WarpSpans, ThePackedColourSamplerReturnsAPixelItSitsOnForEveryByteValue) {
  for (int value = 0; value < 256; ++value) {
    const uint32_t pixel = static_cast<uint32_t>(value) * 0x01010101u;
    const uint32_t source[4] = {pixel, 0, 0, 0};
    uint32_t out = 0;
    SampleColorMmx(Args(&out, source, 1, 2, 0, 0));
    EXPECT_EQ(out, pixel) << value;
  }
}

TEST(WarpSpans, SamplersBetweenZeroAnd255) {
  // Halfway between 0 and 255 the lane goes 4095, 1023, 127: truncated, not rounded up to 128.
  const uint32_t source[4] = {0, 0x00FFFFFF, 0, 0x00FFFFFF};
  uint32_t packed = 0, plain = 0;
  SampleColorMmx(Args(&packed, source, 1, 2, 0x8000, 0));
  SampleColor(Args(&plain, source, 1, 2, 0x8000, 0));
  EXPECT_EQ(packed & 0xFFFFFF, 0x7F7F7Fu);
  EXPECT_EQ(plain, 0x7F7F7Fu);  // fourth byte 0
}

TEST(WarpSpans, ThePackedColourSamplerMatchesItsLaneModelOnRandomInputs) {
  std::mt19937 random(7);
  std::vector<uint32_t> source(64 * 64);
  for (uint32_t& p : source) p = random();
  // The whole part stays at or below 61, so the right and lower neighbours remain inside the 64 x
  // 64 source.
  std::uniform_int_distribution<LONG> position(0, (62 << 16) - 1);
  for (int i = 0; i < 5000; ++i) {
    const LONG u = position(random), v = position(random);
    uint32_t out = 0;
    SampleColorMmx(Args(&out, source.data(), 1, 64, u, v));
    const uint32_t* p = source.data() + (u >> 16) + (v >> 16) * 64;
    uint32_t expected = 0;
    for (int lane = 0; lane < 4; ++lane) expected |= PackedModel(p, 64, u, v, true, lane) << (8 * lane);
    ASSERT_EQ(out, expected) << u << " " << v;
  }
}

TEST(WarpSpans, ShadowCanvasSamplersScaleTheColourByTheIntensity) {
  // Four equal samples make the position irrelevant; 254 is 255 * 255 >> 8.
  const BYTE source[4] = {255, 255, 255, 255};
  uint32_t packed = 0, plain = 0;
  SampleShadowCanvasMmx(Args(&packed, source, 1, 2, 0x4000, 0x4000, 0, 0, 0x00FFFFFF));
  SampleShadowCanvas(Args(&plain, source, 1, 2, 0x4000, 0x4000, 0, 0, 0x00FFFFFF));
  EXPECT_EQ(packed, 0xFFFEFEFEu);
  EXPECT_EQ(plain, 0xFFFEFEFEu);
}

struct OverCase {
  const char* name;
  uint32_t source, old;
  double brightness;
};

TEST(WarpSpans, PackedColourOverBlendsByTheTransmittanceAndTheBrightness) {
  // S lanes of a pixel sat on: ((b * 257) >> 1) >> 4; byte 3 becomes S3 >> 3.
  const OverCase cases[] = {
      {"brightness 0 keeps the old colour times the transmittance", 0xFF404040, 0x00C8C8C8, 0.0},
      {"opaque source replaces the old colour", 0x00FFFFFF, 0x00505050, 1.0},
      {"half transmittance", 0x80202020, 0x00404040, 1.0},
      {"brightness 5 brightens instead of wrapping", 0x00202020, 0x00000000, 5.0},
  };
  for (const OverCase& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t source[4] = {c.source, 0, 0, 0};
    uint32_t out = c.old;
    SampleColorOverMmx(Args(&out, source, 1, 2, 0, 0, 0, 0, 0, c.brightness));
    const int32_t s3 = PackedModel(source, 2, 0, 0, false, 3);
    uint32_t expected = static_cast<uint32_t>((s3 * 8192) >> 16) << 24;
    // Brightness in units of 1/8192: 5.0 is 40960, beyond a signed 16-bit lane, while 3.99 is
    // 32686 and still fits.
    const int64_t g = static_cast<int64_t>(c.brightness * 8192);
    for (int k = 0; k < 3; ++k) {
      const int64_t old = (c.old >> (8 * k)) & 0xFF;
      // For half transmittance s3 is 1028: old 0x40 contributes 32 and source 0x20 another 32,
      // giving 0x40.
      int64_t value = ((((old * 257) >> 3) * s3) >> 16) + ((PackedModel(source, 2, 0, 0, false, k) * g) >> 16);
      expected |= static_cast<uint32_t>(value > 255 ? 255 : value) << (8 * k);
    }
    EXPECT_EQ(out, expected);
    if (c.brightness == 5.0) {
      uint32_t atFour = 0;
      SampleColorOverMmx(Args(&atFour, source, 1, 2, 0, 0, 0, 0, 0, 3.99));
      EXPECT_GT(out & 0xFF, atFour & 0xFF);
    }
  }
}

TEST(WarpSpans, PlainColourOverAddsTheBrightenedColourToTheAttenuatedDestination) {
  const uint32_t source[4] = {0x80102030, 0, 0, 0};
  uint32_t out = 0x00FF8040;
  SampleColorOver(Args(&out, source, 1, 2, 0, 0, 0, 0, 0, 2.0));
  // byte k = min(255, old * 128 >> 8 + c * 512 >> 8)
  EXPECT_EQ(out, 0x80U << 24 | (0x7F + 0x20) << 16 | (0x40 + 0x40) << 8 | (0x20 + 0x60));
}

TEST(WarpSpans, FloatSamplerInterpolatesInWholeNumbers) {
  const float source[4] = {10.0f, 20.0f, 30.0f, 40.0f};
  float out = 0;
  SampleFloat(Args(&out, source, 1, 2, 0x8000, 0x8000));
  EXPECT_FLOAT_EQ(out, 25.0f);
  // Both rows are equal, so only the column fraction matters, here with negative values.
  const float negative[4] = {-10.0f, -20.0f, -10.0f, -20.0f};
  SampleFloat(Args(&out, negative, 1, 2, 0x8000, 0));
  EXPECT_FLOAT_EQ(out, -15.0f);
}

TEST(WarpSpans, FillsWriteWordsOrBytes) {
  uint32_t words[5] = {0};
  FillWords(words, 4, 0xA1B2C3D4);
  EXPECT_EQ(words[3], 0xA1B2C3D4u);
  EXPECT_EQ(words[4], 0u);
  // Six bytes is no multiple of four; the seventh guards the end, and the value's low byte is the
  // one written.
  BYTE bytes[7] = {0};
  FillBytes(bytes, 6, 0xA1B2C3D4);
  EXPECT_EQ(bytes[5], 0xD4);
  EXPECT_EQ(bytes[6], 0);
}

}  // namespace
