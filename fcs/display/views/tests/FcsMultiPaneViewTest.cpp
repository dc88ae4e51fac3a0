// The multi-pane views of an FCS document: the correlation view's pane
// tree with the views library's diagram panes and the result table, laid
// out in a real shown window; the correlation bar's switches, splitter
// drags and the stored weights, the fit view's fixed tree, the panes
// copied as one picture, and the routing of commands, keys and the
// running measurement to the panes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dataserver/display/PaneLayout.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/foundation/SafeString.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/data/FcsDataSet.h"
#include "fcs/display/document/FcsDocument.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/root/FcsSessionRoot.h"
#include "fcs/display/testing/FcsSessionFixture.h"
#include "fcs/display/testing/FcsUiCalls.h"
#include "fcs/display/charts/FcsDiagram.h"
#include "fcs/display/ui/FcsCorrelationDialogBar.h"
#include "fcs/display/ui/FcsCorrelationViews.h"
#include "fcs/display/ui/FcsDisplayBarTables.h"
#include "fcs/display/ui/FcsPaneCreators.h"
#include "fcs/display/ui/FcsPaneViews.h"
#include "fcs/display/ui/FcsPrintDialogBar.h"
#include "fcs/display/ui/FcsResultTable.h"
#include "fcs/display/ui/FcsTableDialogBar.h"
#include "fcs/display/ui/FcsTableView.h"
#include "fcs/display/ui/FcsViewManager.h"
#include "fcs/display/ui/FcsViewSelectDialogBar.h"
#include "fcs/display/views/FcsCoincidenceDiagramView.h"
#include "fcs/display/views/FcsCorrelationDiagramViews.h"
#include "fcs/display/views/FcsFitDeviationDiagramView.h"
#include "fcs/display/views/FcsViewRegistry.h"
#include "interfaces/dataserver/ToolbarButtonQuery.h"
#include "platform/afx/CreateContext.h"
#include "platform/afx/FrameWnd.h"
#include "platform/win/Clipboard.h"
#include "platform/win/CommonDialogs.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/InputState.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinUser.h"
#include "platform/win/gdi/WinGdi.h"

namespace FcsMultiPaneViewTests {
namespace {

// The client size of the views that MakeView creates. The expected shares and pointer positions of
// the tests are worked out from it.
constexpr int kWidth = 640, kHeight = 480;
constexpr int kPoints = 48;

long Width(const RECT& r) { return r.right - r.left; }
long Height(const RECT& r) { return r.bottom - r.top; }

// A pane's rectangle in its parent's client coordinates.
RECT PaneRect(CWnd* pane) {
  // GetWindowRect answers in screen coordinates. MapWindowPoints then takes the rectangle as two
  // points, its corners, and moves both from the screen into the parent's client area.
  RECT r{};
  ::GetWindowRect(pane->GetSafeHwnd(), &r);
  ::MapWindowPoints(nullptr, ::GetParent(pane->GetSafeHwnd()), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The indices lead down the pane tree, one per level, and the depth says how many of them count.
// In the correlation view 3, 0, 0, 1 is the upper part, left column, second pane. Without a
// layout, or with a depth outside 1 to 3, the result is null.
CWnd* PaneAt(CFcsMultiPaneView& view, int depth, int a, int b = 0, int c = 0) {
  CWnd* pane = nullptr;
  if (!view.GetPaneLayout()) return nullptr;
  if (depth == 1) view.GetPaneLayout()->GetPaneWindow(&pane, 1, a);
  if (depth == 2) view.GetPaneLayout()->GetPaneWindow(&pane, 2, a, b);
  if (depth == 3) view.GetPaneLayout()->GetPaneWindow(&pane, 3, a, b, c);
  return pane;
}

class FcsMultiPaneViews : public FcsSessionFixture {
 protected:
  void SetUp() override {
    FcsSessionFixture::SetUp();
    RegisterFcsViews();
    // The weights live in the profile and outlast a view. Emptied here, they make the views of
    // each test start from the default shares, whatever splitter drag an earlier test stored.
    for (const char* key : CFcsCorrelationView::kWeightKeys) WriteProfileStringValue("FcsDiagramFlags", key, "");
    WriteProfileLong("FcsDiagramFlags", "CorrelationLogarithmicX", 1);
    WriteProfileLong("FcsDiagramFlags", "CorrelationLogarithmicY", 0);
    root = std::make_unique<CFcsSessionRoot>();
    document = root->CreateDocument();
    ASSERT_NE(document, nullptr);
    // The data is filled in before the window opens, so the document's own views and result table
    // start with entries to show.
    Fill();
    ASSERT_TRUE(document->OpenWindow(2, FALSE));
    bar = document->WindowSet().GetCorrelationBar();
    ASSERT_NE(bar, nullptr);
    // The correlation view takes its visible panes from these switches, so with all four on each
    // test starts with the full set of diagrams.
    for (int d = 0; d < 4; ++d) ASSERT_TRUE(bar->ShowDiagram(d, TRUE));
    // IsWindowVisible is true only if the window and all its parents are visible. The parent must
    // therefore really be shown for the visibility checks on the panes to mean anything. Its outer
    // size leaves room for frame and caption around the 640 by 480 view.
    HWND window = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kWidth + 40, kHeight + 60,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(parent.Attach(window));
  }
  void TearDown() override {
    // Detach takes the handle out of the CWnd member before the window is destroyed. The views
    // made in it are its children and go with it, while their document still exists; only then is
    // the root reset.
    if (HWND window = parent.Detach()) DestroyWindow(window);
    root.reset();
    // The pane makers are set through a free function and not through the root, so resetting the
    // root does not clear them for the next test.
    for (int pane = 0; pane < 4; ++pane) SetFcsDiagramPaneMaker(pane, nullptr);
    FcsSessionFixture::TearDown();
  }
  // Two channels with their auto and cross correlations, two repeats.
  void Fill() {
    IFcsData* data = document->GetData();
    // The counts 2, 3 and 2 match the loops below, over two repeats, three correlations and two
    // channels.
    ASSERT_TRUE(data->AddDataSet(1, 1, 2, 3, 2));
    CFcsMeasureParameters method;
    ASSERT_TRUE(method.PrepareForImport(0));
    ASSERT_TRUE(method.m_correlations.SetCount(3));
    // A second channel of 0 marks an autocorrelation. Correlation 0 is channel 1 with itself, 1 is
    // channel 2 with itself, and 2 is the cross correlation of the two.
    const LONG channels[3][2] = {{1, 0}, {2, 0}, {1, 2}};
    for (int c = 0; c < 3; ++c) {
      method.m_correlations.GetRecord(c)->CorrelationChannelA = channels[c][0];
      method.m_correlations.GetRecord(c)->CorrelationChannelB = channels[c][1];
    }
    ASSERT_TRUE(data->SetMeasureParameters(0, &method));
    ASSERT_TRUE(data->SetArraySizes(0, kPoints, kPoints, kPoints, kPoints));
    std::vector<double> g(kPoints), tau(kPoints), rate(kPoints), time(kPoints), marks(kPoints, 0.0);
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 3; ++c) {
        // A decay from about 1.195 at the first lag time towards 1, with half of the amplitude 0.2
        // left at 4e-5. Both repeats and all three correlations get the same curve.
        for (int i = 0; i < kPoints; ++i) tau[i] = 1e-6 * std::pow(1.25, i), g[i] = 1.0 + 0.2 / (1.0 + tau[i] / 4e-5);
        ASSERT_EQ(data->SetCorrelation(0, 0, 0, r, c, g.data(), tau.data(), kPoints), kPoints);
        ASSERT_TRUE(data->SetMeasureFlags(0, 0, 0, r, c, kCellComplete));  // measured: the entry has a row
      }
      for (int ch = 0; ch < 2; ++ch) {
        // The two channels differ clearly in level, 20000 and 40000, with a small step pattern of
        // 0 to 400 on top. The times run from 0.01 to 0.48.
        for (int i = 0; i < kPoints; ++i) time[i] = 0.01 * (i + 1), rate[i] = 20000.0 * (ch + 1) + 100.0 * (i % 5);
        ASSERT_EQ(data->SetCountRate(0, 0, 0, r, ch, rate.data(), time.data(), marks.data(), kPoints), kPoints);
      }
    }
    // Correlation 1 of repeat 0, the autocorrelation of channel 2, is the current entry at the
    // start of each test.
    ASSERT_TRUE(document->GetContainer()->SetCurrentCorrelation(1, 0));
  }

  // A view of the class as a child of the shown window, on the document.
  template <class View>
  View* MakeView() {
    // The view is not deleted by the tests: an MFC view deletes itself when its window is
    // destroyed.
    auto* view = new View;
    document->AddView(view);
    CCreateContext context;
    context.m_pCurrentDoc = document;
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, kWidth, kHeight}, &parent, 9, &context)) {
      ADD_FAILURE() << "the view was not made";
      return nullptr;
    }
    // No frame opens this view, so the steps a frame would cause are done by hand: the view gets
    // its manager and then its initial update.
    view->SetViewManager(&document->WindowSet());
    view->OnInitialUpdate();
    return view;
  }

  // The view in the document's own window, as opposed to one from MakeView. It has a frame and is
  // the one the view manager works on. The result is null if that view is not a correlation view.
  CFcsCorrelationView* DocumentView() {
    return dynamic_cast<CFcsCorrelationView*>(document->WindowSet().GetView(kFcsViewCorrelation));
  }

  // The root holds the document, so the plain pointers to the document and its bar are valid only
  // until TearDown resets it.
  std::unique_ptr<CFcsSessionRoot> root;
  CFcsDocument* document = nullptr;
  CFcsCorrelationDialogBar* bar = nullptr;
  CWnd parent;
};

TEST_F(FcsMultiPaneViews, TheCorrelationViewHoldsTheFourDiagramsAboveTheTableInTheirShares) {
  CFcsCorrelationView* view = MakeView<CFcsCorrelationView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->ApplyPaneVisibility());
  // On the path 0, column, row the first 0 is the part above the table. The left column holds
  // count rate over correlation, the right one the two histograms. The table lies at depth 1, as
  // it is not split further.
  EXPECT_NE(dynamic_cast<CFcsCountRateDiagramView*>(PaneAt(*view, 3, 0, 0, 0)), nullptr);
  EXPECT_NE(dynamic_cast<CFcsCorrelationDiagramView*>(PaneAt(*view, 3, 0, 0, 1)), nullptr);
  EXPECT_NE(dynamic_cast<CFcsCountRateHistogramDiagramView*>(PaneAt(*view, 3, 0, 1, 0)), nullptr);
  EXPECT_NE(dynamic_cast<CFcsPulseDistanceHistogramDiagramView*>(PaneAt(*view, 3, 0, 1, 1)), nullptr);
  ASSERT_NE(view->GetTablePane(), nullptr);
  EXPECT_EQ(view->GetTablePane(), PaneAt(*view, 1, 1));
  EXPECT_EQ(view->GetTablePane()->GetTable(), document->WindowSet().GetResultTable());
  EXPECT_EQ(view->GetPanes().size(), 5u);

  // A fresh profile: diagrams on 3/4 of the height, the left column twice the right.
  const RECT countRate = PaneRect(PaneAt(*view, 3, 0, 0, 0)), correlation = PaneRect(PaneAt(*view, 3, 0, 0, 1));
  const RECT right = PaneRect(PaneAt(*view, 3, 0, 1, 0)), table = PaneRect(view->GetTablePane());
  // The height of the diagrams is taken from the top of the upper pane to the bottom of the lower
  // one, so the splitter bar between them counts as part of it.
  const double diagrams = correlation.bottom - countRate.top, tableHeight = Height(table);
  // Of 480 pixels about 360 go to the diagrams. The tolerance leaves room for the splitter bars,
  // which belong to no pane.
  EXPECT_NEAR(diagrams / (diagrams + tableHeight), 0.75, 0.03);
  EXPECT_NEAR(static_cast<double>(Width(countRate)) / Width(right), 2.0, 0.1);
  EXPECT_NEAR(Height(countRate), Height(correlation), 1);
  EXPECT_EQ(table.bottom, kHeight);
  EXPECT_EQ(Width(table), kWidth);
  for (CWnd* pane : view->GetPanes()) EXPECT_TRUE(::IsWindowVisible(pane->GetSafeHwnd()));

  // Curves are there: the current entry's correlation in its pane.
  auto* curve = dynamic_cast<CFcsDiagramView*>(PaneAt(*view, 3, 0, 0, 1));
  view->OnDisplayModeActivated();
  ASSERT_NE(curve->GetDiagram(), nullptr);
  // One series for the one current entry, although the document holds six measured curves.
  EXPECT_EQ(curve->GetDiagram()->GetYSeriesCount(), 1);
  RECT preferred{};
  ASSERT_TRUE(view->GetPreferredSize(preferred));
  EXPECT_EQ(preferred.right, 400);
  EXPECT_GE(preferred.bottom, 300);
}

TEST_F(FcsMultiPaneViews, TheBarsSwitchesShowTheirDiagramsAndTheTableStays) {
  CFcsCorrelationView* view = MakeView<CFcsCorrelationView>();
  ASSERT_NE(view, nullptr);
  // The cases include single diagrams off and one shown alone. The last case must stay the one
  // with everything off, since the size checks after the loop rely on its state.
  struct Case {
    BOOL shown[4];  // 1379 count rate, 1380 correlation, 1381 count-rate histogram, 1382 pulse distance
  } cases[] = {{{TRUE, TRUE, TRUE, TRUE}}, {{TRUE, TRUE, FALSE, TRUE}}, {{TRUE, TRUE, TRUE, FALSE}},
               {{FALSE, TRUE, FALSE, FALSE}}, {{FALSE, FALSE, FALSE, FALSE}}};
  // Translates the number of a diagram on the bar into its column and row in the pane tree.
  const int paths[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  const UINT commands[4] = {kFcsCmdCountRateDiagram, kFcsCmdCorrelationCurve, kFcsCmdCountRateHistogram,
                            kFcsCmdPulseHistogram};
  for (const Case& c : cases) {
    // The bar's buttons, then their commands reach the view.
    for (int d = 0; d < 4; ++d) {
      // Pressing the button changes only the bar. The command sent next makes the view take over
      // the new state.
      ASSERT_TRUE(bar->ShowDiagram(d, c.shown[d]));
      ::SendMessageA(view->GetSafeHwnd(), WM_COMMAND, commands[d], 0);
    }
    for (int d = 0; d < 4; ++d)
      EXPECT_EQ(::IsWindowVisible(PaneAt(*view, 3, 0, paths[d][0], paths[d][1])->GetSafeHwnd()) != FALSE,
                c.shown[d] != FALSE)
          << "diagram " << d;
    EXPECT_TRUE(::IsWindowVisible(view->GetTablePane()->GetSafeHwnd()));
  }
  // Only the table: it takes the whole view.
  const RECT table = PaneRect(view->GetTablePane());
  // With no diagram left the space of the upper part is given away too: the table has all 640 by
  // 480 pixels and no splitter bar above it.
  EXPECT_EQ(Width(table), kWidth);
  EXPECT_EQ(Height(table), kHeight);

  // The document's way: the view manager sets the four switches on its correlation view.
  CFcsCorrelationView* shown = DocumentView();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(document->WindowSet().SetCorrelationDiagrams(FALSE, TRUE, FALSE, TRUE), 1);
  // IsWindowVisible also depends on whether the document's frame is shown, so this check only
  // rules out that pane and view are both visible. The calls of IsPaneVisible below ask the layout
  // itself and do not depend on the frame.
  EXPECT_FALSE(::IsWindowVisible(PaneAt(*shown, 3, 0, 0, 0)->GetSafeHwnd()) &&
               ::IsWindowVisible(shown->GetSafeHwnd()));
  BOOL s[4] = {};
  ASSERT_EQ(document->WindowSet().GetCorrelationDiagrams(&s[0], &s[1], &s[2], &s[3]), 1);
  EXPECT_EQ(std::vector<BOOL>(s, s + 4), (std::vector<BOOL>{FALSE, TRUE, FALSE, TRUE}));
  // Starting at -1 shows that the layout really wrote its answer, as 0 and 1 are the values it is
  // tested for.
  int visible = -1;
  ASSERT_TRUE(shown->GetPaneLayout()->IsPaneVisible(&visible, 3, 0, 0, 0));
  EXPECT_EQ(visible, 0);
  ASSERT_TRUE(shown->GetPaneLayout()->IsPaneVisible(&visible, 3, 0, 1, 1));
  EXPECT_EQ(visible, 1);
}

TEST_F(FcsMultiPaneViews, ADraggedSplitterStoresTheEightWeightsAndTheNextViewStartsWithThem) {
  CFcsCorrelationView* view = MakeView<CFcsCorrelationView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->ApplyPaneVisibility());
  // The positions before any drag, which serve as the reference for the moved bar and for the
  // fallback at the end.
  const RECT table = PaneRect(view->GetTablePane());
  const RECT above = PaneRect(PaneAt(*view, 3, 0, 0, 1));
  // The point lies in the gap between the lower left diagram and the table, which is the splitter
  // bar. A quarter of the width keeps it in the left column, away from the bar between the
  // columns.
  const int x = kWidth / 4, y = (above.bottom + table.top) / 2;
  // The messages go straight to the view with positions in its client area, so no pane under the
  // pointer takes them, and each is handled before SendMessage returns.
  const auto press = [&](UINT message, int px, int py, WPARAM keys) {
    ::SendMessageA(view->GetSafeHwnd(), message, keys, MAKELPARAM(px, py));
  };
  // A press and release away from every splitter changes nothing.
  press(WM_LBUTTONDOWN, x, kHeight / 8, MK_LBUTTON);
  press(WM_LBUTTONUP, x, kHeight / 2, 0);
  EXPECT_EQ(PaneRect(view->GetTablePane()).top, table.top);
  CSafeString stored;
  ASSERT_TRUE(GetProfileStringValue(stored, "FcsDiagramFlags", "Ratio11", ""));
  EXPECT_TRUE(stored.IsEmpty()) << "nothing written";

  // The bar above the table dragged up by 100 pixels.
  press(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  // During the drag the view holds the mouse capture, so it goes on getting the moves when the
  // pointer is over a pane. The release must give the capture back.
  EXPECT_EQ(::GetCapture(), view->GetSafeHwnd());
  press(WM_MOUSEMOVE, x, y - 50, MK_LBUTTON);
  press(WM_MOUSEMOVE, x, y - 100, MK_LBUTTON);
  press(WM_LBUTTONUP, x, y - 100, 0);
  EXPECT_NE(::GetCapture(), view->GetSafeHwnd());
  const RECT moved = PaneRect(view->GetTablePane());
  // The bar follows the pointer up to a few pixels, so a table top near 360 ends near 260.
  EXPECT_NEAR(moved.top, table.top - 100, 6);
  double weights[8] = {};
  // One drag writes all eight weights, not only the pair that changed, so a later view finds a
  // complete set.
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(GetProfileStringValue(stored, "FcsDiagramFlags", CFcsCorrelationView::kWeightKeys[i], ""));
    const std::string text = static_cast<const char*>(stored);
    ASSERT_FALSE(text.empty()) << CFcsCorrelationView::kWeightKeys[i];
    ASSERT_NE(text.find('.'), std::string::npos);
    // For "2.00000" the point is at index 1 and the length is 7, which leaves 7 - 1 - 1 = 5
    // digits.
    EXPECT_EQ(text.size() - text.find('.') - 1, 5u) << "five decimals: " << text;
    weights[i] = std::stod(text);
  }
  // Weights 0 and 1 share the height between diagrams and table. With the bar near 260 of 480
  // pixels the diagrams' share is about 0.54.
  EXPECT_LT(weights[0] / (weights[0] + weights[1]), 0.75) << "the diagrams' share went down";
  // The other splits were not dragged and keep their defaults, two to one for the columns and
  // equal parts for the rows.
  EXPECT_DOUBLE_EQ(weights[2], 2.0);
  EXPECT_DOUBLE_EQ(weights[4], 1.0);

  // The next view starts where this one was left.
  CFcsCorrelationView* next = MakeView<CFcsCorrelationView>();
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(next->ApplyPaneVisibility());
  // The second view has the same size, so the same weights must put its table at the same height,
  // with one pixel allowed for rounding.
  EXPECT_NEAR(PaneRect(next->GetTablePane()).top, moved.top, 1);
  // A stored weight out of range falls back to its default.
  WriteProfileStringValue("FcsDiagramFlags", "Ratio10", "1001");
  // Together with the number 1001 above this covers both kinds of unusable weight, one too large
  // and one that is no number. The table is then back where it was before the drag.
  WriteProfileStringValue("FcsDiagramFlags", "Ratio11", "x");
  CFcsCorrelationView* fallback = MakeView<CFcsCorrelationView>();
  ASSERT_NE(fallback, nullptr);
  ASSERT_TRUE(fallback->ApplyPaneVisibility());
  EXPECT_NEAR(PaneRect(fallback->GetTablePane()).top, table.top, 1);
}

TEST_F(FcsMultiPaneViews, TheFitViewHasItsFixedTreeAndKeepsNoWeights) {
  auto* view = MakeView<CFcsFitView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->ApplyPaneVisibility());
  // The fit view uses the same tree shape with other contents. The parameters take the whole right
  // column, so they lie at depth 2, while the curve and its deviation share the left one.
  EXPECT_NE(dynamic_cast<CFcsFitDiagramView*>(PaneAt(*view, 3, 0, 0, 0)), nullptr);
  EXPECT_NE(dynamic_cast<CFcsFitDeviationDiagramView*>(PaneAt(*view, 3, 0, 0, 1)), nullptr);
  EXPECT_NE(dynamic_cast<CFcsFitParametersView*>(PaneAt(*view, 2, 0, 1)), nullptr);
  EXPECT_NE(dynamic_cast<CFcsFitTableView*>(PaneAt(*view, 1, 1)), nullptr);
  for (CWnd* pane : view->GetPanes()) EXPECT_TRUE(::IsWindowVisible(pane->GetSafeHwnd()));
  const RECT fit = PaneRect(PaneAt(*view, 3, 0, 0, 0)), deviation = PaneRect(PaneAt(*view, 3, 0, 0, 1));
  const RECT table = PaneRect(PaneAt(*view, 1, 1));
  // The curve gets twice the height of its deviation. The two together get three quarters of the
  // view, the same share as the correlation diagrams.
  EXPECT_NEAR(static_cast<double>(Height(fit)) / Height(deviation), 2.0, 0.1);
  const double diagrams = deviation.bottom - fit.top;
  EXPECT_NEAR(diagrams / (diagrams + Height(table)), 0.75, 0.03);

  // The middle of the gap above the table, where the splitter bar lies.
  const int y = (deviation.bottom + table.top) / 2;
  ::SendMessageA(view->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, y));
  ::SendMessageA(view->GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, y - 80));
  ::SendMessageA(view->GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(20, y - 80));
  // The drag works for as long as this view lives. What sets the view apart from the correlation
  // view is that the new position goes nowhere else.
  EXPECT_NEAR(PaneRect(PaneAt(*view, 1, 1)).top, table.top - 80, 6) << "the drag moved the bar";
  CSafeString stored;
  // Ratio10 is one of the correlation view's keys. If the fit view wrote there, its drag would
  // change how the next correlation view looks.
  ASSERT_TRUE(GetProfileStringValue(stored, "FcsDiagramFlags", "Ratio10", ""));
  EXPECT_TRUE(stored.IsEmpty()) << "the fit view stores nothing";
  auto* next = MakeView<CFcsFitView>();
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(next->ApplyPaneVisibility());
  EXPECT_NEAR(PaneRect(PaneAt(*next, 1, 1)).top, table.top, 1) << "the fixed weights again";
}

// "Scaling" in the deviation pane's menu goes up to the fit view, which must
// bring it back to the pane: the scaling dialog opens.
TEST_F(FcsMultiPaneViews, TheDeviationPanesScalingCommandOpensItsDialogThroughTheFitView) {
  auto* view = MakeView<CFcsFitView>();
  ASSERT_NE(view, nullptr);
  auto* pane = dynamic_cast<CFcsFitDeviationDiagramView*>(PaneAt(*view, 3, 0, 0, 1));
  ASSERT_NE(pane, nullptr);
  // The pane's direct parent must be the fit view, because a command that the pane hands to its
  // parent has to arrive there to be passed back.
  ASSERT_EQ(::GetParent(pane->GetSafeHwnd()), view->GetSafeHwnd());
  int dialogs = 0;
  // Every call for a dialog is answered with Cancel, so none waits for a user. Only a dialog that
  // has the ratio edit field is counted, which tells the scaling dialog from any other that might
  // open.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDCANCEL;
    if (call.kind == yrel::platform::UiKind::Dialog && ::GetDlgItem(call.window, CFitDeviationScalinRatioDialog::kRatioEdit))
      ++dialogs;
    return answer;
  });
  pane->OnDeviationMenuCommand(CFcsFitDeviationDiagramView::kCmdScaling);
  // Whatever the command left in the message queue is dispatched here, before the count is read.
  MSG message{};
  while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
  // The responder refers to the local counter, so it is removed before the test function can end.
  yrel::platform::ClearUiScript();
  EXPECT_EQ(dialogs, 1) << "the scaling dialog did not open";
}

TEST_F(FcsMultiPaneViews, TheCoincidenceViewShowsTheCurrentEntrysDiagramAboveAMultiSelectTable) {
  auto* view = MakeView<CFcsCoincidenceView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->ApplyPaneVisibility());
  auto* diagram = dynamic_cast<CFcsCoincidenceDiagramView*>(PaneAt(*view, 1, 0));
  auto* table = dynamic_cast<CFcsTableView*>(PaneAt(*view, 1, 1));
  ASSERT_NE(diagram, nullptr);
  ASSERT_NE(table, nullptr);
  // The fit table is the more special class, so the cast to CFcsTableView alone would accept it as
  // well. This check makes sure that the view has the plain table.
  EXPECT_EQ(dynamic_cast<CFcsFitTableView*>(table), nullptr);
  EXPECT_TRUE(table->IsMultiSelection());
  EXPECT_EQ(view->GetPanes().size(), 2u);
  for (CWnd* pane : view->GetPanes()) EXPECT_TRUE(::IsWindowVisible(pane->GetSafeHwnd()));
  const RECT top = PaneRect(diagram), bottom = PaneRect(table);
  EXPECT_EQ(top.top, 0);
  EXPECT_EQ(Width(top), kWidth);
  EXPECT_EQ(Width(bottom), kWidth);
  EXPECT_EQ(bottom.bottom, kHeight);
  EXPECT_NEAR(static_cast<double>(Height(top)) / (Height(top) + Height(bottom)), 0.75, 0.03);
  RECT preferred{};
  ASSERT_TRUE(view->GetPreferredSize(preferred));
  EXPECT_EQ(preferred.right, 400);
  EXPECT_GE(preferred.bottom, 300);

  // The view's refresh builds the current entry's picture in the pane; a
  // new current entry from the table rebuilds it.
  IFcsData& data = *document->GetData();
  // Correlation and repeat of the entries, chosen so that each differs from the one before. A
  // picture left over from the previous pass would be compared with the wrong entry.
  struct Case {
    int g, repeat;
  } entries[] = {{1, 0}, {2, 1}, {0, 1}};
  for (const Case& c : entries) {
    SCOPED_TRACE(c.g * 10 + c.repeat);
    ASSERT_TRUE(data.SetCurrentCorrelation(c.g, c.repeat));
    // The first entry comes in through the activation of the view, the later ones through the
    // command a table sends when its current row changes. Both ways must rebuild the picture.
    if (&c == entries) view->OnDisplayModeActivated();
    else ::SendMessageA(view->GetSafeHwnd(), WM_COMMAND, CFcsTableView::kEntryChangedCommand, 0);
    // The expected picture is built directly from the data, without view or pane, and then
    // compared pixel by pixel.
    CFcsCoincidenceImage expected;
    ASSERT_TRUE(expected.Build(data, c.g, c.repeat));
    ASSERT_TRUE(diagram->IsReady());
    EXPECT_EQ(diagram->Image().GetWidth(), expected.GetWidth());
    EXPECT_EQ(diagram->Image().Pixels(), expected.Pixels());
    EXPECT_EQ(diagram->Image().GetMaximumRate(0), expected.GetMaximumRate(0));
  }

  // Several rows selected with Shift in the view's table.
  table->DeselectRows(-1);
  table->SetCurrentRow(1);
  // An injected key waits in the message queue. Draining the queue after each one lets the table
  // handle it before the next key comes.
  const auto key = [&](UINT message, int code) {
    yrel::platform::InjectKey(message, code, table->GetSafeHwnd());
    yrel::fcs::testing::DrainMessages();
  };
  // Shift stays down over both steps, so the selection grows from row 1 to rows 2 and 3, three
  // rows in all.
  key(WM_KEYDOWN, VK_SHIFT);
  for (int i = 0; i < 2; ++i) key(WM_KEYDOWN, VK_DOWN), key(WM_KEYUP, VK_DOWN);
  key(WM_KEYUP, VK_SHIFT);
  int selected = 0;
  for (int row = 0; row < table->GetTable()->GetShownRowCount(); ++row) selected += table->GetTable()->IsRowSelected(row) != 0;
  EXPECT_EQ(selected, 3);
}

TEST_F(FcsMultiPaneViews, TheCoincidenceModeShowsOnlyTheDisplayBar) {
  CFcsViewManager& windows = document->WindowSet();
  // The frame has to be shown first, since a bar inside a hidden frame would count as invisible
  // and the checks for hidden bars would pass without proving anything.
  ASSERT_NE(DocumentView(), nullptr);
  ::ShowWindow(::GetAncestor(DocumentView()->GetSafeHwnd(), GA_ROOT), SW_SHOW);
  // A bar that does not exist or has no window counts as not shown.
  const auto shown = [](CWnd* bar) { return bar && bar->GetSafeHwnd() && ::IsWindowVisible(bar->GetSafeHwnd()); };
  // "Columns" down brings the table bar in the fit mode, not here.
  ASSERT_TRUE(windows.GetViewSelectBar()->Toolbar().PressButton(kFcsCmdColumns, TRUE));
  // The fit mode comes first to prove that the pressed button does bring up the table bar. Only
  // then does its absence in the coincidence mode say something about that mode.
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewFit, TRUE, FALSE));
  ASSERT_TRUE(shown(windows.GetTableBar()));
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewCoincidence, TRUE, FALSE));
  auto* view = dynamic_cast<CFcsCoincidenceView*>(windows.GetView(kFcsViewCoincidence));
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(shown(windows.GetViewSelectBar()));
  EXPECT_FALSE(shown(windows.GetTableBar()));
  EXPECT_FALSE(shown(windows.GetCorrelationBar()));
  EXPECT_FALSE(shown(windows.GetPrintBar()));
  // The mode buttons exclude each other: the one of the new mode is down and the one of the
  // correlation mode is up.
  EXPECT_TRUE(windows.GetViewSelectBar()->Toolbar().IsButtonDown(kFcsCmdCoincidenceMode));
  EXPECT_FALSE(windows.GetViewSelectBar()->Toolbar().IsButtonDown(kFcsCmdCorrelationMode));
  // Shown, it has its picture although the correlation bar is hidden.
  auto* diagram = dynamic_cast<CFcsCoincidenceDiagramView*>(PaneAt(*view, 1, 0));
  ASSERT_NE(diagram, nullptr);
  EXPECT_TRUE(diagram->IsReady());
  EXPECT_TRUE(::IsWindowVisible(diagram->GetSafeHwnd()));
}

// The clipboard's picture played into a bitmap of its own size.
struct PlayedPicture {
  // The width and height are in pixels, while the extents in the header are in the picture's own
  // units, ten to a pixel.
  explicit PlayedPicture(const METAFILEPICT& header, int width, int height) : width(width), height(height) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO info{};
    // The negative height makes the rows of the bitmap run from top to bottom, and 32 bits per
    // pixel keep each colour exact for the comparison in Count.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
    // A new bitmap is filled with black, so pixels that the picture leaves out cannot match the
    // colour searched for.
    PatBlt(dc, 0, 0, width, height, BLACKNESS);
    // Mapping the header's extents onto the whole bitmap scales the picture by one tenth. A
    // picture 6400 units wide, for example, fills 640 pixels. The mapping has to be in place
    // before the metafile is played.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, header.xExt, header.yExt, nullptr);
    SetViewportExtEx(dc, width, height, nullptr);
    played = PlayMetaFile(dc, header.hMF);
    // Back to plain pixels, because GetPixel takes logical coordinates and Count passes pixel
    // positions.
    SetMapMode(dc, MM_TEXT);
  }
  ~PlayedPicture() {
    // A bitmap cannot be deleted while it is selected into a device context, so the old object
    // goes back in first. The metafile is not deleted here, as it belongs to whoever handed it in.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // Counts exact matches only. The right and bottom edges are left out, as is usual for a RECT,
  // and a position outside the bitmap gives CLR_INVALID, which does not match.
  int Count(COLORREF colour, const RECT& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += GetPixel(dc, x, y) == colour;
    return n;
  }
  int width, height;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  BOOL played;
};

TEST_F(FcsMultiPaneViews, CommandCopyPutsTheVisibleDiagramsOnTheClipboardAsOnePicture) {
  CFcsCorrelationView* view = MakeView<CFcsCorrelationView>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->ApplyPaneVisibility());
  ASSERT_TRUE(document->GetContainer()->SetCurrentCorrelation(1, 0));
  view->OnDisplayModeActivated();
  ::SendMessageA(view->GetSafeHwnd(), WM_COMMAND, CFcsMultiPaneView::kCopyPanesCommand, 0);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  HANDLE block = ::GetClipboardData(CF_METAFILEPICT);
  ASSERT_NE(block, nullptr);
  // The header is copied while the block is locked, so its fields can be read after the unlock.
  METAFILEPICT header = *static_cast<METAFILEPICT*>(GlobalLock(block));
  GlobalUnlock(block);
  ::CloseClipboard();
  // The union of the diagrams, without the table, ten units to a pixel.
  const RECT topLeft = PaneRect(PaneAt(*view, 3, 0, 0, 0)), bottomRight = PaneRect(PaneAt(*view, 3, 0, 1, 1));
  const int width = bottomRight.right - topLeft.left, height = bottomRight.bottom - topLeft.top;
  EXPECT_EQ(header.mm, MM_ANISOTROPIC);
  EXPECT_EQ(header.xExt, 10 * width);
  EXPECT_EQ(header.yExt, 10 * height);
  // The diagrams take about 360 of the 480 pixels. A picture that included the table would be 480
  // high and above the limit of 384.
  EXPECT_LT(height, kHeight * 4 / 5) << "the table is left out";
  ASSERT_NE(header.hMF, nullptr);
  PlayedPicture picture(header, width, height);
  ASSERT_TRUE(picture.played);
  // Channel 2's colour: its correlation curve where that pane is, its trace in the count rate.
  const COLORREF channel2 = RGB(0, 192, 192);
  // The pane's rectangle is relative to the view, the picture starts at its upper left diagram.
  // Shifting by that corner makes the two agree.
  RECT correlation = PaneRect(PaneAt(*view, 3, 0, 0, 1));
  ::OffsetRect(&correlation, -topLeft.left, -topLeft.top);
  const int inPicture = picture.Count(channel2, correlation);
  // A curve across the pane gives far more than 50 pixels of its colour, so a few stray ones do
  // not pass for a drawn curve.
  EXPECT_GT(inPicture, 50);
  // Other programs take the same picture as a bitmap of the panes' size.
  {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    // The bitmap belongs to the clipboard. The test only reads from it and does not delete it.
    auto* handed = static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP));
    BITMAP size{};
    const bool sized = handed && ::GetObjectA(handed, sizeof size, &size);
    int inBitmap = 0;
    if (sized) {
      HDC dc = ::CreateCompatibleDC(nullptr);
      HGDIOBJ old = ::SelectObject(dc, handed);
      for (int y = correlation.top; y < correlation.bottom; ++y)
        for (int x = correlation.left; x < correlation.right; ++x) inBitmap += ::GetPixel(dc, x, y) == channel2;
      ::SelectObject(dc, old);
      ::DeleteDC(dc);
    }
    ::CloseClipboard();
    // A failed ASSERT leaves the test function at once, so the check waits until the clipboard is
    // closed again.
    ASSERT_TRUE(sized) << "no bitmap on the clipboard";
    EXPECT_EQ(size.bmWidth, width);
    EXPECT_EQ(size.bmHeight, height);
    // The curve may be drawn slightly differently in a bitmap than in a played metafile, so the
    // counts may differ by a tenth.
    EXPECT_NEAR(inBitmap, inPicture, inPicture / 10) << "the bitmap draws the picture";
  }
  // The pane drawn by itself at its own place shows as much of that colour.
  METAFILEPICT direct = header;
  // Without a file name the metafile is recorded in memory.
  HDC recorder = CreateMetaFileA(nullptr);
  ASSERT_NE(recorder, nullptr);
  SetMapMode(recorder, MM_ANISOTROPIC);
  SetWindowExtEx(recorder, 10 * width, 10 * height, nullptr);
  auto* pane = dynamic_cast<CFcsView*>(PaneAt(*view, 3, 0, 0, 1));
  // The target rectangle is given in picture units, ten times the pixel position. The pane thus
  // lands at the same spot as in the copied picture, and the two counts cover the same area.
  ASSERT_TRUE(pane->DrawPicture(recorder, 10 * correlation.left, 10 * correlation.top, 10 * correlation.right,
                                10 * correlation.bottom, 10.0, 10.0));
  direct.hMF = CloseMetaFile(recorder);
  PlayedPicture alone(direct, width, height);
  EXPECT_NEAR(inPicture, alone.Count(channel2, correlation), inPicture / 10);
  // This metafile was made by the test and is deleted by it, unlike the one on the clipboard.
  DeleteMetaFile(direct.hMF);
  // The strip to the right of the correlation pane, over the full height. In the copied picture
  // other diagrams lie there, but the single pane must leave it empty.
  RECT rest{correlation.right, 0, width, height};
  EXPECT_EQ(alone.Count(channel2, rest), 0) << "the single pane draws only into its rectangle";

  // With every diagram hidden nothing is copied: the clipboard keeps what it had.
  for (int d = 0; d < 4; ++d) ASSERT_TRUE(bar->ShowDiagram(d, FALSE));
  ASSERT_TRUE(view->ApplyPaneVisibility());
  ASSERT_TRUE(::OpenClipboard(nullptr));
  // Emptied beforehand, the clipboard can hold a picture afterwards only if the call put one there
  // despite its result of FALSE.
  ASSERT_TRUE(::EmptyClipboard());
  ::CloseClipboard();
  EXPECT_FALSE(view->CopyPanesAsPicture());
  EXPECT_FALSE(::IsClipboardFormatAvailable(CF_METAFILEPICT));
}

// A pane that records what reaches it.
class ProbePane : public CFcsView {
 public:
  // A command can reach a pane in two ways, which are recorded apart: commands by the routing
  // through OnCmdMsg, windowCommands as a WM_COMMAND message to the window procedure.
  std::vector<UINT> commands, keys, windowCommands;
  // The value -1 means that the call has not come yet, so a test can tell it from an explicit
  // FALSE.
  int running = -1, input = -1;
  double marked[2] = {0.0, 0.0};
  BOOL hasMarked = FALSE;
  BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override {
    // The framework also uses OnCmdMsg to update buttons and, with handlerInfo set, to look for a
    // handler without running it. Only a real command is recorded, and only with an identifier
    // from 1300 to 1899.
    if (code == CN_COMMAND && !handlerInfo && id >= 1300 && id < 1900) commands.push_back(id);
    // The base class still gets the call, so recording does not change how a command is handled or
    // where it goes next.
    return CFcsView::OnCmdMsg(id, code, extra, handlerInfo);
  }
  void SetMeasureRunning(BOOL on, COLORREF, const double*, int) override { running = on; }
  void EnableInput(BOOL enable) override { input = enable; }
  BOOL GetMarkedRange(double& from, double& to) const override {
    // Without a range the caller's variables stay as they were.
    if (!hasMarked) return FALSE;
    from = marked[0], to = marked[1];
    return TRUE;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Both messages carry their code in wParam, a virtual key for WM_KEYDOWN and a character for
    // WM_CHAR, and land in one list in the order they came.
    if (message == WM_KEYDOWN || message == WM_CHAR) keys.push_back(static_cast<UINT>(wParam));
    // The low word holds the command and the high word a notification code, which is cut off here.
    if (message == WM_COMMAND) windowCommands.push_back(LOWORD(wParam));
    return CFcsView::WindowProc(message, wParam, lParam);
  }
};

BOOL CreateProbe(CView*& pane, CWnd* parent, CCreateContext* context) {
  // The new pane is handed out through the reference even if its window cannot be made; the result
  // tells the caller which case it is. The size of 10 by 10 is only a start until the layout
  // places the pane.
  pane = new ProbePane;
  return pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, parent, 0, context);
}

// Two probes side by side.
class ProbeView : public CFcsMultiPaneView {
 public:
  BOOL CreatePanes() override {
    // The order matters: an empty layout first, then the split that creates the two places, then
    // window and visibility for each place. Any step that fails ends with FALSE.
    if (!ResetPaneLayout()) return FALSE;
    CPaneLayout& tree = *GetPaneLayout();
    if (!tree.SplitIntoColumns(2, 0)) return FALSE;
    for (int i = 0; i < 2; ++i) {
      CView* pane = CreatePane(CreateProbe);
      if (!pane || !tree.SetPaneWindow(pane, 1, i) || !tree.ShowPane(TRUE, 1, i)) return FALSE;
    }
    return TRUE;
  }
  // The plain cast holds because CreateProbe makes both panes of this view. If the pane is
  // missing, the null pointer stays null.
  ProbePane* Probe(int i) { return static_cast<ProbePane*>(PaneAt(*this, 1, i)); }
};

// It adds no CreatePanes of its own, so it has no panes to show and its window must not come into
// being.
class FailingView : public CFcsMultiPaneView {};

TEST_F(FcsMultiPaneViews, CommandsKeysAndTheRunningMeasurementReachThePanes) {
  auto* view = MakeView<ProbeView>();
  ASSERT_NE(view, nullptr);
  view->LayOutPanes();
  ProbePane* probes[2] = {view->Probe(0), view->Probe(1)};
  ASSERT_NE(probes[0], nullptr);
  ASSERT_NE(probes[1], nullptr);
  // The job timer runs in the view only; its calls reach the panes from there.
  EXPECT_FALSE(::KillTimer(probes[0]->GetSafeHwnd(), kFcsViewTimer));
  // KillTimer reports whether the timer existed, so this check also stops it. That is why the
  // timer is set again right after.
  EXPECT_TRUE(::KillTimer(view->GetSafeHwnd(), kFcsViewTimer));
  ::SetTimer(view->GetSafeHwnd(), kFcsViewTimer, kFcsViewTimerPeriodMs, nullptr);
  // The document's commands reach only the view; the others every pane.
  struct Case {
    UINT command;
    bool toPanes;
  } cases[] = {{kFcsCmdSaveData, false}, {kFcsCmdExport, false}, {kFcsCmdInfo, false}, {kFcsCmdReload, false},
               {CFcsDiagramView::kCmdCurrentEntryChanged, true}, {kFcsCmdLegend, true}, {kFcsCmdColours, true}};
  // Some of the commands may open a dialog. Answering each with Cancel keeps the test from
  // waiting.
  yrel::platform::AnswerEveryCall(IDCANCEL);
  for (const Case& c : cases) {
    // The lists are emptied for each case, so a command counted for one case cannot stand in for
    // another.
    probes[0]->commands.clear(), probes[1]->commands.clear();
    ::SendMessageA(view->GetSafeHwnd(), WM_COMMAND, c.command, 0);
    for (ProbePane* probe : probes)
      EXPECT_EQ(probe->commands, c.toPanes ? std::vector<UINT>{c.command} : std::vector<UINT>{}) << c.command;
  }
  // A table pane's new current entry reaches the panes' window procedures,
  // where the diagrams and the fit parameters take it.
  probes[0]->windowCommands.clear(), probes[1]->windowCommands.clear();
  ::SendMessageA(view->GetSafeHwnd(), WM_COMMAND, CFcsDiagramView::kCmdCurrentEntryChanged, 0);
  // Exactly one entry each: the message comes to both panes, and to neither of them twice.
  for (ProbePane* probe : probes)
    EXPECT_EQ(probe->windowCommands, std::vector<UINT>{CFcsDiagramView::kCmdCurrentEntryChanged});
  // Keys go to the pane that had the focus last.
  ::SendMessageA(view->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
  // Before any pane has had the focus a key has no target and goes to neither of them.
  EXPECT_TRUE(probes[0]->keys.empty() && probes[1]->keys.empty()) << "no pane had the focus";
  ::SetFocus(probes[1]->GetSafeHwnd());
  // The view remembers the pane. The focus then moves to the view itself, and the keys sent there
  // still have to reach pane 1.
  EXPECT_EQ(view->GetFocusedPane(), probes[1]);
  ::SetFocus(view->GetSafeHwnd());
  ::SendMessageA(view->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
  ::SendMessageA(view->GetSafeHwnd(), WM_CHAR, 'a', 0);
  EXPECT_EQ(probes[1]->keys, (std::vector<UINT>{VK_DOWN, 'a'}));
  EXPECT_TRUE(probes[0]->keys.empty());
  // The first pane that has a marked range answers.
  double from = -1.0, to = -1.0;
  EXPECT_FALSE(view->GetMarkedRange(from, to));
  // Pane 0 has no range and is asked first, so an answer shows that the search goes on past it.
  probes[1]->hasMarked = TRUE, probes[1]->marked[0] = 0.25, probes[1]->marked[1] = 0.75;
  ASSERT_TRUE(view->GetMarkedRange(from, to));
  EXPECT_EQ(from, 0.25);
  EXPECT_EQ(to, 0.75);
  // No table pane in this view: the document's correlation view keeps its switches.
  const double ranges[2] = {0.1, 0.2};
  // One pair of start and end, hence the count 1 for two numbers. While the measurement runs the
  // panes are told so and their input is locked.
  view->SetMeasureRunning(TRUE, RGB(255, 0, 0), ranges, 1);
  for (ProbePane* probe : probes) {
    EXPECT_EQ(probe->running, TRUE);
    EXPECT_EQ(probe->input, FALSE);
  }
  // The end of the measurement needs no ranges, so a null pointer goes with the count 0.
  view->SetMeasureRunning(FALSE, RGB(255, 0, 0), nullptr, 0);
  for (ProbePane* probe : probes) {
    EXPECT_EQ(probe->running, FALSE);
    EXPECT_EQ(probe->input, TRUE);
  }
  // A view that makes no panes makes no window (the failed window takes the object with it).
  auto* failing = new FailingView;
  EXPECT_FALSE(failing->Create(nullptr, nullptr, WS_CHILD, RECT{0, 0, 10, 10}, &parent, 3, nullptr));
}

// A pane that becomes the frame's active view hands that over to the view
// it lies in, where the commands go; the view itself stays active.
TEST_F(FcsMultiPaneViews, AnActivatedPaneMakesItsViewTheFramesActiveView) {
  CFcsCorrelationView* view = DocumentView();
  ASSERT_NE(view, nullptr);
  // The test needs the document's own view, since one from MakeView lies in a bare window and has
  // no frame.
  CFrameWnd* frame = view->GetParentFrame();
  ASSERT_NE(frame, nullptr);
  auto* pane = dynamic_cast<CView*>(PaneAt(*view, 3, 0, 0, 1));
  ASSERT_NE(pane, nullptr);
  struct Case {
    const char* what;
    CView* told;  // the frame's active view, told of its activation
    BOOL activate;
  } cases[] = {{"the pane activated", pane, TRUE}, {"the pane deactivated", pane, FALSE}, {"the view activated", view, TRUE}};
  // The frame is set to the told view without a notification, and OnActivateView is then called by
  // hand. In each case the frame must end up with the outer view, also when a pane is only told
  // that it lost the activation.
  for (const Case& c : cases) {
    frame->SetActiveView(c.told, FALSE);
    c.told->OnActivateView(c.activate, c.activate ? c.told : nullptr, c.activate ? nullptr : c.told);
    EXPECT_EQ(frame->GetActiveView(), view) << c.what;
  }
}

TEST_F(FcsMultiPaneViews, ARunningMeasurementLocksTheButtonsTheTableAndTheLegendAndShowsTheCountRate) {
  CFcsCorrelationView* view = DocumentView();
  ASSERT_NE(view, nullptr);
  // The count rate is switched off before the start, so finding it on later can only come from the
  // running measurement.
  ASSERT_EQ(document->WindowSet().SetCorrelationDiagrams(FALSE, TRUE, FALSE, FALSE), 1);
  CFcsViewSelectDialogBar* select = document->WindowSet().GetViewSelectBar();
  ASSERT_NE(select, nullptr);
  // Ten pairs of start and end, of which only the first is set, to 0.05 and 0.1. The others are
  // zero.
  const double ranges[20] = {0.05, 0.1};
  view->SetMeasureRunning(TRUE, RGB(255, 0, 0), ranges, 10);
  for (UINT button : {1366u, 1367u, 1373u, 1376u, 1377u, 1378u, 1558u, 1799u, 1476u})
    EXPECT_FALSE(select->Toolbar().IsButtonEnabled(static_cast<int>(button))) << button;
  for (int item = 0; item < kFcsLegendCount; ++item) {
    HWND box = bar->GetLegendBox(item);
    // The handle is checked first, because IsWindowEnabled also returns FALSE for a window that
    // does not exist and would let a missing box pass as locked.
    ASSERT_NE(box, nullptr) << item;
    EXPECT_FALSE(::IsWindowEnabled(box)) << item;
  }
  EXPECT_FALSE(::IsWindowEnabled(view->GetTablePane()->GetSafeHwnd()));
  EXPECT_TRUE(bar->IsDiagramShown(kFcsCountRateDiagram)) << "the count rate forced on";
  // Only the count rate is forced on. The histogram that was off before stays off.
  EXPECT_FALSE(bar->IsDiagramShown(kFcsCountRateHistogram));
  // The bar and the layout must agree: the button is down and the pane is really given its place.
  int visible = 0;
  ASSERT_TRUE(view->GetPaneLayout()->IsPaneVisible(&visible, 3, 0, 0, 0));
  EXPECT_EQ(visible, 1);
  auto* countRate = dynamic_cast<CFcsCountRateDiagramView*>(PaneAt(*view, 3, 0, 0, 0));
  ASSERT_NE(countRate, nullptr);
  double from = 0.0, to = 0.0;
  EXPECT_TRUE(view->GetMarkedRange(from, to)) << "the count rate's markers";
  EXPECT_LT(from, to);

  // The end of the measurement has to undo the locks on toolbar, legend and table, or the user
  // could not go on working with the result.
  view->SetMeasureRunning(FALSE, RGB(255, 0, 0), nullptr, 0);
  for (UINT button : {1366u, 1367u, 1373u, 1377u, 1476u})
    EXPECT_TRUE(select->Toolbar().IsButtonEnabled(static_cast<int>(button))) << button;
  for (int item = 0; item < kFcsLegendCount; ++item) {
    HWND box = bar->GetLegendBox(item);
    ASSERT_NE(box, nullptr) << item;
    EXPECT_TRUE(::IsWindowEnabled(box)) << item;
  }
  EXPECT_TRUE(::IsWindowEnabled(view->GetTablePane()->GetSafeHwnd()));
}

TEST_F(FcsMultiPaneViews, ARunningMeasurementsNewValuesShowInThePanesAtItsProgress) {
  CFcsCorrelationView* view = DocumentView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(document->GetContainer()->SetCurrentCorrelation(1, 0));
  // Brings the current entry into the panes, so that there is a drawn value to compare with later.
  view->UpdateDisplayMode();
  auto* curve = dynamic_cast<CFcsDiagramView*>(PaneAt(*view, 3, 0, 0, 1));
  ASSERT_NE(curve, nullptr);
  ASSERT_NE(curve->GetDiagram(), nullptr);
  // About 1.195, the first value of the curve that Fill stored, and well away from the 1.75
  // written next.
  const double before = curve->GetDiagram()->GetYValue(0, 0);
  // The engine writes the next values of the current entry.
  std::vector<double> g(kPoints, 1.75), tau(kPoints);
  for (int i = 0; i < kPoints; ++i) tau[i] = 1e-6 * std::pow(1.25, i);
  // Repeat 0 and correlation 1, the same entry that is current. A write to another entry would not
  // change this curve.
  ASSERT_EQ(document->GetData()->SetCorrelation(0, 0, 0, 0, 1, g.data(), tau.data(), kPoints), kPoints);
  // The diagram works on values it took over earlier. New data shows only once the view manager
  // passes the progress on to the views.
  EXPECT_EQ(curve->GetDiagram()->GetYValue(0, 0), before) << "not before the progress call";
  EXPECT_EQ(document->WindowSet().NotifyMeasureProgress(nullptr), 1);
  EXPECT_DOUBLE_EQ(curve->GetDiagram()->GetYValue(0, 0), 1.75);
}

TEST_F(FcsMultiPaneViews, TheModeButtonsFollowTheResultsAndTheMethodName) {
  CFcsViewManager& windows = document->WindowSet();
  CKqvToolbarControl& select = windows.GetViewSelectBar()->Toolbar();
  const auto enabled = [&](UINT button) { return select.IsButtonEnabled(static_cast<int>(button)) != FALSE; };
  // The switch to another mode brings the buttons up to date. The checks below read the state
  // after it.
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewFit, FALSE, TRUE));
  ASSERT_GT(windows.GetResultTable()->GetShownRowCount(), 0);
  // The modes need rows in the result table, which Fill provides. Reuse is still off at this
  // point, because the method has no name yet.
  struct Case {
    UINT button;
    bool on;
  } withRows[] = {{kFcsCmdCorrelationMode, true}, {kFcsCmdFitMode, true},   {kFcsCmdCoincidenceMode, true},
                  {kFcsCmdPreviewMode, true},     {kFcsCmdCopyGraphs, true}, {kFcsCmdColumns, true},
                  {kFcsCmdInfo, true},            {kFcsCmdCutMode, false},   {kFcsCmdCarrierMode, false},
                  {kFcsCmdKineticsMode, false},   {kFcsCmdDiagramsMode, false}, {kFcsCmdReuse, false},
                  {kFcsCmdReload, false}};
  for (const Case& c : withRows) EXPECT_EQ(enabled(c.button), c.on) << c.button;
  // A method name allows "Reuse".
  ASSERT_TRUE(document->GetData()->SetMethodName(0, "Rhodamine"));
  // Setting the name changes only the data, so another switch of the mode is made before the
  // button is read.
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewCorrelation, FALSE, TRUE));
  EXPECT_TRUE(enabled(kFcsCmdReuse));
  // A document without results: the modes that need them stay off, the correlation is on.
  CFcsDocument* empty = root->CreateDocument();
  ASSERT_NE(empty, nullptr);
  ASSERT_TRUE(empty->OpenWindow(2, FALSE));
  ASSERT_EQ(empty->WindowSet().GetResultTable()->GetShownRowCount(), 0);
  CKqvToolbarControl& emptySelect = empty->WindowSet().GetViewSelectBar()->Toolbar();
  EXPECT_TRUE(emptySelect.IsButtonEnabled(kFcsCmdCorrelationMode));
  for (UINT button : {kFcsCmdFitMode, kFcsCmdPreviewMode, kFcsCmdColumns, kFcsCmdSaveTable, kFcsCmdInfo})
    EXPECT_FALSE(emptySelect.IsButtonEnabled(static_cast<int>(button))) << button;
}

// "Save Table" of the display bar, clicked as the user does, reaches the
// shown view's table through the frame's command routing: the save dialog
// asks for the file, proposing the method's name made a plain file name in
// the current folder, and the table's named text is written there.
TEST_F(FcsMultiPaneViews, TheDisplayBarsSaveTableWritesTheShownTable) {
  CFcsViewManager& windows = document->WindowSet();
  // The slash in the name may not stand in a file name. The proposal must therefore have an
  // underscore in its place.
  ASSERT_TRUE(document->GetData()->SetMethodName(0, "Autocorrelation Ch1/Ch2"));
  ASSERT_TRUE(windows.SwitchDisplayMode(kFcsViewCorrelation, FALSE, TRUE));
  CKqvToolbarControl& select = windows.GetViewSelectBar()->Toolbar();
  ASSERT_TRUE(select.IsButtonEnabled(kFcsCmdSaveTable));
  auto* view = dynamic_cast<CFcsCorrelationView*>(windows.GetCurrentView());
  ASSERT_NE(view, nullptr);
  std::string named;
  // The expected text is taken from the table itself before the click, so the test does not depend
  // on how the table is laid out.
  ASSERT_TRUE(view->GetTablePane()->GetNamedTableText(named));
  // The process number in the name keeps test runs that go on at the same time from writing to the
  // same file.
  const std::string path = "/dev/shm/fcs_bar_table_" + std::to_string(getpid()) + ".txt";
  std::remove(path.c_str());
  std::string proposed;
  // The responder stands in for the user: it reads the proposed name from the dialog's edit field
  // and then answers OK with the path of the test.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    char typed[MAX_PATH] = {};
    GetWindowTextA(GetDlgItem(call.window, edt1), typed, MAX_PATH);
    proposed = typed;
    yrel::platform::UiAnswer answer;
    answer.result = IDOK;
    answer.text = path;
    return answer;
  });
  // Takes away the calls recorded so far, so that the single call expected below is the one caused
  // by the click.
  yrel::platform::TakeUiCalls();
  // The toolbar answers a registered message with the place of the button that has the given
  // caption. The test can then click where the button really is, without fixed coordinates.
  const UINT query = RegisterWindowMessageA(kToolbarButtonQuery);
  ToolbarButtonQuery asked = {"Save Table", 0, {}};
  ASSERT_EQ(select.SendMessage(query, 0, reinterpret_cast<LPARAM>(&asked)), 1);
  // The middle of the button, in the toolbar's client coordinates, as the mouse messages need
  // them.
  const LPARAM middle = MAKELPARAM((asked.place.left + asked.place.right) / 2, (asked.place.top + asked.place.bottom) / 2);
  select.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, middle);
  select.SendMessage(WM_LBUTTONUP, 0, middle);
  yrel::fcs::testing::DrainMessages();
  const auto calls = yrel::platform::TakeUiCalls();
  // The responder refers to local variables of this test, so it is removed before a failed ASSERT
  // can end the function.
  yrel::platform::SetUiResponder(nullptr);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::SaveFile);
  EXPECT_EQ(proposed, "Autocorrelation Ch1_Ch2.txt");
  // Read in binary mode, so that line ends are compared exactly as they were written.
  std::ifstream in(path, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Only the beginning of the file is compared, with the length of the expected text. What may
  // follow after it is left open.
  EXPECT_EQ(written.substr(0, named.size()), named);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace FcsMultiPaneViewTests
