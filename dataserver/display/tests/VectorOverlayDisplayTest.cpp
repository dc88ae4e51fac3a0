/*
 * Checks that an image display keeps its overlays as vector overlays and passes its own operations
 * on to them. The display mode selects the overlay slot, so tests call SetMode first and then use
 * the display with a null overlay argument, which stands for the overlay of the current mode. The
 * results are read back from the slot's overlay itself, to prove that the display and the slot
 * work on the same object.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/overlay/VectorOverlay.h"

namespace {

// Clears the low four bits of the code and puts the sub mode there: 160 with 4 gives 164. The sub
// mode must stay within 0 to 15 or it would run into the code.
void SetMode(CImageDisplay& display, int code, int sub) {
  display.Parameters().m_displayMode = static_cast<DWORD>((code / 16) << 4 | sub);
}

// Yields null both for an empty slot and for an overlay of another type, so tests can check either
// with one comparison.
CVectorOverlay* Vector(IDisplayOverlay* o) { return dynamic_cast<CVectorOverlay*>(o); }

}  // namespace

TEST(VectorOverlayDisplay, TheDisplayMakesItsOwnOverlaysAsVectorOverlays) {
  CImageDisplay display;
  SetMode(display, 0, 3);
  // TRUE asks for the overlay to be made if the slot has none yet.
  DisplayOverlayRef made = display.GetDisplayOverlay(TRUE);
  ASSERT_NE(Vector(made.Get()), nullptr);
  EXPECT_EQ(Vector(made.Get())->UseCount(), 2) << "the slot's use and this reference";
  LOGFONTA font{};
  EXPECT_EQ(display.GetLabelFont(nullptr, &font), 1) << "a fresh overlay answers without a store";
  EXPECT_STREQ(font.lfFaceName, "Arial");
  EXPECT_EQ(font.lfHeight, 20);
  EXPECT_EQ(font.lfWeight, 400);
}

TEST(VectorOverlayDisplay, CopyFromRoundTripsTheElementsOfEverySlot) {
  CImageDisplay from, to;
  const OverlayPoint box[] = {{1.5, 2.5}, {10, 20}};
  const OverlayPoint line[] = {{0, 0}, {4, 4}, {8, 0}};
  struct Mode {
    int code, sub;
  } modes[] = {{0, 0}, {0, 12}, {160, 4}, {64, 0}, {240, 0}, {256, 0}};
  for (const Mode& m : modes) {
    SetMode(from, m.code, m.sub);
    DisplayOverlayRef o = from.GetDisplayOverlay(TRUE);
    // The sub mode goes into the colour, so slots 0, 12 and 4 differ and a mix-up among them shows
    // in the comparison below.
    o->SetColor(0x00FF00 + m.sub, FALSE);
    ASSERT_GE(o->AddElement(kOverlayRectangle, box, 2), 0);
    ASSERT_GE(o->AddElement(kOverlayOpenPolyLine, line, 3), 0);
  }
  ASSERT_EQ(to.CopyFrom(from), 1);
  for (int slot = 0; slot < CImageDisplay::kOverlaySlotCount; ++slot) {
    CVectorOverlay* mine = Vector(to.GetSlotOverlay(slot));
    CVectorOverlay* theirs = Vector(from.GetSlotOverlay(slot));
    // Slots that were never used must stay empty in the copy as well.
    ASSERT_EQ(mine != nullptr, theirs != nullptr) << slot;
    if (!mine) continue;
    // The copy owns separate overlays; sharing them would let a change in one display reach the
    // other.
    EXPECT_NE(mine, theirs);
    ASSERT_EQ(mine->GetElementCount(), 2) << slot;
    for (int i = 0; i < 2; ++i) {
      OverlayElementInfo a, b;
      ASSERT_TRUE(mine->GetElement(i, a));
      ASSERT_TRUE(theirs->GetElement(i, b));
      EXPECT_EQ(a.type, b.type);
      EXPECT_EQ(a.colour, b.colour) << slot;
      ASSERT_EQ(a.knots.size(), b.knots.size());
      for (size_t k = 0; k < a.knots.size(); ++k) {
        EXPECT_DOUBLE_EQ(a.knots[k].x, b.knots[k].x) << "unscaled";
        EXPECT_DOUBLE_EQ(a.knots[k].y, b.knots[k].y);
      }
    }
  }
  // Emptied at the source, the copy's slot is emptied too.
  SetMode(from, 0, 12);
  from.RemoveAllDisplayElements();
  ASSERT_EQ(to.CopyFrom(from), 1);
  EXPECT_EQ(to.GetSlotOverlay(12), nullptr);
  EXPECT_NE(to.GetSlotOverlay(0), nullptr);
}

TEST(VectorOverlayDisplay, TheForwardedOperationsActOnTheOverlay) {
  CImageDisplay display;
  SetMode(display, 176, 0);
  const OverlayPoint box[] = {{0, 0}, {5, 5}};
  // The return value is the index of the new element, counted from 0.
  ASSERT_EQ(display.AddElement(nullptr, kOverlayRectangle, box, 2), 0);
  ASSERT_EQ(display.AddElement(nullptr, kOverlayCircle, box, 2), 1);
  CVectorOverlay* o = Vector(display.GetSlotOverlay(CImageDisplay::kOverlayImage176));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(display.GetElementKind(nullptr, 1), kOverlayCircle);
  // An index past the last element gives kind 0 instead of failing.
  EXPECT_EQ(display.GetElementKind(nullptr, 2), 0);
  // Without a current text element the text makes one, which becomes current.
  EXPECT_EQ(display.SetCurrentElementText(nullptr, "nucleus"), 1);
  ASSERT_EQ(o->GetElementCount(), 3);
  EXPECT_EQ(display.GetElementKind(nullptr, 2), kOverlayText);
  char text[16];
  // The result is the text length without the terminating zero, 7 for "nucleus".
  EXPECT_EQ(display.GetCurrentElementText(nullptr, text, sizeof text), 7);
  EXPECT_STREQ(text, "nucleus");
  // This acts on the current element, the text at index 2, and hiding it also ends its being
  // current.
  EXPECT_EQ(display.SetCurrentElementEnabled(nullptr, FALSE), 1);
  EXPECT_FALSE(o->IsElementEnabled(2));
  EXPECT_TRUE(o->IsElementEnabled(1));
  EXPECT_EQ(display.SetNumbering(nullptr, TRUE), 1);
  OverlayElementInfo e;
  ASSERT_TRUE(o->GetElement(1, e));
  // Numbers start at 1, so the element at index 1 carries number 2.
  EXPECT_EQ(e.number, 2);
  LOGFONTA font{};
  font.lfHeight = 33;
  std::strcpy(font.lfFaceName, "Courier New");
  ASSERT_EQ(display.SetLabelFont(nullptr, font), 1);
  LOGFONTA back{};
  o->GetTextFont(&back);
  EXPECT_STREQ(back.lfFaceName, "Courier New");
  EXPECT_EQ(back.lfHeight, 33);
  EXPECT_DOUBLE_EQ(display.GetStyleValue(nullptr), 0.0);
  o->SetMeasureMode(TRUE);
  EXPECT_DOUBLE_EQ(display.GetStyleValue(nullptr), 1.0) << "the style value is the measure mode";
  EXPECT_EQ(display.GetCurrentElementIndex(nullptr), -1) << "a hidden element stops being current";
  // The text must be made current again, since the removal below acts on the current element
  // alone.
  o->SetCurrentElement(2);
  EXPECT_EQ(display.RemoveCurrentElement(nullptr), 1);
  EXPECT_EQ(o->GetElementCount(), 2);
  EXPECT_EQ(display.GetCurrentElementIndex(nullptr), -1) << "none is current after the delete";

  CVectorOverlay other;
  const OverlayPoint line[] = {{1, 1}, {2, 2}};
  other.AddElement(kOverlayLine, line, 2);
  other.AddElement(kOverlayLine, line, 2);
  ASSERT_EQ(display.CopyOverlayFrom(nullptr, &other), 1);
  // The copy replaces the two remaining elements instead of adding to them. The count is 2 before
  // and after, so the kind of element 0, a rectangle until now, is what proves the change. The
  // overlay object stays the same, and o remains valid.
  EXPECT_EQ(o->GetElementCount(), 2);
  EXPECT_EQ(display.GetElementKind(nullptr, 0), kOverlayLine);
}

TEST(VectorOverlayDisplay, TheZoomRectangleIsTheOverlaysRegionFrame) {
  CImageDisplay display;
  SetMode(display, 384, 0);
  const RECT zoom{4, 6, 14, 26};
  ASSERT_EQ(display.SetZoomRectangle(nullptr, &zoom, 0.5), 1);
  // Setting it a second time must replace the frame, not add another.
  ASSERT_EQ(display.SetZoomRectangle(nullptr, &zoom, 0.5), 1);
  CVectorOverlay* o = Vector(display.GetSlotOverlay(CImageDisplay::kOverlayImage384));
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(o->GetElementCount(), 1) << "one frame, replaced";
  EXPECT_EQ(o->GetElementType(0), kOverlayRegionFrame);
  EXPECT_TRUE(o->IsRegionFrameCurrent());
  int size = 0;
  BYTE* block = o->SaveToBuffer(size);
  EXPECT_NE(block, nullptr) << "stored with the elements";
  // The saved block belongs to the caller and is released with free.
  std::free(block);
  DisplayOverlayPoint first{};
  ASSERT_TRUE(o->GetZoomElementOrigin(&first));
  // The top edge of 6 is multiplied by the scale on the way in: 6 x 0.5 = 3. Reading back with the
  // same scale gives 3 / 0.5 = 6 again.
  EXPECT_DOUBLE_EQ(first.y, 3.0);
  RECT got{};
  ASSERT_EQ(display.GetZoomRectangle(nullptr, &got, 0.5), 1);
  EXPECT_TRUE(EqualRect(&got, &zoom)) << "the element's y is divided by the scale again";
  // A null rectangle removes the frame, after which there is no origin to report.
  ASSERT_EQ(display.SetZoomRectangle(nullptr, nullptr, 1.0), 1);
  EXPECT_FALSE(o->GetZoomElementOrigin(&first));
}

TEST(VectorOverlayDisplay, ElementParametersReachEveryElementAndTheNewOnes) {
  CImageDisplay display;
  SetMode(display, 256, 0);
  const OverlayPoint box[] = {{0, 0}, {5, 5}};
  ASSERT_EQ(display.AddElement(nullptr, kOverlayRectangle, box, 2), 0);
  ASSERT_EQ(display.AddElement(nullptr, kOverlayEllipse, box, 2), 1);
  // Set between the adds on purpose: elements 0 and 1 already exist and are updated, while element
  // 2 comes later and must take over the same values.
  ASSERT_EQ(display.SetElementParameters(nullptr, 0.25, 3, -4), 1);
  ASSERT_EQ(display.AddElement(nullptr, kOverlayCircle, box, 2), 2);
  CVectorOverlay* o = Vector(display.GetSlotOverlay(CImageDisplay::kOverlayImage256));
  ASSERT_NE(o, nullptr);
  for (int i = 0; i < 3; ++i) {
    OverlayElementInfo e;
    ASSERT_TRUE(o->GetElement(i, e));
    EXPECT_DOUBLE_EQ(e.parameters.value, 0.25) << i;
    EXPECT_EQ(e.parameters.first, 3) << i;
    EXPECT_EQ(e.parameters.second, -4) << i;
  }
  ASSERT_EQ(display.SetOverlayOption(nullptr, 6), 1);
  EXPECT_EQ(o->GetOption(), 6);
  RECT bounds{};
  DWORD* mask = nullptr;
  EXPECT_EQ(display.MakeRoiMask(&mask, &bounds, nullptr, 0, FALSE), 0) << "no rendering engine, no source extent";
}
