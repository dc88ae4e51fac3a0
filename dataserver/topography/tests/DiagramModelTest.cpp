// The diagram's content: series in their three forms, ownership on success
// and on failed allocations, markers, cursors, texts, font and line scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/testing/FailingAllocation.h"
#include "TestTexts.h"
#include "dataserver/foundation/testing/ReportingFixture.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/TimeAxis.h"
#include "dataserver/topography/ValueAxis.h"
#include "platform/win/UiService.h"

namespace {

// A source of the values 10 × index with fixed range answers.
class TenTimes : public CDiagramDataSource {
 public:
  // A series of four such points holds 0, 10, 20 and 30, which does not fit the fixed range of -1
  // to 99. A maximum of 99 therefore shows that the source was asked and the values were not
  // scanned.
  double GetValue(int index) override { return 10.0 * index; }
  double GetMinimum() override { return -1; }
  double GetMaximum() override { return 99; }
  int HasColumnQueries() override { return 1; }
  // The comma expression fills both outputs and then returns its last operand, 1. The output
  // depends on x, so a test can see that its argument came through: 7 gives 6 here and 8 from
  // GetPointAfter.
  int GetPointBefore(double x, double* px, double* py) override { return *px = x - 1, *py = 5, 1; }
  int GetPointAfter(double x, double* px, double* py) override { return *px = x + 1, *py = 6, 1; }
  // Four different numbers, so that an output handed on in the wrong position would show; the
  // diagram's test reads d and expects 4.
  int QueryColumn(double, double, double* a, double* b, double* c, double* d) override {
    return *a = 1, *b = 2, *c = 3, *d = 4, 1;
  }
};

}  // namespace

TEST(DiagramSeries, EachFormAnswersItsValuesRangesAndNearestIndices) {
  CDiagramSeries computed;
  EXPECT_TRUE(computed.IsComputed());
  // The value at an index is start + index × step: index 4 gives 2.0 + 4 × 0.5 = 4.0 and the last
  // index, 8, gives 6.0.
  ASSERT_TRUE(computed.SetComputed(2.0, 0.5, 9));  // 2.0 .. 6.0
  EXPECT_EQ(computed.m_first, 0);
  EXPECT_EQ(computed.m_last, 8);
  EXPECT_DOUBLE_EQ(computed.GetValue(4), 4.0);
  EXPECT_DOUBLE_EQ(computed.GetMinimum(), 2.0);
  EXPECT_DOUBLE_EQ(computed.GetMaximum(), 6.0);
  // Unsorted, with the 8 stored twice, so the searches below also show which of two equal values
  // is answered.
  const int ints[] = {5, -3, 8, 8, 1};
  CDiagramSeries stored;
  ASSERT_TRUE(stored.SetIntValues(ints, 5, TRUE));
  EXPECT_FALSE(stored.IsComputed());
  EXPECT_EQ(stored.GetDataType(), CDiagramSeries::kIntegers);
  EXPECT_TRUE(stored.OwnsData());
  // The series refers to the source without owning it, so the source must outlive the series.
  // Declared first, it is destroyed last.
  TenTimes source;
  CDiagramSeries sourced;
  ASSERT_TRUE(sourced.SetDataSource(&source, 4));
  EXPECT_EQ(sourced.GetDataType(), CDiagramSeries::kDoubles);
  EXPECT_FALSE(sourced.OwnsData());
  EXPECT_DOUBLE_EQ(sourced.GetValue(3), 30);
  EXPECT_DOUBLE_EQ(sourced.GetMaximum(), 99) << "the source's own range";

  // For the computed series the index comes from (x - 2.0) / 0.5. An x of 3.7 gives 3.4, index 3
  // for both searches; 3.76 gives 3.52, which the nearest search rounds to 4 and the other cuts to
  // 3. Both -5 and 99 lie outside the values and end at the first and last index.
  struct Case {
    const CDiagramSeries* series;
    double x;
    int nearest, atOrAbove;
  } cases[] = {
      {&computed, 3.7, 3, 3}, {&computed, 3.76, 4, 3}, {&computed, -5, 0, 0}, {&computed, 99, 8, 8},
      {&stored, 7, 2, 2},     {&stored, 8, 2, 2},      {&stored, -9, 1, 0},   {&stored, 9, 2, 0},  // none at or above 9
      {&sourced, 25, 0, 0},
  };
  // In the stored series 7 is nearest to the 8 at index 2, and of the two 8s the lower index wins.
  // For -9 the nearest value is the -3 at index 1, but the first value not below it is already the
  // 5 at index 0. The series with a source answers 0 to both searches, although its value 20 at
  // index 2 lies close to 25.
  for (const Case& c : cases) {
    EXPECT_EQ(c.series->FindNearestIndex(c.x), c.nearest) << c.x;
    EXPECT_EQ(c.series->FindIndexAtOrAbove(c.x), c.atOrAbove) << c.x;
  }
  // The window narrows what is searched and measured.
  stored.m_first = 1, stored.m_last = 3;
  // Indices 1 to 3 hold -3, 8 and 8. The 5 at index 0 would be an exact match for the search
  // below, yet the answer is index 2, where the distance is 3 against 8 at index 1.
  EXPECT_DOUBLE_EQ(stored.GetMinimum(), -3);
  EXPECT_DOUBLE_EQ(stored.GetMaximum(), 8);
  EXPECT_EQ(stored.FindNearestIndex(5), 2) << "index 0 is outside the window";
  // The one value left in the window is 8, so the expected 0 is a fixed answer and not data.
  stored.m_first = stored.m_last = 2;
  EXPECT_DOUBLE_EQ(stored.GetMaximum(), 0) << "fewer than two values";
  CDiagramSeries flat;
  // With a step of 0 every value is 1 and (x - start) / step has no usable result. The answer is
  // then the start of the window, here 2, and not index 0.
  flat.SetComputed(1, 0, 5);
  flat.m_first = 2;
  EXPECT_EQ(flat.FindNearestIndex(100), 2) << "a step of 0 answers the first index";
  EXPECT_EQ(flat.FindIndexAtOrAbove(-100), 2);
}

TEST(DiagramSeries, DoubleBuffersAreReusedWhileTheyAreLargeEnough) {
  std::vector<double> values(300, 1.5);
  CDiagramSeries series;
  // A new buffer gets room for 100 more values than asked for: 50 values give a capacity of 150.
  // The next fill of 120 fits into it, the one of 200 does not and leads to 300.
  ASSERT_TRUE(series.SetDoubleValues(values.data(), 50, TRUE));
  EXPECT_EQ(series.GetCapacity(), 150);
  const void* buffer = series.GetData();
  ASSERT_TRUE(series.SetDoubleValues(values.data(), 120, TRUE));
  EXPECT_EQ(series.GetData(), buffer) << "kept";
  EXPECT_EQ(series.GetCapacity(), 150);
  // The window follows the number of values and not the capacity: 120 values end at index 119,
  // though the buffer has room for 150.
  EXPECT_EQ(series.m_last, 119);
  ASSERT_TRUE(series.SetDoubleValues(values.data(), 200, TRUE));
  EXPECT_EQ(series.GetCapacity(), 300) << "count + 100";
  // The value 200 does not fit a signed byte, where it would read as -56, so this also checks that
  // bytes are taken as unsigned.
  const BYTE bytes[] = {200, 7};
  ASSERT_TRUE(series.SetByteValues(bytes, 2, TRUE));
  EXPECT_DOUBLE_EQ(series.GetValue(0), 200);
  EXPECT_EQ(series.GetDataType(), CDiagramSeries::kBytes);
  ASSERT_TRUE(series.SetComputed(0, 1, 3));
  EXPECT_EQ(series.GetData(), nullptr) << "the owned buffer is freed";
}

// A buffer handed over is held as it is (no copy), whatever the series
// held before; the copying setter and a copy of the series treat it as
// any owned buffer.
TEST(DiagramSeries, AHandedOverBufferIsHeldAsItIsAndTheSourceIsLeftEmpty) {
  TenTimes source;
  const std::vector<double> values = {3.5, -2.0, 7.25, 0.0, 1e-9};
  const int n = static_cast<int>(values.size());
  // The states a series can be in before the handover: empty, owned doubles, owned integers, a
  // source, computed. Whatever belongs to the earlier form has to be gone afterwards, which is why
  // the source, the computed flag and the data type are all checked.
  const std::function<void(CDiagramSeries&)> before[] = {
      [](CDiagramSeries&) {},
      [&](CDiagramSeries& s) { s.SetDoubleValues(values.data(), 2, TRUE); },
      [](CDiagramSeries& s) {
        const int ints[] = {1, 2, 3};
        s.SetIntValues(ints, 3, TRUE);
      },
      [&](CDiagramSeries& s) { s.SetDataSource(&source, 9); },
      [](CDiagramSeries& s) { s.SetComputed(1, 2, 7); },
  };
  for (size_t k = 0; k < std::size(before); ++k) {
    SCOPED_TRACE(k);
    CDiagramSeries series;
    before[k](series);
    std::unique_ptr<double[]> buffer(new double[values.size()]);
    std::copy(values.begin(), values.end(), buffer.get());
    // Taken before the move, because the unique_ptr is null afterwards and the address is needed
    // to tell a held buffer from a copied one.
    const double* const raw = buffer.get();
    series.SetDoubleValues(std::move(buffer), n);
    EXPECT_EQ(buffer, nullptr) << "the source is emptied";
    EXPECT_EQ(series.GetData(), raw) << "held, not copied";
    EXPECT_TRUE(series.OwnsData());
    EXPECT_EQ(series.GetDataSource(), nullptr);
    EXPECT_FALSE(series.IsComputed());
    EXPECT_EQ(series.GetDataType(), CDiagramSeries::kDoubles);
    EXPECT_EQ(series.GetCount(), n);
    // A buffer handed over has exactly the room its caller allocated, here 5, without the 100
    // spare values the copying setter adds.
    EXPECT_EQ(series.GetCapacity(), n);
    EXPECT_EQ(series.m_first, 0);
    EXPECT_EQ(series.m_last, n - 1);
    for (int i = 0; i < n; ++i) EXPECT_EQ(series.GetValue(i), values[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(series.GetMinimum(), -2.0);
    EXPECT_EQ(series.GetMaximum(), 7.25);
    CDiagramSeries copy;
    // The copy must have a buffer of its own, since the original is refilled in place a few lines
    // below and both series free what they own.
    ASSERT_TRUE(copy.CopyFrom(&series));
    EXPECT_NE(copy.GetData(), raw);
    for (int i = 0; i < n; ++i) EXPECT_EQ(copy.GetValue(i), values[static_cast<size_t>(i)]) << i;
    // The copying setter fills the held buffer while it is large enough.
    const double fewer[] = {9, 8};
    ASSERT_TRUE(series.SetDoubleValues(fewer, 2, TRUE));
    EXPECT_EQ(series.GetData(), raw);
    EXPECT_EQ(series.GetValue(1), 8);
    // Two values now sit in a buffer with room for five; the window shrinks to 0..1, so the three
    // old values behind them are no longer shown.
    EXPECT_EQ(series.m_last, 1);
  }
  // Nothing handed over: an empty series, no buffer.
  CDiagramSeries empty;
  // The count of 4 is disregarded when there is no buffer. The window becomes 0..-1, so a loop
  // from m_first to m_last does not run.
  empty.SetDoubleValues(std::unique_ptr<double[]>(), 4);
  EXPECT_EQ(empty.GetData(), nullptr);
  EXPECT_FALSE(empty.OwnsData());
  EXPECT_EQ(empty.GetCount(), 0);
  EXPECT_EQ(empty.m_last, -1);
}

// Series sharing a buffer show it without a copy; each keeps its values
// until it is filled again, and a refill of one never writes into the
// other's values. Only stored doubles can be shared.
TEST(DiagramSeries, ASharedBufferStaysWithEachSeriesUntilItIsFilledAgain) {
  const std::vector<double> values = {4.0, -1.5, 9.25, 0.5};
  const int n = static_cast<int>(values.size());
  const double other[] = {7, 8};
  // Both ways to obtain an owned double buffer, handed over and copied, must leave it in a state
  // that can be shared.
  const std::function<void(CDiagramSeries&)> fills[] = {
      [&](CDiagramSeries& s) {
        std::unique_ptr<double[]> buffer(new double[values.size()]);
        std::copy(values.begin(), values.end(), buffer.get());
        s.SetDoubleValues(std::move(buffer), n);
      },
      [&](CDiagramSeries& s) { ASSERT_TRUE(s.SetDoubleValues(values.data(), n, TRUE)); },
  };
  for (size_t k = 0; k < std::size(fills); ++k) {
    SCOPED_TRACE(k);
    // The ASSERT leaves just this lambda when the count is wrong, which keeps the loop from
    // reading indices the series does not have; the test itself goes on.
    const auto expectValues = [&](const CDiagramSeries& s) {
      ASSERT_EQ(s.GetCount(), n);
      for (int i = 0; i < n; ++i) EXPECT_EQ(s.GetValue(i), values[static_cast<size_t>(i)]) << i;
    };
    // On the heap so that the series which first held the buffer can be destroyed in the middle of
    // the test, while others still show it.
    auto owner = std::make_unique<CDiagramSeries>();
    fills[k](*owner);
    CDiagramSeries a, b;
    ASSERT_TRUE(a.ShareDoubleValues(*owner));
    // Shared from a and not from the owner: a series that shares a buffer can pass it on, and all
    // three then show the same address.
    ASSERT_TRUE(b.ShareDoubleValues(a));
    EXPECT_EQ(a.GetData(), owner->GetData()) << "shown, not copied";
    EXPECT_EQ(b.GetData(), owner->GetData());
    EXPECT_EQ(a.m_last, n - 1);
    expectValues(a);
    // The copying setter takes a buffer of its own though the shared one is large enough.
    ASSERT_TRUE(owner->SetDoubleValues(other, 2, TRUE));
    EXPECT_NE(owner->GetData(), a.GetData());
    EXPECT_EQ(owner->GetValue(1), 8);
    expectValues(a);
    // The buffer must outlive the series that first held it. By now the owner has moved to its own
    // buffer, a and b hold the old one, and after a turns computed b is the last to keep it alive.
    owner.reset();
    expectValues(a);
    ASSERT_TRUE(a.SetComputed(0, 1, 3));
    expectValues(b);
    // CopyFrom duplicates the values even when its source shares them, unlike ShareDoubleValues,
    // so the copy does not depend on the shared buffer.
    CDiagramSeries copy;
    ASSERT_TRUE(copy.CopyFrom(&b));
    EXPECT_NE(copy.GetData(), b.GetData());
    expectValues(copy);
  }
  TenTimes source;
  const int ints[] = {1, 2};
  // A series with a source reports kDoubles as its data type too, so the type alone cannot decide
  // whether there is a buffer to share.
  const std::function<void(CDiagramSeries&)> unshareable[] = {
      [](CDiagramSeries&) {},
      [](CDiagramSeries& s) { s.SetComputed(1, 2, 5); },
      [&](CDiagramSeries& s) { s.SetDataSource(&source, 4); },
      [&](CDiagramSeries& s) { s.SetIntValues(ints, 2, TRUE); },
  };
  for (size_t k = 0; k < std::size(unshareable); ++k) {
    SCOPED_TRACE(k);
    CDiagramSeries from, series;
    unshareable[k](from);
    // The target holds 7 and 8 beforehand, so a refused share that had already dropped the
    // target's values would be noticed.
    ASSERT_TRUE(series.SetDoubleValues(other, 2, TRUE));
    EXPECT_FALSE(series.ShareDoubleValues(from));
    EXPECT_EQ(series.GetCount(), 2) << "unchanged";
    EXPECT_EQ(series.GetValue(0), 7);
  }
}

// Bands moved out keep their order behind what the spare list held, and
// the series draws none of them any more.
TEST(DiagramSeries, BandsMovedOutJoinTheSpareListInOrder) {
  CDiagramSeries series;
  std::vector<CDiagramBand*> added;
  for (int i = 0; i < 3; ++i) {
    auto* band = new CDiagramBand;
    // The index is written into the band as a mark, so the order can be checked by content as well
    // as by address.
    band->m_first = i, band->m_last = i + 2;
    // The series owns the band from here on. Unlike AddXSeries, AddBand leaves the variable as it
    // was, so the address can still be noted for the comparison below.
    ASSERT_TRUE(series.AddBand(band, TRUE));
    added.push_back(band);
  }
  std::vector<std::unique_ptr<CDiagramBand>> spare;
  spare.push_back(std::make_unique<CDiagramBand>());
  const CDiagramBand* held = spare[0].get();
  // Ownership passes from the series to the unique_ptrs of the list. The series must forget its
  // bands in the same step, or they would be freed twice.
  series.MoveBandsTo(spare);
  EXPECT_EQ(series.GetBandCount(), 0);
  EXPECT_EQ(series.GetBand(0), nullptr);
  ASSERT_EQ(spare.size(), 4u);
  EXPECT_EQ(spare[0].get(), held);
  // The band that was in the list before stays at position 0, so band i of the series is found at
  // i + 1.
  for (size_t i = 0; i < added.size(); ++i) {
    EXPECT_EQ(spare[i + 1].get(), added[i]) << i;
    EXPECT_EQ(spare[i + 1]->m_first, static_cast<int>(i));
  }
  series.MoveBandsTo(spare);
  EXPECT_EQ(spare.size(), 4u) << "nothing more to move";
}

TEST(DiagramSeries, PenWidthsAndStylesFollowTheLineScale) {
  CDiagramSeries series;
  series.SetStyle(CDiagramSeries::kSquare, RGB(1, 2, 3), RGB(4, 5, 6), 3, PS_DOT, TRUE);
  EXPECT_EQ(series.GetPenWidth(), 3);
  EXPECT_EQ(series.GetScaledPenWidth(), 3) << "a negative scale keeps the width";
  series.SetLineScale(2.5);
  // 3 × 2.5 = 7.5 is cut to 7, not rounded. With a scale of 0.1 the product 0.3 would be cut to 0
  // and is raised to 1.
  EXPECT_EQ(series.GetScaledPenWidth(), 7);
  series.SetLineScale(0.1);
  EXPECT_EQ(series.GetScaledPenWidth(), 1) << "at least one pixel";
  // A new style replaces the whole earlier one: the square and its fill colour RGB(4, 5, 6) are
  // gone, although this call names neither. In the same way SetPlusStyle turns the dashed pen back
  // into a solid one.
  series.SetSimpleStyle(RGB(9, 9, 9), 2, PS_DASH);
  EXPECT_EQ(series.GetSymbol(), CDiagramSeries::kNoSymbol);
  EXPECT_TRUE(series.IsLineShown());
  EXPECT_EQ(series.GetFillColor(), 0u);
  series.SetPlusStyle(RGB(1, 1, 1), 1, FALSE);
  EXPECT_EQ(series.GetSymbol(), CDiagramSeries::kPlus);
  EXPECT_EQ(series.GetPenStyle(), PS_SOLID);
  series.SetBarStyle(RGB(1, 1, 1), RGB(2, 2, 2), 1, FALSE);
  EXPECT_EQ(series.GetSymbol(), CDiagramSeries::kBar);
  EXPECT_EQ(series.GetFillColor(), RGB(2, 2, 2));
}

// Adds nothing to its base; it gives the tests that look at reports a suite name of their own.
class DiagramReports : public ReportingTest {};

TEST_F(DiagramReports, AddingTakesOwnershipOnlyWhenItSucceeds) {
  // Discards the calls recorded so far, because the comparisons below expect an exact list of
  // texts.
  yrel::platform::TakeUiCalls();
  CDiagram diagram;
  auto* x = new CDiagramSeries;
  x->SetComputed(0, 1, 31);
  x->SetVisible(TRUE);
  // A second pointer is needed, since AddXSeries takes its argument by reference and sets it to
  // null on success.
  CDiagramSeries* kept = x;
  ASSERT_TRUE(diagram.AddXSeries(x, FALSE));
  EXPECT_EQ(x, nullptr) << "the variable is cleared";
  EXPECT_EQ(diagram.GetXSeries(0), kept);
  // The indices run from 0 to 30, so the thirds are 30 / 3 = 10 and 2 × 30 / 3 = 20.
  EXPECT_EQ(diagram.GetCursor1(), 10) << "the cursors are reset to the thirds";
  EXPECT_EQ(diagram.GetCursor2(), 20);
  EXPECT_EQ(diagram.GetXSeries(1), nullptr);

  struct Case {
    const char* what;
    std::function<BOOL(CDiagramSeries*&, BOOL)> add;
  } cases[] = {{"x", [&](CDiagramSeries*& s, BOOL q) { return diagram.AddXSeries(s, q); }},
               {"y", [&](CDiagramSeries*& s, BOOL q) { return diagram.AddYSeries(s, q); }}};
  for (const Case& c : cases) {
    for (const BOOL silent : {FALSE, TRUE}) {
      auto* series = new CDiagramSeries;
      BOOL added;
      {
        // The failure is confined to this block. The series is created before it and the
        // expectations build their strings after it, so the add is the one call whose allocations
        // are made to fail.
        FailingAllocation fail(0, 1);
        added = c.add(series, silent);
      }
      EXPECT_FALSE(added) << c.what;
      ASSERT_NE(series, nullptr) << "the caller still owns it";
      // A failed add leaves both the pointer and the duty to delete with the caller. After a
      // successful one this would free a series the diagram owns.
      delete series;
      // The texts are collected in each round, silent or not, so that a box from one case cannot
      // be counted in the next.
      const auto texts = TakeUiTexts();
      if (silent)
        EXPECT_TRUE(texts.empty()) << c.what << ": reported without a box";
      else
        EXPECT_EQ(texts, std::vector<std::string>{"System is low on memory."}) << c.what;
    }
  }
  EXPECT_EQ(diagram.GetXSeriesCount(), 1);
  EXPECT_EQ(diagram.GetYSeriesCount(), 0);
  // A failed double buffer reports, and the series gives up its old values.
  CDiagramSeries values;
  const double some[] = {1, 2, 3};
  // A null pointer is accepted together with a count of 0. The series then holds no double buffer,
  // so the fill below has to allocate one.
  ASSERT_TRUE(values.SetIntValues(nullptr, 0, TRUE));
  BOOL filled;
  {
    FailingAllocation fail(0, 1);
    filled = values.SetDoubleValues(some, 3, FALSE);
  }
  EXPECT_FALSE(filled);
  EXPECT_EQ(values.GetCount(), 0);
  EXPECT_EQ(TakeUiTexts(), std::vector<std::string>{"System is low on memory."});
}

TEST_F(DiagramReports, MarkersKeepTheirOrderAndAFailedOneIsAlwaysReported) {
  yrel::platform::TakeUiCalls();
  CDiagram diagram;
  // The positions 5, 3, 5 end up as 3, 5, 5: sorted by position, while markers at the same
  // position keep the order in which they were added.
  ASSERT_TRUE(diagram.AddMarker(5, RGB(1, 0, 0), "first five"));
  ASSERT_TRUE(diagram.AddMarker(3, RGB(2, 0, 0), "three"));
  ASSERT_TRUE(diagram.AddMarker(5, RGB(3, 0, 0), "second five"));
  // A reference to the diagram's own list, so the later counts show its current content without
  // asking for it again.
  const CDiagramMarkerList& markers = diagram.GetMarkers();
  ASSERT_EQ(markers.GetCount(), 3);
  EXPECT_EQ(markers.GetAt(0).text, "three");
  EXPECT_EQ(markers.GetAt(1).text, "first five");
  EXPECT_EQ(markers.GetAt(2).text, "second five");
  BOOL added;
  {
    FailingAllocation fail(0, 1);
    // AddMarker has no parameter for silence, unlike the calls that add series, so the box is
    // expected without asking for it.
    added = diagram.AddMarker(1, 0, "a description longer than any short text");
  }
  EXPECT_FALSE(added);
  EXPECT_EQ(TakeUiTexts(), std::vector<std::string>{"System is low on memory."});
  // A failed add must not leave a half-built marker behind; the three earlier ones are untouched.
  EXPECT_EQ(markers.GetCount(), 3);
  diagram.RemoveMarkers();
  EXPECT_EQ(markers.GetCount(), 0);
}

TEST(Diagram, CursorsAreClampedIntoTheFirstVisibleXSeries) {
  CDiagram diagram;
  diagram.SetCursor1(7);
  EXPECT_EQ(diagram.GetCursor1(), 0) << "0 without a visible x series";
  // Never made visible and added first. It has an index 50, so the clamp to 19 below proves that
  // it is passed over.
  auto* hidden = new CDiagramSeries;
  hidden->SetComputed(0, 1, 100);
  diagram.AddXSeries(hidden, TRUE);
  auto* x = new CDiagramSeries;
  x->SetComputed(0, 1, 20);
  x->SetVisible(TRUE);
  // The lower bound for the cursors is the start of the window and not 0, so -3 becomes 4.
  x->m_first = 4;
  diagram.AddXSeries(x, TRUE);
  diagram.SetCursor1(50);
  diagram.SetCursor2(-3);
  EXPECT_EQ(diagram.GetCursor1(), 19) << "the last index of the visible one";
  EXPECT_EQ(diagram.GetCursor2(), 4);
  diagram.ResetCursors();
  // With the window 4..19 the cursors land on 27 / 3 = 9 and 42 / 3 = 14.
  EXPECT_EQ(diagram.GetCursor1(), (19 + 2 * 4) / 3);
  EXPECT_EQ(diagram.GetCursor2(), (4 + 2 * 19) / 3);
  // Keeping a cursor visible moves it into the visible range of the x axis.
  auto* axis = new CTimeAxis;
  axis->SetRange(0, 19);
  diagram.SetXAxis(axis);
  // The x values equal their indices. Cursor 1 at 5 lies left of 10.5 and moves to 11, the first
  // index inside. Cursor 2 at 18 lies to the right and moves to 14, one below the index whose
  // value sits exactly on the upper bound.
  axis->m_visibleMinimum = 10.5, axis->m_visibleMaximum = 15;
  diagram.SetCursor1(5);
  diagram.KeepCursor1Visible();
  EXPECT_EQ(diagram.GetCursor1(), 11);
  diagram.SetCursor2(18);
  diagram.KeepCursor2Visible();
  EXPECT_EQ(diagram.GetCursor2(), 14);
  // No index from 0 to 19 has a value between 40 and 50, so there is no place to move the cursor
  // to.
  axis->m_visibleMinimum = 40, axis->m_visibleMaximum = 50;
  diagram.KeepCursor2Visible();
  EXPECT_EQ(diagram.GetCursor2(), 14) << "nothing visible: unchanged";
}

TEST(Diagram, ValuesAdaptToLogarithmicAxesAndSourcesAnswerColumnQueries) {
  CDiagram diagram;
  auto* x = new CDiagramSeries;
  // On the logarithmic axis these become -100, 1 and 3. The 0 has no logarithm and shows the lower
  // limit.
  const double xs[] = {0, 10, 1000};
  x->SetDoubleValues(xs, 3, TRUE);
  diagram.AddXSeries(x, TRUE);
  TenTimes source;
  auto* y = new CDiagramSeries;
  y->SetDataSource(&source, 3);
  diagram.AddYSeries(y, TRUE);
  auto* xAxis = new CDiagramAxis;
  xAxis->m_logarithmic = TRUE;
  diagram.SetXAxis(xAxis);
  diagram.SetYAxis(new CValueAxis);
  EXPECT_DOUBLE_EQ(diagram.GetXValue(0, 2), 3);
  EXPECT_DOUBLE_EQ(diagram.GetXValue(0, 0), -100) << "below 1e-100 counts as 1e-100";
  EXPECT_DOUBLE_EQ(diagram.GetYValue(0, 2), 20);
  // The maximum comes back as stored, 1000, while GetXValue answers the logarithm, 3. Callers that
  // combine the two have to convert one of them.
  EXPECT_DOUBLE_EQ(diagram.GetXMaximum(0), 1000);
  EXPECT_DOUBLE_EQ(diagram.GetXValue(5, 0), 0) << "no such series";
  EXPECT_EQ(diagram.HasColumnQueries(0), 1);
  double a = 0, b = 0, c = 0, d = 0;
  // The query passes from the diagram through y series 0 to its source; the 4 in d is the source's
  // own answer.
  EXPECT_EQ(diagram.QueryColumn(0, 0, 1, &a, &b, &c, &d), 1);
  EXPECT_DOUBLE_EQ(d, 4);
  EXPECT_EQ(diagram.GetPointAfter(0, 7, &a, &b), 1);
  EXPECT_DOUBLE_EQ(a, 8);
  // The diagram has one y series, so index 1 is out of range. The answer is 0, the same as for a
  // series that cannot answer such queries.
  EXPECT_EQ(diagram.HasColumnQueries(1), 0) << "no such series";
  EXPECT_EQ(diagram.GetPointBefore(1, 7, &a, &b), 0);
}

TEST(Diagram, FontAndLineScalesReachAxesTextsAndSeries) {
  CDiagram diagram;
  diagram.SetXAxis(new CTimeAxis);
  diagram.SetYAxis(new CValueAxis);
  auto* series = new CDiagramSeries;
  series->SetSimpleStyle(0, 2);
  diagram.AddYSeries(series, TRUE);
  auto* header = new CDiagramText;
  ASSERT_TRUE(header->SetText("Title", DT_CENTER));
  ASSERT_TRUE(diagram.AddHeaderText(header, TRUE));
  EXPECT_EQ(header, nullptr);
  auto* footer = new CDiagramText;
  ASSERT_TRUE(footer->LoadText(4096u, 0));
  EXPECT_STREQ(footer->GetText(), "x");
  // A failed load just returns false; the text object stays usable and is added to the diagram
  // right after.
  EXPECT_FALSE(footer->LoadText(1u, 0)) << "no such string";
  ASSERT_TRUE(diagram.AddFooterText(footer, TRUE));
  // The scales are set after the axes, the series and the texts were added, so the diagram has to
  // pass them on to what it already holds. The pen of width 2 becomes 2 × 2 = 4.
  diagram.SetFontScale(3);
  diagram.SetLineScale(2);
  EXPECT_DOUBLE_EQ(diagram.GetXAxis()->GetFontScale(), 3);
  EXPECT_DOUBLE_EQ(diagram.GetYAxis()->GetFontScale(), 3);
  EXPECT_EQ(diagram.GetYSeries(0)->GetScaledPenWidth(), 4);
  // Back to the screen after a printout.
  diagram.SetFontScale(-1);
  diagram.SetLineScale(-1);
  EXPECT_DOUBLE_EQ(diagram.GetXAxis()->GetFontScale(), -1);
  EXPECT_EQ(diagram.GetYSeries(0)->GetScaledPenWidth(), 2);
  CDiagramText text;
  text.SetFont("Courier New and a very long face name beyond 31 characters", 12);
  // The face name array of a LOGFONT has 32 characters including the closing zero, so 31 remain of
  // a longer name.
  EXPECT_EQ(std::string(text.GetScreenFaceName()).size(), 31u);
  text.m_fontScale = 2;
  // The caller owns the font and deletes it below. GetObjectA reads back what it was created with,
  // which shows that a positive scale uses another face than the one given to SetFont.
  HFONT font = text.CreateTextFont();
  LOGFONTA logFont{};
  GetObjectA(font, sizeof logFont, &logFont);
  EXPECT_STRCASEEQ(logFont.lfFaceName, "ARIAL") << "the scaled face";
  DeleteObject(font);
  // Deletes the axes, series and texts that the diagram took over; pointers kept from before this
  // call must not be used any more.
  diagram.RemoveAll();
  EXPECT_EQ(diagram.GetXAxis(), nullptr);
  EXPECT_EQ(diagram.GetYSeriesCount(), 0);
  EXPECT_EQ(diagram.GetHeaderCount(), 0);
  EXPECT_EQ(diagram.GetFooterCount(), 0);
}
