#include <gtest/gtest.h>

#include <string>

#include "dataserver/overlay/VectorOverlay.h"

namespace {

struct Overlay {
  Overlay() : o(new CVectorOverlay) {}
  ~Overlay() { o->DropUse(); }
  CVectorOverlay* operator->() const { return o; }
  CVectorOverlay* o;
};

TEST(OverlayGeometry, ElementsAreMovedAndResizedThroughTheirBox) {
  Overlay overlay;
  const OverlayPoint box[] = {{10, 20}, {30, 60}};
  const OverlayPoint circle[] = {{50, 50}, {53, 54}};  // radius 5
  const OverlayPoint poly[] = {{0, 0}, {10, 0}, {10, 20}};
  ASSERT_EQ(overlay->AddElement(kOverlayRectangle, box, 2), 0);
  ASSERT_EQ(overlay->AddElement(kOverlayCircle, circle, 2), 1);
  ASSERT_EQ(overlay->AddElement(kOverlayClosedPolyLine, poly, 3), 2);
  struct Case {
    int index;
    double cx, cy, w, h;
    const char* name;
    bool equalSides;
  } cases[] = {{0, 20, 40, 20, 40, "Rectangle", false},
               {1, 50, 50, 10, 10, "Circle", true},
               {2, 5, 10, 10, 20, "Polyline", false}};
  for (const Case& c : cases) {
    double cx, cy, w, h;
    ASSERT_TRUE(overlay->GetElementCenterSize(c.index, &cx, &cy, &w, &h));
    EXPECT_DOUBLE_EQ(cx, c.cx) << c.index;
    EXPECT_DOUBLE_EQ(cy, c.cy) << c.index;
    EXPECT_DOUBLE_EQ(w, c.w) << c.index;
    EXPECT_DOUBLE_EQ(h, c.h) << c.index;
    std::string name;
    ASSERT_TRUE(overlay->GetElementTypeName(name, c.index));
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(overlay->HasEqualSides(c.index) != 0, c.equalSides);
    // A new box, read back.
    ASSERT_TRUE(overlay->SetElementCenterSize(c.index, 100, 200, 8, c.equalSides ? 8 : 6));
    ASSERT_TRUE(overlay->GetElementCenterSize(c.index, &cx, &cy, &w, &h));
    EXPECT_NEAR(cx, 100, 1e-9) << c.index;
    EXPECT_NEAR(cy, 200, 1e-9) << c.index;
    EXPECT_NEAR(w, 8, 1e-9) << c.index;
    EXPECT_NEAR(h, c.equalSides ? 8 : 6, 1e-9) << c.index;
  }
  double v;
  EXPECT_FALSE(overlay->GetElementCenterSize(3, &v, &v, &v, &v));
  EXPECT_FALSE(overlay->SetElementCenterSize(-1, 0, 0, 1, 1));
  std::string name;
  EXPECT_FALSE(overlay->GetElementTypeName(name, 5));
}

TEST(OverlayGeometry, AddingAnElementRaisesTheCompletedFlagUntilReset) {
  Overlay overlay;
  EXPECT_FALSE(overlay->ReadElementCompleted(TRUE));
  const OverlayPoint box[] = {{1, 1}, {2, 2}};
  overlay->AddElement(kOverlayRectangle, box, 2);
  EXPECT_TRUE(overlay->ReadElementCompleted(FALSE));
  EXPECT_TRUE(overlay->ReadElementCompleted(TRUE));
  EXPECT_FALSE(overlay->ReadElementCompleted(TRUE));
  overlay->SetElementColor(0, 0x123456);
  overlay->SetElementColor(4, 1);
  COverlayElement e;
  ASSERT_TRUE(overlay->GetElement(0, e));
  EXPECT_EQ(e.colour, 0x123456);
}

TEST(OverlayGeometry, FlagsReadAndResetOneAtATime) {
  Overlay overlay;
  const OverlayPoint box[] = {{1, 1}, {2, 2}};
  overlay->AddElement(kOverlayRectangle, box, 2);
  const struct {
    int flag;
    BOOL reset;
    int expected;
  } reads[] = {{CVectorOverlay::kFlagEnabled, FALSE, 1}, {CVectorOverlay::kFlagElementCompleted, TRUE, 1},
               {CVectorOverlay::kFlagElementCompleted, FALSE, 0}, {CVectorOverlay::kFlagEnabled, TRUE, 1},
               {CVectorOverlay::kFlagEnabled, FALSE, 0}, {7, TRUE, 0}};
  for (const auto& r : reads) EXPECT_EQ(overlay->ReadFlag(r.flag, r.reset), r.expected) << r.flag;
  EXPECT_FALSE(overlay->IsOverlayEnabled()) << "the reset reached the overlay";
  overlay->SetSpotSize(20, TRUE);
  overlay->SetSpotSize(-1, FALSE);
  EXPECT_EQ(overlay->GetSpotSize(), 20) << "sizes of 0 or less are refused";
}

}  // namespace
