/*
 * Checks how an image display picks, makes, lends, copies and draws its overlays, and how its
 * forwarding calls reach them. The tests put fake overlays in place through a scope object, drive
 * the display, then compare overlay pointers or read the fakes' fields; one test takes the factory
 * away instead, so that there is no overlay at all. Which overlay a call reaches depends on the
 * display's mode and on the image store passed in. The use counts of the fakes show who still
 * holds an overlay, so a test that makes one with new also gives back its own use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/display/testing/FakeDisplayOverlay.h"
#include "dataserver/display/testing/LookupTableEngine.h"
#include "dataserver/drawing/testing/DibCanvas.h"

namespace ImageDisplayOverlayTests {
namespace {

// Expects a code that is a multiple of 16 and a sub-mode below 16, which fills the low four bits:
// code 352 with sub 3 gives 22 << 4 | 3 = 355. A larger sub would run into the bits of the code.
// The whole mode word is overwritten.
void SetMode(CImageDisplay& display, int code, int sub) {
  display.Parameters().m_displayMode = static_cast<DWORD>((code / 16) << 4 | sub);
}

// The cast is unchecked, so it holds only for overlays that really are FakeDisplayOverlay objects.
// A null pointer stays null.
FakeDisplayOverlay* Fake(IDisplayOverlay* o) { return static_cast<FakeDisplayOverlay*>(o); }

constexpr int kNone = -1;
// Store overlays are given as 100 + their number.
constexpr int kStore(int n) { return 100 + n; }

}  // namespace

TEST(ImageDisplayOverlays, EachModeCodeSelectsItsDisplayAndImageOverlay) {
  struct Case {
    // display is a slot number or kNone. image is a slot number too, unless it is 100 or more: in
    // the row for 240 the 105 means store overlay 105 - 100 = 5. Mode 0 has display overlays up to
    // sub-mode 12, and 13 finds none.
    int code, sub, display, image;
  } cases[] = {
      {0, 0, 0, kStore(1)},
      {0, 12, 12, kStore(1)},
      {160, 5, 5, kStore(1)},
      {336, 7, 7, kStore(1)},
      {352, 3, 3, kStore(3)},
      {400, 11, 11, kStore(1)},
      {16, 2, CImageDisplay::kOverlayGroup16, kStore(1)},
      {128, 0, CImageDisplay::kOverlayGroup16, kStore(1)},
      {144, 0, CImageDisplay::kOverlayGroup16, kStore(1)},
      {240, 4, CImageDisplay::kOverlayGroup240, kStore(5)},
      {432, 0, CImageDisplay::kOverlayGroup240, kStore(5)},
      {256, 0, CImageDisplay::kOverlay256, CImageDisplay::kOverlayImage256},
      {272, 0, kNone, CImageDisplay::kOverlayImage256},
      {288, 0, kNone, kStore(4)},
      {304, 0, kNone, CImageDisplay::kOverlaySecondary},
      {320, 0, kNone, CImageDisplay::kOverlaySecondary},
      {384, 0, kNone, CImageDisplay::kOverlayImage384},
      {176, 0, kNone, CImageDisplay::kOverlayImage176},
      {192, 0, kNone, CImageDisplay::kOverlayImage176},
      {208, 0, kNone, CImageDisplay::kOverlayImage176},
      {224, 0, kNone, CImageDisplay::kOverlayImage176},
      {448, 0, kNone, CImageDisplay::kOverlayImage176},
      {368, 0, kNone, kStore(1)},
      {416, 0, kNone, kStore(1)},
      {0, 13, kNone, kStore(1)},
  };
  for (const Case& c : cases) {
    FakeOverlayScope overlays;
    TestImage image;
    CImageDisplay display;
    SetMode(display, c.code, c.sub);
    EXPECT_FALSE(display.GetDisplayOverlay(FALSE)) << c.code << "/" << c.sub << ": nothing before it is made";
    IDisplayOverlay* shown = display.GetDisplayOverlay(TRUE).Get();
    if (c.display == kNone)
      EXPECT_EQ(shown, nullptr) << c.code << "/" << c.sub;
    else
      EXPECT_TRUE(shown && shown == display.GetSlotOverlay(c.display)) << c.code << "/" << c.sub;
    IDisplayOverlay* drawn = display.GetImageOverlay(image.Store(), TRUE).Get();
    // Worked out after GetImageOverlay, because that call is what fills the display's slot; read
    // earlier, the slot could still be null.
    IDisplayOverlay* expected =
        c.image >= 100 ? overlays.storeOverlays[c.image - 100] : display.GetSlotOverlay(c.image);
    // The null check keeps two null pointers from passing as a match.
    EXPECT_TRUE(drawn && drawn == expected) << c.code << "/" << c.sub;
  }
}

// Makes the overlay in the first mode of a group, then looks it up in each mode without permission
// to make one. A mode with a slot of its own would give null, and a second overlay would raise the
// count.
TEST(ImageDisplayOverlays, ModesSharingAnOverlaySeeTheSameOne) {
  // The zeros pad the shorter group and end the inner loop, which works because mode 0 is in
  // neither group.
  const int groups[][5] = {{16, 64, 128, 144, 0}, {240, 432, 0, 0, 0}};
  for (const auto& group : groups) {
    FakeOverlayScope overlays;
    CImageDisplay display;
    SetMode(display, group[0], 0);
    IDisplayOverlay* first = display.GetDisplayOverlay(TRUE).Get();
    for (int code : group) {
      if (!code) break;
      SetMode(display, code, 0);
      EXPECT_EQ(display.GetDisplayOverlay(FALSE).Get(), first) << code;
    }
    EXPECT_EQ(overlays.created, 1);
  }
}

// The first call makes the overlay and the second must find it. Changing the colour in between
// shows the difference, since making it again would bring back red.
TEST(ImageDisplayOverlays, TheSecondaryOverlayIsMadeOnceInRedWithWideLines) {
  FakeOverlayScope overlays;
  CImageDisplay display;
  IDisplayOverlay* secondary = display.GetSecondaryOverlay();
  ASSERT_NE(secondary, nullptr);
  EXPECT_EQ(secondary->GetColor(), 0xFF);
  EXPECT_EQ(secondary->GetLineWidth(), 3);
  EXPECT_EQ(Fake(secondary)->uses, 2) << "the display's use and the caller's";
  secondary->SetColor(0x123, FALSE);
  IDisplayOverlay* again = display.GetSecondaryOverlay();
  EXPECT_EQ(again, secondary);
  EXPECT_EQ(again->GetColor(), 0x123) << "not re-made";
  // Both names point to one object, but each call handed out a use, so two releases are needed.
  // The display keeps its own.
  again->Release();
  secondary->Release();
}

// A shared overlay counts only with both its flag and its pointer set, and the first is preferred
// to the second. With {1, 0, 1, 1} the first is flagged but missing, so the second is given; with
// {0, 1, 0, 1} both are present but unflagged, so the image's own overlay is used.
TEST(ImageDisplayOverlays, SharedOverlaysTakePrecedenceOnlyWhenFlaggedAndPresent) {
  enum { kFirst, kSecond, kImage };
  struct Case {
    int use1, has1, use2, has2, expected;
  } cases[] = {
      {1, 1, 1, 1, kFirst}, {1, 1, 0, 1, kFirst},  {0, 1, 1, 1, kSecond}, {1, 0, 1, 1, kSecond},
      {0, 1, 0, 1, kImage}, {1, 0, 1, 0, kImage},  {0, 0, 0, 0, kImage},  {0, 1, 1, 0, kImage},
  };
  for (const Case& c : cases) {
    FakeOverlayScope overlays;
    TestImage image;
    // Both start with one use, the test's own, whether or not the case lends them. It keeps them
    // alive after the display is gone, so that their counts can be read.
    auto* shared1 = new FakeDisplayOverlay;
    auto* shared2 = new FakeDisplayOverlay;
    {
      CImageDisplay display;
      if (c.has1) display.SetSharedOverlay1(shared1);
      if (c.has2) display.SetSharedOverlay2(shared2);
      display.UseSharedOverlay1(c.use1);
      display.UseSharedOverlay2(c.use2);
      IDisplayOverlay* expected = c.expected == kFirst ? shared1 : c.expected == kSecond ? shared2
                                                                                         : overlays.storeOverlays[1];
      EXPECT_EQ(display.GetSharedFirstOverlay(image.Store(), FALSE).Get(), expected)
          << c.use1 << c.has1 << c.use2 << c.has2;
    }
    EXPECT_EQ(shared1->uses, 1) << "the display dropped its use";
    EXPECT_EQ(shared2->uses, 1);
    shared1->Release();
    shared2->Release();
  }
}

// Follows the use counts through lending, replacing, clearing and destruction. The count of lent
// goes 1, 2, 1 when next takes its place, then 2 again as the second shared overlay, and back to 1
// when the display is destroyed at the end of the block.
TEST(ImageDisplayOverlays, ASharedOverlayIsHeldAndGetsLabelSize16UntilReplaced) {
  FakeOverlayScope overlays;
  auto* lent = new FakeDisplayOverlay;
  auto* next = new FakeDisplayOverlay;
  {
    CImageDisplay display;
    display.SetSharedOverlay1(lent);
    EXPECT_EQ(lent->uses, 2);
    EXPECT_EQ(lent->labelFontSize, 16);
    display.SetSharedOverlay1(next);
    EXPECT_EQ(lent->uses, 1) << "the old one is released";
    EXPECT_EQ(next->uses, 2);
    display.SetSharedOverlay1(nullptr);
    EXPECT_EQ(next->uses, 1);
    display.SetSharedOverlay2(lent);
  }
  EXPECT_EQ(lent->uses, 1);
  lent->Release();
  next->Release();
}

// The result tells whether the call succeeded, not whether the slot is filled: emptying a slot
// also gives 1. A null source is accepted like an empty one, while slot numbers outside 0 to
// kOverlaySlotCount - 1 give 0.
TEST(ImageDisplayOverlays, CopyOverlayToSlotReplacesEmptiesOrKeepsTheSlot) {
  FakeOverlayScope overlays;
  CImageDisplay display;
  FakeDisplayOverlay source;  // on the stack: never released to zero here
  source.kinds = {2, 10};
  ASSERT_EQ(display.CopyOverlayToSlot(4, &source), 1);
  IDisplayOverlay* copy = display.GetSlotOverlay(4);
  ASSERT_TRUE(copy && copy != &source);
  EXPECT_EQ(Fake(copy)->kinds, source.kinds);

  // The first element can be loaded and the second cannot, so loading straight into the old
  // overlay would have changed it before failing.
  source.kinds = {10, 0xFF};  // cannot be loaded
  EXPECT_EQ(display.CopyOverlayToSlot(4, &source), 0);
  EXPECT_EQ(display.GetSlotOverlay(4), copy) << "a failed load keeps the old overlay";
  EXPECT_EQ(Fake(copy)->kinds, (std::vector<int>{2, 10}));

  source.kinds.clear();
  EXPECT_EQ(display.CopyOverlayToSlot(4, &source), 1);
  EXPECT_EQ(display.GetSlotOverlay(4), nullptr) << "an empty source empties the slot";
  ASSERT_EQ(display.CopyOverlayToSlot(CImageDisplay::kOverlaySpare, &source), 1);
  EXPECT_EQ(display.CopyOverlayToSlot(CImageDisplay::kOverlaySpare, nullptr), 1);
  EXPECT_EQ(display.CopyOverlayToSlot(CImageDisplay::kOverlaySlotCount, &source), 0);
  EXPECT_EQ(display.CopyOverlayToSlot(-1, &source), 0);
}

// Compares two displays slot by slot after a copy, then makes a copy fail part of the way. Slots
// are copied in rising order, and those already done are not rolled back.
TEST(ImageDisplayOverlays, CopyFromCopiesEveryOwnSlotButNotTheSharedOnes) {
  FakeOverlayScope overlays;
  CImageDisplay from, to;
  for (int slot : {0, 12, int(CImageDisplay::kOverlayGroup16), int(CImageDisplay::kOverlaySpare)}) {
    FakeDisplayOverlay source;
    // Each slot gets its own kind, 2 for slot 0 and 14 for slot 12, so contents in the wrong slot
    // would show.
    source.kinds = {slot + 2};
    ASSERT_EQ(from.CopyOverlayToSlot(slot, &source), 1);
  }
  FakeDisplayOverlay old;
  old.kinds = {3};
  // Slot 5 is filled in the target alone, so the loop below also checks that an empty slot in the
  // source empties the target's.
  ASSERT_EQ(to.CopyOverlayToSlot(5, &old), 1);
  auto* shared = new FakeDisplayOverlay;
  from.SetSharedOverlay1(shared);
  from.UseSharedOverlay1(1);
  from.SetOverlayOnly(1);
  ASSERT_EQ(to.CopyFrom(from), 1);
  for (int slot = 0; slot < CImageDisplay::kOverlaySlotCount; ++slot) {
    IDisplayOverlay* mine = to.GetSlotOverlay(slot);
    IDisplayOverlay* theirs = from.GetSlotOverlay(slot);
    ASSERT_EQ(mine != nullptr, theirs != nullptr) << slot;
    if (mine) {
      EXPECT_NE(mine, theirs) << "a copy, not a shared use";
      EXPECT_EQ(Fake(mine)->kinds, Fake(theirs)->kinds) << slot;
    }
  }
  EXPECT_EQ(to.IsOverlayOnly(), 1);
  EXPECT_EQ(shared->uses, 2) << "shared overlays stay with the display that was lent them";
  TestImage image;
  EXPECT_NE(to.GetSharedFirstOverlay(image.Store(), FALSE).Get(), shared);

  // A slot whose copy fails stops the copy there with 0.
  FakeDisplayOverlay bad;
  bad.kinds = {0xFF};
  CImageDisplay broken;
  // Slot 0 is filled here and emptied in from, so finding it null afterwards proves that the copy
  // got past slot 0 before it failed at slot 1.
  ASSERT_EQ(broken.CopyOverlayToSlot(0, &old), 1);
  from.CopyOverlayToSlot(0, nullptr);
  FakeDisplayOverlay* fromSlot1 = nullptr;
  ASSERT_EQ(from.CopyOverlayToSlot(1, &old), 1);
  fromSlot1 = Fake(from.GetSlotOverlay(1));
  // CopyOverlayToSlot would refuse a source of this kind, so the slot first gets a good overlay,
  // whose contents are then changed in place.
  fromSlot1->kinds = {0xFF};
  EXPECT_EQ(broken.CopyFrom(from), 0);
  EXPECT_EQ(broken.GetSlotOverlay(0), nullptr) << "slots before the failure were copied";
  EXPECT_EQ(broken.GetSlotOverlay(12), nullptr) << "slots after it were not";
  from.SetSharedOverlay1(nullptr);
  shared->Release();
}

// With no factory and a null store, neither a slot nor a store can supply an overlay. Each call in
// the table must then give its fixed value: -1 where an element index is expected, 3 for the line
// width and 0 for the rest. text and area start with known contents, so a write to them would be
// seen.
TEST(ImageDisplayOverlays, ForwardersWithoutAnOverlayGiveTheNeutralValues) {
  // No factory and no store: nothing can be made.
  const DisplayOverlayFactory factory = SetDisplayOverlayFactory(nullptr);
  CImageDisplay display;
  char text[8] = "x";
  RECT area{1, 2, 3, 4};
  LOGFONTA font{};
  const DisplayOverlayPoint knot{1, 1};
  struct Case {
    const char* name;
    std::function<double()> call;
    double neutral;
  } cases[] = {
      {"AddDisplayRectangle", [&] { return display.AddDisplayRectangle(nullptr, 0, 0, 2, 2, 1, 1); }, 0},
      {"AddDisplayText", [&] { return display.AddDisplayText(nullptr, POINT{1, 1}, 10, "t", 1); }, 0},
      {"AddDisplayLine", [&] { return display.AddDisplayLine(nullptr, 0, 0, 2, 2, 1, 1, &area); }, 0},
      {"AddDisplayText at a point between pixels",
       [&] { return display.AddDisplayText(nullptr, DisplayOverlayPoint{1.5, 1.5}, 10, "t", 1, &area); }, 0},
      {"AddDisplayElement", [&] { return display.AddDisplayElement(nullptr, 2, 1, &knot, 1, 1); }, 0},
      {"SetCurrentElementEnabled", [&] { return display.SetCurrentElementEnabled(nullptr, TRUE); }, 0},
      {"IsCurrentElementEnabled", [&] { return display.IsCurrentElementEnabled(nullptr); }, 0},
      {"GetLineWidth", [&] { return display.GetLineWidth(nullptr); }, 3},
      {"SetLabelFont", [&] { return display.SetLabelFont(nullptr, font); }, 0},
      {"GetLabelFont", [&] { return display.GetLabelFont(nullptr, &font); }, 0},
      {"GetStyleValue", [&] { return display.GetStyleValue(nullptr); }, 0},
      {"SetCurrentElementText", [&] { return display.SetCurrentElementText(nullptr, "t"); }, 0},
      {"GetCurrentElementText", [&] { return display.GetCurrentElementText(nullptr, text, 8); }, 0},
      {"AddElement", [&] { return display.AddElement(nullptr, 2, &knot, 1); }, -1},
      {"RemoveCurrentElement", [&] { return display.RemoveCurrentElement(nullptr); }, 0},
      {"GetCurrentElementIndex", [&] { return display.GetCurrentElementIndex(nullptr); }, -1},
      {"GetElementKind", [&] { return display.GetElementKind(nullptr, 0); }, 0},
      {"SetNumbering", [&] { return display.SetNumbering(nullptr, TRUE); }, 0},
      {"CopyOverlayFrom", [&] { return display.CopyOverlayFrom(nullptr, nullptr); }, 0},
      {"CancelDrawing", [&] { return display.CancelDrawing(nullptr); }, 0},
      {"OnButtonDown", [&] { return display.OnButtonDown(nullptr, 1, 1); }, 0},
      {"OnButtonDoubleClick", [&] { return display.OnButtonDoubleClick(nullptr, 1, 1); }, 0},
      {"CheckScaleBarHit", [&] { return display.CheckScaleBarHit(nullptr, 1, 1); }, 0},
      {"OnMouseDrag", [&] { return display.OnMouseDrag(nullptr, 1, 1); }, 0},
      {"OnMouseMove", [&] { return display.OnMouseMove(nullptr, 1, 1); }, 0},
      {"OnButtonUp", [&] { return display.OnButtonUp(nullptr, 1, 1); }, 0},
      {"GetChangedArea", [&] { return display.GetChangedArea(nullptr, &area); }, 0},
      {"SetZoomRectangle", [&] { return display.SetZoomRectangle(nullptr, &area, 1.0); }, 0},
      {"GetZoomRectangle", [&] { return display.GetZoomRectangle(nullptr, &area, 1.0); }, 0},
      {"SetElementParameters", [&] { return display.SetElementParameters(nullptr, 1.5, 1, 2); }, 0},
      {"SetOverlayOption", [&] { return display.SetOverlayOption(nullptr, 3); }, 0},
      {"MakeRoiMask", [&] { return display.MakeRoiMask(nullptr, &area, nullptr, -1, FALSE); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.neutral) << c.name;
  EXPECT_EQ(display.GetSecondaryOverlay(), nullptr);
  EXPECT_STREQ(text, "x");
  const RECT untouched{1, 2, 3, 4};
  EXPECT_TRUE(EqualRect(&area, &untouched));
  display.RemoveAllDisplayElements();
  display.RemoveAllElements(nullptr);
  display.SetDrawingMode(nullptr, 3);
  display.SetColor(nullptr, 1, TRUE);
  display.SetLineWidth(nullptr, 1, TRUE);
  for (int slot = 0; slot < CImageDisplay::kOverlaySlotCount; ++slot) EXPECT_EQ(display.GetSlotOverlay(slot), nullptr);
  // The factory outlives this display, so it must be put back for the tests that follow. The
  // checks above are all EXPECT, which carry on after a failure, so this line is still reached.
  SetDisplayOverlayFactory(factory);
}

// Mode 384 keeps its image overlay in a display slot, where the effect of each call can be read.
// The first forwarded call also makes the overlay, as nothing has asked for it before.
TEST(ImageDisplayOverlays, ForwardersReachTheImageOverlay) {
  FakeOverlayScope overlays;
  TestImage image;
  CImageDisplay display;
  SetMode(display, 384, 0);
  const DisplayOverlayPoint knots[2] = {{1, 2}, {3, 4}};
  display.SetLineWidth(image.Store(), 7, TRUE);
  display.SetColor(image.Store(), 0x00FF00, TRUE);
  EXPECT_EQ(display.AddElement(image.Store(), 10, knots, 2), 0);
  EXPECT_EQ(display.AddElement(image.Store(), 3, knots, 2), 1);
  auto* o = Fake(display.GetSlotOverlay(CImageDisplay::kOverlayImage384));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(display.GetLineWidth(image.Store()), 7);
  EXPECT_EQ(o->colour, 0x00FF00);
  EXPECT_EQ(display.GetCurrentElementIndex(image.Store()), 1);
  EXPECT_EQ(display.GetElementKind(image.Store(), 0), 10);
  EXPECT_EQ(display.SetCurrentElementText(image.Store(), "cell"), 1);
  // Room for two characters and the terminator, so "cell" is cut to "ce" and the result is 2, the
  // number of characters copied.
  char text[3];
  EXPECT_EQ(display.GetCurrentElementText(image.Store(), text, sizeof text), 2);
  EXPECT_STREQ(text, "ce");
  EXPECT_EQ(display.SetCurrentElementEnabled(image.Store(), FALSE), 1);
  EXPECT_EQ(display.IsCurrentElementEnabled(image.Store()), 0);
  EXPECT_EQ(display.RemoveCurrentElement(image.Store()), 1);
  EXPECT_EQ(o->kinds, (std::vector<int>{10}));

  // Drawing modes that are not accepted reach the overlay as 0: 11 passes unchanged, while 12, 15,
  // 19, 23 and -1 do not.
  struct Mode {
    int asked, given;
  } modes[] = {{1, 1}, {11, 11}, {12, 0}, {13, 13}, {14, 14}, {15, 0}, {16, 16}, {18, 18}, {19, 0},
               {21, 21}, {22, 22}, {23, 0}, {-1, 0}};
  for (const Mode& m : modes) {
    display.SetDrawingMode(image.Store(), m.asked);
    EXPECT_EQ(o->mode, m.given) << m.asked;
  }
  // In the fill mode the mouse is not forwarded and the answer is 1.
  display.SetDrawingMode(image.Store(), 13);
  EXPECT_EQ(display.OnMouseMove(image.Store(), 1, 1), 1);
  display.SetDrawingMode(image.Store(), 2);
  EXPECT_EQ(display.OnMouseMove(image.Store(), 1, 1), 0);
}

// The overlay holds the rectangle as two corner points with y multiplied by the y scale. Reading
// it back takes the position from the first corner, with y divided again, and the size from the
// rectangle that was set.
TEST(ImageDisplayOverlays, ZoomRectangleIsKeptAndFollowsTheOverlaysElement) {
  FakeOverlayScope overlays;
  TestImage image;
  CImageDisplay display;
  FakeDisplayOverlay* o = overlays.storeOverlays[1];
  const RECT zoom{10, 20, 50, 60};
  ASSERT_EQ(display.SetZoomRectangle(image.Store(), &zoom, 2.0), 1);
  ASSERT_TRUE(o->hasZoom);
  EXPECT_DOUBLE_EQ(o->zoom[0].x, 10);
  EXPECT_DOUBLE_EQ(o->zoom[0].y, 40) << "y times the y scale";
  EXPECT_DOUBLE_EQ(o->zoom[1].x, 50);
  EXPECT_DOUBLE_EQ(o->zoom[1].y, 120);
  RECT got{};
  ASSERT_EQ(display.GetZoomRectangle(image.Store(), &got, 2.0), 1);
  EXPECT_TRUE(EqualRect(&got, &zoom));

  // The rectangle set above is 40 x 40. A first corner at (30, 100) with scale 2 gives left 30 and
  // top 100 / 2 = 50, hence right 70 and bottom 90. The second corner stays where it was, and the
  // results do not follow it.
  struct Move {
    double x, y, yScale;
    RECT expected;
  } moves[] = {
      {30, 100, 2.0, {30, 50, 70, 90}},  // y divided by the y scale
      {0, 8, 0.0, {0, 8, 40, 48}},       // a vanishing scale leaves y as it is
      {5, 7, 1.0, {5, 7, 45, 47}},
  };
  for (const Move& m : moves) {
    o->zoom[0] = {m.x, m.y};
    ASSERT_EQ(display.GetZoomRectangle(image.Store(), &got, m.yScale), 1);
    EXPECT_TRUE(EqualRect(&got, &m.expected)) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
  }
  ASSERT_EQ(display.SetZoomRectangle(image.Store(), nullptr, 2.0), 1);
  EXPECT_FALSE(o->hasZoom);
  ASSERT_EQ(display.GetZoomRectangle(image.Store(), &got, 2.0), 1);
  EXPECT_TRUE(IsRectEmpty(&got));
}

// The display overlay sits in slot 0, for mode 0 with sub-mode 0, and is drawn in all three cases.
// The hide flag holds back the image overlay alone, and the overlay-only flag changes the
// placement and zoom given to the display overlay.
TEST(ImageDisplayOverlays, PaintDrawsTheDisplayOverlayThenTheImageOverlayOnTop) {
  LookupTableEngine engine;
  FakeOverlayScope overlays;
  TestImage image;
  image.width = 4, image.height = 2;
  image.samples.assign(8, 1);
  struct Case {
    int hide, overlayOnly;
  } cases[] = {{0, 0}, {1, 0}, {0, 1}};
  for (const Case& c : cases) {
    CImageDisplay display;
    display.Parameters().m_fitToWindow = 1;
    display.Parameters().m_hideOverlays = c.hide;
    display.Parameters().m_zoom[0] = 2.5;
    display.SetOverlayOnly(c.overlayOnly);
    ASSERT_EQ(display.AddDisplayRectangle(image.Store(), 0, 0, 1, 1, 1, 1), 1);
    auto* shown = Fake(display.GetSlotOverlay(0));
    FakeDisplayOverlay* imageOverlay = overlays.storeOverlays[1];
    // The store's overlays are shared by all cases, so draws left from the case before would spoil
    // the count.
    imageOverlay->draws.clear();
    DibCanvas canvas(20, 10);
    // The update starts at (2, 1) and the image rectangle at (4, 2), so within the composition the
    // image runs from (4 - 2, 2 - 1) = (2, 1) to (12 - 2, 6 - 1) = (10, 5).
    ASSERT_EQ(display.Paint({image.Store(), canvas.Dc(), nullptr, RECT{2, 1, 20, 10}, RECT{4, 2, 12, 6}, TRUE}), 1);
    ASSERT_EQ(shown->draws.size(), 1u);
    EXPECT_NE(shown->draws[0], canvas.Dc()) << "drawn into the composition, not the target";
    EXPECT_EQ(imageOverlay->draws.size(), c.hide ? 0u : 1u);
    if (c.overlayOnly) {
      EXPECT_TRUE(EqualRect(&shown->window, &shown->image));
      EXPECT_DOUBLE_EQ(shown->zoomX, 1.0);
    } else {
      const RECT placed{2, 1, 10, 5};  // the image rectangle relative to the update rectangle
      EXPECT_TRUE(EqualRect(&shown->window, &placed));
      EXPECT_DOUBLE_EQ(shown->zoomX, 2.5);
    }
  }
}

// For a metafile target the face name is switched while the overlays draw and then cleared, not
// put back, so the name set on the font below is gone after the paint.
TEST(ImageDisplayOverlays, PrintedOverlaysUseArialLabelsAndLeaveTheFaceEmpty) {
  LookupTableEngine engine;
  FakeOverlayScope overlays;
  TestImage image;
  image.width = 4, image.height = 2;
  image.samples.assign(8, 1);
  CImageDisplay display;
  display.Parameters().m_fitToWindow = 1;
  ASSERT_EQ(display.AddDisplayRectangle(image.Store(), 0, 0, 1, 1, 1, 1), 1);
  auto* shown = Fake(display.GetSlotOverlay(0));
  std::strcpy(shown->font.lfFaceName, "Arial");
  HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  ASSERT_EQ(display.Paint({image.Store(), metafile, nullptr, RECT{0, 0, 12, 6}, RECT{2, 1, 10, 5}, TRUE}), 1);
  DeleteEnhMetaFile(CloseEnhMetaFile(metafile));
  ASSERT_EQ(shown->draws.size(), 1u);
  EXPECT_EQ(shown->draws[0], metafile) << "straight into the target";
  EXPECT_EQ(shown->facesWhileDrawing[0], "ARIAL");
  EXPECT_STREQ(shown->font.lfFaceName, "");
  EXPECT_EQ(overlays.storeOverlays[1]->facesWhileDrawing[0], "ARIAL");
}

TEST(ImageDisplayOverlays, ParametersOptionsAndMasksGoToTheImageOverlay) {
  LookupTableEngine engine;
  FakeOverlayScope overlays;
  TestImage image;
  image.width = 6, image.height = 3;
  image.samples.assign(18, 0);
  CImageDisplay display;
  FakeDisplayOverlay* o = overlays.storeOverlays[1];
  ASSERT_EQ(display.SetElementParameters(image.Store(), 2.5, 7, 9), 1);
  EXPECT_DOUBLE_EQ(o->parameterValue, 2.5);
  EXPECT_EQ(o->parameterA, 7);
  EXPECT_EQ(o->parameterB, 9);
  ASSERT_EQ(display.SetOverlayOption(image.Store(), 4), 1);
  EXPECT_EQ(o->option, 4);

  const DisplayOverlayPoint knots[2] = {{0, 0}, {2, 2}};
  ASSERT_EQ(o->AddElement(10, knots, 2), 0);
  const double zoom[4] = {2.0, 3.0, 0.5, 4.0};
  std::memcpy(display.Parameters().m_zoom, zoom, sizeof zoom);
  RECT bounds{};
  // Starts out non-null, so the null found after the call must have been written by it. The test
  // never reads through this pointer.
  DWORD* mask = reinterpret_cast<DWORD*>(&bounds);
  ASSERT_EQ(display.MakeRoiMask(&mask, &bounds, image.Store(), 0, FALSE), 1);
  const RECT source{0, 0, 6, 3};
  EXPECT_TRUE(EqualRect(&bounds, &source)) << "made over the source extent";
  EXPECT_EQ(mask, nullptr);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(display.Parameters().m_zoom[i], zoom[i]) << "zoom given back";
  EXPECT_EQ(display.MakeRoiMask(nullptr, &bounds, image.Store(), 1, FALSE), 0) << "a bad index";
}

}  // namespace ImageDisplayOverlayTests
