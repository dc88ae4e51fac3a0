// The diagram axis: unit slots, rounded ticks on linear and logarithmic
// scales, labels and captions, and its stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dataserver/foundation/ParameterArchive.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/AreaAxis.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/HoursAxis.h"
#include "dataserver/topography/LengthAxis.h"
#include "dataserver/topography/MetricLengthAxis.h"
#include "dataserver/topography/MillisecondsAxis.h"
#include "dataserver/topography/MinutesAxis.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "dataserver/topography/tests/StoredForm.h"
#include "dataserver/topography/tests/TestTexts.h"
#include "platform/win/WinUser.h"

namespace {

// Collects labels until the axis returns null. The cap of 100 stops an axis whose ticks do not end
// from hanging the test, and a result of exactly 100 labels means that the cap may have been hit.
std::vector<std::string> Labels(CDiagramAxis& axis) {
  std::vector<std::string> labels;
  for (int i = 0; i < 100; ++i) {
    char* label = axis.GetTickLabel(i);
    if (!label) break;
    labels.push_back(TakeText(label));
  }
  return labels;
}

}  // namespace

// The raw step is the span divided by the tick count, raised to the next larger 1, 2 or 5 times a
// power of ten. For 0..30 with 12 ticks, 2.5 becomes 5; for 1.23..1.29 with 4, 0.015 becomes 0.02.
// A raw step already on such a value still moves up, as 12 / 12 and 30 / 6 show.
TEST(DiagramAxis, LinearTicksAreOneTwoOrFiveTimesAPowerOfTenOfTheSpanPerTick) {
  struct Case {
    double low, high;
    int ticks;
    double step, first, last;
    int decimals;
    std::vector<std::string> labels;
  } cases[] = {
      {0, 10, 12, 1, 0, 10, 0, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {0, 1, 12, 0.1, 0, 1, 1, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"}},
      {0, 30, 12, 5, 0, 30, 0, {"0", "5", "10", "15", "20", "25", "30"}},
      {0, 15, 12, 2, 0, 14, 0, {"0", "2", "4", "6", "8", "10", "12", "14"}},
      {0, 12, 12, 2, 0, 12, 0, {"0", "2", "4", "6", "8", "10", "12"}},  // a ratio of exactly 1 gives 2
      {-7, 23, 6, 10, 0, 20, 0, {"0", "10", "20"}},  // 5 a tick: ten times 10^0
      {1.23, 1.29, 4, 0.02, 1.24, 1.28, 2, {"1.24", "1.26", "1.28"}},
  };
  for (const Case& c : cases) {
    CTimeAxis axis;
    axis.SetTickCount(c.ticks);
    axis.SetRange(c.low, c.high);
    SCOPED_TRACE(std::to_string(c.low) + " .. " + std::to_string(c.high));
    EXPECT_NEAR(axis.GetTickStep(), c.step, 1e-12);
    // First and last ticks are multiples of the step inside the range, not its ends: -7..23 with
    // step 10 runs from 0 to 20.
    EXPECT_NEAR(axis.GetFirstTick(), c.first, 1e-9);
    EXPECT_NEAR(axis.GetLastTick(), c.last, 1e-9);
    EXPECT_EQ(axis.m_labelDecimals, c.decimals);
    EXPECT_DOUBLE_EQ(axis.GetScaleMinimum(), c.low) << "the scale keeps the range";
    EXPECT_DOUBLE_EQ(axis.GetScaleMaximum(), c.high);
    EXPECT_EQ(Labels(axis), c.labels);
  }
}

// The span 13.9 over 12 ticks is 1.16, so the rounded step is 2. Extending goes outwards to
// multiples of it, 0 and 16, while the fixed division keeps the ends and gives up round ticks.
TEST(DiagramAxis, ExtendedAndFixedDivisionsMoveTheScaleEndsOrCutTheRangeEvenly) {
  CTimeAxis axis;
  axis.SetRange(0.3, 14.2);
  axis.ShowFullRangeExtended();
  EXPECT_DOUBLE_EQ(axis.GetScaleMinimum(), 0) << "out to the outer ticks";
  EXPECT_DOUBLE_EQ(axis.GetScaleMaximum(), 16);
  axis.ShowFullRangeFixedDivision();
  EXPECT_DOUBLE_EQ(axis.GetScaleMinimum(), 0.3);
  EXPECT_DOUBLE_EQ(axis.GetScaleMaximum(), 14.2);
  EXPECT_NEAR(axis.GetTickStep(), 13.9 / 12, 1e-12);
  EXPECT_EQ(axis.m_labelDecimals, 1);
  // Twelve equal parts have thirteen boundaries, both ends included.
  EXPECT_EQ(Labels(axis).size(), 13u);
  axis.ResetZoom();
  EXPECT_FALSE(axis.IsExtendedToTicks());
  EXPECT_FALSE(axis.IsFixedDivision());
  EXPECT_DOUBLE_EQ(axis.GetTickStep(), 2);
  // A zoom is the visible range, assigned directly and shown by UpdateTicks.
  axis.m_visibleMinimum = 2, axis.m_visibleMaximum = 3;
  // Assigning the two fields recomputes nothing, so the scale and step stay stale until this call.
  // The new span of 1 over 12 ticks is 0.083, raised to 0.1.
  axis.UpdateTicks();
  EXPECT_DOUBLE_EQ(axis.GetScaleMinimum(), 2);
  EXPECT_NEAR(axis.GetTickStep(), 0.1, 1e-12);
  EXPECT_DOUBLE_EQ(axis.GetFullMaximum(), 14.2) << "the full range stays";
}

// Factors multiply the stored value: 0.004 is below 1 in metres but 4 in millimetres, so slot 1
// wins. 4e-6 reaches 1 first in micrometres, and 3e-9 is still 0.003 there, which leaves the
// smallest unit as the fallback.
TEST(DiagramAxis, TheUnitIsTheLargestInWhichTheLargestValueReachesOne) {
  struct Case {
    double maximum;
    int slot;
    double factor;
    const char* caption;
  } cases[] = {{0.004, 1, 1000, "Depth (mm)"}, {4e-6, 2, 1e6, "Depth (\xC2\xB5m)"}, {5, 0, 1, "Depth (m)"},
               {3e-9, 2, 1e6, "Depth (\xC2\xB5m)"}};  // below every unit: the smallest
  for (const Case& c : cases) {
    CMetricLengthAxis axis;
    ASSERT_TRUE(axis.SetTitleText("Depth"));
    axis.SetRange(0, c.maximum);
    EXPECT_EQ(axis.GetCurrentSlot(), c.slot) << c.maximum;
    EXPECT_DOUBLE_EQ(axis.GetCurrentFactor(), c.factor);
    EXPECT_EQ(TakeText(axis.GetCaption()), c.caption);
  }
  CMetricLengthAxis axis;
  // A factor of 0 switches the slot off by clearing its bit in the mask: three units are 7, and
  // without slot 1 the mask is 5.
  axis.SetUnitFactor(1, 0);
  axis.SetRange(0, 0.004);
  EXPECT_EQ(axis.GetCurrentSlot(), 2) << "a disabled slot is not chosen: 4000 micrometres";
  EXPECT_DOUBLE_EQ(axis.GetUnitFactor(1), 1000) << "disabling keeps the factor";
  EXPECT_EQ(axis.GetUnitMask(), 5u);
  axis.SetUnitFactor(10, 2);
  axis.SetUnitFactor(-1, 2);
  EXPECT_EQ(axis.GetUnitMask(), 5u) << "slots outside 0..9 are ignored";
}

TEST(DiagramAxis, ALogarithmicUnitWhoseLargestValueFallsBelowOneGivesWayToTheSmallestUnit) {
  // Over 0.5 .. 50 the largest decade is log10 50 = 1.699: in thousands it is
  // -1.301 (of magnitude at least 1, and the smallest unit value, -2), which is
  // still below 1, so the unit of the largest magnitude (1e4: 5) is taken.
  CDiagramAxis axis;
  axis.SetUnitFactor(1, 1e-3);
  axis.SetUnitFactor(2, 1e4);
  // The flag is a plain field, so it is set before SetRange, which picks the unit with it.
  axis.m_logarithmic = TRUE;
  axis.SetRange(0.5, 50);
  EXPECT_EQ(axis.GetCurrentSlot(), 2);
  EXPECT_DOUBLE_EQ(axis.GetCurrentFactor(), 1e4);
  // Where the largest value reaches 1 in a unit the smallest such unit stays.
  axis.SetUnitFactor(1, 10);
  // The largest logarithm is now 1.699 in slot 0, 2.699 in slot 1 and 5.699 in slot 2. Each
  // reaches 1, so the smallest of them is taken.
  axis.SetRange(0.5, 50);
  EXPECT_EQ(axis.GetCurrentSlot(), 0);
}

TEST(DiagramAxis, EachKindLabelsItsValuesInItsOwnUnit) {
  struct Case {
    const char* name;
    CDiagramAxis* axis;
    double low, high;
    const char* caption;
    const char* stacked;
    const char* firstLabel;
  };
  CMillisecondsAxis ms;
  CTimeAxis s;
  CMinutesAxis min;
  CHoursAxis h;
  CLengthAxis um;
  CValueAxis value;
  CAreaAxis area;
  // Ranges are given in base units and labelled in the axis's own: 600 seconds are 10 minutes,
  // 36000 are 10 hours. The area reaches 3 in its unit, where 3 / 12 = 0.25 becomes a step of 0.5,
  // hence one decimal in its first label.
  const Case cases[] = {
      {"milliseconds", &ms, 0, 0.05, "t (milliseconds)", "t \n(ms)", "0"},
      {"seconds", &s, 0, 10, "t (seconds)", "t \n(s)", "0"},
      {"minutes", &min, 0, 600, "t (minutes)", "t \n(min)", "0"},
      {"hours", &h, 0, 36000, "t (hours)", "t \n(h)", "0"},
      {"micrometres", &um, 0, 2e-5, "t (\xC2\xB5m)", "t \n(\xC2\xB5m)", "0"},
      {"values", &value, 0, 100, "t ", "t ", "0"},
      {"square millimetres", &area, 0, 3e-6, "t (mm x mm )", "t \n(mm x mm )", "0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.axis->SetTitleText("t");
    c.axis->SetRange(c.low, c.high);
    EXPECT_EQ(TakeText(c.axis->GetCaption()), c.caption);
    EXPECT_EQ(TakeText(c.axis->GetCaption()), c.caption) << "again from the cache";
    EXPECT_EQ(TakeText(c.axis->GetStackedCaption()), c.stacked);
    EXPECT_EQ(TakeText(c.axis->GetTickLabel(0)), c.firstLabel);
  }
  CTimeAxis untitled;
  untitled.SetRange(0, 1);
  // Without a title the caption also drops the blank that otherwise separates title and unit.
  EXPECT_EQ(TakeText(untitled.GetCaption()), "(seconds)");
  EXPECT_EQ(TakeText(untitled.GetStackedCaption()), "(s)") << "no line feed before the unit of an empty title";
  EXPECT_EQ(TakeText(untitled.LoadUnitText(TRUE)), "s");
  EXPECT_EQ(TakeText(value.LoadUnitText(FALSE)), "(null)") << "no unit text";
  EXPECT_TRUE(untitled.SetTitle(4096u));
  EXPECT_STREQ(untitled.GetTitle(), "x");
  EXPECT_EQ(TakeText(untitled.GetCaption()), "x (seconds)") << "a new title clears the cached caption";
}

// For 0..4 the usual rule would turn 0.33 into a step of 0.5, whose labels without decimals would
// repeat; this kind of axis raises the step to 1.
TEST(DiagramAxis, ValueAxesTickOnWholeNumbers) {
  CValueAxis axis;
  axis.SetRange(0, 4);
  EXPECT_DOUBLE_EQ(axis.GetTickStep(), 1) << "no step below 1";
  EXPECT_EQ(axis.m_labelDecimals, 0);
  EXPECT_EQ(Labels(axis), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  axis.SetRange(0.4, 3.7);
  EXPECT_DOUBLE_EQ(axis.GetFirstTick(), 1) << "the first whole number in the scale";
}

// The mode follows the width in decades: 6 decades list the powers of ten alone, 2.7 add twos and
// fives, 1.7 add threes as well, and 0.6 falls back to linear steps.
TEST(DiagramAxis, LogarithmicAxesListDecadesWithTheirTwosThreesAndFivesByWidth) {
  struct Case {
    double low, high;
    int mode;
    std::vector<std::string> labels;
  } cases[] = {
      {1e-3, 1e3, 0, {"0.001", "0.01", "0.1", "1", "10", "100", "1000"}},
      {1, 500, 1, {"1.0", "2", "5", "10", "20", "50", "100", "200", "500"}},
      {1, 50, 2, {"1.0", "2", "3", "5", "10", "20", "30", "50"}},
      {2, 8, 3, {"2", "3", "4", "5", "6", "7", "8"}},  // under a decade: linear steps
  };
  for (const Case& c : cases) {
    CDiagramAxis axis;
    axis.m_logarithmic = TRUE;
    axis.SetRange(c.low, c.high);
    SCOPED_TRACE(std::to_string(c.low) + " .. " + std::to_string(c.high));
    EXPECT_EQ(axis.GetLogTickMode(), c.mode);
    EXPECT_EQ(Labels(axis), c.labels);
    EXPECT_EQ(axis.GetLogTickCount(), static_cast<int>(c.labels.size()));
    EXPECT_NEAR(axis.GetTickValue(0), std::log10(c.low), 1e-9) << "positions are logarithms";
    // Positions outside the list answer with huge values of either sign instead of failing, so an
    // index one step too far lands beyond either end of the scale.
    EXPECT_EQ(axis.GetTickValue(-1), -1e100);
    EXPECT_EQ(axis.GetTickValue(axis.GetLogTickCount()), 1e100);
    EXPECT_FALSE(axis.HasTick(axis.GetLogTickCount()));
  }
  CDiagramAxis wide;
  wide.m_logarithmic = TRUE;
  wide.SetRange(1e-8, 1e-2);
  EXPECT_EQ(TakeText(wide.GetTickLabel(0)), "1e-008") << "exponent form below 1e-5";
  // The argument is the logarithm, not the value: -101 stands for 1e-101.
  EXPECT_EQ(TakeText(wide.FormatTickLabel(-101)), " ") << "nothing below 1e-100";
  CDiagramAxis dense;
  dense.m_logarithmic = TRUE;
  dense.SetTickCount(100);
  // The span of 6 over 100 ticks is 0.06, raised to 0.1, which makes 61 positions from 2.0 to 8.0
  // and so runs into the limit of the list.
  dense.SetRange(2, 8);
  EXPECT_EQ(dense.GetLogTickCount(), CDiagramAxis::kMaxLogTicks) << "61 positions, never more than 50 listed";
  CDiagramAxis zero;
  zero.m_logarithmic = TRUE;
  zero.SetRange(0, 100);
  // Zero has no logarithm, so the lower end needs a positive substitute before the scale is
  // computed.
  EXPECT_DOUBLE_EQ(zero.GetVisibleMinimum(), 1e-100) << "zero is raised to 1e-100";
}

// The half-width is 2e-10 times the middle: 1e-9 around 5, and 4e-10 around 2 for the reversed
// range 3..1. A middle of 0 would give no width that way, so 1e-10 is used there.
TEST(DiagramAxis, DegenerateRangesAreSpreadAroundTheirMiddle) {
  CTimeAxis axis;
  axis.SetRange(5, 5);
  EXPECT_DOUBLE_EQ(axis.GetFullMinimum(), 5 - 1e-9);
  EXPECT_DOUBLE_EQ(axis.GetFullMaximum(), 5 + 1e-9);
  EXPECT_NEAR(axis.GetScaleMinimum(), 4.9995, 1e-12) << "the scale spans the resolution";
  EXPECT_NEAR(axis.GetScaleMaximum(), 5.0005, 1e-12);
  axis.SetRange(0, 0);
  EXPECT_DOUBLE_EQ(axis.GetFullMinimum(), -1e-10);
  EXPECT_DOUBLE_EQ(axis.GetFullMaximum(), 1e-10);
  axis.SetRange(3, 1);
  EXPECT_DOUBLE_EQ(axis.GetFullMinimum(), 2 - 4e-10) << "a reversed range is spread around its middle";
  EXPECT_FALSE(Labels(axis).empty());
  // Zoomed far into a large value the ticks still end.
  CDiagramAxis big;
  big.SetRange(1e10, 1e10 + 1);
  // Near 1e10 neighbouring doubles lie about 1.9e-6 apart, so adding 1e-9 leaves the number
  // unchanged and both ends are equal. A loop that adds a tiny step might never advance; staying
  // under the cap of Labels shows that it ends.
  big.m_visibleMinimum = 1e10, big.m_visibleMaximum = 1e10 + 1e-9;
  big.UpdateTicks();
  const size_t labels = Labels(big).size();
  EXPECT_GT(labels, 0u);
  EXPECT_LT(labels, 100u);
  CDiagramAxis none;
  none.SetTickCount(0);
  none.SetRange(0, 1);
  EXPECT_FALSE(Labels(none).empty()) << "a tick count of 0 counts as 1";
}

// Slots are the span divided by the smallest gap, plus one. For 0..10 with step 1 that is 11. For
// 1..500 the span is 2.699 and the smallest gap 0.301, which gives about 9.97.
TEST(DiagramAxis, LabelSlotsCountTheLabelsNeededIfEveryGapWereTheSmallest) {
  HDC screen = GetDC(nullptr);
  CTimeAxis axis;
  axis.SetRange(0, 10);
  int width = 0, height = 0;
  double slots = 0;
  axis.MeasureTickLabels(screen, &width, &height, &slots);
  EXPECT_DOUBLE_EQ(slots, 11);
  SIZE ten{};
  // No font is selected into this device context, so the expected size and the axis's measurement
  // rest on the same current font.
  GetTextExtentPoint32A(screen, "10", 2, &ten);
  EXPECT_EQ(width, ten.cx) << "the widest label";
  EXPECT_EQ(height, ten.cy);
  CDiagramAxis log;
  log.m_logarithmic = TRUE;
  log.SetRange(1, 500);
  log.MeasureTickLabels(screen, &width, &height, &slots);
  const double smallest = std::log10(2.0);  // 1 to 2 and 5 to 10; 2 to 5 is wider
  EXPECT_NEAR(slots, (std::log10(500) + smallest) / smallest, 1e-9);
  // Starting at -1 tells a size of 0 that was written from one that was left alone.
  int w = -1, h = -1;
  axis.MeasureTickLabel(nullptr, 0, &w, &h);
  EXPECT_EQ(w, 0);
  axis.MeasureTickLabel(screen, 99, &w, &h);
  EXPECT_EQ(h, 0) << "no such label";
  ReleaseDC(nullptr, screen);
}

// The size times 1.6 gives 14 for 9 and 19 for 12. At scale 2.5 the label is 35, not the 36 that 9
// * 1.6 * 2.5 would give, so a whole number is formed before the last factor. A tiny scale stops
// at height 1, because a LOGFONT height of 0 would ask for a default size.
TEST(DiagramAxis, FontsFollowTheFontScale) {
  CDiagramAxis axis;
  axis.m_labelFontSize = 9, axis.m_titleFontSize = 12;
  struct Case {
    double scale;
    const char* face;
    int labelHeight, titleHeight;  // LOGFONT heights: 1.6 times the size
  } cases[] = {{-1, "MS Sans Serif", 14, 19}, {2.5, "ARIAL", 35, 48}, {0.01, "ARIAL", 1, 1}};
  for (const Case& c : cases) {
    axis.SetFontScale(c.scale);
    HFONT label = axis.CreateLabelFont(), title = axis.CreateTitleFont();
    ASSERT_TRUE(label && title);
    LOGFONTA l{}, t{};
    GetObjectA(label, sizeof l, &l);
    GetObjectA(title, sizeof t, &t);
    EXPECT_STRCASEEQ(l.lfFaceName, c.face) << c.scale;
    EXPECT_EQ(l.lfHeight, c.labelHeight) << c.scale;
    EXPECT_EQ(t.lfHeight, c.titleHeight) << c.scale;
    // The created fonts belong to the caller, so each turn deletes its pair once the heights have
    // been read.
    DeleteObject(label);
    DeleteObject(title);
  }
}

namespace {


}  // namespace

// The axis is written as a metric length axis but read into a plain CDiagramAxis, so units,
// factors and text numbers found afterwards must come from the stored bytes and not from the
// constructor.
TEST(DiagramAxis, TheStoredAxisReadsBackWholeAndADamagedOneChangesNothing) {
  CMetricLengthAxis stored;
  stored.SetTitleText("Height");
  stored.SetScreenFaceName("Courier New");
  stored.m_labelFontSize = 7;
  stored.SetFontScale(1.5);
  stored.SetTickCount(7);
  stored.SetRange(0, 0.004);
  stored.m_visibleMaximum = 0.002;
  // Brings the scale and step in line with the zoom before writing, since both are compared after
  // reading.
  stored.UpdateTicks();
  const std::vector<BYTE> bytes = StoredBytes(stored);
  CDiagramAxis read;
  ASSERT_TRUE(ReadStored(read, bytes, bytes.size()));
  EXPECT_STREQ(read.GetTitle(), "Height");
  EXPECT_STREQ(read.GetScreenFaceName(), "Courier New");
  EXPECT_EQ(read.m_labelFontSize, 7);
  EXPECT_DOUBLE_EQ(read.GetFontScale(), 1.5);
  EXPECT_EQ(read.GetTickCount(), 7);
  EXPECT_EQ(read.GetUnitMask(), 7u);
  EXPECT_EQ(read.GetUnitTextId(1), 4221);
  EXPECT_EQ(read.GetCurrentSlot(), 1);
  EXPECT_DOUBLE_EQ(read.GetFullMaximum(), 0.004);
  EXPECT_DOUBLE_EQ(read.m_visibleMaximum, 0.002);
  EXPECT_DOUBLE_EQ(read.GetScaleMaximum(), stored.GetScaleMaximum());
  EXPECT_DOUBLE_EQ(read.GetTickStep(), stored.GetTickStep());
  EXPECT_EQ(TakeText(read.GetCaption()), "Height (mm)");
  EXPECT_EQ(StoredBytes(read), bytes) << "written again byte for byte";

  // Cut at every item: refused, and the axis is as it was.
  CTimeAxis target;
  target.SetTitleText("kept");
  target.SetRange(0, 10);
  // One target serves all lengths, so anything a refused read left behind would still be there in
  // later rounds. Title, range, step and unit text cover different parts of the stored form.
  for (size_t length = 0; length < bytes.size(); ++length) {
    ASSERT_FALSE(ReadStored(target, bytes, length)) << length;
    ASSERT_STREQ(target.GetTitle(), "kept") << length;
    ASSERT_DOUBLE_EQ(target.GetFullMaximum(), 10) << length;
    ASSERT_DOUBLE_EQ(target.GetTickStep(), 1) << length;
    ASSERT_EQ(target.GetUnitTextId(0), 4228) << length;
  }
  // A unit slot outside the table is damage, not a value: the slot is the
  // item after the mask (12 bytes), ten slots (40 each) and six more items.
  std::vector<BYTE> damaged = bytes;
  // The sum is 508: the mask, the ten slots, four items of 16 bytes and two of 12, then 8 bytes
  // into the slot's own item, where its value begins.
  const size_t slotValue = 12 + 10 * 40 + 4 * 16 + 2 * 12 + 8;
  int slot = 0;
  std::memcpy(&slot, damaged.data() + slotValue, 4);
  // If the stored layout shifts, the test stops here instead of damaging some other item and
  // passing for the wrong reason.
  ASSERT_EQ(slot, 1) << "the item found";
  // Slots run from 0 to 9, so 12 would index past the unit table if it were accepted.
  slot = 12;
  std::memcpy(damaged.data() + slotValue, &slot, 4);
  EXPECT_FALSE(ReadStored(target, damaged, damaged.size()));
  EXPECT_STREQ(target.GetTitle(), "kept");
}
