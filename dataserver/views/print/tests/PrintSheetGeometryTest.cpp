// The sheet's arithmetic: mapping, page fitting, free places, keeping items
// on the paper and resizing by handles.
#include "dataserver/views/print/PrintSheetGeometry.h"

#include <gtest/gtest.h>

#include "platform/win/gdi/WinGdi.h"

namespace {

using namespace print_sheet;

// Each axis is mapped on its own. In the first case x is 500 * 100 / 1000 + 10 = 60 and y is 1000
// * 200 / 2000 + 20 = 120. An empty source axis cannot be divided by, so its result is the
// source's own edge, while the other axis is still mapped: (100 - 7) * 50 / 93 = 50.
TEST(PrintSheetGeometry, PointsMapPerAxisTruncatedAndEmptyAxesGiveTheSourceSide) {
  struct Case {
    RECT from, to;
    POINT in, out;
  } cases[] = {
      {{0, 0, 1000, 2000}, {10, 20, 110, 220}, {500, 1000}, {60, 120}},
      {{0, 0, 1000, 1000}, {0, 0, 3, 3}, {999, 334}, {2, 1}},        // truncated
      {{0, 0, 1000, 1000}, {0, 0, 10, 10}, {-150, 0}, {-1, 0}},      // toward zero
      {{5, 7, 5, 100}, {0, 0, 50, 50}, {40, 100}, {5, 50}},          // no width: the source's left
  };
  for (const Case& c : cases) {
    POINT p = MapPoint(c.from, c.to, c.in.x, c.in.y);
    EXPECT_EQ(p.x, c.out.x);
    EXPECT_EQ(p.y, c.out.y);
  }
}

// FitPage leaves 8 pixels free on each side, so the 816 x 616 client area offers 800 x 600. The
// page is scaled to the tighter side, and 3 pixels are added to both its width and its height.
TEST(PrintSheetGeometry, APageFitsTheClientAreaKeepingItsProportions) {
  // A4 at 150 dpi shown at 96 dpi in a wide window: the height decides.
  RECT centred{}, corner{};
  const RECT client{0, 0, 816, 616};
  ASSERT_TRUE(FitPage(client, SIZE{1240, 1754}, 96, 96, 150, 150, true, &centred));
  ASSERT_TRUE(FitPage(client, SIZE{1240, 1754}, 96, 96, 150, 150, false, &corner));
  // The order of the integer divisions matters: 1240 and 1754 are first cut to 793 and 1122 screen
  // pixels, then 793 * 600 / 1122 gives 424. Multiplying everything out before dividing could
  // differ by a pixel.
  const int height = 600, width = 1240 * 96 / 150 * height / (1754 * 96 / 150);
  EXPECT_EQ(centred.bottom - centred.top, height + 3);
  EXPECT_EQ(centred.right - centred.left, width + 3);
  EXPECT_EQ(centred.top, (600 - height - 3) / 2 + 8);
  EXPECT_EQ(centred.left, (800 - width - 3) / 2 + 8);
  EXPECT_EQ(corner.left, 8);
  EXPECT_EQ(corner.right - corner.left, width + 3);
  // A tall, narrow window: the width decides.
  ASSERT_TRUE(FitPage(RECT{0, 0, 216, 916}, SIZE{1240, 1754}, 96, 96, 150, 150, true, &centred));
  // Here 216 - 16 = 200 pixels of width are left, and the 3 added ones make 203.
  EXPECT_EQ(centred.right - centred.left, 203);
  // With 8 pixels taken from each side of a 10 pixel area nothing remains, so the call reports
  // failure instead of giving a reversed rectangle.
  EXPECT_FALSE(FitPage(RECT{0, 0, 10, 10}, SIZE{1240, 1754}, 96, 96, 150, 150, true, &centred)) << "no room";
  EXPECT_FALSE(FitPage(client, SIZE{0, 1754}, 96, 96, 150, 150, true, &centred)) << "no paper";
}

TEST(PrintSheetGeometry, ANewItemCovers5PercentWhereItOverlapsLeast) {
  const RECT printable{0, 0, 4000, 2000};
  RECT first{};
  ASSERT_TRUE(FindFreePlace(printable, {}, 200, 100, &first));
  // 5 % of 8e6 is 4e5 = 2:1 picture of 894 x 447.
  EXPECT_EQ(first.left, 100);
  EXPECT_EQ(first.top, 50);
  EXPECT_EQ(first.right - first.left, 894);
  EXPECT_EQ(first.bottom - first.top, 447);
  RECT second{};
  // The first item spans 100 to 994 across. A second one with the same top that does not touch it
  // has to stand beside it, which shows that a row is searched along its width before the next row
  // is tried.
  ASSERT_TRUE(FindFreePlace(printable, {first}, 200, 100, &second));
  RECT overlap{};
  EXPECT_FALSE(IntersectRect(&overlap, &first, &second)) << "a free place is found beside the first item";
  EXPECT_EQ(second.top, 50) << "the first free candidate in row order";
  // A picture without width has no proportions, and an empty area has no 5 percent to give; both
  // end in false.
  EXPECT_FALSE(FindFreePlace(printable, {}, 0, 100, &second));
  EXPECT_FALSE(FindFreePlace(RECT{0, 0, 0, 0}, {}, 10, 10, &second));
}

// The item's rectangle holds its unscaled size, and scaling grows it from the top-left corner, so
// the centre is left + width * scale / 2. The return value tells whether the item had to be moved.
TEST(PrintSheetGeometry, ItemCentresAreKeptOnThePrintableArea) {
  const RECT area{38, 38, 1202, 1716};
  RECT off{-500, 100, -300, 200};  // centre at -400 (scale 1)
  EXPECT_TRUE(KeepCentreInside(off, 1.0, 1.0, area));
  EXPECT_EQ((off.left + off.right) / 2, 38);
  // 1000 + 200 * 2 / 2 = 1200 is just within the right limit of 1202, and 1600 + 100 * 2 / 2 =
  // 1700 is within 1716.
  RECT scaled{1000, 1600, 1200, 1700};  // scaled by 2 the centre is (1200, 1700): inside
  EXPECT_FALSE(KeepCentreInside(scaled, 2.0, 2.0, area));
  RECT below{100, 1800, 200, 1900};
  EXPECT_TRUE(KeepCentreInside(below, 1.0, 1.0, area));
  // Only the centre is held back: it moves from 1850 to 1716, so half of the 100 high item still
  // hangs below the area.
  EXPECT_EQ(below.top, 1716 - 50);
}

// Handles 0 to 3 are the corners, clockwise from the top left, and 5 is the right edge. The item
// starts as a 100 x 100 square at scale 1, so a new scale is the distance from the side that stays
// put, divided by 100, and not less than 0.25.
TEST(PrintSheetGeometry, HandlesResizeWithTheOppositeSideFixed) {
  struct Case {
    const char* what;
    int handle;
    bool keepAspect;
    POINT page;
    bool changes;
    double scaleX, scaleY;
    LONG left, top;
  } cases[] = {
      {"bottom-right corner", 2, false, {300, 150}, true, 2.0, 0.5, 100, 100},
      {"top-left corner moves the item", 0, false, {0, 50}, true, 2.0, 1.5, 0, 50},
      {"below the smallest scale", 2, false, {101, 101}, true, 0.25, 0.25, 100, 100},
      {"aspect takes the larger scale", 2, true, {400, 150}, true, 3.0, 3.0, 100, 100},
      {"aspect, bottom-left corner", 3, true, {0, 200}, true, 2.0, 2.0, 0, 100},
      {"right edge", 5, false, {150, 999}, true, 0.5, 1.0, 100, 100},
      {"edge of an aspect item is ignored", 5, true, {400, 150}, false, 1.0, 1.0, 100, 100},
      {"no handle", 9, false, {400, 150}, false, 1.0, 1.0, 100, 100},
  };
  for (const Case& c : cases) {
    ItemShape shape{RECT{100, 100, 200, 200}, 1.0, 1.0, c.keepAspect};
    EXPECT_EQ(ResizeByHandle(c.handle, c.page, shape), c.changes) << c.what;
    EXPECT_DOUBLE_EQ(shape.scaleX, c.scaleX) << c.what;
    EXPECT_DOUBLE_EQ(shape.scaleY, c.scaleY) << c.what;
    EXPECT_EQ(shape.rect.left, c.left) << c.what;
    EXPECT_EQ(shape.rect.top, c.top) << c.what;
    // Resizing changes the scales and, for handles on the left or top, the position. Code that
    // wrote the new size into the rectangle would have it scaled twice.
    EXPECT_EQ(shape.rect.right - shape.rect.left, 100) << c.what << ": the unscaled size stays";
  }
  // The point is moved 5 units along both axes towards the middle of the item, so the signs depend
  // on the corner.
  const POINT inside = InsideHandle(1, POINT{50, 50});  // top right: left and down
  EXPECT_EQ(inside.x, 45);
  EXPECT_EQ(inside.y, 55);
}

// SelectionHitRects fills nine rectangles: the handles, which lie outside the frame, and at index
// 8 the frame itself. An edge handle that is not offered gets an empty rectangle, which PtInRect
// can never hit, so hit testing needs no separate check of the aspect.
TEST(PrintSheetGeometry, AspectItemsHaveNoEdgeHandles) {
  RECT free[9], aspect[9];
  const RECT frame{100, 100, 200, 150};
  SelectionHitRects(frame, false, free);
  SelectionHitRects(frame, true, aspect);
  EXPECT_EQ(free[0].right, 100);
  EXPECT_EQ(free[2].left, 201);
  EXPECT_FALSE(IsRectEmpty(&free[4]));
  EXPECT_TRUE(PtInRect(&free[4], POINT{150, 95}));
  EXPECT_TRUE(IsRectEmpty(&aspect[5]));
  EXPECT_TRUE(EqualRect(&aspect[8], &frame));
}

}  // namespace
