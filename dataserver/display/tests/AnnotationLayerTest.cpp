/*
 * Adds lines and texts to a CImageDisplay over a black image, then checks the stored overlay
 * elements and the painted pixels. A Scene bundles the engine double, image, display and canvas;
 * its zoom sets how many canvas pixels one image sample covers. Since the image is black, each
 * canvas pixel of another colour counts as ink, and the bounds of the ink are compared with the
 * area reported by the add calls. Elements have to be added before Paint to show up in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/testing/LookupTableEngine.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "platform/win/gdi/WinGdi.h"

namespace AnnotationLayerTests {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// A black image of width x height samples fitted into a canvas `zoom` times
// its size, with the display's annotation layer over it.
struct Scene {
  Scene(int width, int height, int zoom) : canvas(width * zoom, height * zoom) {
    image.width = width, image.height = height;
    // Sample 0 looks up a zero-initialised table entry, which is black, so the image itself leaves
    // no ink.
    image.samples.assign(static_cast<size_t>(width) * height, 0);
    display.Parameters().m_fitToWindow = 1;
    display.Parameters().m_zoom[0] = 1.0;  // the fitted window alone scales
  }
  bool Paint() {
    // White is not black, so a spot the display fails to paint shows up as ink instead of passing
    // unnoticed.
    canvas.Fill(RGB(255, 255, 255));
    const RECT whole{0, 0, canvas.Width(), canvas.Height()};
    return display.Paint({image.Store(), canvas.Dc(), nullptr, whole, whole, TRUE}) == 1;
  }
  // Yields null when slot 0 holds no overlay or one of another type, so callers check before use.
  CVectorOverlay* Layer() const { return dynamic_cast<CVectorOverlay*>(display.GetSlotOverlay(0)); }
  // The bounds of every pixel the image does not show (right and bottom exclusive).
  RECT Ink() const {
    // Starts inverted so that the first ink pixel sets all four sides. Without ink, right stays
    // -1, which the tests use as the sign that nothing was drawn.
    RECT r{std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max(), -1, -1};
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < canvas.Width(); ++x)
        if (canvas.At(x, y) != kBlack) {
          r.left = std::min<LONG>(r.left, x), r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1), r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> all;
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < canvas.Width(); ++x) all.push_back(canvas.At(x, y));
    return all;
  }

  // Members are built in this order and destroyed in reverse, so the double is installed before
  // the display exists and removed only after it is gone.
  LookupTableEngine engine;
  TestImage image;
  CImageDisplay display;
  DibCanvas canvas;
};

std::string Show(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// An inkless result from Ink() also passes as inside an ordinary area, because its left and top
// are huge and its right and bottom are -1. Tests that rely on real ink must check for it
// separately.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

RECT Grown(RECT r, int by) {
  InflateRect(&r, by, by);
  return r;
}

TEST(AnnotationLayer, ALineIsKeptAndDrawnWithOrWithoutTheArea) {
  struct Case {
    int x1, y1, x2, y2, width;
    COLORREF colour;
  } cases[] = {
      {5, 5, 30, 5, 1, RGB(0, 255, 0)},     // horizontal, hairline
      {30, 20, 5, 6, 3, RGB(255, 0, 0)},    // ends given right to left
      {12, 25, 12, 3, 6, RGB(0, 0, 255)},   // vertical, wide
      {2, 27, 37, 2, 2, RGB(255, 255, 0)},  // diagonal upwards
  };
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.x1) + "," + std::to_string(c.y1) + " w" + std::to_string(c.width);
    // Both scenes are alive at once, so the engine of the second is the installed one. That works
    // for either, because the engine takes the image from the store passed to it, and reverse
    // destruction restores the earlier engines in order.
    Scene with(40, 30, 1), without(40, 30, 1);
    // The area starts as all zeros and must be treated as empty, not joined as a point at the
    // origin. For the first line the ink starts near (5,5), so an area reaching back to 0 would
    // fail the two-pixel looseness check below.
    RECT area{};
    ASSERT_EQ(with.display.AddDisplayLine(with.image.Store(), c.x1, c.y1, c.x2, c.y2, c.width,
                                          static_cast<int>(c.colour), &area),
              1)
        << name;
    ASSERT_EQ(without.display.AddDisplayLine(without.image.Store(), c.x1, c.y1, c.x2, c.y2, c.width,
                                             static_cast<int>(c.colour)),
              1)
        << name;
    for (Scene* s : {&with, &without}) {
      CVectorOverlay* layer = s->Layer();
      ASSERT_NE(layer, nullptr) << name;
      ASSERT_EQ(layer->GetElementCount(), 1) << name;
      OverlayElementInfo e;
      ASSERT_TRUE(layer->GetElement(0, e));
      EXPECT_EQ(e.type, kOverlayLine) << name;
      ASSERT_EQ(e.knots.size(), 2u) << name;
      EXPECT_DOUBLE_EQ(e.knots[0].x, c.x1);
      EXPECT_DOUBLE_EQ(e.knots[0].y, c.y1);
      EXPECT_DOUBLE_EQ(e.knots[1].x, c.x2);
      EXPECT_DOUBLE_EQ(e.knots[1].y, c.y2);
      EXPECT_EQ(e.colour, c.colour) << name;
      EXPECT_EQ(e.lineWidth, c.width) << name;
      ASSERT_TRUE(s->Paint()) << name;
    }
    EXPECT_EQ(with.Pixels(), without.Pixels()) << name << ": the area changes nothing drawn";
    EXPECT_TRUE(with.canvas.Holds(std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2) + 1,
                                  std::max(c.y1, c.y2) + 1, c.colour))
        << name << ": drawn in its colour between its ends";
    const RECT ink = with.Ink();
    EXPECT_TRUE(Inside(ink, area)) << name << ": ink " << Show(ink) << " outside the area " << Show(area);
    // Together with the check before it, this bounds the area from both sides: it must cover the
    // ink, yet exceed it by at most two pixels on each side.
    EXPECT_TRUE(Inside(area, Grown(ink, 2))) << name << ": the area " << Show(area) << " is loose about " << Show(ink);
  }
}

TEST(AnnotationLayer, TheAreaGrowsToCoverEveryElementAdded) {
  Scene s(60, 40, 1);
  // Starts with a non-empty area, which the calls must extend rather than replace, so its corner
  // at (1,1) has to survive both additions.
  RECT area{1, 1, 4, 4};
  ASSERT_EQ(s.display.AddDisplayLine(s.image.Store(), 20, 10, 30, 12, 1, 0xFFFFFF, &area), 1);
  EXPECT_EQ(area.left, 1);
  EXPECT_EQ(area.top, 1);
  // Right and bottom are exclusive: a line ending at pixel (30,12) needs at least 31 and 13.
  EXPECT_GE(area.right, 31);
  EXPECT_GE(area.bottom, 13);
  ASSERT_EQ(s.display.AddDisplayText(s.image.Store(), DisplayOverlayPoint{40.5, 20.5}, 12, "3", 0xFFFFFF, &area), 1);
  EXPECT_EQ(area.left, 1);
  EXPECT_EQ(area.top, 1);
  // The text starts in pixel 40, so a right edge of 41 would cover a single column; a real glyph
  // needs more.
  EXPECT_GT(area.right, 41) << Show(area);
  EXPECT_GT(area.bottom, 21) << Show(area);
  ASSERT_TRUE(s.Paint());
  EXPECT_TRUE(Inside(s.Ink(), area)) << Show(s.Ink()) << " in " << Show(area);
}

TEST(AnnotationLayer, TextsKeepTheirFractionalPointAndAreDrawnFromTheZoomedOne) {
  // At zoom 4 the point's fraction moves the drawn text by whole window pixels.
  struct Case {
    double x, y;
  } cases[] = {{2.0, 1.0}, {2.75, 1.25}, {2.5, 1.99}, {3.125, 2.5}};
  RECT reference{};
  for (const Case& c : cases) {
    Scene s(24, 12, 4);
    ASSERT_EQ(s.display.AddDisplayText(s.image.Store(), DisplayOverlayPoint{c.x, c.y}, 8, "T", 0x00FFFF), 1);
    CVectorOverlay* layer = s.Layer();
    ASSERT_NE(layer, nullptr);
    OverlayElementInfo e;
    ASSERT_TRUE(layer->GetElement(0, e));
    EXPECT_EQ(e.type, kOverlayText);
    ASSERT_EQ(e.knots.size(), 1u);
    EXPECT_DOUBLE_EQ(e.knots[0].x, c.x);
    EXPECT_DOUBLE_EQ(e.knots[0].y, c.y);
    EXPECT_EQ(e.text, "T");
    EXPECT_EQ(e.font.lfHeight, 8);
    EXPECT_EQ(e.colour, 0x00FFFFu);
    ASSERT_TRUE(s.Paint());
    const RECT ink = s.Ink();
    ASSERT_GE(ink.right, 0) << c.x << ": nothing drawn";
    // The first case only supplies the reference position, at canvas pixel (8,4); the later ones
    // are measured as shifts from it.
    if (&c == &cases[0]) {
      reference = ink;
      continue;
    }
    // Scaling comes before truncation. The point (2.75,1.25) lands on (11,5), a shift of (3,1),
    // and 1.99 becomes 7.96, then 7, a shift of 3. Truncating the point first would lose these
    // shifts.
    const int dx = static_cast<int>(std::trunc(c.x * 4)) - 8, dy = static_cast<int>(std::trunc(c.y * 4)) - 4;
    EXPECT_EQ(ink.left - reference.left, dx) << c.x;
    EXPECT_EQ(ink.top - reference.top, dy) << c.y;
    EXPECT_EQ(ink.right - ink.left, reference.right - reference.left) << "the same glyph";
  }
}

TEST(AnnotationLayer, ATextsAreaIsItsBoxInTheFontSizeAtThePixelOfThePoint) {
  struct Case {
    int size;
    const char* text;
  } cases[] = {{10, "Qy"}, {20, "Qy"}, {30, "Qy"}, {20, "1"}, {0, "Qy"}};
  // Filled in case order, because the comparisons after the loop pick the areas by index;
  // reordering the cases means changing those indices too.
  std::vector<RECT> areas;
  for (const Case& c : cases) {
    const std::string name = std::to_string(c.size) + " " + c.text;
    Scene s(90, 60, 1);
    RECT area{};
    ASSERT_EQ(s.display.AddDisplayText(s.image.Store(), DisplayOverlayPoint{3.5, 4.75}, c.size, c.text, 0xFFFFFF, &area),
              1);
    // The point (3.5,4.75) belongs to pixel (3,4). Rounding instead of truncating would give 4 and
    // 5 and fail here.
    EXPECT_EQ(area.left, 3) << name;
    EXPECT_EQ(area.top, 4) << name;
    ASSERT_TRUE(s.Paint());
    const RECT ink = s.Ink();
    ASSERT_GE(ink.right, 0) << name << ": nothing drawn";
    EXPECT_TRUE(Inside(ink, area)) << name << ": ink " << Show(ink) << " outside " << Show(area);
    areas.push_back(area);
  }
  EXPECT_LT(areas[0].bottom, areas[1].bottom) << "10 below 20";
  EXPECT_LT(areas[1].bottom, areas[2].bottom) << "20 below 30";
  EXPECT_LT(areas[3].right, areas[1].right) << "a narrower text";
  EXPECT_TRUE(EqualRect(&areas[4], &areas[1])) << "size 0 keeps the layer's height of 20: " << Show(areas[4]);
}

TEST(AnnotationLayer, RefusedTextsAddNothingAndLeaveTheArea) {
  Scene s(20, 20, 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    DisplayOverlayPoint at;
    const char* text;
  } cases[] = {{{1, 1}, nullptr}, {{nan, 1}, "a"}, {{1, std::numeric_limits<double>::infinity()}, "a"}};
  for (const Case& c : cases) {
    // A non-empty starting area makes an unwanted reset to zero as visible as an unwanted
    // extension.
    const RECT before{2, 3, 4, 5};
    RECT area = before;
    EXPECT_EQ(s.display.AddDisplayText(s.image.Store(), c.at, 10, c.text, 0xFFFFFF, &area), 0);
    EXPECT_TRUE(EqualRect(&area, &before));
  }
  // Both outcomes are accepted: no layer was created, or one exists with nothing in it.
  EXPECT_TRUE(!s.Layer() || s.Layer()->GetElementCount() == 0);
}

TEST(AnnotationLayer, ClearingTheLayerLeavesTheImageAlone) {
  Scene s(40, 30, 1);
  ASSERT_EQ(s.display.AddDisplayLine(s.image.Store(), 0, 29, 39, 0, 1, 0xFFFFFF), 1);
  ASSERT_EQ(s.display.AddDisplayText(s.image.Store(), DisplayOverlayPoint{10.5, 10.5}, 12, "2", 0xFFFFFF), 1);
  ASSERT_TRUE(s.Paint());
  // Proves the elements were visible before clearing; otherwise the check for no ink afterwards
  // would show nothing.
  ASSERT_GE(s.Ink().right, 0);
  s.display.RemoveAllDisplayElements();
  ASSERT_TRUE(s.Paint());
  EXPECT_LT(s.Ink().right, 0) << "no ink after the layer is cleared";
  // All 1200 pixels must be black, so the image was painted again over the white fill as well as
  // freed of its annotations.
  EXPECT_EQ(s.canvas.Count(0, 0, 40, 30, kBlack), 40 * 30);
}

}  // namespace
}  // namespace AnnotationLayerTests
