/*
 * Checks how CScaleAxis turns a requested value range into ticks, labels, a display unit and
 * measured text, and how CAxisRange finds its bounds. The scale tests mostly set options and
 * factors on a fresh axis, then the requested minimum and maximum, and read the result back. Ticks
 * collects the tick values, and ExpectNear compares them with lists written out or built by Steps.
 * The out-of-memory test switches a process-wide allocation failure and reads a recorded error, so
 * it resets both around its cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "dataserver/drawing/AxisRange.h"
#include "dataserver/drawing/ScaleAxis.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "platform/base/AllocationFaults.h"
#include "platform/com/HResult.h"

namespace {

// The loop stays within 0 to count - 1 because GetTickValue answers an index outside that range
// with -1e100 or 1e100 instead of failing.
std::vector<double> Ticks(const CScaleAxis& axis) {
  std::vector<double> ticks;
  for (int i = 0; i < axis.GetTickCount(); ++i) ticks.push_back(axis.GetTickValue(i));
  return ticks;
}

// Multiplies the step instead of adding it up, so rounding errors do not accumulate: Steps(0, 0.1,
// 11) ends at 0 + 10 * 0.1.
std::vector<double> Steps(double first, double step, int count) {
  std::vector<double> values;
  for (int i = 0; i < count; ++i) values.push_back(first + i * step);
  return values;
}

// The size check comes first because the loop indexes both lists by the actual size. A fatal
// failure here leaves only this helper; the calling test goes on with its next check.
void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << "tick " << i;
}

// One requested range with its expected ticks, the decimals of its labels and the text of the last
// label.
struct LinearCase {
  double lo, hi;
  std::vector<double> ticks;
  int decimals;
  const char* lastLabel;
};

}  // namespace

TEST(ScaleAxis, LinearRangesGetRoundTicks) {
  const LinearCase cases[] = {
      {0, 100, Steps(0, 10, 11), 0, "100"},
      {0, 1, Steps(0, 0.1, 11), 1, "1.0"},
      {0, 2, Steps(0, 0.2, 11), 1, "2.0"},
      {0, 4, Steps(0, 0.5, 9), 1, "4.0"},
      {-0.5, 0.5, Steps(-0.5, 0.1, 11), 1, "0.5"},
      {5, 0, Steps(0, 0.5, 11), 1, "5.0"},  // reversed: the axis keeps its requested order
  };
  for (const LinearCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    CScaleAxis axis;
    // The bounds are sorted before they are set, so the {5, 0} case requests 0..5 and expects 11
    // ticks 0.5 apart.
    axis.SetRequestedMinimum(std::min(c.lo, c.hi));
    ASSERT_EQ(axis.SetRequestedMaximum(std::max(c.lo, c.hi)), S_OK);
    ExpectNear(Ticks(axis), c.ticks);
    EXPECT_EQ(axis.GetDecimals(), c.decimals);
    CSafeString label;
    // The last label shows that the decimals are applied even to whole numbers: with one decimal,
    // the tick at 1 reads "1.0".
    axis.FormatTickLabelAt(&label, axis.GetTickCount() - 1);
    EXPECT_STREQ(label, c.lastLabel);
  }
}

// A range of zero width would leave no distance to divide into ticks. The axis opens it by 1e-10
// to both sides, so 0..0 becomes -1e-10..1e-10.
TEST(ScaleAxis, EmptyRangeWidensToTheSmallestShownRange) {
  CScaleAxis axis;
  axis.SetRequestedMinimum(0);
  axis.SetRequestedMaximum(0);
  EXPECT_DOUBLE_EQ(axis.GetScaledMinimum(), -1e-10);
  EXPECT_DOUBLE_EQ(axis.GetScaledMaximum(), 1e-10);
  // One step before the first tick and one past the last answer with huge values of matching sign,
  // so a neighbour lookup at either end needs no separate bounds check.
  EXPECT_EQ(axis.GetTickValue(-1), -1e100);
  EXPECT_EQ(axis.GetTickValue(axis.GetTickCount()), 1e100);
}

TEST(ScaleAxis, WideningModeShowsTheEnclosingTicks) {
  CScaleAxis axis;
  // In this mode the scaled bounds move outwards to the nearest ticks: with a step of 0.1, 0.03
  // goes down to 0 and 0.97 up to 1, which gives 11 ticks.
  axis.SetRangeMode(CScaleAxis::kWidenToTicks);
  axis.SetRequestedMinimum(0.03);
  axis.SetRequestedMaximum(0.97);
  EXPECT_NEAR(axis.GetScaledMinimum(), 0.0, 1e-12);
  EXPECT_NEAR(axis.GetScaledMaximum(), 1.0, 1e-12);
  ExpectNear(Ticks(axis), Steps(0, 0.1, 11));
}

TEST(ScaleAxis, LogarithmicAxesTickDecadesAndSubDecades) {
  // Bounds are requested as plain values, but tick values are their base-10 logarithms: 1..10000
  // gives ticks 0 to 4, and the sub-decade tick for 20 is 1 + log10(2).
  const double l2 = std::log10(2.0), l3 = std::log10(3.0), l5 = std::log10(5.0);
  struct Case {
    double lo, hi;
    int type;
    std::vector<double> ticks;
  } cases[] = {
      {1, 10000, CScaleAxis::kDecades, {0, 1, 2, 3, 4}},
      {1, 100, CScaleAxis::kDecades1235, {0, l2, l3, l5, 1, 1 + l2, 1 + l3, 1 + l5, 2}},
      {1, 1000, CScaleAxis::kDecades125, {0, l2, l5, 1, 1 + l2, 1 + l5, 2, 2 + l2, 2 + l5, 3}},
      {2, 5, CScaleAxis::kWithinDecade, {l2, std::log10(2.5), l3, std::log10(3.5), std::log10(4.0), std::log10(4.5), l5}},
      {0.01, 100, CScaleAxis::kDecades, {-2, -1, 0, 1, 2}},  // lower decades are ticked too
      {0.1, 100, CScaleAxis::kDecades125, {-1, -1 + l2, -1 + l5, 0, l2, l5, 1, 1 + l2, 1 + l5, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
    CScaleAxis axis;
    axis.SetLogType(1);
    axis.SetRequestedMinimum(c.lo);
    axis.SetRequestedMaximum(c.hi);
    // The type read back is the one chosen from the range, not the 1 passed to SetLogType. Of
    // these cases, four decades get decade ticks only, three add 2 and 5, two add 2, 3 and 5, and
    // 2..5 is ticked within its decade.
    EXPECT_EQ(axis.GetLogType(), c.type);
    ExpectNear(Ticks(axis), c.ticks);
  }
}

// Labels undo the logarithm: the tick at 1 + log10(2) reads "20". The nine ticks are four in each
// of the two decades plus the closing 100.
TEST(ScaleAxis, LogarithmicLabelsAreThePlainValues) {
  CScaleAxis axis;
  axis.SetLogType(1);
  axis.SetRequestedMinimum(1);
  axis.SetRequestedMaximum(100);
  const char* expected[] = {"1.0", "2", "3", "5", "10", "20", "30", "50", "100"};
  ASSERT_EQ(axis.GetTickCount(), 9);
  for (int i = 0; i < 9; ++i) {
    CSafeString label;
    axis.FormatTickLabelAt(&label, i);
    EXPECT_STREQ(label, expected[i]) << i;
  }
}

// The requested maximum of 0.005 is tried against the factors: times 1 it stays below one, times
// 1000 it becomes 5. So unit 1 is chosen, the scaled maximum is 5 and the title ends in "(mm)".
TEST(ScaleAxis, ChoosesTheSmallestUnitThatMakesTheValuesAtLeastOne) {
  CScaleAxis axis;
  ASSERT_EQ(axis.SetFactor(0, 1), S_OK);
  axis.SetFactor(1, 1000);
  axis.SetFactor(2, 0.001);
  axis.SetUnitName(1, 0, "m");
  axis.SetUnitName(1, 1, "mm");
  axis.SetTitle("Distance");
  axis.SetRequestedMinimum(0);
  axis.SetRequestedMaximum(0.005);
  EXPECT_EQ(axis.GetUnitIndex(), 1);
  EXPECT_NEAR(axis.GetScaledMaximum(), 5, 1e-9);
  CSafeString title;
  axis.GetTitleWithUnit(&title, 1);
  EXPECT_STREQ(title, "Distance (mm)");
  // A negative index and a factor as small as 1e-21 are refused. Factors 0 to 2 are set, so index
  // 3 is the first one past the end.
  EXPECT_EQ(axis.SetFactor(-1, 2), E_INVALIDARG);
  EXPECT_EQ(axis.SetFactor(0, 1e-21), E_INVALIDARG);
  double factor = 0;
  EXPECT_EQ(axis.GetFactor(3, &factor), E_INVALIDARG);
}

// A fresh axis behaves as if it had a single factor of 1, so callers can scale by factor 0 without
// asking whether factors were set.
TEST(ScaleAxis, AxisWithoutFactorsAnswersFactorZeroWithOne) {
  CScaleAxis axis;
  double factor = 0;
  EXPECT_EQ(axis.GetFactor(0, &factor), S_OK);
  EXPECT_EQ(factor, 1.0);
  EXPECT_EQ(axis.GetFactorCount(), 1);
  EXPECT_EQ(axis.GetFactor(1, &factor), E_INVALIDARG);
}

// The sign matters because GDI reads a negative height as character height and a positive one as
// cell height. Scaling must not round down to 0 either, which GDI takes as a request for its
// default height: -10 * 0.01 becomes -1, and 12 * 0.01 becomes 1.
TEST(ScaleAxis, FontHeightsScaleAndKeepTheirSign) {
  struct Case {
    int size;
    double scale;
    int height;
  } cases[] = {{-10, 2.0, -20}, {-10, 0.01, -1}, {12, 0.01, 1}, {12, 1.5, 18}};
  for (const Case& c : cases) {
    CScaleAxis axis;
    axis.SetLabelFontSize(c.size);
    HFONT font = axis.CreateLabelFont(c.scale);
    ASSERT_NE(font, nullptr);
    LOGFONTA logFont{};
    // GetObjectA returns the font as it was requested, so the height and face checks do not depend
    // on the fonts installed.
    ASSERT_GT(GetObjectA(font, sizeof logFont, &logFont), 0);
    EXPECT_EQ(logFont.lfHeight, c.height);
    EXPECT_STREQ(logFont.lfFaceName, "MS Sans Serif");
    DeleteObject(font);
  }
}

TEST(ScaleAxis, MeasuresLabelsWithItsFontOnTheScreenWhenNoContextIsGiven) {
  CScaleAxis axis;
  axis.SetRequestedMinimum(0);
  axis.SetRequestedMaximum(100);
  int shortCx = 0, shortCy = 0, longCx = 0, longCy = 0;
  ASSERT_EQ(axis.MeasureTickLabel(&shortCx, &shortCy, 0, nullptr, 1.0), S_OK);                          // "0"
  ASSERT_EQ(axis.MeasureTickLabel(&longCx, &longCy, axis.GetTickCount() - 1, nullptr, 1.0), S_OK);  // "100"
  EXPECT_GT(shortCx, 0);
  // Three digits against one leave room for rounding in the comparison, while the height comes
  // from the font and must be equal for both labels.
  EXPECT_GT(longCx, 2 * shortCx);
  EXPECT_EQ(shortCy, longCy);
  int bigCx = 0, bigCy = 0;
  ASSERT_EQ(axis.MeasureTickLabel(&bigCx, &bigCy, 0, nullptr, 3.0), S_OK);
  EXPECT_GT(bigCy, 2 * shortCy);
  // Starting at 7 proves that measuring an empty text writes zeros rather than leaving the outputs
  // alone.
  int cx = 7, cy = 7;
  EXPECT_EQ(CScaleAxis::MeasureText(&cx, &cy, "", nullptr, nullptr), S_OK);
  EXPECT_EQ(cx, 0);
  EXPECT_EQ(cy, 0);
}

// With factor 1 at 1e6, the maximum of 100e-6 scales to 100, which gives the expected label "100"
// and the unit "um".
TEST(ScaleAxis, TextsThatFindNoMemoryAnswerOutOfMemoryAndRecordIt) {
  CScaleAxis axis;
  axis.SetTitle("Depth");
  axis.SetFactor(1, 1e6);
  axis.SetUnitName(1, 1, "um");
  axis.SetRequestedMinimum(0);
  axis.SetRequestedMaximum(100e-6);
  const struct {
    const char* name;
    std::function<HRESULT(CSafeString*)> run;
    const char* text;  // with memory
  } cases[] = {
      {"tick label", [&](CSafeString* out) { return axis.FormatTickLabelAt(out, axis.GetTickCount() - 1); }, "100"},
      {"title", [&](CSafeString* out) { return axis.GetTitleWithUnit(out, 1); }, "Depth (um)"},
      {"measured label",
       [&](CSafeString* out) {
         // The measuring cases turn a usable size into the word "measured", so that the loop can
         // compare one text for all four cases.
         int cx = 0, cy = 0;
         const HRESULT hr = axis.MeasureTickLabel(&cx, &cy, 0, nullptr, 1.0);
         out->Assign(cx > 0 && cy > 0 ? "measured" : "");
         return hr;
       },
       "measured"},
      {"measured title",
       [&](CSafeString* out) {
         int cx = 0, cy = 0;
         const HRESULT hr = axis.MeasureTitle(&cx, &cy, nullptr, 1.0);
         out->Assign(cx > 0 && cy > 0 ? "measured" : "");
         return hr;
       },
       "measured"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is cleared per case; otherwise the error left by the previous case would satisfy
    // the check below.
    ClearRecordedError();
    CSafeString text;
    yrel::platform::FailAllocations(kScaleAxisTextAllocation, 1);
    HRESULT hr = S_OK;
    // The shortage must arrive as a result code, not as an exception. Since hr starts as S_OK, a
    // call that threw would fail the next check too.
    EXPECT_NO_THROW(hr = c.run(&text));
    // Allocation is restored before the checks, because the second run of the same case needs
    // memory and must then give the full text.
    yrel::platform::FailAllocations(kScaleAxisTextAllocation, 0);
    EXPECT_EQ(hr, E_OUTOFMEMORY);
    EXPECT_EQ(GetRecordedError(), E_OUTOFMEMORY);
    EXPECT_EQ(c.run(&text), S_OK) << "with memory again";
    EXPECT_STREQ(text, c.text);
  }
}

TEST(ScaleAxis, CopyKeepsTicksUnitsAndNames) {
  CScaleAxis axis;
  axis.SetFactor(1, 1000);
  axis.SetUnitName(1, 1, "mm");
  axis.SetRequestedMaximum(0.005);
  CScaleAxis copy;
  ASSERT_EQ(copy.CopyFrom(&axis), S_OK);
  // Compared exactly, without a tolerance, since a copy has to hold the very same tick values.
  EXPECT_EQ(Ticks(copy), Ticks(axis));
  EXPECT_EQ(copy.GetUnitIndex(), 1);
  CSafeString unit;
  copy.GetUnitName(1, &unit);
  EXPECT_STREQ(unit, "mm");
  CScaleAxis taken;
  // TakeOver empties its source, which then has no ticks. The result is therefore compared with
  // the copy made beforehand.
  ASSERT_EQ(taken.TakeOver(&axis), S_OK);
  EXPECT_EQ(Ticks(taken), Ticks(copy));
  EXPECT_EQ(axis.GetTickCount(), 0);
}

TEST(AxisRange, MinimumAndMaximumFollowPositionsOrStepDirection) {
  CAxisRange range;
  const double positions[] = {3, 1, 2};
  ASSERT_EQ(range.SetPositions(positions, 3), S_OK);
  EXPECT_EQ(range.GetMinimum(), 1);
  EXPECT_EQ(range.GetMaximum(), 3);
  EXPECT_EQ(range.GetCount(), 3);
  // Five positions from 10 in steps of -2 are 10, 8, 6, 4 and 2, so with a negative step the
  // minimum is the last position and the maximum the first.
  range.SetLinear(10, -2, 5);
  EXPECT_EQ(range.GetMinimum(), 2);
  EXPECT_EQ(range.GetMaximum(), 10);
  EXPECT_EQ(range.GetPosition(1), 8);
  // Starting at index 1 shifts the whole range by one step and keeps the count: 8, 6, 4, 2, 0.
  range.SetFirst(1);
  EXPECT_EQ(range.GetMinimum(), 0);
  EXPECT_EQ(range.GetMaximum(), 8);
  const int integers[] = {7, -4};
  ASSERT_GE(range.SetPositionsFromIntegers(integers, 2), 0);
  EXPECT_EQ(range.GetMinimum(), -4);
  CAxisRange copy;
  // CopyFrom reports 1 on success here, not S_OK. A null source is accepted as well and empties
  // the target, so the two positions copied before are gone.
  ASSERT_EQ(copy.CopyFrom(&range), 1);
  EXPECT_EQ(copy.GetCount(), 2);
  EXPECT_EQ(copy.GetPosition(0), 7);
  ASSERT_EQ(copy.CopyFrom(nullptr), 1);
  EXPECT_EQ(copy.GetCount(), 0);
  EXPECT_EQ(copy.GetSetting(0), 1);
  EXPECT_EQ(copy.GetSetting(2), 0);
}
