// Axis ranges, units, ticks and labels of the diagram scale.
#include "diagram/render/DiagramScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataserver/foundation/ErrorRegistry.h"
#include "diagram/module/PlotwerkErrors.h"

namespace {

std::vector<double> Ticks(const CDiagramScale& scale) {
  std::vector<double> ticks;
  for (int i = 0; i < scale.GetTickCount(); ++i) ticks.push_back(scale.GetTick(i));
  return ticks;
}

std::string Text(const CSafeString& s) { return std::string(s, static_cast<size_t>(s.GetLength())); }

std::vector<std::string> Labels(const CDiagramScale& scale) {
  std::vector<std::string> labels;
  for (int i = 0; i < scale.GetTickCount(); ++i) {
    CSafeString text;
    EXPECT_EQ(scale.FormatTick(i, &text), S_OK);
    labels.push_back(Text(text));
  }
  return labels;
}

void SetRange(CDiagramScale& scale, double lo, double hi) {
  scale.SetDataMaximum(hi);
  scale.SetDataMinimum(lo);
}

class DiagramScaleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(StartPlotwerkErrors(), S_OK); }
  void TearDown() override { ClearRecordedError(); }
};

TEST_F(DiagramScaleTest, RangesInTheThreeModes) {
  struct Case {
    const char* name;
    int mode;
    bool logarithmic;
    double lo, hi;
    double start, end;
    std::vector<double> ticks;
    std::vector<std::string> labels;
  } cases[] = {
      {"exceed widens to whole steps", 2, false, 0.3, 9.7, 0, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"auto keeps the data range", 1, false, 0.3, 9.7, 0.3, 9.7, {1, 2, 3, 4, 5, 6, 7, 8, 9},
       {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"decades in log mode 3", 2, true, 1, 1000, 1, 1000, {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000},
       {"1.0", "2", "5", "10", "20", "50", "100", "200", "500", "1000"}},
      {"within a decade ticks linearly", 2, true, 2, 8, 2, 8, {2, 3, 4, 5, 6, 7, 8},
       {"2", "3", "4", "5", "6", "7", "8"}},
  };
  for (const Case& c : cases) {
    CDiagramScale scale;
    scale.SetAutoScaleMode(c.mode);
    scale.SetLogarithmic(c.logarithmic);
    SetRange(scale, c.lo, c.hi);
    EXPECT_NEAR(scale.GetStart(), c.start, 1e-9) << c.name;
    EXPECT_NEAR(scale.GetEnd(), c.end, 1e-9) << c.name;
    std::vector<double> ticks = Ticks(scale);
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.name;
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9 * c.ticks[i] + 1e-12) << c.name;
    EXPECT_EQ(Labels(scale), c.labels) << c.name;
  }
}

TEST_F(DiagramScaleTest, LogarithmicModesFollowTheDecadeCount) {
  struct Case {
    double lo, hi;
    int logMode;
  } cases[] = {{1, 10, 4}, {1, 1000, 3}, {1, 1e5, 2}, {1e-10, 1e10, 1}, {2, 8, 5}};
  for (const Case& c : cases) {
    CDiagramScale scale;
    scale.SetLogarithmic(true);
    SetRange(scale, c.lo, c.hi);
    EXPECT_EQ(scale.GetLogMode(), c.logMode) << c.lo << ".." << c.hi;
  }
}

TEST_F(DiagramScaleTest, FixedModePutsExactTwelfthsWithOneMoreDecimal) {
  CDiagramScale scale;
  scale.SetAutoScaleMode(0);
  SetRange(scale, 0, 1);
  std::vector<double> ticks = Ticks(scale);
  ASSERT_EQ(ticks.size(), 13u);
  for (int i = 0; i <= 12; ++i) EXPECT_DOUBLE_EQ(ticks[i], i / 12.0);
  EXPECT_EQ(scale.GetDecimals(), 2) << "one more than the automatic modes' 1";
}

TEST_F(DiagramScaleTest, EmptyRangesAreWidenedNeverEmpty) {
  CDiagramScale five, zero;
  five.SetAutoScaleMode(1);
  SetRange(five, 5, 5);
  EXPECT_NEAR(five.GetStart(), 5 - 1e-9, 1e-12);
  EXPECT_NEAR(five.GetEnd(), 5 + 1e-9, 1e-12);
  zero.SetAutoScaleMode(1);
  SetRange(zero, 0, 0);
  EXPECT_LT(zero.GetStart(), zero.GetEnd());
  EXPECT_NEAR(zero.GetStart(), -1e-10, 1e-12);
}

TEST_F(DiagramScaleTest, TheUnitIsChosenByTheRangeAndNamedInTheTitle) {
  struct Case {
    double hi;
    const char* title;
    std::vector<std::string> labels;
  } cases[] = {
      {0.05, "Time (ms)", {"0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"}},
      {5, "Time (s)", {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0"}},
  };
  for (const Case& c : cases) {
    CDiagramScale scale;
    scale.SetAxisName("Time");
    scale.SetUnitFactor(0, 1);
    scale.SetUnitName(0, "s");
    scale.SetUnitFactor(1, 1000);
    scale.SetUnitName(1, "ms");
    SetRange(scale, 0, c.hi);
    CSafeString title;
    ASSERT_EQ(scale.GetAxisTitle(&title), S_OK);
    EXPECT_EQ(Text(title), c.title);
    EXPECT_EQ(Labels(scale), c.labels) << c.hi;
  }
  CDiagramScale unnamed;
  CSafeString title;
  unnamed.SetUnitName(0, "V");
  unnamed.GetAxisTitle(&title);
  EXPECT_EQ(Text(title), "(V)");
  unnamed.SetUnitName(0, "");
  unnamed.SetAxisName("U");
  unnamed.GetAxisTitle(&title);
  EXPECT_EQ(Text(title), "U ");
}

TEST_F(DiagramScaleTest, BadUnitsAndTickCountsAreRefused) {
  CDiagramScale scale;
  double factor = 0;
  EXPECT_EQ(scale.SetUnitFactor(-1, 1), E_INVALIDARG);
  EXPECT_EQ(scale.SetUnitFactor(0, 1e-21), E_INVALIDARG);
  EXPECT_EQ(scale.GetUnitFactor(0, &factor), S_OK);
  EXPECT_EQ(factor, 1.0);
  EXPECT_EQ(scale.GetUnitFactor(1, &factor), E_INVALIDARG);
  EXPECT_EQ(scale.GetUnitCount(), 1);
  for (int count : {0, -5, 1001}) {
    EXPECT_EQ(scale.SetMaximumNumberTicks(count), E_INVALIDARG) << count;
    EXPECT_EQ(scale.GetMaximumNumberTicks(), 12);
  }
  EXPECT_EQ(scale.SetMaximumNumberTicks(1), S_OK);
  SetRange(scale, 0, 1);
  EXPECT_GE(scale.GetTickCount(), 2);
}

TEST_F(DiagramScaleTest, TicksOutsideTheListAreFarAway) {
  CDiagramScale scale;
  SetRange(scale, 0, 1);
  EXPECT_EQ(scale.GetTick(-1), -1e100);
  EXPECT_EQ(scale.GetTick(scale.GetTickCount()), 1e100);
}

TEST_F(DiagramScaleTest, DecadeLabelsAndResolutionTexts) {
  CDiagramScale scale;
  scale.SetLogarithmic(true);
  SetRange(scale, 1, 1000);
  CSafeString text;
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0.02, "0.02"}, {200, "200"}, {3000, "3000"}};
  ASSERT_EQ(scale.GetDecimals(), 1);
  for (const Case& c : cases) {
    scale.FormatValue(c.value, &text);
    EXPECT_EQ(Text(text), c.text);
  }
  CDiagramScale linear;
  linear.SetResolution(0.01);
  linear.FormatValueAtResolution(1.23456, &text);
  EXPECT_EQ(Text(text), "1.23");
}

TEST_F(DiagramScaleTest, LabelsAreMeasuredInTheScaledFont) {
  CDiagramScale scale;
  SetRange(scale, 0, 100);
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  ASSERT_EQ(scale.MeasureTickLabels(nullptr, 1.0, &w1, &h1), S_OK);
  ASSERT_EQ(scale.MeasureTickLabels(nullptr, 2.0, &w2, &h2), S_OK);
  EXPECT_GT(w1, 0);
  EXPECT_GT(h2, h1);
  EXPECT_GT(w2, w1);
}

}  // namespace
