#include <gtest/gtest.h>

#include <cmath>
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

// The even-odd rule pixel by pixel, as a reference for the scan-line fill.
bool InsideByRule(const std::vector<OverlayPoint>& poly, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const OverlayPoint& a = poly[i];
    const OverlayPoint& b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

TEST(RoiMaskTest, TheInteriorOfAnyPolygonIsWhatTheEvenOddRuleGives) {
  const std::vector<std::vector<OverlayPoint>> polygons = {
      {{0.5, 0.5}, {30.2, 3.7}, {12.9, 25.1}},
      {{0, 0}, {40, 0}, {40, 30}, {20, 10}, {0, 30}},                 // concave
      {{5, 5}, {35, 25}, {35, 5}, {5, 25}},                            // self-crossing bow tie
      {{-7.25, 3.5}, {14.75, -9.5}, {22.5, 17.25}, {3, 11}, {9, 2}},  // partly at negative coordinates
  };
  for (size_t n = 0; n < polygons.size(); ++n) {
    const auto& knots = polygons[n];
    CVectorOverlay* overlay = new CVectorOverlay;
    overlay->AddElement(kOverlayClosedPolyLine, knots.data(), static_cast<int>(knots.size()));
    DWORD* mask = nullptr;
    RECT r{};
    ASSERT_TRUE(overlay->MakeRoiMask(&mask, &r, kOpen, 0, 1.0, FALSE)) << n;
    for (long y = -20; y < 50; ++y)
      for (long x = -20; x < 50; ++x) {
        const bool inMask = mask && x >= r.left && x < r.right && y >= r.top && y < r.bottom && Bit(mask, r, x, y);
        // Interior pixels on the drawn outline are left out of an interior-only mask.
        if (inMask) EXPECT_TRUE(InsideByRule(knots, x, y)) << n << " at " << x << "," << y;
      }
    long interior = 0, ruled = 0;
    for (long y = r.top; y < r.bottom; ++y)
      for (long x = r.left; x < r.right; ++x) interior += Bit(mask, r, x, y);
    DWORD* whole = nullptr;
    RECT w{};
    ASSERT_TRUE(overlay->MakeRoiMask(&whole, &w, kOpen, 0, 1.0, TRUE)) << n;
    for (long y = w.top; y < w.bottom; ++y)
      for (long x = w.left; x < w.right; ++x)
        if (InsideByRule(knots, x, y)) {
          ++ruled;
          EXPECT_TRUE(Bit(whole, w, x, y)) << n << ": inside pixel " << x << "," << y << " missing with the outline";
        }
    EXPECT_GT(interior, 0) << n;
    EXPECT_LE(interior, ruled) << n;
    std::free(mask);
    std::free(whole);
    overlay->DropUse();
  }
}

// Knots far outside the boundary, and knots that are no numbers: the mask is
// made within the boundary at once, or refused; it never hangs.
TEST(RoiMaskTest, FarOrBrokenKnotsGiveAnAnswerAtOnce) {
  const RECT image{0, 0, 512, 512};
  {
    CVectorOverlay* overlay = new CVectorOverlay;
    const OverlayPoint huge[] = {{-1e15, -1e15}, {1e15, 1e15}};
    overlay->AddElement(kOverlayRectangle, huge, 2);
    DWORD* mask = nullptr;
    RECT r{};
    ASSERT_TRUE(overlay->MakeRoiMask(&mask, &r, image, 0, 1.0, TRUE));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 512);
    EXPECT_EQ(r.bottom, 512);
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(Bit(mask, r, 0, 0));
    EXPECT_TRUE(Bit(mask, r, 511, 511));
    std::free(mask);
    overlay->DropUse();
  }
  {
    CVectorOverlay* overlay = new CVectorOverlay;
    const OverlayPoint triangle[] = {{10, 10}, {1e300, 20}, {10, 30}};
    overlay->AddElement(kOverlayClosedPolyLine, triangle, 3);
    DWORD* mask = nullptr;
    RECT r{};
    ASSERT_TRUE(overlay->MakeRoiMask(&mask, &r, image, 0, 1.0, TRUE));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 512);
    std::free(mask);
    overlay->DropUse();
  }
  for (double bad : {std::nan(""), HUGE_VAL}) {
    CVectorOverlay* overlay = new CVectorOverlay;
    const OverlayPoint broken[] = {{10, 10}, {bad, 20}, {10, 30}};
    overlay->AddElement(kOverlayClosedPolyLine, broken, 3);
    DWORD* mask = nullptr;
    RECT r{};
    EXPECT_FALSE(overlay->MakeRoiMask(&mask, &r, image, 0, 1.0, TRUE)) << bad;
    EXPECT_EQ(mask, nullptr);
    overlay->DropUse();
  }
}
}  // namespace
