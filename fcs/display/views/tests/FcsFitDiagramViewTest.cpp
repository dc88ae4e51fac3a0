// The fit pane of the fit view: the current entry's correlation curve and
// the model of its design fit over the design range, drawn in a real child
// window and checked by pixels; the markers as the design range, dragged
// and moved by command; the cases without a fit curve.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <string>
#include <vector>

#include "dataserver/foundation/ProfileSettings.h"
#include "fcs/display/charts/DiagramCurve.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "dataserver/display/PaneLayout.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsCorrelationViews.h"
#include "fcs/display/ui/FcsPaneCreators.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/views/FcsFitDeviationDiagramView.h"
#include "fcs/display/views/FcsFitDiagramView.h"
#include "fcs/display/views/FcsFitParametersView.h"
#include "fcs/display/views/FcsViewRegistry.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/views/tests/FcsPaneTestFixture.h"
#include "platform/afx/CreateContext.h"
#include "platform/com/testing/ServerLibraries.h"
#include "platform/win/UiService.h"
#include "platform/win/WinUser.h"
#include "platform/win/WindowCapture.h"

namespace FcsFitDiagramViewTests {
namespace {

using namespace FcsPaneTesting;

// The known design fit behind these tests. Design() stores the values and Model() computes from
// them, so a changed value moves both sides together, but texts such as "40.0" (4e-5 s in
// microseconds) and "10.000" in the form tests are written out and must be changed by hand.
constexpr double kParticles = 10.0, kDiffusion = 4e-5, kStructure = 5.0;
// Zero-based channel indexes, both ends included: 5..50 gives 50 - 5 + 1 = 46 fit points. The
// parameters form shows channels counted from one, so there the same range reads 6 and 51.
constexpr int kStart = 5, kEnd = 50;

// The model written out: one component, optionally a triplet.
double Model(double tau, BOOL triplet = FALSE, double t = 0.0, double tauT = 1e-6) {
  // At tau = kDiffusion the first factor is 2 and the root is sqrt(1 + 1/25) = 1.0198, so term is
  // 0.4903 and the function returns about 1.049. At tau = 0 term is 1 and the result is 1.1, the
  // full amplitude 1/N above the baseline of 1.
  const double term = 1.0 / ((1.0 + tau / kDiffusion) * std::sqrt(1.0 + tau / (kStructure * kStructure * kDiffusion)));
  // A fraction of 0 makes the factor 1, so a stored triplet without weight has the same expected
  // values as no triplet at all. A fraction of 1 would divide by zero, which is why t has to stay
  // below 1.
  const double factor = triplet ? 1.0 + t / (1.0 - t) * std::exp(-tau / tauT) : 1.0;
  return 1.0 + factor * term / kParticles;
}

// A view of the document that counts the commands it is sent.
class CommandSpy : public CFcsView {
 public:
  // Command ids in order of arrival. A test that checks a second step clears the list first, so
  // that a command from the first step cannot satisfy it.
  std::vector<UINT> commands;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The low word of wParam is the command id; the high word may carry a notification code and is
    // dropped. The message still goes on to the base class, so the spy behaves like any other view
    // of the document.
    if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
    return CFcsView::WindowProc(message, wParam, lParam);
  }
};

// A pane that counts its refreshes (the fit pane's linked pane).
class RefreshCounter : public CFcsCorrelationDiagramView {
 public:
  int refreshes = 0;
  // The override counts and builds nothing, so the object needs neither a window nor a document
  // and can live on the stack of a test.
  void RefreshDiagram() override { ++refreshes; }
};

// Starts each test from the same stored options, entry (0, 0) as the current one and a successful
// design fit. The tests then change single values and look at what a pane draws or what the
// container holds. The base class's SetUp has to run first, since the container and the document
// are used right after it.
class FcsFitDiagram : public FcsDiagramViews {
 protected:
  void SetUp() override {
    FcsDiagramViews::SetUp();
    // The flags are written before a test makes its pane, so that a value stored by another test,
    // such as OnlyFitCurve = 1, does not decide what this one draws.
    WriteProfileLong("FcsDiagramFlags", "FitDiagramX", 1);
    WriteProfileLong("FcsDiagramFlags", "FitDiagramY", 0);
    WriteProfileLong("FcsDiagramFlags", "OnlyFitCurve", 0);
    ASSERT_TRUE(Container().SetCurrentCorrelation(0, 0));
    Design();
  }
  // A successful one-component design fit of entry (0, 0) over 5..50.
  void Design() {
    // A failed ASSERT leaves just this function, not its caller. In SetUp that is enough, because
    // gtest skips the test body after a fatal failure there; a test that calls Design() itself
    // goes on with its next statement.
    IFcsData& data = Container();
    ASSERT_TRUE(data.SetDesignFitNumberComponents(0, 0, 1));
    ASSERT_TRUE(data.SetDesignUseTriplet(0, 0, FALSE));
    ASSERT_TRUE(data.SetDesignFitNumberParticles(0, 0, kParticles));
    ASSERT_TRUE(data.SetDesignFitStructureParam(0, 0, kStructure));
    ASSERT_TRUE(data.SetDesignFitFraction1(0, 0, 1.0));
    ASSERT_TRUE(data.SetDesignFitDiffusionTime1(0, 0, kDiffusion));
    ASSERT_TRUE(data.SetDesignFitTripletFraction(0, 0, 0.0));
    ASSERT_TRUE(data.SetDesignFitTripletLifetime(0, 0, 1e-6));
    ASSERT_TRUE(data.SetDesignSkipStart(0, 0, kStart));
    ASSERT_TRUE(data.SetDesignSkipEnd(0, 0, kEnd));
    // State 1 stands for a successful fit. The tables below use 0 for an entry not fitted yet and
    // 2 for a failed fit, and in both of those states no model is drawn.
    ASSERT_TRUE(data.SetDesignFitState(0, 0, 1));
  }
  // A pane that belongs to the document, as the fit view's panes do.
  template <class Pane>
  Pane* MakeDocumentPane() {
    // Adding the pane to the document is what lets it find its data and exchange commands with the
    // other views. MakePane alone gives a pane without a document, which the last test uses on
    // purpose.
    Pane* pane = MakePane<Pane>();
    document->AddView(pane);
    return pane;
  }
};

// Checks the model twice: first as numbers in the diagram's series, then as pixels in a picture of
// the window. The numbers show that the right points were computed, the pixels that they land
// where the axes place them and that the fit lies on top of the curve.
TEST_F(FcsFitDiagram, TheModelIsDrawnInGreenOverTheDesignRangeAboveTheCurve) {
  auto* pane = MakeDocumentPane<CFcsFitDiagramView>();
  pane->RefreshDiagram();
  CFcsDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  // Series 0 is the measured curve and series 1 the fit. The index is the same in the tests below,
  // also when the curve is hidden.
  ASSERT_EQ(diagram->GetYSeriesCount(), 2);
  const CDiagramCurve* curve = diagram->GetYSeries(0);
  const CDiagramCurve* fit = diagram->GetYSeries(1);
  EXPECT_EQ(curve->GetCount(), kPoints);
  EXPECT_EQ(curve->GetColor(), RGB(192, 0, 0)) << "channel 1, first palette column";
  ASSERT_EQ(fit->GetCount(), kEnd - kStart + 1);
  EXPECT_EQ(fit->GetColor(), RGB(0, 128, 0));
  for (int i = 0; i < fit->GetCount(); ++i) {
    // Point i of the fit belongs to channel kStart + i, so point 0 is channel 5. The lag times are
    // compared exactly because they are taken over unchanged; the model values are computed and
    // get a tolerance.
    EXPECT_EQ(diagram->GetXSeries(1)->GetValue(i), Tau(kStart + i));
    EXPECT_NEAR(fit->GetValue(i), Model(Tau(kStart + i)), 1e-12) << i;
  }
  EXPECT_FALSE(pane->HasLegend());
  EXPECT_TRUE(diagram->GetXAxis()->m_logarithmic);
  EXPECT_EQ(diagram->m_mouseMode, CDiagramBase::kMouseCursor1X);
  // The markers are held as channel indexes, not as lag times, so they compare directly with the
  // stored design range.
  EXPECT_EQ(diagram->GetCursor1(), kStart);
  EXPECT_EQ(diagram->GetCursor2(), kEnd);
  EXPECT_EQ(diagram->m_cursor1XColour, RGB(0, 0, 255));
  EXPECT_EQ(diagram->m_cursor2XColour, RGB(255, 0, 0));

  // The picture comes before the calls of Column, Row and GetPlotRect, as in the drag tests, where
  // a picture is made and not read: the capture has the pane drawn and with that the diagram laid
  // out.
  Picture picture(pane->GetSafeHwnd());
  ASSERT_NE(picture.bits, nullptr);
  // Samples channels 8, 14, 20, 26, 32, 38 and 44. Staying three channels inside the range keeps
  // the samples off the blue and red marker lines, which would hide the green.
  for (int i = kStart + 3; i < kEnd - 3; i += 6) {
    const int x = static_cast<int>(std::lround(Column(*diagram, Tau(i))));
    const int y = static_cast<int>(std::lround(Row(*diagram, Model(Tau(i)))));
    EXPECT_TRUE(picture.Near(x, y, RGB(0, 128, 0))) << "fit point " << i;
  }
  // The indexes lie on both sides of 5..50 and have to be valid channels of the curve, so kPoints
  // must stay above 61.
  for (int i : {1, 56, 61}) {  // outside the design range only the curve
    const int x = static_cast<int>(std::lround(Column(*diagram, Tau(i))));
    const int y = static_cast<int>(std::lround(Row(*diagram, G(0, 0, i))));
    EXPECT_TRUE(picture.Near(x, y, RGB(192, 0, 0))) << "curve point " << i;
    EXPECT_FALSE(picture.Near(x, y, RGB(0, 128, 0), 1)) << "no fit at " << i;
  }
  // The markers are vertical lines, so one sample at half the plot height at the marker's lag time
  // is enough to find each of them.
  const int middle = (diagram->GetPlotRect().top + diagram->GetPlotRect().bottom) / 2;
  EXPECT_TRUE(picture.Near(static_cast<int>(std::lround(Column(*diagram, Tau(kStart)))), middle, RGB(0, 0, 255)));
  EXPECT_TRUE(picture.Near(static_cast<int>(std::lround(Column(*diagram, Tau(kEnd)))), middle, RGB(255, 0, 0)));
  pane->DestroyWindow();
}

TEST_F(FcsFitDiagram, WithoutAValidDesignFitOnlyTheCurveAndTheRangeShow) {
  // One row per state of the design set. An end of 500 is cut to the last channel and leaves
  // kPoints - 5 points, while a triplet fraction of 1 or more gives no fit curve at all, since t /
  // (1 - t) has no usable value there.
  struct Case {
    const char* what;
    LONG state, start, end, components;
    BOOL triplet;
    double tripletFraction;
    int fitPoints;  // 0: no fit curve
  } cases[] = {
      {"the fit", 1, kStart, kEnd, 1, FALSE, 0.0, kEnd - kStart + 1},
      {"a failed fit", 2, kStart, kEnd, 1, FALSE, 0.0, 0},
      {"no fit yet", 0, kStart, kEnd, 1, FALSE, 0.0, 0},
      {"an empty range", 1, 10, 10, 1, FALSE, 0.0, 0},
      {"a reversed range", 1, 30, 20, 1, FALSE, 0.0, 0},
      {"a triplet fraction above 1", 1, kStart, kEnd, 1, TRUE, 1.5, 0},
      {"a triplet fraction of 1", 1, kStart, kEnd, 1, TRUE, 1.0, 0},
      {"a triplet fraction of 0", 1, kStart, kEnd, 1, TRUE, 0.0, kEnd - kStart + 1},
      {"an end beyond the curve", 1, kStart, 500, 1, FALSE, 0.0, kPoints - kStart},
      {"no components stored", 1, kStart, kEnd, 0, FALSE, 0.0, kEnd - kStart + 1},
  };
  // One pane serves all the cases, which also checks that a fit curve drawn for one case is gone
  // in the next and comes back later.
  auto* pane = MakeDocumentPane<CFcsFitDiagramView>();
  IFcsData& data = Container();
  for (const Case& c : cases) {
    // Each case writes all six values, so no case inherits a setting from the one before and the
    // rows can be reordered.
    ASSERT_TRUE(data.SetDesignFitState(0, 0, c.state));
    ASSERT_TRUE(data.SetDesignSkipStart(0, 0, c.start));
    ASSERT_TRUE(data.SetDesignSkipEnd(0, 0, c.end));
    ASSERT_TRUE(data.SetDesignFitNumberComponents(0, 0, c.components));
    ASSERT_TRUE(data.SetDesignUseTriplet(0, 0, c.triplet));
    ASSERT_TRUE(data.SetDesignFitTripletFraction(0, 0, c.tripletFraction));
    // A missing fit is no failure of the rebuild: it returns TRUE and leaves a diagram that holds
    // just the curve.
    EXPECT_TRUE(pane->RebuildDiagram(FALSE)) << c.what;
    // The pointer is fetched again after the rebuild, because a rebuild may put another diagram in
    // place of the old one.
    CFcsDiagram* diagram = pane->GetDiagram();
    ASSERT_NE(diagram, nullptr) << c.what;
    EXPECT_EQ(diagram->GetYSeries(0)->GetCount(), kPoints) << c.what;
    if (c.fitPoints == 0) {
      EXPECT_EQ(diagram->GetYSeriesCount(), 1) << c.what;
    } else {
      // The count is asserted, not just expected: the next lines read series 1 and would fail
      // badly on a diagram with one series.
      ASSERT_EQ(diagram->GetYSeriesCount(), 2) << c.what;
      EXPECT_EQ(diagram->GetYSeries(1)->GetCount(), c.fitPoints) << c.what;
      // No component stored: no term in the sum, the model is 1.
      const double expected = c.components == 0 ? 1.0 : Model(Tau(c.start + 3));
      // Point 3 belongs to channel start + 3, here channel 8. The cases with a fit have far more
      // than four points, so the index is valid.
      EXPECT_NEAR(diagram->GetYSeries(1)->GetValue(3), expected, 1e-12) << c.what;
    }
    // The markers show the stored range even where no fit can be drawn: 30 and 20 stay reversed,
    // and 500 stops at kPoints - 1. The int given to std::min is needed because LONG and int are
    // different types and could not be deduced as one.
    EXPECT_EQ(diagram->GetCursor1(), std::min<int>(c.start, kPoints - 1)) << c.what << ": the markers show the range";
    EXPECT_EQ(diagram->GetCursor2(), std::min<int>(c.end, kPoints - 1)) << c.what;
  }
  pane->DestroyWindow();
}

TEST_F(FcsFitDiagram, OnlyTheFitCurveHidesTheCurveAndTheMarkers) {
  // The flag has to be stored before the pane draws for the first time; the later switch goes
  // through the menu command instead.
  WriteProfileLong("FcsDiagramFlags", "OnlyFitCurve", 1);
  auto* pane = MakeDocumentPane<CFcsFitDiagramView>();
  pane->RefreshDiagram();
  CFcsDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  // The curve is hidden, not removed, so the fit keeps index 1 and the curve can be shown again.
  EXPECT_FALSE(diagram->GetYSeries(0)->IsVisible());
  EXPECT_TRUE(diagram->GetYSeries(1)->IsVisible());
  EXPECT_FALSE(diagram->m_cursor1XLine);
  EXPECT_FALSE(diagram->m_cursor2XLine);
  std::string text;
  ASSERT_TRUE(pane->GetValuesText(text));
  // The header is the text up to the first line break. One tab means two columns, the lag time and
  // the fit, so the hidden curve is left out of the exported values too.
  const std::string header = text.substr(0, text.find("\r\n"));
  EXPECT_EQ(std::count(header.begin(), header.end(), '\t'), 1) << "one pair of columns: " << header;
  Picture picture(pane->GetSafeHwnd());
  EXPECT_EQ(picture.Count(RGB(192, 0, 0)), 0);
  // The bound is a loose floor. The exact number of green pixels depends on the pane's size and on
  // how the line falls on the pixel grid.
  EXPECT_GT(picture.Count(RGB(0, 128, 0)), 30);

  // The menu item switches the curve back on.
  pane->OnMenuCommand(CFcsDiagramView::kCmdOnlyFitCurve);
  EXPECT_EQ(GetProfileLong("FcsDiagramFlags", "OnlyFitCurve", 9, 0, 9), 0);
  EXPECT_TRUE(pane->GetDiagram()->GetYSeries(0)->IsVisible());
  EXPECT_TRUE(pane->GetDiagram()->m_cursor1XLine);
  pane->DestroyWindow();
}

// Drives a marker with real mouse messages, then by command, and follows the range from pane to
// container and back. SendMessage returns after the message was handled, so the results can be
// read without a message loop.
TEST_F(FcsFitDiagram, DraggingAMarkerStoresTheDesignRangeAndTellsTheDocument) {
  auto* pane = MakeDocumentPane<CFcsFitDiagramView>();
  auto* spy = MakeDocumentPane<CommandSpy>();
  pane->RefreshDiagram();
  CFcsDiagram* diagram = pane->GetDiagram();
  Picture laidOut(pane->GetSafeHwnd());
  // The press has to land on the second marker to pick it up, so its column is computed from
  // channel 50 and not written as a pixel number.
  const int from = static_cast<int>(std::lround(Column(*diagram, Tau(kEnd))));
  const int to = static_cast<int>(std::lround(Column(*diagram, Tau(40))));
  const int row = (diagram->GetPlotRect().top + diagram->GetPlotRect().bottom) / 2;
  SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, row));
  SendMessageA(pane->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, row));
  SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(to, row));
  IFcsData& data = Container();
  EXPECT_EQ(data.GetDesignSkipStart(0, 0), kStart);
  // Columns are whole pixels, so the release may be read as the neighbouring channel. The next
  // line makes up for this tolerance: whatever channel was chosen, container and marker must agree
  // on it.
  EXPECT_NEAR(data.GetDesignSkipEnd(0, 0), 40, 1);
  EXPECT_EQ(data.GetDesignSkipEnd(0, 0), diagram->GetCursor2());
  // At least one, because the pane is free to report during the move as well as at the release.
  EXPECT_GE(std::count(spy->commands.begin(), spy->commands.end(), CFcsFitDiagramView::kCmdFitRangeChanged), 1);

  // The range changed elsewhere: 1475 moves the markers.
  ASSERT_TRUE(data.SetDesignSkipStart(0, 0, 12));
  // Writing the container directly leaves the pane unaware. It takes over the new range with the
  // command that follows, as it would when another view had changed it.
  ASSERT_TRUE(data.SetDesignSkipEnd(0, 0, 33));
  SendMessageA(pane->GetSafeHwnd(), WM_COMMAND, CFcsFitDiagramView::kCmdFitRangeChanged, 0);
  EXPECT_EQ(diagram->GetCursor1(), 12);
  EXPECT_EQ(diagram->GetCursor2(), 33);
  // Moving the markers is kept apart from computing the model: the fit still has the 46 points of
  // 5..50 while the markers already stand at 12 and 33.
  EXPECT_EQ(diagram->GetYSeries(1)->GetCount(), kEnd - kStart + 1) << "the curve waits for the next rebuild";
  // A recomputed design fit (1455) rebuilds, and the linked pane follows.
  RefreshCounter linked;
  // The pane keeps a bare pointer to an object on this test's stack. It must be reset to null
  // before the function ends, and that happens below ahead of the pane's own destruction.
  pane->SetLinkedView(&linked);
  SendMessageA(pane->GetSafeHwnd(), WM_COMMAND, CFcsFitDiagramView::kCmdDesignFitRecomputed, 0);
  EXPECT_EQ(linked.refreshes, 1);
  ASSERT_NE(pane->GetDiagram(), nullptr);
  // The rebuild reads the range from the container, so the fit now has 33 - 12 + 1 = 22 points.
  EXPECT_EQ(pane->GetDiagram()->GetYSeries(1)->GetCount(), 33 - 12 + 1);
  pane->SetLinkedView(nullptr);
  spy->DestroyWindow();
  pane->DestroyWindow();
}

// In the fit view the deviation pane is the fit pane's companion: a marker
// dragged on the fit pane gives the deviation its new range with the fit
// pane's next refresh.
TEST_F(FcsFitDiagram, InTheFitViewADraggedMarkerReachesTheDeviationPane) {
  // Registration puts makers for the diagram panes into shared state, which the view needs to
  // create its panes. The loop at the end of the test clears them again, so later tests do not
  // find them set.
  RegisterFcsViews();
  auto* view = MakeDocumentPane<CFcsFitView>();
  ASSERT_NE(view->GetPaneLayout(), nullptr);
  CWnd* panes[2] = {};
  // The two calls differ in the last argument, which picks the fit pane (0) and the deviation pane
  // (1) of the same layout. The casts below prove that the real classes were made and not some
  // placeholder window.
  ASSERT_TRUE(view->GetPaneLayout()->GetPaneWindow(&panes[0], 3, 0, 0, 0));
  ASSERT_TRUE(view->GetPaneLayout()->GetPaneWindow(&panes[1], 3, 0, 0, 1));
  auto* fit = dynamic_cast<CFcsFitDiagramView*>(panes[0]);
  auto* deviation = dynamic_cast<CFcsFitDeviationDiagramView*>(panes[1]);
  ASSERT_NE(fit, nullptr);
  ASSERT_NE(deviation, nullptr);
  // The test does not set the link itself: the fit view has to have joined the two panes while it
  // was created.
  EXPECT_EQ(fit->GetLinkedView(), deviation);
  // The panes need their final size and visibility before the mouse is simulated, because the
  // click positions come from the laid-out diagram. The size and visibility checks that follow
  // stop the test early if the layout did not happen.
  ASSERT_TRUE(view->ApplyPaneVisibility());
  RECT client{};
  ::GetClientRect(fit->GetSafeHwnd(), &client);
  ASSERT_GT(client.right, 100) << "laid out";
  ASSERT_TRUE(::IsWindowVisible(fit->GetSafeHwnd()));
  // The refresh is asked of the fit pane alone. That the deviation has a diagram afterwards shows
  // that the request went through the link.
  fit->RefreshDiagram();
  ASSERT_NE(deviation->GetDiagram(), nullptr) << "refreshed with the fit pane";
  ASSERT_EQ(deviation->GetDiagram()->GetYSeries(0)->GetCount(), kEnd - kStart + 1);

  CFcsDiagram* diagram = fit->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  Picture laidOut(fit->GetSafeHwnd());
  // Where the pane shows the layout's points (shrunk when the pane is narrower).
  const double scale = fit->GetDrawnScale();
  // Column gives a place in the layout, while the mouse message needs one in the window, so both
  // ends of the drag are multiplied by the scale. A column of 400 drawn at scale 0.5 is hit at x =
  // 200.
  const int from = static_cast<int>(std::lround(Column(*diagram, Tau(kEnd)) * scale));
  const int to = static_cast<int>(std::lround(Column(*diagram, Tau(30)) * scale));
  const int row = static_cast<int>(std::lround((diagram->GetPlotRect().top + diagram->GetPlotRect().bottom) / 2 * scale));
  SendMessageA(fit->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, row));
  SendMessageA(fit->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, row));
  SendMessageA(fit->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(to, row));
  // The end is read back and not taken as 30, since the pixel rounding may give 29 or 31. The
  // checks on the deviation then use the channel really stored; for 30 they expect 26 points.
  const int end = Container().GetDesignSkipEnd(0, 0);
  EXPECT_NEAR(end, 30, 1);
  fit->RefreshDiagram();
  ASSERT_NE(deviation->GetDiagram(), nullptr);
  EXPECT_EQ(deviation->GetDiagram()->GetYSeries(0)->GetCount(), end - kStart + 1);
  EXPECT_EQ(deviation->GetDiagram()->GetXSeries(0)->GetValue(end - kStart), Tau(end));
  // Windows destroys the child windows with their parent, so the two panes need no DestroyWindow
  // of their own.
  view->DestroyWindow();
  for (int maker = 0; maker < kFcsPaneMakerCount; ++maker) SetFcsDiagramPaneMaker(maker, nullptr);
}

TEST_F(FcsFitDiagram, NormalisationScalesTheFitLikeTheCurveAndTakesTheMarkers) {
  CFcsCorrelationDialogBar* bar = document->WindowSet().GetCorrelationBar();
  // The markers are drawn only while their legend switch is on. Checking it here tells a changed
  // default apart from a fault in the marker checks below.
  ASSERT_TRUE(bar->IsLegendShown(kFcsLegendMarkers));
  // Mode 1 with the markers on channels 3 and 20. The settings belong to the document's window
  // set, so they must be in place before the pane builds its diagram, and the mode is put back to
  // 0 at the end.
  document->WindowSet().GetNormalization() = {1, 3, 20};
  auto* pane = MakeDocumentPane<CFcsFitDiagramView>();
  pane->RefreshDiagram();
  CFcsDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  const CDiagramCurve* curve = diagram->GetYSeries(0);
  // Mode 1 scales the curve so that the mean of the marker's channel and its two neighbours, 2, 3
  // and 4, becomes 2, which is an amplitude of 1 above the baseline.
  EXPECT_NEAR((curve->GetValue(2) + curve->GetValue(3) + curve->GetValue(4)) / 3.0, 2.0, 1e-12);
  // The scaling acts on the part above 1. With a mean of 1.08 the factor is 1 / 0.08 = 12.5, and a
  // point at 1.04 becomes 12.5 * 0.04 + 1 = 1.5.
  const double factor = 1.0 / ((G(0, 0, 2) + G(0, 0, 3) + G(0, 0, 4)) / 3.0 - 1.0);
  ASSERT_EQ(diagram->GetYSeriesCount(), 2);
  // The fit takes the factor of the curve and not one from its own values, so the distance between
  // the two keeps its meaning. Point 10 of the fit is channel 15.
  EXPECT_NEAR(diagram->GetYSeries(1)->GetValue(10), factor * (Model(Tau(kStart + 10)) - 1.0) + 1.0, 1e-12);
  // While a normalisation is on, the two markers stand for its channels, 3 and 20, in place of the
  // design range 5 and 50, and the first is black instead of blue.
  EXPECT_EQ(diagram->GetCursor1(), 3);
  EXPECT_EQ(diagram->GetCursor2(), 20);
  EXPECT_EQ(diagram->m_cursor1XColour, RGB(0, 0, 0));
  EXPECT_TRUE(diagram->m_cursor1XLine);
  EXPECT_FALSE(diagram->m_cursor2XLine) << "mode 1 hides the second marker";
  // A drag moves the normalisation marker, not the design range.
  Picture laidOut(pane->GetSafeHwnd());
  const int row = (diagram->GetPlotRect().top + diagram->GetPlotRect().bottom) / 2;
  const int from = static_cast<int>(std::lround(Column(*diagram, Tau(3))));
  const int to = static_cast<int>(std::lround(Column(*diagram, Tau(8))));
  SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, row));
  SendMessageA(pane->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, row));
  SendMessageA(pane->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(to, row));
  // The drag took the marker from channel 3 towards 8. The design range has to be untouched,
  // otherwise normalising a curve would change what the next fit covers.
  EXPECT_EQ(Container().GetDesignSkipStart(0, 0), kStart);
  EXPECT_EQ(Container().GetDesignSkipEnd(0, 0), kEnd);
  document->WindowSet().GetNormalization() = {0, 1, 20};
  pane->DestroyWindow();
}

TEST_F(FcsFitDiagram, ThePaneCreatorsMakeTheFitPanesOnTheDocument) {
  RegisterFcsViews();
  CCreateContext context;
  // The creators get the document through the context, as the framework passes it when it creates
  // views. Without it the new pane would have no data and no view manager.
  context.m_pCurrentDoc = document;
  struct Case {
    BOOL (*create)(CView*&, CWnd*, CCreateContext*);
    const char* className;
  } cases[] = {{CreateFitCurvePane, "CFcsFitDiagramView"},
               {CreateFitDeviationPane, "CFcsFitDeviationDiagramView"},
               {CreateFitParametersPane, "CFcsFitParametersView"}};
  for (const Case& c : cases) {
    CView* made = nullptr;
    ASSERT_TRUE(c.create(made, &parent, &context)) << c.className;
    // The runtime class name tells the exact class made, which a cast alone would not, since it
    // also accepts a derived class.
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, c.className);
    auto* view = dynamic_cast<CFcsView*>(made);
    ASSERT_NE(view, nullptr);
    // Compares addresses: the pane must use the window set of this very document and not an equal
    // one.
    EXPECT_EQ(view->GetViewManager(), &document->WindowSet()) << c.className;
    EXPECT_EQ(view->GetKind(), kFcsViewFit) << c.className;
    // Drawing is tried on the fit pane alone; for the other two the class, the manager and the
    // kind are enough here.
    if (auto* pane = dynamic_cast<CFcsFitDiagramView*>(made)) {
      pane->RefreshDiagram();
      ASSERT_NE(pane->GetDiagram(), nullptr);
      EXPECT_EQ(pane->GetDiagram()->GetYSeriesCount(), 2);
    }
    made->DestroyWindow();
  }
  for (int maker = 0; maker < kFcsPaneMakerCount; ++maker) SetFcsDiagramPaneMaker(maker, nullptr);
}

// The deviation pane: curve less model over the design range, in green.
TEST_F(FcsFitDiagram, TheDeviationIsTheCurveLessTheModelOverTheDesignRange) {
  WriteProfileDouble("FcsDiagramFlags", "ScalingRatio", 0.1, 2);
  auto* pane = MakeDocumentPane<CFcsFitDeviationDiagramView>();
  pane->RefreshDiagram();
  CFcsDiagram* diagram = pane->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  ASSERT_EQ(diagram->GetYSeriesCount(), 1);
  const CDiagramCurve* deviation = diagram->GetYSeries(0);
  ASSERT_EQ(deviation->GetCount(), kEnd - kStart + 1);
  EXPECT_EQ(deviation->GetColor(), RGB(0, 128, 0));
  // The deviation is measured value minus model, so it is positive where the curve lies above the
  // fit. Its point i is channel kStart + i, as in the fit pane.
  for (int i = 0; i < deviation->GetCount(); ++i) {
    EXPECT_EQ(diagram->GetXSeries(0)->GetValue(i), Tau(kStart + i));
    EXPECT_NEAR(deviation->GetValue(i), G(0, 0, kStart + i) - Model(Tau(kStart + i)), 1e-12) << i;
  }
  EXPECT_STREQ(diagram->GetYAxis()->GetTitle(), "G ( t ) - Fit deviation");
  // Deviations fall on both sides of zero, which a logarithmic axis could not show; the lag time
  // axis stays logarithmic.
  EXPECT_FALSE(diagram->GetYAxis()->m_logarithmic);
  EXPECT_TRUE(diagram->GetXAxis()->m_logarithmic);
  EXPECT_FALSE(pane->HasLegend());
  Picture picture(pane->GetSafeHwnd());
  // The layout is wider than the pane: it is drawn shrunk.
  const double scale = pane->GetDrawnScale();
  // Samples channels 7, 15, 23, 31, 39 and 47. Layout positions are multiplied by the drawn scale
  // before they are looked up, because the picture holds the shrunken drawing.
  for (int i = kStart + 2; i < kEnd - 2; i += 8) {
    const int x = static_cast<int>(std::lround(Column(*diagram, Tau(i)) * scale));
    const int y = static_cast<int>(std::lround(Row(*diagram, G(0, 0, i) - Model(Tau(i))) * scale));
    EXPECT_TRUE(picture.Near(x, y, RGB(0, 128, 0))) << "deviation point " << i;
  }
  std::string text;
  ASSERT_TRUE(pane->GetValuesText(text));
  EXPECT_NE(text.find("G ( t ) - Fit deviation"), std::string::npos) << text.substr(0, 80);
  pane->DestroyWindow();
}

TEST_F(FcsFitDiagram, TheDeviationAxisSpansAtLeastTheRatioOfTheCurvesRange) {
  double c = 0.0, low = 1e9, high = -1e9;
  {
    double lo = 1e9, hi = -1e9;
    // The curve's range c runs over all its channels, while the deviations below are taken over
    // the design range only. Mixing up the two loops would give another expected axis.
    for (int i = 0; i < kPoints; ++i) lo = std::min(lo, G(0, 0, i)), hi = std::max(hi, G(0, 0, i));
    c = hi - lo;
    for (int i = kStart; i <= kEnd; ++i) {
      const double d = G(0, 0, i) - Model(Tau(i));
      low = std::min(low, d), high = std::max(high, d);
    }
  }
  const double d = high - low;
  ASSERT_GT(d, 0.0);
  // The narrowest ratio leaves the deviations' own range, the others widen it.
  ASSERT_LT(c * 0.01, d);
  ASSERT_GT(c * 0.02, d);
  // Ratios read from the profile are held to 0.01..1: a stored 0.005 is read as 0.01 and a stored
  // 2.0 as 1.0.
  struct Case {
    double stored, ratio;  // the profile value and the ratio read from it
  } cases[] = {{0.005, 0.01}, {0.02, 0.02}, {0.05, 0.05}, {0.5, 0.5}, {1.0, 1.0}, {2.0, 1.0}};
  for (const Case& k : cases) {
    WriteProfileDouble("FcsDiagramFlags", "ScalingRatio", k.stored, 6);
    // A new pane for each ratio, made after the value is stored, so that the ratio has to come
    // from the profile.
    auto* pane = MakeDocumentPane<CFcsFitDeviationDiagramView>();
    EXPECT_NEAR(pane->GetScalingRatio(), k.ratio, 1e-9) << k.stored;
    pane->RefreshDiagram();
    const CDiagramAxis* axis = pane->GetDiagram()->GetYAxis();
    const double m = (low + high) / 2;
    // The wider of the two ranges wins and is centred on the middle of the deviations. With c = 1,
    // ratio 0.05 and deviations from -0.005 to 0.010, the middle is 0.0025 and the axis runs from
    // -0.0225 to 0.0275.
    const double wanted = c * k.ratio > d ? c * k.ratio : d;
    EXPECT_NEAR(axis->GetVisibleMinimum(), c * k.ratio > d ? m - wanted / 2 : low, 1e-12) << k.stored;
    EXPECT_NEAR(axis->GetVisibleMaximum(), c * k.ratio > d ? m + wanted / 2 : high, 1e-12) << k.stored;
    pane->DestroyWindow();
  }
}

TEST_F(FcsFitDiagram, WithoutADesignFitTheDeviationPaneIsWhiteWithoutAMessage) {
  struct Case {
    const char* what;
    LONG state, start, end;
  } cases[] = {{"a failed fit", 2, kStart, kEnd}, {"an empty range", 1, 20, 20}, {"a reversed range", 1, 30, 10}};
  auto* pane = MakeDocumentPane<CFcsFitDeviationDiagramView>();
  for (const Case& c : cases) {
    ASSERT_TRUE(Container().SetDesignFitState(0, 0, c.state));
    ASSERT_TRUE(Container().SetDesignSkipStart(0, 0, c.start));
    ASSERT_TRUE(Container().SetDesignSkipEnd(0, 0, c.end));
    // Taking the recorded calls empties the list, so the check after the rebuild sees just what
    // this rebuild brought up.
    yrel::platform::TakeUiCalls();
    EXPECT_TRUE(pane->RebuildDiagram(FALSE)) << c.what;
    // Unlike the fit pane, which still has the curve to show, this pane has nothing left without a
    // model and drops its diagram.
    EXPECT_EQ(pane->GetDiagram(), nullptr) << c.what;
    EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << c.what;
    ::InvalidateRect(pane->GetSafeHwnd(), nullptr, FALSE);
    Picture picture(pane->GetSafeHwnd());
    // Each pixel must be white. That also catches remains of an earlier drawing, an axis or a
    // message text.
    EXPECT_EQ(picture.Count(RGB(255, 255, 255)), picture.width * picture.height) << c.what;
  }
  // No current entry, even for a rebuild that reports its failures.
  ASSERT_TRUE(Container().SetDesignFitState(0, 0, 1));
  ASSERT_TRUE(Container().SetDesignSkipStart(0, 0, kStart));
  ASSERT_TRUE(Container().SetDesignSkipEnd(0, 0, kEnd));
  // A diagram is built first from a good design set, so that the null pointer after the current
  // entry is taken away shows that the old diagram was dropped.
  ASSERT_TRUE(pane->RebuildDiagram(TRUE));
  ASSERT_NE(pane->GetDiagram(), nullptr) << "with the current entry";
  ASSERT_TRUE(Container().SetCurrentCorrelation(-1, -1));
  yrel::platform::TakeUiCalls();
  EXPECT_TRUE(pane->RebuildDiagram(FALSE)) << "no current entry";
  EXPECT_EQ(pane->GetDiagram(), nullptr) << "no current entry";
  EXPECT_TRUE(yrel::platform::TakeUiCalls().empty()) << "no current entry";
  // No diagram: a right click shows no menu.
  SendMessageA(pane->GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40));
  // Other UI calls are let through; a menu is the one thing ruled out here, as its commands would
  // have no diagram to work on.
  for (const yrel::platform::UiCall& call : yrel::platform::TakeUiCalls())
    EXPECT_NE(call.kind, yrel::platform::UiKind::Menu);
  pane->DestroyWindow();
}

TEST_F(FcsFitDiagram, TheScalingDialogSetsStoresAndAppliesTheRatio) {
  WriteProfileDouble("FcsDiagramFlags", "ScalingRatio", 0.1, 2);
  auto* pane = MakeDocumentPane<CFcsFitDeviationDiagramView>();
  pane->RefreshDiagram();
  // The rows run in order on one pane and build on each other: "40" is cancelled and leaves the
  // 0.25 of the row before, and "500" is refused and leaves the 0.01 to which "0.2" percent was
  // raised.
  struct Case {
    const char* typed;
    int button;
    double ratio;  // afterwards
    bool refused;  // far out of range: refused with a message, the dialog then cancelled; near: clamped
  } cases[] = {{"25", IDOK, 0.25, false},  {"40", IDCANCEL, 0.25, false}, {"100", IDOK, 1.0, false},
               {"0.2", IDOK, 0.01, false}, {"500", IDOK, 0.01, true},     {"37", IDOK, 0.37, false}};
  for (const Case& c : cases) {
    std::string shown;
    int dialogCalls = 0, boxes = 0;
    // The responder stands in for the user at the dialog. It holds references to shown,
    // dialogCalls, boxes and the current case, so it must be removed before the loop body ends;
    // ClearUiScript does that right after the command returns.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      if (call.kind == yrel::platform::UiKind::Box) {
        ++boxes;
        return answer;
      }
      if (call.kind != yrel::platform::UiKind::Dialog) return answer;
      // A refused value keeps the dialog open and asks again. From the second call on the answer
      // is Cancel, since typing "500" once more would be refused each time and the command would
      // not return.
      if (dialogCalls++ > 0) {
        answer.result = IDCANCEL;
        return answer;
      }
      char text[32] = {};
      // The text is read before it is replaced, because it shows what the dialog offered at the
      // start.
      GetDlgItemTextA(call.window, CFitDeviationScalinRatioDialog::kRatioEdit, text, sizeof(text));
      shown = text;
      // As typed: the field's text, marked as changed.
      SetDlgItemTextA(call.window, CFitDeviationScalinRatioDialog::kRatioEdit, c.typed);
      // Setting the text from a program clears the edit control's changed flag, so it is set by
      // hand. A dialog that looks at this flag would otherwise take the field as untouched.
      SendDlgItemMessageA(call.window, CFitDeviationScalinRatioDialog::kRatioEdit, EM_SETMODIFY, TRUE, 0);
      answer.result = c.button;
      return answer;
    });
    const double before = pane->GetScalingRatio();
    SendMessageA(pane->GetSafeHwnd(), WM_COMMAND, CFcsFitDeviationDiagramView::kCmdScaling, 0);
    yrel::platform::ClearUiScript();
    // The dialog works in whole percent while the pane holds a fraction: 0.25 is shown as "25".
    // Rounding is needed because a product such as 0.37 * 100 need not be exactly 37.
    EXPECT_EQ(shown, std::to_string(static_cast<int>(std::lround(before * 100)))) << "shown in percent";
    EXPECT_NEAR(pane->GetScalingRatio(), c.ratio, 1e-12) << c.typed;
    // The profile is compared too, so a cancelled or refused entry must leave the stored ratio as
    // it was, not just the pane's.
    EXPECT_NEAR(GetProfileDouble("FcsDiagramFlags", "ScalingRatio", -1, -1, 9), c.ratio, 1e-12) << c.typed;
    EXPECT_EQ(boxes > 0, c.refused) << c.typed;
  }
  pane->DestroyWindow();
}

TEST_F(FcsFitDiagram, TheDeviationMenuOffersScalingAndPostsItToTheParent) {
  auto* pane = MakeDocumentPane<CFcsFitDeviationDiagramView>();
  pane->RefreshDiagram();
  std::vector<std::string> items;
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    // Zero means that nothing was chosen, so the menu closes without a command and the test can
    // send one itself.
    answer.result = 0;
    if (call.kind == yrel::platform::UiKind::Menu) items.push_back(call.text);
    return answer;
  });
  SendMessageA(pane->GetSafeHwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 40));
  yrel::platform::ClearUiScript();
  ASSERT_EQ(items.size(), 1u);
  for (const char* item : {"Reset Diagram Zoom", "Scaling", "Copy data to clipboard", "Export data to file"})
    EXPECT_NE(items[0].find(item), std::string::npos) << item << " in " << items[0];
  EXPECT_EQ(items[0].find("logarithmic"), std::string::npos) << "not the base menu";
  // Scaling goes to the parent, which routes it back to the pane.
  pane->OnDeviationMenuCommand(CFcsFitDeviationDiagramView::kCmdScaling);
  MSG message{};
  bool posted = false;
  // The loop takes all waiting WM_COMMAND messages off the parent's queue, since others may stand
  // before the one looked for, and none is left for later tests.
  while (PeekMessageA(&message, parent.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE))
    posted = posted || LOWORD(message.wParam) == CFcsFitDeviationDiagramView::kCmdScaling;
  EXPECT_TRUE(posted);
  pane->DestroyWindow();
}


// The fit parameters form: what it shows of the design set, what it
// stores back, Apply, the channel fields, copy and paste.
class FitForm : public FcsFitDiagram {
 protected:
  CFcsFitParametersView* MakeForm() {
    // Attached to the document, given a size and then filled with the current entry. A test that
    // needs a form which has not shown an entry yet has to make it without this helper.
    auto* form = MakeDocumentPane<CFcsFitParametersView>();
    ::MoveWindow(form->GetSafeHwnd(), 0, 0, 420, 700, TRUE);
    form->RefreshView();
    return form;
  }
  // As typed: the field's text marked changed, then the focus leaves it.
  static void Type(CFcsFitParametersView* form, int id, const char* text) {
    HWND field = GetDlgItem(form->GetSafeHwnd(), id);
    SetWindowTextA(field, text);
    // SetWindowText clears the changed flag, and the form needs it to tell a typed value from one
    // it put there itself.
    SendMessageA(field, EM_SETMODIFY, TRUE, 0);
    // Built as Windows sends it: field id and notification code in wParam, the control's handle in
    // lParam. The form stores the value while handling it, so a test can read the container as
    // soon as Type returns.
    SendMessageA(form->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(field));
  }
};

TEST_F(FitForm, TheFormShowsTheDesignSetInItsUnits) {
  // Chi square is shown divided by 1000, so 2500 appears as 2.500E+000.
  ASSERT_TRUE(Container().SetDesignChi(0, 0, 2500.0));
  ASSERT_TRUE(Container().SetDesignFitDiffusionTime1Type(0, 0, 0));
  ASSERT_TRUE(Container().SetDesignFitFraction1Type(0, 0, 1));
  auto* form = MakeForm();
  EXPECT_EQ(form->GetShownRecord(), 0);
  // The form has its own units: 4e-5 s reads 40.0 microseconds, a fraction of 1.0 reads 100.0
  // percent, and channels 5 and 50 read 6 and 51.
  struct Field {
    int id;
    std::string text;
  } fields[] = {{1440, "40.0"},   {1443, "100.0"}, {1446, "10.000"}, {1447, "5.0"},
                {1473, "6"},      {1474, "51"},    {877, "2.500E+000"}};
  for (const Field& f : fields) EXPECT_EQ(form->FieldText(f.id), f.text) << f.id;
  char expected[32];
  std::snprintf(expected, sizeof(expected), "%.3f", Tau(kStart) * 1e6);
  EXPECT_EQ(form->FieldText(870), expected) << "the start channel's lag time in µs";
  EXPECT_TRUE(form->ComponentsSelector().IsButtonDown(CFcsFitParametersView::kCmdOneComponent));
  EXPECT_FALSE(form->TripletSelector().IsButtonDown(CFcsFitParametersView::kCmdTriplet));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(form->GetSafeHwnd(), 1441))) << "the second diffusion time needs 2 components";
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(form->GetSafeHwnd(), 1448))) << "the triplet fraction needs the triplet";
  EXPECT_TRUE(form->Toolbar().IsButtonEnabled(CFcsFitParametersView::kCmdApply));
  EXPECT_TRUE(form->Toolbar().IsButtonEnabled(CFcsFitParametersView::kCmdWriteToMethod)) << "the document has a method";
  // List index and stored type run in opposite directions: type 0 is entry 1 (Fix), type 1 is
  // entry 0 (Free). Code that passes one for the other would swap the meaning of the setting.
  EXPECT_EQ(form->GetTypeIndex(0), 1) << "design type 0 shows Fix";
  EXPECT_EQ(form->GetTypeIndex(3), 0) << "design type 1 shows Free";
  form->DestroyWindow();
}

TEST_F(FitForm, EachActionButtonShowsItsPictureBesideItsCaption) {
  auto* form = MakeForm();
  CKqvToolbarControl& toolbar = form->Toolbar();
  ::UpdateWindow(toolbar.GetSafeHwnd());
  HBITMAP shot = yrel::platform::win::CaptureWindow(toolbar.GetSafeHwnd());
  ASSERT_NE(shot, nullptr);
  DIBSECTION dib{};
  // The pixels are read straight from memory, so the bitmap must be a DIB section with its bits at
  // hand.
  ASSERT_TRUE(::GetObjectA(shot, sizeof dib, &dib) && dib.dsBm.bmBits);
  // Each picture's own ink: the preview's curve, the checks of Apply and
  // Apply to all, the arrow into the method's page.
  struct Button {
    int id;
    COLORREF ink;
  } buttons[] = {{CFcsFitParametersView::kCmdPreview, RGB(0, 0, 128)},
                 {CFcsFitParametersView::kCmdApply, RGB(0, 128, 0)},
                 {CFcsFitParametersView::kCmdApplyToAll, RGB(0, 128, 0)},
                 {CFcsFitParametersView::kCmdWriteToMethod, RGB(128, 0, 0)}};
  for (const Button& b : buttons) {
    RECT r{};
    ASSERT_TRUE(toolbar.GetButtonRectById(b.id, &r)) << b.id;
    int inked = 0;
    // The loops are cut to the bitmap, so a button that reaches past the window's edge does not
    // lead to a read outside the pixel memory.
    for (int y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, dib.dsBm.bmHeight); ++y)
      for (int x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, dib.dsBm.bmWidth); ++x) {
        // Four bytes for each pixel, stored in the order blue, green, red, hence p[2] for red.
        // Rows are bmWidthBytes apart.
        const BYTE* p = static_cast<const BYTE*>(dib.dsBm.bmBits) + y * dib.dsBm.bmWidthBytes + x * 4;
        inked += RGB(p[2], p[1], p[0]) == b.ink;
      }
    EXPECT_GE(inked, 12) << "button " << b.id << " shows its picture";
  }
  ::DeleteObject(shot);
  // Below the pictures both lines of "Apply\nto all" and "Write to\nMethod".
  RECT needed{}, shown{};
  toolbar.CalcSize(&needed);
  ::GetClientRect(toolbar.GetSafeHwnd(), &shown);
  // The toolbar's own size calculation says what the two-line captions need; a lower window would
  // cut them off.
  EXPECT_GE(shown.bottom, needed.bottom) << "the buttons stand whole";
}

TEST_F(FitForm, StoredCountsAndRangesAreShownWithinTheirLimitsAndStoredSo) {
  // Components are held to 1..3. An end past the curve, or one that does not lie above the start,
  // becomes the last channel: for 10 and 10 the form shows 11 and kPoints. The shown channels
  // count from one, the stored ones from zero.
  struct Case {
    const char* what;
    LONG components, start, end, state;
    int shownComponents, shownStart, shownEnd;
    LONG storedComponents, storedEnd;
    bool applies;
  } cases[] = {
      {"no components", 0, kStart, kEnd, 1, 1, kStart + 1, kEnd + 1, 1, kEnd, true},
      {"five components", 5, kStart, kEnd, 1, 3, kStart + 1, kEnd + 1, 3, kEnd, true},
      {"an end beyond the curve", 1, kStart, 500, 1, 1, kStart + 1, kPoints, 1, kPoints - 1, true},
      {"start and end on channel 10", 1, 10, 10, 1, 1, 11, kPoints, 1, kPoints - 1, true},
      {"a failed fit", 1, kStart, kEnd, 2, 1, kStart + 1, kEnd + 1, 1, kEnd, false},
  };
  auto* form = MakeForm();
  IFcsData& data = Container();
  for (const Case& c : cases) {
    ASSERT_TRUE(data.SetDesignFitNumberComponents(0, 0, c.components));
    ASSERT_TRUE(data.SetDesignSkipStart(0, 0, c.start));
    ASSERT_TRUE(data.SetDesignSkipEnd(0, 0, c.end));
    ASSERT_TRUE(data.SetDesignFitState(0, 0, c.state));
    // Fill brings the container's values into the fields and corrects them on the way; ReadBack
    // then stores the corrected values. The checks between the two calls look at the form, those
    // after them at the container.
    form->Fill();
    EXPECT_EQ(form->GetComponents(), c.shownComponents) << c.what;
    EXPECT_EQ(form->GetStartChannel(), c.shownStart) << c.what;
    EXPECT_EQ(form->GetEndChannel(), c.shownEnd) << c.what;
    // The button state is a BOOL and the table holds a bool, so it is turned into true or false
    // before the two are compared.
    EXPECT_EQ(form->Toolbar().IsButtonEnabled(CFcsFitParametersView::kCmdApply) != FALSE, c.applies) << c.what;
    EXPECT_EQ(form->Toolbar().IsButtonEnabled(CFcsFitParametersView::kCmdWriteToMethod) != FALSE, c.applies) << c.what;
    form->ReadBack();
    EXPECT_EQ(data.GetDesignFitNumberComponents(0, 0), c.storedComponents) << c.what;
    EXPECT_EQ(data.GetDesignSkipEnd(0, 0), c.storedEnd) << c.what;
  }
  form->DestroyWindow();
}

TEST_F(FitForm, EnteredValuesAndTypesAreStoredAtOnce) {
  auto* form = MakeForm();
  IFcsData& data = Container();
  // 60 microseconds are stored as 6e-5 s, and the field is then written anew with one decimal. The
  // fraction below is typed in percent, so 75 becomes 0.75.
  Type(form, 1440, "60");
  EXPECT_NEAR(data.GetDesignFitDiffusionTime1(0, 0), 6e-5, 1e-15);
  EXPECT_EQ(form->FieldText(1440), "60.0");
  Type(form, 1443, "75");
  EXPECT_NEAR(data.GetDesignFitFraction1(0, 0), 0.75, 1e-12);
  // Free (index 0) stores type 1, Fix type 0.
  for (const auto& [index, type] : {std::pair<int, LONG>{0, 1}, std::pair<int, LONG>{1, 0}}) {
    // Choosing the entry changes the control alone; the command after it tells the form, as a
    // click would, and makes it store the type.
    form->TypeSelector(0).SelectPopupItemByIndex(CFcsFitParametersView::kCmdFirstType, index);
    SendMessageA(form->GetSafeHwnd(), WM_COMMAND, CFcsFitParametersView::kCmdFirstType, 0);
    EXPECT_EQ(data.GetDesignFitDiffusionTime1Type(0, 0), type) << index;
  }
  // Two components: the second row's fields open.
  form->ComponentsSelector().PressButton(CFcsFitParametersView::kCmdTwoComponents, TRUE);
  SendMessageA(form->GetSafeHwnd(), WM_COMMAND, CFcsFitParametersView::kCmdTwoComponents, 0);
  EXPECT_EQ(data.GetDesignFitNumberComponents(0, 0), 2);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(form->GetSafeHwnd(), 1441)));
  form->DestroyWindow();
}

TEST_F(FitForm, ACrossCorrelationShowsAndTakesGOfZero) {
  IFcsData& data = Container();
  ASSERT_TRUE(data.SetCurrentCorrelation(2, 0));
  // A cross-correlation shows its amplitude in the particle field: N = 0.5 gives G(0) = 1 + 1/0.5
  // = 3. The container still holds N.
  ASSERT_TRUE(data.SetDesignFitNumberParticles(2, 0, 0.5));
  auto* form = MakeForm();
  EXPECT_EQ(form->GetShownRecord(), 2);
  EXPECT_EQ(form->FieldText(1446), "3.000") << "G(0) = 1 + 1/N";
  // The way back is N = 1 / (G(0) - 1), so 1.25 gives 1 / 0.25 = 4.
  Type(form, 1446, "1.25");
  EXPECT_NEAR(data.GetDesignFitNumberParticles(2, 0), 4.0, 1e-9);
  // A G(0) of 1 has no amplitude and would divide by zero; the form stores 1000 particles instead.
  Type(form, 1446, "1.0");
  EXPECT_EQ(data.GetDesignFitNumberParticles(2, 0), 1000.0) << "G(0) - 1 below 1e-20";
  form->DestroyWindow();
}

// The form shows the current entry when its view is shown; an entry change
// that comes before the form showed any entry stores nothing into one.
TEST_F(FitForm, TheShownViewShowsTheCurrentEntryAndAnEarlyEntryChangeStoresNothing) {
  IFcsData& data = Container();
  const double particles = data.GetDesignFitNumberParticles(0, 0), tau = data.GetDesignFitDiffusionTime1(0, 0);
  ASSERT_TRUE(data.SetCurrentCorrelation(1, 0));
  // Made without MakeForm's refresh, so its fields have not been filled from an entry when the
  // change arrives.
  auto* form = MakeDocumentPane<CFcsFitParametersView>();
  ::MoveWindow(form->GetSafeHwnd(), 0, 0, 420, 700, TRUE);
  // An entry change normally stores the fields into the entry shown before. Here none was shown,
  // so entry 0 must keep its values and the form goes straight to the new current entry 1.
  SendMessageA(form->GetSafeHwnd(), WM_COMMAND, CFcsFitParametersView::kCmdEntryChanged, 0);
  EXPECT_EQ(data.GetDesignFitNumberParticles(0, 0), particles) << "the unfilled form was stored into entry 0";
  EXPECT_EQ(data.GetDesignFitDiffusionTime1(0, 0), tau);
  EXPECT_EQ(form->GetShownRecord(), 1);
  ASSERT_TRUE(data.SetDesignFitNumberParticles(2, 0, 0.5));
  ASSERT_TRUE(data.SetCurrentCorrelation(2, 0));
  // No command is sent this time: being shown is enough for the form to catch up with the current
  // entry.
  form->OnDisplayModeActivated();
  EXPECT_EQ(form->GetShownRecord(), 2);
  EXPECT_EQ(form->FieldText(1446), "3.000") << "the cross-correlation's G(0)";
  form->DestroyWindow();
}

TEST_F(FitForm, ApplyMakesTheDesignSetTheFitResultAndTellsTheTable) {
  IFcsData& data = Container();
  ASSERT_TRUE(data.SetDesignChi(0, 0, 12.5));
  ASSERT_TRUE(data.SetDesignFitFraction1Type(0, 0, 1));
  auto* form = MakeForm();
  auto* spy = MakeDocumentPane<CommandSpy>();
  // Apply copies the design set into the fit result, so the values are compared exactly and not
  // within a tolerance.
  SendMessageA(form->GetSafeHwnd(), WM_COMMAND, CFcsFitParametersView::kCmdApply, 0);
  EXPECT_EQ(data.GetFitNumberComponents(0, 0), 1);
  EXPECT_EQ(data.GetFitDiffusionTime1(0, 0), kDiffusion);
  EXPECT_EQ(data.GetFitNumberParticles(0, 0), kParticles);
  EXPECT_EQ(data.GetFitStructureParam(0, 0), kStructure);
  EXPECT_EQ(data.GetFitFraction1Type(0, 0), 1);
  EXPECT_EQ(data.GetChi(0, 0), 12.5);
  EXPECT_EQ(data.GetSkipStart(0, 0), kStart);
  EXPECT_EQ(data.GetSkipEnd(0, 0), kEnd);
  EXPECT_EQ(data.GetFitState(0, 0), 1);
  EXPECT_NE(std::find(spy->commands.begin(), spy->commands.end(), CFcsFitParametersView::kCmdFitApplied),
            spy->commands.end());
  // A channel typed in: the design range moves and the fit pane is told.
  spy->commands.clear();
  // The same id names the channel's field and its command. Channel 11 in the form is index 10 in
  // the container.
  Type(form, CFcsFitParametersView::kCmdStartChannel, "11");
  EXPECT_EQ(data.GetDesignSkipStart(0, 0), 10);
  EXPECT_NE(std::find(spy->commands.begin(), spy->commands.end(), CFcsFitParametersView::kCmdFitRangeChanged),
            spy->commands.end());
  spy->DestroyWindow();
  form->DestroyWindow();
}

// A value typed over a successful fit is no fit: the entry says so and
// Apply takes nothing; what leaves the fit as it was keeps it.
TEST_F(FitForm, AFitEditedOverIsNoLongerAFitAndApplyLeavesTheResult) {
  struct Case {
    const char* what;
    int field;  // 0: the components' "2" pressed
    const char* text;
    bool stillFitted;
  } cases[] = {
      {"a diffusion time typed", 1440, "500", false},
      {"the shown diffusion time typed again", 1440, "40.0", true},
      {"a number of particles typed", 1446, "12", false},
      {"a second component", 0, nullptr, false},
  };
  IFcsData& data = Container();
  for (const Case& c : cases) {
    // An earlier fit's result (the setters write the design set too), then
    // the design set of the fit shown.
    ASSERT_TRUE(data.SetFitDiffusionTime1(0, 0, 9.63e-5));
    // The result is written before Design() because its setters change the design set as well; the
    // other way round they would overwrite the 4e-5 that the form has to show. The assertion below
    // confirms that Design() left the earlier result alone.
    ASSERT_TRUE(data.SetFitState(0, 0, 1));
    Design();
    ASSERT_TRUE(data.SetDesignChi(0, 0, 2.776e-2));
    ASSERT_EQ(data.GetFitDiffusionTime1(0, 0), 9.63e-5);
    auto* form = MakeForm();
    if (c.field) {
      // Typing "40.0" again marks the field as changed, yet the value matches what is shown, so
      // the fit has to survive. The form must compare values and not rely on the changed flag
      // alone.
      Type(form, c.field, c.text);
    } else {
      form->ComponentsSelector().PressButton(CFcsFitParametersView::kCmdTwoComponents, TRUE);
      SendMessageA(form->GetSafeHwnd(), WM_COMMAND, CFcsFitParametersView::kCmdTwoComponents, 0);
    }
    CSafeString state;
    ASSERT_TRUE(data.GetDesignFitStateString(0, 0, state));
    EXPECT_EQ(data.GetDesignFitState(0, 0), c.stillFitted ? 1 : 0) << c.what;
    EXPECT_EQ(form->Toolbar().IsButtonEnabled(CFcsFitParametersView::kCmdApply) != FALSE, c.stillFitted) << c.what;
    if (!c.stillFitted) EXPECT_STREQ(static_cast<const char*>(state), "Changed, not fitted") << c.what;
    // The command is sent even where the button is disabled, so the handler itself must refuse to
    // take over values that no fit produced.
    SendMessageA(form->GetSafeHwnd(), WM_COMMAND, CFcsFitParametersView::kCmdApply, 0);
    EXPECT_EQ(data.GetFitDiffusionTime1(0, 0), c.stillFitted ? kDiffusion : 9.63e-5) << c.what;
    form->DestroyWindow();
  }
}

// Preview fits the entry with the form's values on the job's thread and
// tells the views (1462); Apply to all fits every repeat of its name.
TEST_F(FitForm, PreviewAndApplyToAllFitTheCurveWithTheFormsValues) {
  // The fit runs in a COM server, so its library has to be registered before the preview starts;
  // it is unregistered once the last fit has ended.
  ASSERT_EQ(yrel::com::testing::RegisterServerLibrary(CORRELIX_SERVER_PATH), S_OK);
  IFcsData& data = Container();
  // Type 1 leaves a parameter free. Particles and diffusion time must be free here, or the fit
  // would keep the typed 3 as it is.
  ASSERT_TRUE(data.SetDesignFitNumberParticlesType(0, 0, 1));
  ASSERT_TRUE(data.SetDesignFitDiffusionTime1Type(0, 0, 1));
  auto* form = MakeForm();
  auto* spy = MakeDocumentPane<CommandSpy>();
  const auto fitted = [&](int g, int r) {
    // The fit runs on another thread and state 0 means that no result is in yet. The wait lasts at
    // most 200 * 50 ms = 10 s and drains messages meanwhile, because the outcome reaches the views
    // through this thread's queue.
    for (int i = 0; i < 200 && data.GetDesignFitState(g, r) == 0; ++i) {
      yrel::fcs::testing::DrainMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The state may be set before the notifications were handled; these rounds deliver what is
    // still queued, such as the 1462 the spy is checked for.
    for (int i = 0; i < 20; ++i) yrel::fcs::testing::DrainMessages();
    return data.GetDesignFitState(g, r);
  };
  // The form shows N = 10 and tau = 40 us; N is typed as 3, the fit finds the curve's own.
  Type(form, 1446, "3");
  // Reset so that the wait ends on the new result and not on the state left from SetUp.
  ASSERT_TRUE(data.SetDesignFitState(0, 0, 0));
  SendMessageA(form->GetSafeHwnd(), WM_COMMAND, CFcsFitParametersView::kCmdPreview, 0);
  ASSERT_EQ(fitted(0, 0), 1);
  // The curve's amplitude is 0.1 with a 40 us decay: N near 10.
  EXPECT_NEAR(data.GetDesignFitNumberParticles(0, 0), 10.0, 1.0) << "fitted from the typed start value";
  EXPECT_NEAR(data.GetDesignFitDiffusionTime1(0, 0), 4e-5, 1e-5);
  EXPECT_EQ(data.GetFitState(0, 0), 0) << "a preview leaves the fit result";
  EXPECT_NE(std::find(spy->commands.begin(), spy->commands.end(), 1462u), spy->commands.end());

  // Apply to all: the other repeats (amplitudes 0.11, 0.12) from this entry's settings.
  for (int r = 1; r < kRepeats; ++r) ASSERT_TRUE(data.SetDesignFitState(0, r, 0));
  SendMessageA(form->GetSafeHwnd(), WM_COMMAND, CFcsFitParametersView::kCmdApplyToAll, 0);
  // Starts with the last repeat, so the long wait comes first. The expected N is the inverse of
  // the amplitude: 1 / 0.11 = 9.1 for repeat 1 and 1 / 0.12 = 8.3 for repeat 2.
  for (int r = kRepeats - 1; r >= 1; --r) {
    ASSERT_EQ(fitted(0, r), 1) << r;
    EXPECT_NEAR(data.GetDesignFitNumberParticles(0, r), 1.0 / (0.1 + 0.01 * r), 1.0) << r;
  }
  yrel::com::testing::UnregisterServerLibrary(CORRELIX_SERVER_PATH);
  spy->DestroyWindow();
  form->DestroyWindow();
}

// A fit ends on the job's thread while an entry change the table posted
// earlier still waits: the unchanged form must not overwrite the fit.
TEST_F(FitForm, AnEntryChangeHandledAfterAFitEndedKeepsTheFitForApply) {
  IFcsData& data = Container();
  auto* form = MakeForm();
  // Writes a new fit behind the form's back, as the job does; the form still shows 40.0 and
  // 10.000.
  ASSERT_TRUE(data.SetDesignFitDiffusionTime1(0, 0, 9e-5));
  ASSERT_TRUE(data.SetDesignFitNumberParticles(0, 0, 7.0));
  ASSERT_TRUE(data.SetDesignFitState(0, 0, 1));
  // The order matters: an entry change makes the form store its fields, and at this moment they
  // are out of date. With no field changed it has to store nothing, or 9e-5 would fall back to
  // 4e-5.
  SendMessageA(form->GetSafeHwnd(), WM_COMMAND, CFcsFitParametersView::kCmdEntryChanged, 0);
  SendMessageA(form->GetSafeHwnd(), WM_COMMAND, CFcsFitParametersView::kCmdFitRunEnded, 0);
  EXPECT_EQ(data.GetDesignFitState(0, 0), 1);
  EXPECT_EQ(data.GetDesignFitDiffusionTime1(0, 0), 9e-5);
  EXPECT_EQ(data.GetDesignFitNumberParticles(0, 0), 7.0);
  EXPECT_TRUE(form->Toolbar().IsButtonEnabled(CFcsFitParametersView::kCmdApply));
  // The end of the run makes the form read the entry again, so it now shows the fitted 7.
  EXPECT_EQ(form->FieldText(1446), "7.000");
  form->DestroyWindow();
}

TEST_F(FitForm, TheFormIsCopiedAndPastedAsKeyValueLines) {
  ASSERT_TRUE(Container().SetDesignFitDiffusionTime1Type(0, 0, 0));
  auto* form = MakeForm();
  const std::string text = form->GetFormText();
  // The key names are part of the format, including the spelling NumbeComponents. Channels count
  // from one, times are in seconds, and DiffusionTime1Type holds the list index, so design type 0
  // is written as 1.
  for (const char* line : {"NumbeComponents = 1\r\n", "Triplet = 0\r\n", "StartChannel = 6\r\n", "EndChannel = 51\r\n",
                           "DiffusionTime1Type = 1\r\n", "DiffusionTime1 = 0.000040000\r\n", "Fraction1 = 1.000000000\r\n",
                           "Particles = 10.000000000\r\n", "StructureParameter = 5.000000000\r\n", "TripletTime = "})
    EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
  IFcsData& data = Container();
  // The container is changed after the text was taken, so the values found after pasting must come
  // from the text.
  ASSERT_TRUE(data.SetDesignFitDiffusionTime1(0, 0, 9e-5));
  ASSERT_TRUE(data.SetDesignSkipStart(0, 0, 20));
  form->Fill();
  // Without the last key nothing is taken.
  const std::string partial = text.substr(0, text.find("TripletTime = "));
  EXPECT_FALSE(form->PasteFormText(partial));
  EXPECT_EQ(data.GetDesignFitDiffusionTime1(0, 0), 9e-5);
  EXPECT_TRUE(form->PasteFormText(text));
  EXPECT_NEAR(data.GetDesignFitDiffusionTime1(0, 0), kDiffusion, 1e-12);
  // StartChannel = 6 in the text is stored as index 5.
  EXPECT_EQ(data.GetDesignSkipStart(0, 0), kStart);
  EXPECT_EQ(form->FieldText(1440), "40.0");
  // Through the clipboard.
  ASSERT_TRUE(form->CopyForm());
  // Changed after the copy, so that the paste has something to bring back: the structure parameter
  // returns from 7 to 5.
  ASSERT_TRUE(data.SetDesignFitStructureParam(0, 0, 7.0));
  form->Fill();
  SendMessageA(form->GetSafeHwnd(), WM_COMMAND, CFcsFitParametersView::kCmdPaste, 0);
  EXPECT_NEAR(data.GetDesignFitStructureParam(0, 0), kStructure, 1e-12);
  form->DestroyWindow();
}

TEST_F(FitForm, ChiSquareIsShownInExponentForm) {
  // The value is divided by 1000 and written with three decimals and a three-digit exponent.
  // 9999600 gives 9999.6, whose mantissa 9.9996 rounds up to 10, so the exponent moves from 3 to 4
  // and the text is 1.000E+004.
  struct Case {
    double chi;
    const char* text;
  } cases[] = {{2500, "2.500E+000"}, {0, "0.000E+000"}, {12.5, "1.250E-002"}, {9999600, "1.000E+004"}};
  for (const Case& c : cases) EXPECT_EQ(CFcsFitParametersView::FormatChi(c.chi), c.text) << c.chi;
}


TEST_F(FitForm, WithoutADocumentWritingToTheMethodIsReported) {
  auto* form = MakePane<CFcsFitParametersView>();  // not one of the document's views
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(form->WriteToMethod());
  EXPECT_FALSE(form->StartFit(FALSE));
  const std::vector<yrel::platform::UiCall> calls = yrel::platform::TakeUiCalls();
  // Both calls fail, yet just one message is recorded in total, so one of the two gives up without
  // telling the user.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].text, "Internal program error!\nFCM-Document object not available!");
  form->DestroyWindow();
}

}  // namespace
}  // namespace FcsFitDiagramViewTests
