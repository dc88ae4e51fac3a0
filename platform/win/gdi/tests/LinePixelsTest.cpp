// Line pixels: the same walk whatever the line's length, with a line that
// runs far off every surface walked only where a surface could be.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/win/gdi/ShapeRaster.h"

namespace {

using yrel::platform::gdi::LinePixels;

// Checks LinePixels against a plain Bresenham walk that takes every step in 64-bit integers and
// keeps the pixels whose coordinates are both within kReach of zero. The first test compares the
// two lists pixel by pixel and in order; the second checks lines spanning most of the 32-bit range
// by count and end pixels alone. A line includes its start and leaves out its end, so one from a
// point to itself has no pixels.
constexpr int64_t kReach = int64_t(1) << 17;

// Every step of the walk from the start, kept where it is within reach.
std::vector<POINT> WalkedFromTheStart(POINT from, POINT to) {
  std::vector<POINT> pixels;
  int64_t dx = std::llabs(int64_t(to.x) - from.x), dy = std::llabs(int64_t(to.y) - from.y);
  int sx = to.x > from.x ? 1 : -1, sy = to.y > from.y ? 1 : -1;
  int64_t x = from.x, y = from.y;
  auto keep = [&] {
    if (std::llabs(x) <= kReach && std::llabs(y) <= kReach) pixels.push_back(POINT{int(x), int(y)});
  };
  if (dx >= dy) {
    int64_t error = 2 * dy - dx;
    for (int64_t i = 0; i < dx; ++i, x += sx) {
      keep();
      // A tie steps y only when x is growing, so both directions share their middle pixel: (0,0)
      // to (2,1) starts with error 0, steps at once and reaches (1,1), while (2,1) to (0,0) waits
      // one pixel and also passes (1,1).
      if (error > 0 || (error == 0 && sx > 0)) y += sy, error -= 2 * dx;
      error += 2 * dy;
    }
  } else {
    int64_t error = 2 * dx - dy;
    for (int64_t i = 0; i < dy; ++i, y += sy) {
      keep();
      if (error > 0 || (error == 0 && sy > 0)) x += sx, error -= 2 * dy;
      error += 2 * dx;
    }
  }
  return pixels;
}

bool Same(const std::vector<POINT>& a, const std::vector<POINT>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
  return true;
}

TEST(LinePixels, LinesInAndAcrossTheReachAreWalkedAsFromTheirStart) {
  const POINT lines[][2] = {
      {{0, 0}, {7, 3}},          {{7, 3}, {0, 0}},          {{0, 0}, {3, 7}},
      {{5, 5}, {5, 5}},          {{-3, 2}, {4, 2}},         {{2, -3}, {2, 4}},
      {{-200000, -70001}, {5000, 3}}, {{5000, 3}, {-200000, -70001}},
      {{-3000, 250000}, {17, -9}},    {{140000, 140001}, {-140002, -131000}},
  };
  for (const auto& line : lines)
    EXPECT_TRUE(Same(LinePixels(line[0], line[1]), WalkedFromTheStart(line[0], line[1])))
        << line[0].x << "," << line[0].y << " -> " << line[1].x << "," << line[1].y;
}

TEST(LinePixels, ALineFromTheFarEndOfTheCoordinatesCostsOnlyItsPartWithinReach) {
  const std::vector<POINT> horizontal = LinePixels(POINT{INT32_MIN, 5}, POINT{100, 5});
  // x runs from -131072 to 99, the end point 100 being left out: 131172 pixels.
  ASSERT_EQ(horizontal.size(), size_t(kReach + 100));
  EXPECT_EQ(horizontal.front().x, -kReach);
  EXPECT_EQ(horizontal.back().x, 99);
  const std::vector<POINT> diagonal = LinePixels(POINT{INT32_MAX, INT32_MAX}, POINT{INT32_MIN + 1, INT32_MIN + 1});
  ASSERT_EQ(diagonal.size(), size_t(2 * kReach + 1));
  for (const POINT& p : diagonal) ASSERT_EQ(p.x, p.y);
  // Here y crosses the whole reach, but x stays within nine of INT32_MIN, so no pixel is kept.
  EXPECT_TRUE(LinePixels(POINT{INT32_MIN, INT32_MIN}, POINT{INT32_MIN + 9, INT32_MAX}).empty());
}

}  // namespace
