#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dataserver/overlay/VectorOverlay.h"

namespace {
const RECT kOpen{-100000, -100000, 100000, 100000};

bool Bit(const DWORD* mask, const RECT& r, long x, long y) {
  const long words = (r.right - r.left + 31) / 32;
  const long k = x - r.left;
  return (mask[(y - r.top) * words + k / 32] >> (k % 32)) & 1;
}

std::vector<std::pair<long, long>> SetPixels(const DWORD* mask, const RECT& r) {
  std::vector<std::pair<long, long>> pixels;
  for (long y = r.top; y < r.bottom; ++y)
    for (long x = r.left; x < r.right; ++x)
      if (Bit(mask, r, x, y)) pixels.push_back({x, y});
  return pixels;
}

struct MaskCase {
  const char* name;
  int type;
  std::vector<OverlayPoint> knots;
  RECT boundary;
  double yScale;
  BOOL outline;
  RECT expected;
  long expectedPixels;
};

class ElementMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ElementMaskTest, BoundsAndPixelsOfOneElement) {
  const MaskCase& c = GetParam();
  CVectorOverlay* overlay = new CVectorOverlay;
  ASSERT_EQ(overlay->AddElement(c.type, c.knots.data(), static_cast<int>(c.knots.size())), 0);
  DWORD* mask = nullptr;
  RECT bounds{};
  ASSERT_TRUE(overlay->MakeRoiMask(&mask, &bounds, c.boundary, 0, c.yScale, c.outline));
  EXPECT_EQ(bounds.left, c.expected.left);
  EXPECT_EQ(bounds.top, c.expected.top);
  EXPECT_EQ(bounds.right, c.expected.right);
  EXPECT_EQ(bounds.bottom, c.expected.bottom);
  if (c.expectedPixels == 0) {
    EXPECT_EQ(mask, nullptr);
  } else {
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(static_cast<long>(SetPixels(mask, bounds).size()), c.expectedPixels);
  }
  std::free(mask);
  overlay->DropUse();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ElementMaskTest,
    ::testing::Values(
        MaskCase{"RectangleInteriorOnly", kOverlayRectangle, {{10, 10}, {20, 20}}, kOpen, 1.0, FALSE, {11, 11, 20, 20}, 81},
        MaskCase{"RectangleWithOutline", kOverlayRectangle, {{10, 10}, {20, 20}}, kOpen, 1.0, TRUE, {10, 10, 21, 21}, 121},
        MaskCase{"ClippedToBoundary", kOverlayRectangle, {{10, 10}, {20, 20}}, {15, 0, 100, 13}, 1.0, TRUE, {15, 10, 21, 13}, 18},
        MaskCase{"WhollyOutsideIsEmpty", kOverlayRectangle, {{10, 10}, {20, 20}}, {50, 50, 60, 60}, 1.0, TRUE, {0, 0, 0, 0}, 0},
        MaskCase{"RowScaleStretchesY", kOverlayRectangle, {{0, 10}, {3, 20}}, kOpen, 2.0, TRUE, {0, 20, 4, 41}, 84},
        MaskCase{"TriangleHasArea", kOverlayClosedPolyLine, {{0, 0}, {10, 0}, {0, 10}}, kOpen, 1.0, TRUE, {0, 0, 11, 11}, 66},
        MaskCase{"WideMaskRowsOfTwoWords", kOverlayRectangle, {{0, 0}, {32, 1}}, kOpen, 1.0, TRUE, {0, 0, 33, 2}, 66}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoiMaskTest, CircleIsRoundAndSymmetric) {
  CVectorOverlay* overlay = new CVectorOverlay;
  const OverlayPoint circle[] = {{50, 50}, {60, 50}};
  overlay->AddElement(kOverlayCircle, circle, 2);
  DWORD* mask = nullptr;
  RECT r{};
  ASSERT_TRUE(overlay->MakeRoiMask(&mask, &r, kOpen, 0, 1.0, FALSE));
  const auto pixels = SetPixels(mask, r);
  // pi r^2 with r = 10, less the outline ring.
  EXPECT_GT(pixels.size(), 250u);
  EXPECT_LT(pixels.size(), 330u);
  EXPECT_TRUE(Bit(mask, r, 50, 50));
  EXPECT_EQ(Bit(mask, r, 45, 50), Bit(mask, r, 55, 50));
  EXPECT_FALSE(Bit(mask, r, r.left, r.top));  // the box corner is outside the circle
  std::free(mask);
  overlay->DropUse();
}

TEST(RoiMaskTest, UnionOfEnabledElementsSkipsLinesAndDisabledOnes) {
  CVectorOverlay* overlay = new CVectorOverlay;
  const OverlayPoint line[] = {{0, 0}, {100, 100}};
  const OverlayPoint a[] = {{0, 0}, {3, 3}};
  const OverlayPoint b[] = {{40, 10}, {42, 12}};
  const OverlayPoint c[] = {{70, 70}, {80, 80}};
  overlay->AddElement(kOverlayLine, line, 2);
  RECT r{};
  EXPECT_FALSE(overlay->MakeRoiMask(nullptr, &r, kOpen, -1, 1.0, TRUE)) << "a line alone has no area";
  overlay->AddElement(kOverlayRectangle, a, 2);
  overlay->AddElement(kOverlayRectangle, b, 2);
  overlay->AddElement(kOverlayRectangle, c, 2);
  overlay->EnableElement(3, FALSE);
  DWORD* mask = nullptr;
  ASSERT_TRUE(overlay->MakeRoiMask(&mask, &r, kOpen, -1, 1.0, TRUE));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 43);
  EXPECT_EQ(r.bottom, 13);
  EXPECT_EQ(SetPixels(mask, r).size(), 16u + 9u);
  EXPECT_TRUE(Bit(mask, r, 41, 11));
  EXPECT_FALSE(Bit(mask, r, 20, 5));
  std::free(mask);
  EXPECT_FALSE(overlay->MakeRoiMask(nullptr, &r, kOpen, 9, 1.0, TRUE)) << "bad index";
  overlay->DropUse();
}

TEST(RoiMaskTest, NoEnabledElementFails) {
  CVectorOverlay* overlay = new CVectorOverlay;
  RECT r{};
  EXPECT_FALSE(overlay->MakeRoiMask(nullptr, &r, kOpen, -1, 1.0, TRUE));
  const OverlayPoint a[] = {{0, 0}, {3, 3}};
  overlay->AddElement(kOverlayRectangle, a, 2);
  overlay->EnableElement(0, FALSE);
  EXPECT_FALSE(overlay->MakeRoiMask(nullptr, &r, kOpen, -1, 1.0, TRUE));
  EXPECT_FALSE(overlay->IsElementEnabled(-1));
  overlay->DropUse();
}
}  // namespace
