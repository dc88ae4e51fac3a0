#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/overlay/VectorOverlay.h"

namespace {
TEST(ChannelColorTableTest, DefaultsNamesAndRange) {
  auto* table = new CChannelColorTable;
  struct {
    int channel, colour;
  } defaults[] = {{0, 0x0000FF}, {1, 0x00FF00}, {2, 0xFF0000}, {3, 0xFFFFFF}, {4096, 0xFFFFFF}, {4097, 0}, {-1, 0}};
  for (const auto& d : defaults) EXPECT_EQ(table->GetChannelColor(d.channel), d.colour) << d.channel;
  EXPECT_EQ(table->SetChannelColor(4, 0x123456), 1);
  EXPECT_EQ(table->GetChannelColor(4), 0x123456);
  EXPECT_EQ(table->GetChannelColor(2), 0xFF0000) << "entries added below keep their defaults";
  EXPECT_EQ(table->SetChannelColor(4097, 1), 0);
  CSafeString name;
  table->GetChannelName(name, 0);
  EXPECT_STREQ(name, "Ch1");
  table->SetChannelName(0, "GFP");
  table->GetChannelName(name, 0);
  EXPECT_STREQ(name, "GFP");
  EXPECT_EQ(table->UseCount(), 1);
  table->DropUse();
}

TEST(ChannelLookupTablesTest, IdentityUntilSetAndPaletteTables) {
  auto* tables = new CChannelLookupTables;
  tables->SetChannelCount(2);
  EXPECT_EQ(tables->MapSample8(1, 200), 200);
  EXPECT_EQ(tables->MapSample16(1, 4095), 255);
  EXPECT_EQ(tables->MapSample16(0, 70000), 255) << "clamped to the 12-bit range";
  BYTE inverse[256];
  for (int i = 0; i < 256; ++i) inverse[i] = static_cast<BYTE>(255 - i);
  EXPECT_TRUE(tables->SetTable8(1, inverse));
  EXPECT_EQ(tables->MapSample8(1, 200), 55);
  EXPECT_EQ(tables->MapSample8(0, 200), 200);
  EXPECT_FALSE(tables->SetTable8(2, inverse));
  BYTE r[256], g[256], b[256];
  EXPECT_FALSE(tables->GetRgbPalette(r, nullptr, b));
  EXPECT_TRUE(tables->SetRgbPalette(inverse, inverse, inverse));
  EXPECT_EQ(tables->GetChannelCount(), 3);
  EXPECT_TRUE(tables->GetRgbPalette(r, g, b));
  EXPECT_EQ(b[10], 245);
  EXPECT_EQ(tables->MapSample16(2, 16 * 10), 245);
  tables->DropUse();
}

TEST(ChannelLookupTablesTest, ChannelColoursAreWhiteUntilSetAndSettingGrowsTheSet) {
  auto* tables = new CChannelLookupTables;
  EXPECT_EQ(tables->GetChannelColor(0), 0u) << "no channel yet";
  EXPECT_TRUE(tables->SetChannelColor(2, RGB(0, 255, 0)));
  EXPECT_EQ(tables->GetChannelCount(), 3);
  EXPECT_EQ(tables->GetChannelColor(0), RGB(255, 255, 255));
  EXPECT_EQ(tables->GetChannelColor(2), RGB(0, 255, 0));
  EXPECT_TRUE(tables->IsIdentity(2)) << "the colour leaves the ramps alone";
  EXPECT_FALSE(tables->SetChannelColor(-1, RGB(1, 1, 1)));
  EXPECT_EQ(tables->GetChannelColor(-1), 0u);
  EXPECT_EQ(tables->GetChannelColor(3), 0u);
  tables->DropUse();
}

TEST(RecordingTimeLineTest, StampsAndSortedEvents) {
  CRecordingTimeLine line;
  ASSERT_EQ(line.SetStampCount(4), 1);
  EXPECT_FALSE(line.HasValidStamps()) << "all stamps zero";
  const double stamps[] = {10.0, 10.5, 11.0, 12.0, 99.0};
  EXPECT_EQ(line.SetStamps(1, 5, stamps), 3) << "only stamps that exist are written";
  double v = -1;
  EXPECT_TRUE(line.GetStamp(3, v));
  EXPECT_EQ(v, 11.0);
  EXPECT_FALSE(line.GetStamp(4, v));
  const double falling[] = {12.0};
  line.SetStamps(0, 1, falling);
  EXPECT_FALSE(line.HasValidStamps()) << "12, 10, 10.5, 11 falls";
  line.SetStamps(0, 4, stamps);
  EXPECT_TRUE(line.HasValidStamps());
  EXPECT_TRUE(line.GetTotalTime(v));
  EXPECT_EQ(v, 2.0);
  std::unique_ptr<double[]> relative(line.CreateStampArray(4));
  ASSERT_TRUE(relative);
  EXPECT_EQ(relative[3], 2.0);
  EXPECT_EQ(line.CreateStampArray(5), nullptr);
  line.SetStampCount(4);
  EXPECT_TRUE(line.GetStamp(0, v));
  EXPECT_EQ(v, 0.0) << "same count zeroes";

  EXPECT_EQ(line.AddEvent(2.0, kEventMarker, "b"), 0);
  EXPECT_EQ(line.AddEvent(1.0, kEventBleachStart, "a"), 0);
  EXPECT_EQ(line.AddEvent(2.0, kEventMarker, "c"), 2) << "after events of equal time";
  CSafeString text;
  line.GetEventDescription(text, 2);
  EXPECT_STREQ(text, "c");
  line.GetEventDescription(text, 7);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_TRUE(line.IsEventKind(0, kEventBleachStart));
  EXPECT_EQ(line.GetEventStoredTime(9), 0.0);
  EXPECT_TRUE(line.RemoveEvent(0));
  EXPECT_FALSE(line.RemoveEvent(2));
  EXPECT_EQ(line.GetEventCount(), 2);
}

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
  EXPECT_TRUE(copy->CopyFrom(nullptr));
  EXPECT_EQ(copy->GetElementCount(), 0);
  copy->DropUse();
  overlay->DropUse();
}

TEST(VectorOverlayTest, APaletteReachesEveryElementAndSpotSizesTheirsOrAll) {
  auto* overlay = new CVectorOverlay;
  const OverlayPoint k[] = {{0, 0}, {10, 10}};
  BYTE red[256];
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
  EXPECT_EQ(block[196 + 240], 255) << "the palette's table: red 0 is the palette's";
  EXPECT_EQ(block[196 + 240 + 256], 0) << "and green the ramp";
  std::free(block);
  overlay->DropUse();
}
}  // namespace
