// The data operations of an FCS document's views: each reaches the
// document's container through the window set and the document and gives
// its answer; a view without a document answers 0 and leaves its outputs.
// The views' curve normalisation and the fit limits of the current entry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fcs/display/data/FcsData.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "fcs/display/ui/FcsView.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowStyles.h"

namespace {

// Valid repeat indices are 0 to 2. The "average slot" read passes this value itself, 3, as the
// index just past the last repeat.
constexpr int kRepeats = 3;
// Correlation indices run from 0 to 2, so the "rate beyond" read, which passes 3, asks for a
// record past the last one.
constexpr int kCorrelations = 3;  // A, B and their cross-correlation
constexpr int kPoints = 64;

// Builds a fresh session root and one filled document for each test. Tests open views on that
// document and compare what a view answers with what the container answers when asked directly.
class FcsViewDataAccess : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    root = std::make_unique<CFcsSessionRoot>();
    document = root->CreateDocument();
    ASSERT_NE(document, nullptr);
    Fill();
  }
  // Undoes SetUp in reverse: the root goes while the base fixture's session still stands.
  void TearDown() override {
    root.reset();
    FcsSessionFixture::TearDown();
  }
  // Two channels, three correlations, three repeats, distinct curves.
  void Fill() {
    // A failed ASSERT in here leaves just Fill, but it still counts as a fatal failure of SetUp,
    // so gtest skips the test body and no test runs on half-filled data.
    IFcsData* data = document->GetData();
    ASSERT_TRUE(data->AddDataSet(1, 1, kRepeats, kCorrelations, 2));
    ASSERT_TRUE(data->SetArraySizes(0, kPoints, kPoints, kPoints, kPoints));
    ASSERT_TRUE(data->SetMethodName(0, "Rhodamine"));
    std::vector<double> g(kPoints), tau(kPoints), rate(kPoints), time(kPoints), marks(kPoints);
    for (int r = 0; r < kRepeats; ++r) {
      for (int c = 0; c < kCorrelations; ++c) {
        for (int i = 0; i < kPoints; ++i) {
          // Lag times grow geometrically from 1e-6 by a factor of 1.2, reaching about 0.097 at the
          // last point. The decay is at half its height at 4e-5, near i = 20, so the curve bends
          // well inside the array.
          tau[i] = 1e-6 * std::pow(1.2, i);
          // The amplitude differs for all nine pairs, from 0.10 for c = 0, r = 0 to 0.22 for c =
          // 2, r = 2. A read that mixes up correlation and repeat therefore returns a different
          // curve: (2, 1) has 0.21, (1, 2) has 0.17.
          g[i] = 1.0 + (0.1 + 0.05 * c + 0.01 * r) / (1.0 + tau[i] / 4e-5);
        }
        ASSERT_EQ(data->SetCorrelation(0, 0, 0, r, c, g.data(), tau.data(), kPoints), kPoints);
      }
      for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < kPoints; ++i) {
          time[i] = 0.01 * i;
          // Channel and repeat both shift the level: channel 1, repeat 2 runs from 2020 to 2083,
          // channel 0, repeat 0 from 1000 to 1063.
          rate[i] = 1000.0 * (ch + 1) + 10.0 * r + i;
          marks[i] = i >= 10 && i < 20 ? 1.0 : 0.0;  // a dust-filter cut
        }
        ASSERT_EQ(data->SetCountRate(0, 0, 0, r, ch, rate.data(), time.data(), marks.data(), kPoints), kPoints);
      }
    }
  }
  // Relies on a newly opened window becoming the window set's current view. Returns null if the
  // document refuses the kind, so callers assert on the result before using it.
  CFcsView* OpenView(int kind) {
    if (!document->OpenWindow(kind, FALSE)) return nullptr;
    return document->WindowSet().GetCurrentView();
  }
  // The direct way to the data, past view and window set, which supplies the expected values.
  IFcsData& Container() { return *document->GetContainer(); }

  std::unique_ptr<CFcsSessionRoot> root;
  // A plain pointer obtained from the root. The fixture never deletes it, and nothing here uses it
  // once the root is reset.
  CFcsDocument* document = nullptr;
};

// A read of the data interface, printed for comparison.
using Read = std::function<std::string(IFcsData&)>;

// Turns a curve into a string holding the point count and the raw bytes of the doubles, so that
// comparing two strings compares the values bit for bit, without rounding. It takes over the
// arrays and frees them with delete[]; a null pointer adds nothing and is harmless to delete.
std::string Curve(int n, const double* a, const double* b, const double* c) {
  std::string out = std::to_string(n) + ":";
  for (const double* p : {a, b, c}) {
    if (p) out.append(reinterpret_cast<const char*>(p), sizeof(double) * n);
    delete[] p;
  }
  return out;
}

// Each entry runs unchanged on a view or on the container, since both are passed as IFcsData. The
// order matters: EveryViewGivesTheContainersAnswers picks "correlation" by its index 9, so a new
// entry belongs after it.
std::vector<std::pair<const char*, Read>> Reads() {
  return {
      {"records", [](IFcsData& d) { return std::to_string(d.GetTotalNumberCorrelations()); }},
      {"data sets", [](IFcsData& d) { return std::to_string(d.GetNumberDataSets()); }},
      {"repeats", [](IFcsData& d) { return std::to_string(d.GetRepeatCount(2)); }},
      {"channels", [](IFcsData& d) { return std::to_string(d.GetNumberChannels(1)); }},
      {"correlations", [](IFcsData& d) { return std::to_string(d.GetNumberCorrelations(0)); }},
      {"channel index", [](IFcsData& d) { return std::to_string(d.GetChannelIndex(2, 1)); }},
      {"average slot", [](IFcsData& d) { return std::to_string(d.IsAverageSlot(0, kRepeats)); }},
      {"measured", [](IFcsData& d) { return std::to_string(d.IsMeasured(1, 1)); }},
      {"rate beyond", [](IFcsData& d) { return std::to_string(d.GetRepeatCount(kCorrelations)); }},
      {"correlation", [](IFcsData& d) {
         // Starting from null keeps Curve valid even if the getter sets no array.
         double *g = nullptr, *tau = nullptr;
         const int n = d.GetCorrelation(2, 1, &g, &tau);
         return Curve(n, g, tau, nullptr);
       }},
      {"average correlation", [](IFcsData& d) {
         double *g = nullptr, *tau = nullptr;
         const int n = d.GetCorrelation(1, -1, &g, &tau);
         return Curve(n, g, tau, nullptr);
       }},
      {"count rate", [](IFcsData& d) {
         double *rate = nullptr, *time = nullptr, *marks = nullptr;
         const int n = d.GetCountRate(0, 2, 1, &rate, &time, &marks);
         return Curve(n, rate, time, marks);
       }},
      {"mean count rate", [](IFcsData& d) { return std::to_string(d.GetMeanCountRate(0, 1)); }},
      {"method", [](IFcsData& d) {
         CSafeString name;
         // The return value goes into the string too, so a failed call differs from a successful
         // one with the same text.
         const BOOL ok = d.GetMethodName(0, name);
         return std::to_string(ok) + static_cast<const char*>(name);
       }},
      {"correlation name", [](IFcsData& d) {
         CSafeString name;
         const BOOL ok = d.GetCorrelationName(2, name);
         return std::to_string(ok) + static_cast<const char*>(name);
       }},
      {"location", [](IFcsData& d) {
         // The -7 marks outputs the getter did not write; they then show up in the compared
         // string.
         int set = -7, p = -7, k = -7, c = -7;
         const BOOL ok = d.GetCorrelationLocation(2, set, p, k, c);
         return std::to_string(ok) + " " + std::to_string(set) + " " + std::to_string(p) + " " + std::to_string(k) +
                " " + std::to_string(c);
       }},
      {"dimensions", [](IFcsData& d) {
         int ch = -7, corr = -7, rep = -7, kin = -7, pos = -7;
         const BOOL ok = d.GetDataSetDimensions(0, ch, corr, rep, kin, pos);
         return std::to_string(ok) + " " + std::to_string(ch) + " " + std::to_string(corr) + " " +
                std::to_string(rep) + " " + std::to_string(kin) + " " + std::to_string(pos);
       }},
      {"any selected", [](IFcsData& d) { return std::to_string(d.GetSelected(-1, -1)); }},
  };
}

TEST_F(FcsViewDataAccess, EveryViewGivesTheContainersAnswers) {
  for (int kind : {2, 3, 4, 9, 10}) {
    CFcsView* view = OpenView(kind);
    ASSERT_NE(view, nullptr) << kind;
    // The two checks follow the chain a call takes: view, window set, document.
    EXPECT_EQ(view->GetDataTarget(), &document->WindowSet()) << "a view forwards to its window set";
    EXPECT_EQ(document->WindowSet().GetDataTarget(), document->GetData()) << "which forwards to the document";
    EXPECT_EQ(view->GetDataObject(), document->GetContainer());
    for (const auto& [name, read] : Reads()) {
      const std::string expected = read(Container());
      EXPECT_EQ(read(*view), expected) << kind << " " << name;
    }
  }
  // Guards against both sides agreeing because both are empty. A filled curve starts with "64:",
  // an empty one is just "0:".
  EXPECT_NE(Reads()[9].second(Container()).substr(0, 3), "0:") << "the curves are there";
}

TEST_F(FcsViewDataAccess, ChangesThroughAViewReachTheContainer) {
  CFcsView* view = OpenView(2);
  ASSERT_NE(view, nullptr);
  // A fit-group setter writes both records, a design-group setter only its own.
  ASSERT_TRUE(view->SetFitDiffusionTime1(1, 2, 4.5e-5));
  EXPECT_EQ(Container().GetFitDiffusionTime1(1, 2), 4.5e-5);
  EXPECT_EQ(view->GetDesignFitDiffusionTime1(1, 2), 4.5e-5);
  ASSERT_TRUE(view->SetDesignFitDiffusionTime1(1, 2, 7e-5));
  EXPECT_EQ(Container().GetDesignFitDiffusionTime1(1, 2), 7e-5);
  EXPECT_EQ(view->GetFitDiffusionTime1(1, 2), 4.5e-5);

  ASSERT_TRUE(view->SetSelected(2, 1, TRUE));
  EXPECT_TRUE(Container().GetSelected(2, 1));
  // With -1 for both indices the question is whether anything is selected at all.
  EXPECT_TRUE(view->GetSelected(-1, -1));
  ASSERT_TRUE(view->ClearSelection());
  EXPECT_FALSE(Container().HasSelection());

  ASSERT_TRUE(view->SetCurrentCorrelation(2, 1));
  // Neither start value equals the expected 2 and 1, so a getter that writes nothing is noticed.
  int g = -1, repeat = -1;
  ASSERT_TRUE(Container().GetCurrentCorrelation(g, repeat));
  EXPECT_EQ(g, 2);
  EXPECT_EQ(repeat, 1);
}

TEST_F(FcsViewDataAccess, AViewWithoutDocumentAnswersZeroAndLeavesItsOutputs) {
  // Constructed directly rather than opened by a document, so it has no target to forward to.
  CFcsView view;
  EXPECT_EQ(view.GetDataTarget(), nullptr);
  EXPECT_EQ(view.GetTotalNumberCorrelations(), 0);
  EXPECT_EQ(view.GetCountsPerMolecule(0, 0), 0.0) << "0.0, not the container's -1";
  EXPECT_EQ(view.GetMeanCountRate(0, 0), 0.0);
  EXPECT_EQ(view.GetDataSetIndex(0), 0);
  EXPECT_EQ(view.GetChannelIndex(0, 0), 0);
  EXPECT_EQ(view.GetDataObject(), nullptr);
  EXPECT_EQ(view.GetMeasureParameters(0), nullptr);
  double sentinel = 0;
  // Pointing at a real variable instead of null tells an output left alone from one reset to null.
  double *g = &sentinel, *tau = &sentinel;
  EXPECT_EQ(view.GetCorrelation(0, 0, &g, &tau), 0);
  EXPECT_EQ(g, &sentinel);
  EXPECT_EQ(tau, &sentinel);
  int record = 5, repeat = 6;
  EXPECT_FALSE(view.GetCurrentCorrelation(record, repeat));
  EXPECT_EQ(record, 5);
  EXPECT_EQ(repeat, 6);
  CSafeString text;
  text.Assign("kept");
  EXPECT_FALSE(view.GetMethodName(0, text));
  EXPECT_STREQ(static_cast<const char*>(text), "kept");
  EXPECT_FALSE(view.SetSelected(0, 0, TRUE));
}

TEST_F(FcsViewDataAccess, TheCurrentEntrysFitLimitsAreKeptByTheView) {
  CFcsView* view = OpenView(3);
  ASSERT_NE(view, nullptr);
  // No current entry has been chosen yet, and -1 stands for no limit.
  EXPECT_EQ(view->GetFirstFitLimit(), -1);
  EXPECT_EQ(view->GetLastFitLimit(), -1);
  ASSERT_TRUE(Container().SetSkipStart(1, 0, 4));
  ASSERT_TRUE(Container().SetSkipEnd(1, 0, 50));
  ASSERT_TRUE(Container().SetCurrentCorrelation(1, 0));
  // The entry was set on the container, behind the view's back, so the view is told to fetch the
  // limits again.
  view->UpdateCurrentEntry();
  EXPECT_EQ(view->GetFirstFitLimit(), Container().GetSkipStart(1, 0));
  EXPECT_EQ(view->GetLastFitLimit(), Container().GetSkipEnd(1, 0));
  // The literal value rules out that view and container merely agree on an unset limit.
  EXPECT_EQ(view->GetFirstFitLimit(), 4);
}

TEST_F(FcsViewDataAccess, TheClientRectangleWithScrollBarsCoversTheirRoom) {
  CFcsView* view = OpenView(2);
  ASSERT_NE(view, nullptr);
  HWND window = view->GetSafeHwnd();
  // The bits under test are removed first, so that each case adds its own to the same base style.
  const LONG plain = GetWindowLong(window, GWL_STYLE) & ~(WS_VSCROLL | WS_HSCROLL | WS_BORDER);
  const struct {
    const char* name;
    LONG added;
    // With a border, the 300 x 200 window should give 297 x 197; scroll bars alone take nothing
    // off.
    int lessX, lessY;  // below the window's size
  } cases[] = {
      {"no scroll bars", 0, 0, 0},
      {"both", WS_VSCROLL | WS_HSCROLL, 0, 0},
      {"up-down only", WS_VSCROLL, 0, 0},
      {"both with a border", WS_VSCROLL | WS_HSCROLL | WS_BORDER, 3, 3},
  };
  for (const auto& c : cases) {
    SetWindowLong(window, GWL_STYLE, plain | c.added);
    // SWP_FRAMECHANGED makes Windows recompute the frame after the style change; without it the
    // old client area could stay in force. SWP_NOMOVE makes it ignore the 0, 0 position.
    SetWindowPos(window, nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOMOVE | SWP_FRAMECHANGED);
    RECT outer{}, widened{};
    GetWindowRect(window, &outer);
    EXPECT_TRUE(view->GetClientRectWithScrollBars(widened)) << c.name;
    EXPECT_EQ(widened.right - widened.left, outer.right - outer.left - c.lessX) << c.name;
    EXPECT_EQ(widened.bottom - widened.top, outer.bottom - outer.top - c.lessY) << c.name;
  }
  SetWindowPos(window, nullptr, 0, 0, 10, 10, SWP_NOZORDER | SWP_NOMOVE);
  RECT tiny{};
  EXPECT_FALSE(view->GetClientRectWithScrollBars(tiny)) << "not larger than the scroll bars";
}

// mode is a set of bits: 1 scales, 2 shifts, 3 does both. changes is FALSE where a marker lies off
// the curve and nothing may be written.
struct NormalizeCase {
  const char* name;
  int mode, first, second, count;
  BOOL changes;
};

TEST(FcsViewNormalization, CurvesAreNormalisedOnlyWithBothMarkersOnTheCurve) {
  const NormalizeCase cases[] = {
      {"scale and shift", 3, 1, 20, 30, TRUE},
      {"scale only", 1, 5, 20, 30, TRUE},
      {"shift only", 2, 1, 20, 30, TRUE},
      {"first marker at 0", 1, 0, 20, 30, TRUE},
      {"first marker at the end", 1, 29, 20, 30, TRUE},
      {"second marker at count", 3, 1, 30, 30, FALSE},
      {"second marker negative", 3, 1, -1, 30, FALSE},
      {"first marker at count", 3, 30, 20, 30, FALSE},
      {"first marker negative", 3, -1, 20, 30, FALSE},
  };
  for (const NormalizeCase& c : cases) {
    std::vector<double> values(c.count);
    // Falls from 1.5 at i = 0 to about 1.07 at i = 20, so neither marker already has its target
    // value.
    for (int i = 0; i < c.count; ++i) values[i] = 1.0 + 0.5 / (1.0 + i * 0.3);
    // NormalizeCurve works in place, so the original is kept for the unchanged cases and for the
    // replay at the end.
    const std::vector<double> before = values;
    CFcsView view;
    view.m_normalizationMode = c.mode;
    view.m_firstMarker = c.first;
    view.m_secondMarker = c.second;
    double factor = -7, offset = -7;
    view.NormalizeCurve(values.data(), c.count, &factor, &offset);
    if (!c.changes) {
      EXPECT_EQ(values, before) << c.name;
      EXPECT_EQ(factor, -7) << c.name;
      EXPECT_EQ(offset, -7) << c.name;
      continue;
    }
    if (c.mode & 2) {
      // The shift brings the value at the second marker to 1.
      EXPECT_NEAR(values[c.second], 1.0, 1e-12) << c.name;
    } else {
      EXPECT_EQ(offset, 0.0) << c.name;
    }
    if (c.mode & 1) {
      const int f = c.first;
      // An inner first marker is judged by the mean of three points, for f = 1 those at 0, 1 and
      // 2. At 0 or 29 a neighbour is missing, so the single value counts. Scaling brings this
      // level to 2.
      const double at = f > 0 && f + 1 < c.count ? (values[f - 1] + values[f] + values[f + 1]) / 3 : values[f];
      EXPECT_NEAR(at, 2.0, 1e-12) << c.name;
    } else {
      EXPECT_EQ(factor, 1.0) << c.name;
    }
    // The found normalisation gives the same curve from the original.
    std::vector<double> again = before;
    CFcsView::ApplyNormalization(again.data(), c.count, factor, offset);
    for (int i = 0; i < c.count; ++i) EXPECT_NEAR(again[i], values[i], 1e-12) << c.name << " " << i;
  }
}

TEST(FcsViewNormalization, AFirstMarkerValueOfOneGivesAFiniteFactor) {
  // A flat curve at 1 has no height above the baseline to scale by. The expected factor is 1 /
  // 0.00001 = 100000 instead of a division by zero.
  std::vector<double> values(30, 1.0);
  CFcsView view;
  view.m_normalizationMode = 1;
  double factor = 0, offset = -1;
  view.NormalizeCurve(values.data(), 30, &factor, &offset);
  EXPECT_NEAR(factor, 1.0 / 0.00001, 1e-3);
  EXPECT_EQ(offset, 0.0);
  // Results are stored only when both pointers are given.
  double only = -3;
  view.m_normalizationMode = 3;
  view.NormalizeCurve(values.data(), 30, &only, nullptr);
  EXPECT_EQ(only, -3);
}

TEST(FcsViewPrinter, TheDefaultPrinterIsFoundUnlessTheMachineHasNone) {
  // Empties the record of earlier calls, so that the final check sees those of this test alone.
  yrel::platform::TakeUiCalls();
  EXPECT_TRUE(CFcsView::HasDefaultPrinter());
  yrel::platform::SetDefaultPrinterPresent(false);
  EXPECT_FALSE(CFcsView::HasDefaultPrinter());
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_NODEFAULTPRN));
  // The setting belongs to the platform layer, not to an object of this test, so it is put back
  // for the tests that follow.
  yrel::platform::SetDefaultPrinterPresent(true);
  EXPECT_TRUE(CFcsView::HasDefaultPrinter());
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "no dialog is shown";
}

}  // namespace
