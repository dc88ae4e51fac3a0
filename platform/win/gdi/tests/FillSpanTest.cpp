// Spans of a row filled at once against the same pixels set one by one, in
// every layout, for lengths on both sides of each fast form's threshold.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/win/gdi/PixelSurface.h"

namespace FillSpanTests {
namespace {

using yrel::platform::gdi::PixelSurface;

constexpr int kWidth = 700, kHeight = 3;

void Pattern(PixelSurface& s) {
  for (size_t i = 0; i < s.ByteSize(); ++i) s.Bits()[i] = BYTE(i * 37 + (i >> 5) * 11);
}

TEST(FillSpanTest, SameBytesAsEveryPixelSet) {
  std::vector<std::pair<int, int>> spans;
  for (int length = 0; length <= 140; ++length)
    for (int left : {0, 1, 2, 3, 7}) spans.push_back({left, left + length});
  for (int length : {191, 192, 193, 255, 256, 257, 300, 511, 512, 513, 640})
    for (int left : {0, 1, 3, 5, 17}) spans.push_back({left, left + length});
  spans.push_back({0, kWidth});
  spans.push_back({kWidth - 1, kWidth});
  for (int bpp : {8, 24, 32})
    for (bool topDown : {true, false})
      for (uint32_t value : {0x00000000u, 0x00FFFFFFu, 0xFF123456u, 0x00A5C3E1u}) {
        PixelSurface filled(kWidth, kHeight, bpp, topDown), set(kWidth, kHeight, bpp, topDown);
        for (const auto& [left, right] : spans) {
          Pattern(filled), Pattern(set);
          filled.FillSpan(1, left, right, value);
          for (int x = left; x < right; ++x) set.Set(x, 1, value);
          ASSERT_EQ(std::memcmp(filled.Bits(), set.Bits(), set.ByteSize()), 0)
              << bpp << " bits, " << (topDown ? "top-down" : "bottom-up") << ", value " << std::hex << value
              << std::dec << ", span " << left << ".." << right;
        }
        // Something was written: the last span covers the row's last pixel.
        PixelSurface untouched(kWidth, kHeight, bpp, topDown);
        Pattern(untouched);
        EXPECT_NE(std::memcmp(filled.Bits(), untouched.Bits(), set.ByteSize()), 0);
      }
}

}  // namespace
}  // namespace FillSpanTests
