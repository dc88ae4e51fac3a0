/*
 * Renders the cut sketch into a bitmap without any window and judges it by counting pixels of each
 * colour, then checks the arithmetic that carries a point of the cutting plane into the box. Pixel
 * counts are compared with loose lower bounds, so the checks do not depend on the exact
 * rasterising. The blank panel is only asked for its size.
 */
#include <gtest/gtest.h>

#include <map>

#include "dataserver/toolbars/volume/CutDisplayWindow.h"
#include "dataserver/toolbars/volume/ToolbarZoomWindow.h"
#include "platform/win/WinUser.h"

namespace {

std::map<COLORREF, int> Colours(const C3dSketchBitmap& canvas) {
  // A colour that was never drawn has no entry; reading it with operator[] yields 0, which the
  // test for a cut outside the box relies on.
  std::map<COLORREF, int> counts;
  for (int y = 0; y < canvas.m_nHeight; ++y)
    for (int x = 0; x < canvas.m_nWidth; ++x) ++counts[canvas.GetPixelAt(x, y)];
  return counts;
}

void SetBox(CCutDisplayWindow& display, float size) {
  display.m_xMin = display.m_yMin = display.m_zMin = 0;
  display.m_xMax = display.m_yMax = display.m_zMax = size;
}

TEST(CutDisplay, NothingIsDrawnBeforeTheBoxHasAnExtent) {
  CCutDisplayWindow display;
  C3dSketchBitmap canvas;
  EXPECT_FALSE(display.RenderPicture(canvas, 130, 120));
  RECT size{};
  EXPECT_FALSE(display.CalcSize(nullptr));
  ASSERT_TRUE(display.CalcSize(&size));
  EXPECT_EQ(size.right, 130);
  EXPECT_EQ(size.bottom, 120);
  display.SetPitch(30);  // no window yet: stored only
  EXPECT_DOUBLE_EQ(display.GetPitch(), 30);
}

TEST(CutDisplay, ACutInsideTheBoxShowsTheBrightPartArrowsAndEdges) {
  CCutDisplayWindow display;
  SetBox(display, 10);
  display.SetXPos(5), display.SetYPos(5), display.SetZPos(5);
  C3dSketchBitmap canvas;
  ASSERT_TRUE(display.RenderPicture(canvas, 130, 120));
  auto counts = Colours(canvas);
  EXPECT_GT(counts[CCutDisplayWindow::kInsideColor], 100);
  EXPECT_GT(counts[CCutDisplayWindow::kArrowColor], 10);
  EXPECT_GT(counts[RGB(0, 0, 0)], 100) << "box edges and axis marks";
  EXPECT_GT(counts[GetSysColor(COLOR_BTNFACE)], 1000) << "the background";
}

TEST(CutDisplay, ACutOutsideTheBoxShowsOnlyTheDarkSquare) {
  CCutDisplayWindow display;
  SetBox(display, 10);
  // The box ends at 10, so z = 11 puts the cut just outside while x and y stay in the middle.
  display.SetXPos(5), display.SetYPos(5), display.SetZPos(11);
  C3dSketchBitmap canvas;
  ASSERT_TRUE(display.RenderPicture(canvas, 130, 120));
  auto counts = Colours(canvas);
  EXPECT_EQ(counts[CCutDisplayWindow::kInsideColor], 0);
  EXPECT_GT(counts[CCutDisplayWindow::kPlaneColor], 20);
}

TEST(CutDisplay, PlanePointsAreTurnedByPitchAndYawAndXIsMirrored) {
  struct Case {
    double pitch, yaw;
    SketchPoint plane, box;
  };
  // Box 0..10 in x; cut at (3, 4, 5): x is mirrored to 10 - 3 = 7.
  const Case cases[] = {
      {0, 0, {1, 2, 0}, {8, 6, 5}},
      {90, 0, {0, 2, 0}, {7, 4, 3}},   // v turns into -w
      {0, 90, {1, 0, 0}, {7, 5, 5}},   // u turns into +y
      {0, 0, {0, 0, 1}, {7, 4, 6}},
  };
  for (const Case& c : cases) {
    CCutDisplayWindow display;
    SetBox(display, 10);
    display.SetXPos(3), display.SetYPos(4), display.SetZPos(5);
    display.SetPitch(c.pitch), display.SetYaw(c.yaw);
    const SketchPoint p = display.PlaneToBox(c.plane.x, c.plane.y, c.plane.z);
    // Compared with a tolerance, because the cosine of 90 degrees is not exactly zero in floating
    // point.
    EXPECT_NEAR(p.x, c.box.x, 1e-9) << c.pitch << " " << c.yaw;
    EXPECT_NEAR(p.y, c.box.y, 1e-9) << c.pitch << " " << c.yaw;
    EXPECT_NEAR(p.z, c.box.z, 1e-9) << c.pitch << " " << c.yaw;
  }
}

TEST(BlankPanel, HasItsSizeAndAsksForARectangle) {
  CToolbarZoomWindow panel;
  RECT size{};
  EXPECT_FALSE(panel.CalcSize(nullptr));
  ASSERT_TRUE(panel.CalcSize(&size));
  EXPECT_EQ(size.right, 80);
  EXPECT_EQ(size.bottom, 80);
}

}  // namespace
