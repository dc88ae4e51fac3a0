/*
 * Pins down the starting values of CDisplayParameters and what its setters store, clamp, copy and
 * announce. A notifying setter stores its value and then calls the virtual OnChanged with 1 or 0,
 * depending on whether the change matters; the tests override that hook and compare the whole
 * sequence of calls. The table, the channel colours and the ranges are checked through their
 * getters instead, including indices that were not set.
 */
#include "dataserver/display/DisplayParameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Keeps the arguments in call order, so a missing or surplus notification fails a comparison just
// as a wrong value does.
struct Recorder : CDisplayParameters {
  std::vector<int> calls;
  void OnChanged(int changed) override { calls.push_back(changed); }
};

TEST(DisplayParameters, StartsWithTheDocumentedValues) {
  CDisplayParameters p;
  EXPECT_EQ(1, p.m_axisGroupZoom[1]);
  EXPECT_EQ(0, p.m_axisGroupZoom[3]);
  EXPECT_DOUBLE_EQ(1.0, p.m_zoom[3]);
  EXPECT_EQ(0x0000FFu, p.GetTableValue(0));
  EXPECT_EQ(1, p.GetTableCount());
  EXPECT_EQ(0xFF0000u, p.m_defaultColors[9]);
  EXPECT_EQ(2147483647, p.m_defaultRange[3]);
  // No range has been set for channel 0, so the getters answer with the widest one, 0 to the
  // largest int.
  EXPECT_EQ(0, p.GetRangeFirst(0));
  EXPECT_EQ(2147483647, p.GetRangeLast(0));
}

TEST(DisplayParameters, NotifyingSettersReportWhetherTheValueChanged) {
  using Setter = std::function<void(CDisplayParameters&, int)>;
  const std::vector<std::pair<const char*, Setter>> setters = {
      {"plane", [](CDisplayParameters& p, int v) { p.SetPlane(v); }},
      {"time", [](CDisplayParameters& p, int v) { p.SetTimeIndex(v); }},
      {"x", [](CDisplayParameters& p, int v) { p.SetSectionX(v); }},
      {"y", [](CDisplayParameters& p, int v) { p.SetSectionY(v); }},
      {"z", [](CDisplayParameters& p, int v) { p.SetSectionZ(v); }},
      {"fit", [](CDisplayParameters& p, int v) { p.SetFitToWindow(v); }},
      {"further", [](CDisplayParameters& p, int v) { p.SetFurtherFlag(v); }},
      {"int1", [](CDisplayParameters& p, int v) { p.SetInteger1(v); }},
      {"int2", [](CDisplayParameters& p, int v) { p.SetInteger2(v); }},
      {"int3", [](CDisplayParameters& p, int v) { p.SetInteger3(v); }},
  };
  for (const auto& [name, set] : setters) {
    // A fresh object per setter starts at 0: 3 is a change (1), 3 again is not (0), and going back
    // to 0 is one (1). An unchanged value is still announced.
    Recorder p;
    set(p, 3);
    set(p, 3);
    set(p, 0);
    EXPECT_EQ((std::vector<int>{1, 0, 1}), p.calls) << name;
  }
}

TEST(DisplayParameters, ZoomTermsNotifyOnlyWhenTheSignOfTheSumChanges) {
  Recorder p;
  p.SetZoomExponentTerm1(-1);  // 0 -> -1
  p.SetZoomExponentTerm2(2);   // -1 -> 1
  p.SetZoomExponentTerm2(3);   // 1 -> 2
  p.SetZoomExponentTerm1(-3);  // 2 -> 0: not negative either way
  p.SetZoomExponentTerm1(-4);  // 0 -> -1
  // The sums run -1, 1, 2, 0, -1 from a start of 0. A 1 marks a step between negative and
  // non-negative; zero counts as non-negative.
  EXPECT_EQ((std::vector<int>{1, 1, 0, 0, 1}), p.calls);
  // The value is stored even though its call announced 0.
  EXPECT_EQ(3, p.m_zoomTerms[1]);
}

TEST(DisplayParameters, RealValuesChangeOnlyBeyondTheTolerance) {
  Recorder p;
  // A difference of 0.005 is dropped entirely: neither stored nor announced, unlike an unchanged
  // integer, which announces 0. A difference of 0.02 gets through.
  p.SetRealValue1(0.005);
  EXPECT_DOUBLE_EQ(0.0, p.m_realValues[0]);
  EXPECT_TRUE(p.calls.empty());
  p.SetRealValue1(0.02);
  EXPECT_DOUBLE_EQ(0.02, p.m_realValues[0]);
  // The size of the difference counts, so a step downwards passes too.
  p.SetRealValue2(-0.5);
  EXPECT_DOUBLE_EQ(-0.5, p.m_realValues[1]);
  EXPECT_EQ((std::vector<int>{1, 1}), p.calls);
}

TEST(DisplayParameters, SetRealValuesSwitchesToSubModeTwelveKeepingOnlyTheFlag) {
  Recorder p;
  p.m_displayMode = 0xF8A5;  // kind 15, flag, mode 10, sub-mode 5
  p.SetRealValues(0.0, 2.0);
  EXPECT_EQ((std::vector<int>{0, 1}), p.calls);
  // 0x80C is the flag bit 0x800 plus sub-mode 12; the kind in the top four bits and the mode 0xA
  // are cleared.
  EXPECT_EQ(0x80Cu, p.m_displayMode);
}

TEST(DisplayParameters, ModeFlagSettersNotifyWhenTheBitChanges) {
  Recorder p;
  p.SetModeFlag(1);
  p.SetModeFlag(1);
  p.ClearModeFlag(1);
  EXPECT_EQ((std::vector<int>{1, 0, 1}), p.calls);
  EXPECT_EQ(0u, p.m_displayMode & CDisplayParameters::kModeFlag);
}

TEST(DisplayParameters, TableCountIsClampedAndTableIndicesChecked) {
  CDisplayParameters p;
  // Pairs of requested and resulting count: the result stays within 1 to 20.
  const std::pair<int, int> counts[] = {{0, 1}, {-5, 1}, {7, 7}, {20, 20}, {25, 20}};
  for (const auto& [in, out] : counts) {
    p.SetTableCount(in);
    EXPECT_EQ(out, p.GetTableCount()) << in;
  }
  // Index 19 is the last valid one. Writing to index 20 is ignored, and reading it gives 0.
  p.SetTableValue(19, 5);
  p.SetTableValue(20, 6);
  EXPECT_EQ(5u, p.GetTableValue(19));
  EXPECT_EQ(0u, p.GetTableValue(20));
}

TEST(DisplayParameters, ChannelColorsAndRangesGrowOnDemand) {
  CDisplayParameters p;
  // Setting index 4 on an empty list makes five entries, with 0 to 3 filled with zero; reading
  // past the end also gives 0.
  EXPECT_EQ(1, p.SetChannelColor(4, 0x123456));
  EXPECT_EQ(5, p.GetChannelColorCount());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0u, p.GetChannelColor(i));
  EXPECT_EQ(0x123456u, p.GetChannelColor(4));
  EXPECT_EQ(0u, p.GetChannelColor(5));
  // Only the upper bound of channel 2 is set: its lower bound and the skipped channel 1 keep their
  // defaults.
  EXPECT_EQ(1, p.SetRangeLast(2, 4095));
  EXPECT_EQ(4095, p.GetRangeLast(2));
  EXPECT_EQ(2147483647, p.GetRangeLast(1));
  EXPECT_EQ(0, p.GetRangeFirst(2));
}

TEST(DisplayParameters, CopyFromLeavesTheTableTheRangesAndTheLastTwoColours) {
  CDisplayParameters a, b;
  a.SetChannelColor(1, 0xABCDEF);
  a.SetPlane(4);
  a.m_axisGroupZoom[2] = 9;
  // Index 3 is set in the source just to show that it stays behind, as are default colour 8, the
  // table count and the range.
  a.m_axisGroupZoom[3] = 9;
  a.m_zoom[2] = 4.0;
  a.m_defaultColors[7] = 1;
  a.m_defaultColors[8] = 2;
  a.SetTableCount(5);
  a.SetRangeFirst(0, 10);
  ASSERT_EQ(1, b.CopyFrom(a));
  EXPECT_EQ(0xABCDEFu, b.GetChannelColor(1));
  EXPECT_EQ(4, b.m_plane);
  EXPECT_EQ(9, b.m_axisGroupZoom[2]);
  EXPECT_EQ(0, b.m_axisGroupZoom[3]);
  EXPECT_DOUBLE_EQ(4.0, b.m_zoom[2]);
  EXPECT_EQ(1u, b.m_defaultColors[7]);
  EXPECT_EQ(0x0000FFu, b.m_defaultColors[8]);
  EXPECT_EQ(1, b.GetTableCount());
  EXPECT_EQ(0, b.GetRangeFirst(0));
  // The target must own its colours: a later change to the source may not show through.
  a.SetChannelColor(1, 0);
  EXPECT_EQ(0xABCDEFu, b.GetChannelColor(1));
}

}  // namespace
