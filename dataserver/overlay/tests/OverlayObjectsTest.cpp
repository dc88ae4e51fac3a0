/*
 * Checks how settings made on an overlay reach its elements. A setting becomes the default for
 * elements added later, and its last argument decides whether existing ones take it too; in select
 * mode the current element takes it as well. The tests build up one overlay step by step, so each
 * expectation depends on the calls before it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "dataserver/overlay/VectorOverlay.h"

namespace {
TEST(VectorOverlayTest, DefaultsReachNewElementsAndAllOrTheCurrentOne) {
  auto* overlay = new CVectorOverlay;
  const OverlayPoint k[] = {{0, 0}, {10, 10}};
  overlay->SetColor(7, FALSE);
  overlay->SetLineWidth(2, FALSE);
  overlay->AddElement(kOverlayRectangle, 2, k);
  EXPECT_EQ(overlay->GetElementColor(0), 7u) << "new elements take the defaults";
  EXPECT_EQ(overlay->GetElementLineWidth(0), 2);
  // Measurements: the kind's option bits while the measure mode is on.
  overlay->SetKindMeasureFlags(kOverlayRectangle, 0x40, FALSE);
  overlay->SetMeasureMode(TRUE);
  // With no element current, the next steps can only concern the defaults and the newly added
  // elements.
  overlay->SetCurrentElement(-1);
  overlay->AddElement(kOverlayRectangle, 2, k);
  overlay->AddElement(kOverlayLine, 2, k);
  OverlayElementInfo e;
  overlay->GetElement(1, e);
  EXPECT_EQ(e.measureFlags, 0x40);
  overlay->GetElement(2, e);
  EXPECT_EQ(e.measureFlags, 1) << "a kind without option bits shows its default measurements";
  overlay->SetKindMeasureFlags(kOverlayRectangle, 0x04, TRUE);
  overlay->GetElement(0, e);
  EXPECT_EQ(e.measureFlags, 0x04) << "applied to every element of the kind";
  overlay->GetElement(2, e);
  EXPECT_EQ(e.measureFlags, 1) << "and to no other kind";
  // In select mode the current element takes a setting; with all every element.
  overlay->SetDrawingMode(kOverlaySelect, FALSE);
  overlay->SetCurrentElement(1);
  overlay->SetColor(0x00FF00, FALSE);
  EXPECT_EQ(overlay->GetElementColor(1), 0x00FF00u);
  EXPECT_EQ(overlay->GetElementColor(0), 7u);
  EXPECT_EQ(overlay->GetColor(), 0x00FF00) << "the getter answers the current element in select mode";
  overlay->SetLineWidth(3, TRUE);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(overlay->GetElementLineWidth(i), 3);
  // Returns the number of elements; numbering starts at 1, so the third element shows 3. Hiding
  // sets each number back to 0.
  EXPECT_EQ(overlay->ShowNumbers(TRUE), 3);
  overlay->GetElement(2, e);
  EXPECT_EQ(e.number, 3);
  EXPECT_STREQ(e.label.c_str(), " 3 ");
  overlay->ShowNumbers(FALSE);
  overlay->GetElement(2, e);
  EXPECT_EQ(e.number, 0);
  auto* copy = new CVectorOverlay;
  EXPECT_TRUE(copy->CopyFrom(overlay));
  EXPECT_EQ(copy->GetElementCount(), 3);
  // Copying from null succeeds and empties the copy, so a caller can use it to clear an overlay.
  EXPECT_TRUE(copy->CopyFrom(nullptr));
  EXPECT_EQ(copy->GetElementCount(), 0);
  // An overlay is released by giving up its creator's use, not by delete.
  copy->DropUse();
  overlay->DropUse();
}

TEST(VectorOverlayTest, APaletteReachesEveryElementAndSpotSizesTheirsOrAll) {
  auto* overlay = new CVectorOverlay;
  const OverlayPoint k[] = {{0, 0}, {10, 10}};
  BYTE red[256];
  // A falling table, 255 at entry 0, so it cannot be mistaken for the rising ramp that a null
  // colour gets.
  for (int i = 0; i < 256; ++i) red[i] = static_cast<BYTE>(255 - i);
  ASSERT_TRUE(overlay->SetPalette(red, nullptr, nullptr, 0, 100, "Intensity"));
  overlay->AddElement(kOverlayPalette, 2, k);
  overlay->SetSpotSize(2.5, FALSE);
  overlay->AddElement(kOverlayCrossHair, 1, k);
  EXPECT_EQ(overlay->GetElementSpotSize(1), 2.5);
  EXPECT_EQ(overlay->GetElementSpotSize(0), 1.0) << "set before it was made";
  overlay->SetSpotSize(4, TRUE);
  EXPECT_EQ(overlay->GetElementSpotSize(0), 4.0);
  int size = 0;
  BYTE* block = overlay->SaveToBuffer(size);
  ASSERT_NE(block, nullptr);
  // The green table follows 256 bytes after the red one. Its first entry is 0, the start of the
  // ramp used for the null argument.
  EXPECT_EQ(block[196 + 240], 255) << "the palette's table: red 0 is the palette's";
  EXPECT_EQ(block[196 + 240 + 256], 0) << "and green the ramp";
  // The caller owns the saved block and releases it with free.
  std::free(block);
  overlay->DropUse();
}
}  // namespace
