// The spectral-region mode in its image window over a lambda stack whose
// regions lie on patches of known spectra: the pane tree per grouping and
// element count, the spectra in diagrams and table, the refresh flows, the
// component extraction and its cross hairs, the image panes' tools, the
// lambda slider, printing, metafile pictures of the panes, the content
// size, time images of line scans and the scan regions in the bar.
#include "dataserver/views/analysis/tests/SpectralRoiViewTest.h"
#include "dataserver/views/analysis/tests/PrintItemChecks.h"

#include "dataserver/dialogs/DialogControlHelper.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/window/ImageWindowBars.h"
#include "dataserver/drawing/testing/DibCanvas.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/parameters/tests/RecordingTreeBuilder.h"
#include "platform/win/UiService.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/topography/Pseudo3dRenderer.h"
#include "platform/afx/Dc.h"
#include "platform/win/gdi/WinGdi.h"
#include "platform/win/Clipboard.h"
#include "platform/win/VirtualKeys.h"

namespace {

// A null series gives an empty vector, so a missing curve shows up as a failed comparison with the
// expected values and not as a crash.
std::vector<double> SeriesValues(const CDiagramSeries* s) {
  std::vector<double> v;
  for (int i = 0; s && i < s->GetCount(); ++i) v.push_back(s->GetValue(i));
  return v;
}

}  // namespace

// Each case opens a fresh stack and puts both regions into one diagram, then follows the same
// spectra into the series and into the table text. Expected values are the known patch values
// times the scale, so the 12-bit case wants 16 times the 8-bit numbers. With bands 2 and 5 black,
// six of the eight bands remain, both on the wavelength axis and in the values.
TEST_F(SpectralRoiViewTest, RegionSpectraAreTheRegionMeansOfTheActiveBands) {
  struct Case {
    int type, scale;
    std::vector<int> black;
  } const cases[] = {{kImageType8Bit, 1, {}}, {kImageType12Bit, 16, {}}, {kImageType8Bit, 1, {2, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + static_cast<int>(c.black.size()));
    Reset();
    // The option has to be in the profile before Open, because a diagram pane takes its options
    // when it is made and keeps them afterwards.
    WriteProfileLong("SpectralScan", "SplineDiagram", 0);
    ASSERT_NO_FATAL_FAILURE(Open(8, c.type, 1, c.black));
    Choose(Bar()->m_diagram, kCmdSpectralRoiAllInOne);
    ASSERT_EQ(view_->GetDiagramPaneCount(), 1);
    CSpectralRoiDiagramView* pane = view_->GetDiagramPane(0);
    ASSERT_NE(pane->GetDiagram(), nullptr);
    ASSERT_EQ(pane->GetDiagram()->GetYSeriesCount(), kStackRegions);
    // The x values expected are band middles, half a band width above each band's start, and black
    // bands leave no gap entry behind: the list simply gets shorter.
    std::vector<double> centres;
    for (int b = 0; b < 8; ++b)
      if (std::find(c.black.begin(), c.black.end(), b) == c.black.end())
        centres.push_back(kFirstBand + (b + 0.5) * kBandWidth);
    const std::vector<double> x = SeriesValues(pane->GetDiagram()->GetXSeries(0));
    ASSERT_EQ(x.size(), centres.size());
    for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], centres[i], 1e-15);
    for (int r = 0; r < kStackRegions; ++r) {
      std::vector<double> expected;
      for (int b = 0; b < 8; ++b)
        if (std::find(c.black.begin(), c.black.end(), b) == c.black.end())
          expected.push_back(SpectrumValue(r, b) * c.scale);
      // The comparison is exact: a region lying on a patch of one value has that value as its
      // mean, with no rounding to allow for.
      EXPECT_EQ(SeriesValues(pane->GetDiagram()->GetYSeries(r)), expected) << "region " << r;
    }
    // The table: the band centres in nm and one column per region.
    Bar()->m_table.PressButton(kCmdRoiShowTable, TRUE);
    // Pressing the button by code only sets its state. The command sent after it makes the view
    // act on that state, and this pair recurs throughout these tests.
    Command(kCmdRoiShowTable);
    const std::string text = TableText();
    EXPECT_EQ(text.find("Emission wavelength"), 0u) << text;
    EXPECT_NE(text.find("\tIntensity ROI 2 \r\n"), std::string::npos) << text;
    // Band 0 has its centre at 505 nm, and the intensities carry one decimal. The line break
    // straight after the second value also proves that no third column follows.
    std::string firstRow = "\r\n505\t" + std::to_string(SpectrumValue(0, 0) * c.scale) + ".0\t" +
                           std::to_string(SpectrumValue(1, 0) * c.scale) + ".0\r\n";
    EXPECT_NE(text.find(firstRow), std::string::npos) << text;
    // Black bands must have no row at all, not an empty one: bands 2 and 5 would have started rows
    // at 525 and 555.
    for (int b : c.black) EXPECT_EQ(text.find("\r\n" + std::to_string(505 + 10 * b) + "\t"), std::string::npos);
  }
}

TEST_F(SpectralRoiViewTest, ThePaneTreeFollowsTheGroupingAndTheElements) {
  // Three time points are needed here, since the pseudo-3D grouping can only be chosen for a
  // recording with a time series.
  ASSERT_NO_FATAL_FAILURE(Open(6, kImageType8Bit, 3));
  struct Case {
    UINT grouping;
    int diagrams;
    bool diagramShown, pseudoShown, strip;
  } const cases[] = {{kCmdSpectralRoiPerRoi, kStackRegions, true, false, true},
                     {kCmdSpectralRoiAllInOne, 1, true, false, true},
                     {kCmdSpectralRoiPseudo3d, 1, false, true, false}};
  // The pseudo-3D panes exist once per region in every grouping and are merely hidden when the
  // diagrams are shown. The number of diagram panes, on the other hand, changes with the grouping.
  // The extraction strip goes away together with the diagrams.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grouping);
    Choose(Bar()->m_diagram, c.grouping);
    EXPECT_EQ(view_->GetDiagramPaneCount(), c.diagrams);
    EXPECT_EQ(view_->GetPseudo3dPaneCount(), kStackRegions);
    EXPECT_EQ(Shown(view_->GetDiagramPane(0)), c.diagramShown);
    EXPECT_EQ(Shown(view_->GetPseudo3dPane(0)), c.pseudoShown);
    EXPECT_EQ(Shown(view_->GetExtractPane()), c.strip);
  }
  // One per region with element 0 switched off: its pane stays, hidden.
  Choose(Bar()->m_diagram, kCmdSpectralRoiPerRoi);
  // Changing the overlay directly does not tell the view anything here, so the command that
  // follows stands for the notice that the shown elements have changed.
  view_->Overlay()->SetElementEnabled(0, FALSE);
  Command(kCmdRoiShownChangedAfter);
  EXPECT_EQ(view_->GetDiagramPaneCount(), kStackRegions);
  EXPECT_FALSE(Shown(view_->GetDiagramPane(0)));
  EXPECT_TRUE(Shown(view_->GetDiagramPane(1)));
  // No element: one diagram and one pseudo-3D pane.
  view_->Overlay()->RemoveAllElements();
  // With no element left the view still keeps one pane of each kind, so code that asks for pane 0
  // finds one even on an empty overlay.
  Command(CSpectralRoiView::kCmdElementsChanged);
  EXPECT_EQ(view_->GetDiagramPaneCount(), 1);
  EXPECT_EQ(view_->GetPseudo3dPaneCount(), 1);
  EXPECT_TRUE(Shown(view_->GetDiagramPane(0)));
}

// Without a spline the axis ends at the full data range, 256 for 8 bits and 4096 for 12 bits, or
// at 1 when normalised. A spline adds 0.01 to the top, which makes 1.01 of the normalised 1.
TEST_F(SpectralRoiViewTest, TheIntensityAxisFollowsNormaliseSplineAndDataWidth) {
  struct Case {
    int type;
    int spline, normalize;
    double top;  // < 0: above the larger of 256 and the spline's maximum
  } const cases[] = {{kImageType8Bit, 0, 0, 256.0},  {kImageType12Bit, 0, 0, 4096.0},
                     {kImageType8Bit, 0, 1, 1.0},    {kImageType8Bit, 1, 1, 1.01},
                     {kImageType8Bit, 1, 0, -1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.spline * 10 + c.normalize);
    Reset();
    WriteProfileLong("SpectralScan", "SplineDiagram", c.spline);
    WriteProfileLong("SpectralScan", "NormalizeDiagram", c.normalize);
    ASSERT_NO_FATAL_FAILURE(Open(8, c.type));
    Choose(Bar()->m_diagram, kCmdSpectralRoiAllInOne);
    CDiagram* diagram = view_->GetDiagramPane(0)->GetDiagram();
    ASSERT_NE(diagram, nullptr);
    ASSERT_NE(diagram->GetYAxis(), nullptr);
    const double top = diagram->GetYAxis()->GetFullMaximum();
    if (c.top > 0) {
      EXPECT_DOUBLE_EQ(top, c.top);
    } else {  // above the larger of 256 and the spline's maximum
      // A smooth curve can swing above its own samples, so the axis has to cover the highest
      // smoothed curve as well as the data range. Smoothed maxima of 200 and 240 would give
      // 256.01, while 200 and 260 would give 260.01.
      const double smooth = std::max(diagram->GetSmoothedMaximum(0), diagram->GetSmoothedMaximum(1));
      EXPECT_DOUBLE_EQ(top, std::max(256.0, smooth) + 0.01);
    }
    // Normalising scales each curve by its own maximum, so the second region's curve has to reach
    // 1 just as the axis does.
    if (c.normalize) {
      const std::vector<double> v = SeriesValues(diagram->GetYSeries(1));
      EXPECT_NEAR(*std::max_element(v.begin(), v.end()), 1.0, 1e-9);
    }
  }
}

TEST_F(SpectralRoiViewTest, SymbolsAndWidthsCountTheEnabledElements) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  // Eight more rectangles on top of the two regions make ten series, enough for index 8 to exist
  // and to show what follows the first eight symbols. AddElement answers with a negative value on
  // failure.
  for (int i = 0; i < 8; ++i) {
    const DisplayOverlayPoint corners[2] = {{1.0 + i, 1}, {2.0 + i, 2}};
    ASSERT_GE(Display()->AddElement(store_, kOverlayRectangle, corners, 2), 0);
  }
  Choose(Bar()->m_diagram, kCmdSpectralRoiAllInOne);
  Bar()->m_diagram.PressButton(kCmdSpectralRoiMono, TRUE);
  Command(kCmdSpectralRoiMono);
  CSpectralRoiDiagramView* pane = view_->GetDiagramPane(0);
  // Series 0 and 8 share symbol 1 and are told apart by the line width, which goes up to 2 for the
  // second run through the list.
  EXPECT_EQ(pane->GetSeriesSymbol(8), 1) << "the ninth series starts the list again";
  EXPECT_EQ(pane->GetSeriesWidth(8), 2);
  // The list skips one number, so series index 3 gets 5 where plain counting would have given 4.
  EXPECT_EQ(pane->GetSeriesSymbol(3), 5) << "symbol 4 is never used";
  EXPECT_EQ(pane->GetSeriesColor(3), 0u) << "black with symbols";
  Bar()->m_diagram.PressButton(kCmdSpectralRoiMono, FALSE);
  Command(kCmdSpectralRoiMono);
  EXPECT_EQ(pane->GetSeriesSymbol(3), CDiagramSeries::kNoSymbol);
  // With the mono button released the region colours return. On the view's initial background they
  // are drawn at half brightness, and on black at full brightness, which the last check covers
  // without any command in between.
  EXPECT_EQ(pane->GetSeriesColor(1), ScaleColor(0.5, GetAutoRoiColor(1)));
  view_->SetBackgroundColor(RGB(0, 0, 0));
  EXPECT_EQ(pane->GetSeriesColor(1), GetAutoRoiColor(1));
}

// The number of active bands decides how the extraction starts. One active band (four with three
// black) starts nothing, two active bands give two components without a question, and six bring up
// the dialog, here answered with 3.
TEST_F(SpectralRoiViewTest, ComponentExtractionStartsByTheActiveBandCount) {
  struct Case {
    int bands;
    std::vector<int> black;
    int dialogAnswer;  // the count typed into the dialog, 0: none shown
    int expected;      // components found, 0: not started
  } const cases[] = {{4, {1, 2, 3}, 0, 0}, {4, {2, 3}, 0, 2}, {6, {}, 3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bands * 10 + static_cast<int>(c.black.size()));
    Reset();
    ASSERT_NO_FATAL_FAILURE(Open(c.bands, kImageType8Bit, 1, c.black));
    int dialogs = 0;
    // The responder answers in the user's place. It counts the dialogs, so that a case expecting
    // none fails if one comes up, and it lets every other call go on with IDOK.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = IDOK;
      // The click is sent and not posted, so the dialog has handled it before the responder
      // returns IDOK. An answer of 3 presses button 10050.
      if (call.kind == yrel::platform::UiKind::Dialog) {
        ++dialogs;
        // The quick button of the count ("2" is 10049).
        const int quick = 10047 + c.dialogAnswer;
        ::SendMessageA(call.window, WM_COMMAND, MAKEWPARAM(quick, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(call.window, quick)));
      }
      return answer;
    });
    // An earlier cross hair goes when the components are placed.
    const DisplayOverlayPoint spot[2] = {{3.5, 3.5}, {3.5, 3.5}};
    // This point makes both outcomes visible: it has to survive when nothing starts, and it has to
    // be gone from the count and from the element numbering when components are placed.
    ASSERT_GE(Display()->AddElement(store_, kOverlayCrossHair, spot, 2), 0);
    Command(CSpectralRoiView::kCmdAutomaticComponents);
    EXPECT_EQ(dialogs, c.dialogAnswer ? 1 : 0);
    int points = 0;
    CVectorOverlay* overlay = view_->Overlay();
    // Each component point adds one to the sum, and the rectangles add nothing, so the regions
    // need not be subtracted.
    for (int i = 0; i < overlay->GetElementCount(); ++i) points += CSpectralRoiView::IsComponentPoint(overlay, i);
    if (!c.expected) {
      EXPECT_EQ(points, 1) << "nothing started, the old point stays";
      continue;
    }
    EXPECT_EQ(points, c.expected);
    if (c.dialogAnswer) {
      EXPECT_EQ(GetProfileLong("SpectralScan", "PcaDyes", 0, 0, 99), c.dialogAnswer);
    }
    int x = 0, y = 0, z = 0, t = 0;
    for (int k = 0; k < c.expected; ++k) {
      // The job reports positions as whole pixel indices, whereas overlay knots lie in continuous
      // image coordinates where a pixel's middle is half a unit on. A component found at pixel 3
      // therefore has its cross hair at 3.5.
      ASSERT_TRUE(view_->GetComponentJob()->GetComponentPosition(&x, &y, &z, &t, k));
      OverlayPoint knot{};
      // The index holds only if the earlier cross hair was removed: the components then follow
      // directly after the two regions, as elements 2, 3 and so on.
      ASSERT_TRUE(overlay->GetElementKnot(kStackRegions + k, 0, &knot));
      EXPECT_DOUBLE_EQ(knot.x, x + 0.5);
      EXPECT_DOUBLE_EQ(knot.y, y + 0.5);
    }
    // The points' spectra are columns of the table, numbered in the overlay.
    Bar()->m_table.PressButton(kCmdRoiShowTable, TRUE);
    Command(kCmdRoiShowTable);
    // The last column carries the number of the last element in the overlay. With two regions and
    // three components that is ROI 5.
    EXPECT_NE(TableText().find("ROI " + std::to_string(kStackRegions + c.expected)), std::string::npos);
  }
}

// The table numbers its columns by element and not by spectrum. An element without a spectrum must
// keep its column, or the values of all later elements would stand under the wrong number.
TEST_F(SpectralRoiViewTest, ACrossHairWithoutItsSpectrumGetsAnEmptyColumn) {
  ASSERT_NO_FATAL_FAILURE(Open(5));
  // Region, cross hair (no extraction has run), region.
  view_->Overlay()->RemoveElement(1);
  const DisplayOverlayPoint spot[2] = {{3.5, 3.5}, {3.5, 3.5}};
  ASSERT_GE(Display()->AddElement(store_, kOverlayCrossHair, spot, 2), 0);
  // This rectangle lies on the second region's patch, so its column can be recognised by that
  // patch's known spectrum although it is now the third element.
  const DisplayOverlayPoint corners[2] = {{38.0, 10}, {50.0, 30}};
  ASSERT_GE(Display()->AddElement(store_, kOverlayRectangle, corners, 2), 0);
  Command(CSpectralRoiView::kCmdElementsChanged);
  Bar()->m_table.PressButton(kCmdRoiShowTable, TRUE);
  Command(kCmdRoiShowTable);
  const std::string text = TableText();
  EXPECT_NE(text.find("ROI 2"), std::string::npos) << "the cross hair keeps its number: " << text;
  // Row of the first band: region 1, nothing, region 3 (the second region's spectrum).
  const std::string row = "\r\n505\t" + std::to_string(SpectrumValue(0, 0)) + ".0\t\t" +
                          std::to_string(SpectrumValue(1, 0)) + ".0\r\n";
  // Two tabs in a row are the empty cell of the cross hair. If the column were dropped there would
  // be one tab, and region 3's value would move under ROI 2.
  EXPECT_NE(text.find(row), std::string::npos) << text;
}

// The key message goes to the view's own window, and one element fewer is expected afterwards. The
// series count then shows that the deletion also led to a new measurement and not just to a
// changed overlay.
TEST_F(SpectralRoiViewTest, TheDeleteKeyRemovesOnlyTheCurrentElement) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  view_->Overlay()->SetCurrentElement(1);
  ::SendMessage(view_->m_hWnd, WM_KEYDOWN, VK_DELETE, 0);
  Settle();
  EXPECT_EQ(view_->Overlay()->GetElementCount(), kStackRegions - 1);
  Choose(Bar()->m_diagram, kCmdSpectralRoiAllInOne);
  EXPECT_EQ(view_->GetDiagramPane(0)->GetDiagram()->GetYSeriesCount(), kStackRegions - 1) << "measured again";
}

// Only the single-band image has a band to choose. With six bands its slider runs from 0 to 5,
// while the two lambda images use all bands at once and leave the slider a maximum of 0, that is,
// a count of 1.
TEST_F(SpectralRoiViewTest, ImagePanesAndTheLambdaSlider) {
  ASSERT_NO_FATAL_FAILURE(Open(6));
  struct Case {
    UINT image;
    CWnd* pane;
    int lambdaMaximum;
  } const cases[] = {{kCmdSpectralRoiSingle, view_->GetImagePane(), 5},
                     {kCmdSpectralRoiCoded, view_->GetLambdaCodedPane(), 0},
                     {kCmdSpectralRoiMax, view_->GetLambdaMaximumPane(), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    Choose(Bar()->m_image, c.image);
    EXPECT_TRUE(Shown(c.pane));
    // Counting the visible panes catches a former pane that stays open behind the chosen one,
    // which the check of the chosen pane alone would miss.
    int shown = 0;
    for (CWnd* p : {static_cast<CWnd*>(view_->GetImagePane()), static_cast<CWnd*>(view_->GetLambdaCodedPane()),
                    static_cast<CWnd*>(view_->GetLambdaMaximumPane())})
      shown += Shown(p);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(view_->GetLambdaCount() - 1, c.lambdaMaximum);
    // Column 2 of the slice bar is the lambda slider. Its maximum is an index and so lies one
    // below the band count.
    EXPECT_EQ(view_->Slice()->m_columns[2].maximum, c.lambdaMaximum);
  }
}

// The tool numbers are the same for all image panes except for the cross hair, which gives 23 in
// the single-band pane and 0, no drawing, in the lambda panes.
TEST_F(SpectralRoiViewTest, ToolButtonsChooseDrawingModesAndOnlyTheImagePaneDrawsCrossHairs) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  struct Case {
    UINT tool;
    int single, lambda;
  } const cases[] = {{kCmdRoiSelection, 1, 1}, {kCmdRoiPolyline, 2, 2}, {kCmdRoiEllipse, 8, 8},
                     {kCmdRoiFreeShape, 4, 4}, {kCmdRoiCircle, 9, 9},   {kCmdRoiRectangle, 10, 10},
                     {kCmdRoiCrossHair, 23, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    Bar()->m_region.PressButton(static_cast<int>(c.tool), TRUE);
    // The function is asked before the command is sent, so it has to read the pressed button
    // itself. The checks after the command then show that the panes have taken over the same
    // numbers.
    EXPECT_EQ(SpectralRoiDrawingMode(view_, TRUE), c.single);
    EXPECT_EQ(SpectralRoiDrawingMode(view_, FALSE), c.lambda);
    Command(c.tool);
    EXPECT_EQ(view_->GetImagePane()->GetDrawingKind(), c.single);
    EXPECT_EQ(view_->GetLambdaCodedPane()->GetDrawingKind(), c.lambda);
  }
}

TEST_F(SpectralRoiViewTest, WithoutAnOverlayAToolButtonLeavesTheMouseWithItsTool) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  Bar()->m_region.PressButton(kCmdRoiRectangle, TRUE);
  CRecordingViewManager& manager = owned_->ViewManager();
  // Each image pane: without an owner it has no overlay, and nothing
  // happens, not even the bars' reset; with it the tool takes the mouse.
  auto check = [&](auto* pane, const char* name) {
    SCOPED_TRACE(name);
    ASSERT_NE(pane, nullptr);
    // Mouse mode and drawing kind are set back to 0 first. Otherwise a value left by the pane
    // checked before could pass for the result of this one.
    manager.SetMouseMode(0);
    pane->EnableOverlayEditing(0);
    pane->SetOwner(nullptr);
    pane->ApplyDrawingTool();
    EXPECT_EQ(manager.GetMouseMode(), 0);
    EXPECT_EQ(pane->GetDrawingKind(), 0);
    // The pane reaches the overlay through its owner, so giving the owner back is all it takes for
    // the same call to work. It also leaves the pane usable for the rest of the window's life.
    pane->SetOwner(view_);
    pane->ApplyDrawingTool();
    EXPECT_EQ(manager.GetMouseMode(), CRecordingViewWithOverlay::kDrawingMouseMode);
    EXPECT_EQ(pane->GetDrawingKind(), 10) << "the rectangle tool";
  };
  check(view_->GetImagePane(), "single channel");
  check(view_->GetLambdaCodedPane(), "lambda coded");
  check(view_->GetLambdaMaximumPane(), "lambda maximum");
}

// One diagram per region gives three print items: item 0 is the image, items 1 and 2 are the
// diagrams. On the wide page the image starts at 70 % of 1000, which is 700, and the lower diagram
// at half of 600, which is 300. On the tall page a row is a third of 1000, so item 1 lies between
// 333 and 667.
TEST_F(SpectralRoiViewTest, PrintItemsShareWideAndTallPages) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  Choose(Bar()->m_diagram, kCmdSpectralRoiPerRoi);
  const RECT wide{0, 0, 1000, 600}, tall{0, 0, 600, 1000};
  RECT item{};
  double sx = 0, sy = 0;
  int a = 0, b = 0;
  // Wide: the image in the right 30 %, the two diagrams stacked at the left.
  ASSERT_TRUE(view_->CalcPrintLayout(0, &wide, &item, &sx, &sy, &a, &b));
  EXPECT_GE(item.left, 700);
  ASSERT_TRUE(view_->CalcPrintLayout(2, &wide, &item, &sx, &sy, &a, &b));
  EXPECT_LE(item.right, 700);
  EXPECT_GE(item.top, 300);
  // Tall: three equal rows.
  ASSERT_TRUE(view_->CalcPrintLayout(1, &tall, &item, &sx, &sy, &a, &b));
  EXPECT_GE(item.top, 333);
  EXPECT_LE(item.bottom, 667);
  // Item 3 is the first number past the end. A false result is how a caller counting upwards
  // learns that there are no more items.
  EXPECT_FALSE(view_->CalcPrintLayout(3, &tall, &item, &sx, &sy, &a, &b));
  // A pane gives its item 0 only.
  EXPECT_FALSE(view_->GetImagePane()->DrawToMetafile(nullptr, 1, &tall, 1, 1));
}

TEST_F(SpectralRoiViewTest, ThePictureGoesToTheClipboardAsAMetafileAndTheContentSizeAddsUp) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  ASSERT_TRUE(view_->CopyToClipboard());
  // Pasted on the print sheet: one picture per print item.
  ExpectOwnFormatPicturesAreThePrintItems(*view_, 2);
  // The clipboard is a resource shared by all programs, so it is held open just for this one query
  // and closed again at once.
  ASSERT_TRUE(::OpenClipboard(view_->m_hWnd));
  EXPECT_TRUE(::IsClipboardFormatAvailable(CF_METAFILEPICT));
  ::CloseClipboard();
  RECT size{};
  ASSERT_TRUE(view_->GetContentSize(&size));
  RECT preferred{}, strip{};
  ASSERT_TRUE(view_->GetDiagramPane(0)->GetPreferredRect(&preferred));
  ASSERT_TRUE(view_->GetExtractPane()->GetRequiredSize(&strip));
  // Diagram and strip lie one above the other, so their heights add up while the wider of the two
  // sets the width. Both checks are lower limits, since the view may ask for more room.
  EXPECT_GE(size.bottom, preferred.bottom + strip.bottom);
  EXPECT_GE(size.right, std::max(preferred.right, strip.right));
}

// Each row of the grid is a time point and each column a band, so the value of time t and band b
// stands at t * 5 + b: time 2, band 3 is entry 13. The stack's values rise by 1 per time point,
// which tells the rows apart. For 8-bit data the scaling to bytes is 255 / 255 and changes
// nothing.
TEST_F(SpectralRoiViewTest, ThePseudo3dGridHoldsTheRegionTimeSeriesAsBytes) {
  ASSERT_NO_FATAL_FAILURE(Open(5, kImageType8Bit, 3));
  Choose(Bar()->m_diagram, kCmdSpectralRoiPseudo3d);
  CSpectralRoiPseudo3dView* pane = view_->GetPseudo3dPane(1);
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(pane->GetGridWidth(), 5);
  ASSERT_EQ(pane->GetGridHeight(), 3);
  for (int t = 0; t < 3; ++t)
    for (int b = 0; b < 5; ++b)
      EXPECT_EQ(pane->GetGrid()[static_cast<size_t>(t) * 5 + b], static_cast<BYTE>((SpectrumValue(1, b) + t) * 255 / 255))
          << t << "," << b;
  // Wavelength and time axes; the palette tells the heights.
  ASSERT_NE(pane->GetRenderer(), nullptr);
  EXPECT_FALSE(pane->GetRenderer()->m_showZAxis);
  EXPECT_TRUE(pane->GetRenderer()->m_showXYAxes);
  // The view parameters are shared.
  view_->GetPseudo3dPane(0)->SetAnglePositions(12, 34, 56);
  // Pane 0 is the source of the copy, so the angles set there must turn up unchanged in pane 1,
  // which is the one read below.
  view_->SyncPseudo3dViews(0);
  double a = 0, b = 0, c = 0;
  pane->GetAnglePositions(&a, &b, &c);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 34);
  EXPECT_EQ(c, 56);
}

// This test looks at real pixels: it works out where each sample must lie in the plot and searches
// there for the region's colour.
TEST_F(SpectralRoiViewTest, TheGrabShowsEachRegionSpectrumAtItsValues) {
  // Without the spline the curve passes straight from sample to sample, so each sample's position
  // can be computed from its value alone.
  WriteProfileLong("SpectralScan", "SplineDiagram", 0);
  ASSERT_NO_FATAL_FAILURE(Open(8));
  Choose(Bar()->m_diagram, kCmdSpectralRoiAllInOne);
  CSpectralRoiDiagramView* pane = view_->GetDiagramPane(0);
  ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const WindowPicture picture = CaptureClient(pane->m_hWnd);
  ASSERT_GT(picture.cx, 0);
  CDiagram* diagram = pane->GetDiagram();
  // The plot rectangle and the visible axis ranges are read after the pane has been painted, so
  // they belong to the same layout as the captured picture.
  const RECT plot = diagram->GetPlotRect();
  ASSERT_FALSE(::IsRectEmpty(&plot));
  const CDiagramAxis* x = diagram->GetXAxis();
  const CDiagramAxis* y = diagram->GetYAxis();
  for (int r = 0; r < kStackRegions; ++r) {
    const COLORREF colour = ScaleColor(0.5, GetAutoRoiColor(r));
    // A COLORREF keeps red in its lowest byte, while the captured pixels have blue there. Red and
    // blue are therefore swapped before comparing: RGB(1, 2, 3) becomes 0x010203.
    const DWORD want = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    // The first and last bands are left out, so each sample tested has a neighbour and a piece of
    // the curve on both sides.
    for (int b = 1; b < 7; ++b) {
      const double wx = kFirstBand + (b + 0.5) * kBandWidth;
      const int px = plot.left + static_cast<int>((wx - x->GetVisibleMinimum()) /
                                                  (x->GetVisibleMaximum() - x->GetVisibleMinimum()) * (plot.right - plot.left));
      // The intensity axis starts at 0, so the share of the visible maximum is the height above
      // the plot's bottom. A value of 64 on an axis up to 256 lies a quarter of the plot height
      // up.
      const int py = plot.bottom - static_cast<int>(SpectrumValue(r, b) / y->GetVisibleMaximum() * (plot.bottom - plot.top));
      // A window of five by seven pixels around the computed point allows for rounding and for the
      // curve's thickness, and one pixel of the right colour is enough.
      bool found = false;
      for (int dy = -3; dy <= 3 && !found; ++dy)
        for (int dx = -2; dx <= 2 && !found; ++dx) found = picture.At(px + dx, py + dy) == want;
      EXPECT_TRUE(found) << "region " << r << " band " << b << " at " << px << "," << py;
    }
  }
}

TEST_F(SpectralRoiViewTest, TheContextMenuTogglesTheClickedPanesOptionAndStoresIt) {
  ASSERT_NO_FATAL_FAILURE(Open(6));
  Choose(Bar()->m_diagram, kCmdSpectralRoiPerRoi);
  CSpectralRoiDiagramView* clicked = view_->GetDiagramPane(0);
  CSpectralRoiDiagramView* other = view_->GetDiagramPane(1);
  // These are the options of a pane made without stored settings. The checks after the menu clicks
  // mean something only if the start is spline on and normalise off.
  ASSERT_TRUE(clicked->IsSpline());
  ASSERT_FALSE(clicked->IsNormalized());
  struct Case {
    UINT item;
    const char* key;
  } const cases[] = {{CSpectralRoiDiagramView::kMenuSpline, "SplineDiagram"},
                     {CSpectralRoiDiagramView::kMenuNormalize, "NormalizeDiagram"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The menu is answered with the item's id as if the user had picked it, and a separate right
    // click is sent for each option.
    yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
      yrel::platform::UiAnswer answer;
      answer.result = call.kind == yrel::platform::UiKind::Menu ? static_cast<int>(c.item) : IDOK;
      return answer;
    });
    ::SendMessage(clicked->m_hWnd, WM_RBUTTONDOWN, 0, MAKELPARAM(20, 20));
    Settle();
  }
  EXPECT_FALSE(clicked->IsSpline());
  EXPECT_TRUE(clicked->IsNormalized());
  // Reading with -1 as the substitute tells a stored 0 from an entry that was not written at all.
  EXPECT_EQ(GetProfileLong("SpectralScan", "SplineDiagram", -1, -1, 1), 0);
  EXPECT_EQ(GetProfileLong("SpectralScan", "NormalizeDiagram", -1, -1, 1), 1);
  EXPECT_TRUE(other->IsSpline()) << "the other pane keeps its options until it is made again";
  CDiagram* diagram = clicked->GetDiagram();
  ASSERT_NE(diagram, nullptr);
  // The top of exactly 1 proves both changes at once: with the spline still on it would be 1.01,
  // and without normalising it would be at least 256.
  EXPECT_DOUBLE_EQ(diagram->GetYAxis()->GetFullMaximum(), 1.0) << "rebuilt normalised, without spline";
}

TEST_F(SpectralRoiViewTest, DraggingTheLambdaLineMovesTheSliceBarsLambdaAndTheShownChannel) {
  ASSERT_NO_FATAL_FAILURE(Open(10));
  Choose(Bar()->m_image, kCmdSpectralRoiSingle);
  Choose(Bar()->m_diagram, kCmdSpectralRoiAllInOne);
  CSpectralRoiDiagramView* pane = view_->GetDiagramPane(0);
  ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  // The pane is painted before the area and the position of the lambda line are asked for, as the
  // press must hit the line where it is drawn.
  const RECT area = pane->GetDiagramArea();
  const int y = (area.top + area.bottom) / 2;
  ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pane->LambdaX(), y));
  // The rest of the drag means nothing if the press did not pick the line, so the test ends here
  // in that case.
  ASSERT_EQ(pane->GetDraggedMarker(), CSpectralRoiDiagramView::kLambdaLine);
  // With ten bands, each takes a tenth of the plot, and band 6 starts at six tenths. The 2 extra
  // pixels keep the mouse inside that band despite rounding: in a plot 400 wide, 242 / 40 is 6.05,
  // which gives band 6.
  const int x = pane->GetPlotLeft() + (pane->GetPlotRight() - pane->GetPlotLeft()) * 6 / 10 + 2;
  ::SendMessage(pane->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
  ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  EXPECT_EQ(view_->Slice()->GetThirdSliderPos(), 6);
  EXPECT_EQ(view_->GetLambdaPosition(), 6);
  // After the drag the line snaps to the band's middle and does not stay under the mouse. In a
  // plot 400 wide it stands at 260 from the left, though the mouse was let go at 242.
  EXPECT_EQ(pane->LambdaX(), pane->GetPlotLeft() + static_cast<int>(6.5 * (pane->GetPlotRight() - pane->GetPlotLeft()) / 10));
  // With the lambda-coded picture there is no line to pick.
  Choose(Bar()->m_image, kCmdSpectralRoiCoded);
  ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pane->LambdaX(), y));
  EXPECT_NE(pane->GetDraggedMarker(), CSpectralRoiDiagramView::kLambdaLine);
  ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pane->LambdaX(), y));
}

TEST_F(SpectralRoiViewTest, TheScanRegionsReachTheBarsRegionListsInImageCoordinates) {
  // A frame fitted to the regions starts at their corner (left 12, top 14
  // here): the bar's copy is moved by that offset, the recording's is not.
  // Regions scanned in the whole frame are already in image coordinates.
  struct Case {
    bool scanned, fitted;
    double dx, dy;
  } const cases[] = {{false, false, 0, 0}, {true, false, 0, 0}, {true, true, 12, 14}};
  // The first rectangle holds both the smallest x and the smallest y of the two, so the corner of
  // the fitted frame is its own corner, (12, 14).
  const OverlayPoint corners[2][2] = {{{12, 14}, {30, 33}}, {{20, 18}, {26, 25}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scanned << c.fitted);
    Reset();
    CImageDataStore* store = nullptr;
    ASSERT_EQ(owned_->GetMainStore(&store), 1);
    yrel::document::testing::RecordingTreeBuilder tree;
    COleRecording* recording = tree.recording;
    tree.Track(1, {{"Ch1", true}}, {});
    recording->SetSamplesPerLine(kStackSamples);
    recording->SetLinesPerPlane(kStackLines);
    recording->SetScanMode("Plane");
    // Flags of the recording are given as -1 for true, the Automation convention for booleans.
    recording->SetUseROIs(c.scanned ? -1 : 0);
    recording->SetFitFramesizeToROIs(c.fitted ? -1 : 0);
    if (c.scanned)
      for (const auto& element : corners) ASSERT_TRUE(recording->GetRoiOverlay()->AddElement(kOverlayRectangle, 2, element));
    // The recording itself works out the frame's corner. Checking it first separates an error in
    // that calculation from one in the bar's shift, and it must be 0 when the frame is not fitted.
    ASSERT_EQ(recording->GetRoiFrameLeft(), static_cast<long>(c.dx));
    ASSERT_EQ(recording->GetRoiFrameTop(), static_cast<long>(c.dy));
    // The recording is completed and handed to the store before Open, so that the window and its
    // bar are built with the scan regions already present.
    store->SetRecording(recording);
    ASSERT_NO_FATAL_FAILURE(Open(4));
    ASSERT_EQ(Bar()->HasScanRoiList(), c.scanned);
    if (!c.scanned) continue;
    // The scan line loaded into the emptied overlay.
    view_->Overlay()->RemoveAllElements();
    // Selecting the entry by code does not load it, so the bar's load method is called directly
    // afterwards.
    ASSERT_TRUE(CDialogControlHelper::SetListBoxSel(Bar(), kRoiListBox, 0));
    Bar()->LoadSelectedRoiList();
    ASSERT_EQ(view_->Overlay()->GetElementCount(), 2);
    for (int e = 0; e < 2; ++e)
      for (int k = 0; k < 2; ++k) {
        OverlayPoint loaded{}, kept{};
        ASSERT_TRUE(view_->Overlay()->GetElementKnot(e, k, &loaded));
        ASSERT_TRUE(recording->GetRoiOverlay()->GetElementKnot(e, k, &kept));
        // In the fitted case the first rectangle from (12, 14) to (30, 33) arrives as (0, 0) to
        // (18, 19). The recording's own copy is read in the same loop, because a shift done in
        // place would damage the regions for later use.
        EXPECT_DOUBLE_EQ(loaded.x, corners[e][k].x - c.dx) << e << "," << k;
        EXPECT_DOUBLE_EQ(loaded.y, corners[e][k].y - c.dy) << e << "," << k;
        EXPECT_DOUBLE_EQ(kept.x, corners[e][k].x) << "the recording keeps its regions";
        EXPECT_DOUBLE_EQ(kept.y, corners[e][k].y);
      }
  }
}

// Seven curves need a row of five and a row of two. The size of an entry is taken from a legend
// with two curves, so the test does not depend on the font.
TEST_F(SpectralRoiViewTest, TheLegendRunsFiveEntriesToARow) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  for (int i = 0; i < 5; ++i) {
    const DisplayOverlayPoint corners[2] = {{8.0 + i, 10}, {20.0 + i, 30}};
    ASSERT_GE(Display()->AddElement(store_, kOverlayRectangle, corners, 2), 0);
  }
  Choose(Bar()->m_diagram, kCmdSpectralRoiAllInOne);
  CSpectralRoiDiagramView* pane = view_->GetDiagramPane(0);
  ASSERT_EQ(pane->GetDiagram()->GetYSeriesCount(), 7);
  RECT seven{}, one{};
  // With a null device context the legend is only measured, and the room it needs comes back in
  // the rectangle.
  ASSERT_TRUE(pane->DrawLegend(nullptr, RECT{0, 0, 600, 400}, &seven, nullptr, -1.0));
  // Elements 1 to 6 are switched off and only element 0 remains, the case in which the legend
  // takes no room. The call still succeeds then, with an empty rectangle.
  for (int i = 6; i >= 1; --i) view_->Overlay()->SetElementEnabled(i, FALSE);
  Command(kCmdRoiShownChangedAfter);
  Choose(Bar()->m_diagram, kCmdSpectralRoiAllInOne);
  ASSERT_TRUE(pane->DrawLegend(nullptr, RECT{0, 0, 600, 400}, &one, nullptr, -1.0));
  EXPECT_TRUE(::IsRectEmpty(&one)) << "no legend for a single curve";
  view_->Overlay()->SetElementEnabled(1, TRUE);
  Command(kCmdRoiShownChangedAfter);
  Choose(Bar()->m_diagram, kCmdSpectralRoiAllInOne);
  RECT two{};
  ASSERT_TRUE(pane->DrawLegend(nullptr, RECT{0, 0, 600, 400}, &two, nullptr, -1.0));
  ASSERT_GT(two.right, 0);
  // Half the width of the two-entry legend is one cell. A two-entry width of 160 gives cells of 80
  // and a full row of 400, and the second row adds height but no width.
  EXPECT_EQ(seven.right, two.right / 2 * 5) << "five cells across";
  EXPECT_EQ(seven.bottom, 2 * two.bottom) << "two rows";
}

TEST_F(SpectralRoiViewTest, ARebuildWithTheSameBandsKeepsTheTablesScrollPosition) {
  ASSERT_NO_FATAL_FAILURE(Open(40));
  Bar()->m_table.PressButton(kCmdRoiShowTable, TRUE);
  Command(kCmdRoiShowTable);
  CSpectralRoiTableView* table = view_->GetTablePane();
  ASSERT_NE(table->GetPainter(), nullptr);
  table->GetPainter()->SetTopRow(7);
  // The elements are reported as changed although they are the same. The table is built again, and
  // a user who has scrolled down should not be thrown back to the top by that.
  Command(CSpectralRoiView::kCmdElementsChanged);
  EXPECT_EQ(table->GetPainter()->GetTopRow(), 7);
  CChannelColorTable* colours = nullptr;
  ASSERT_TRUE(store_->GetChannelColorTable(&colours));
  // Colour 0 is black, and a black band is inactive. Band 3 thus loses its row, so the old top row
  // would no longer stand for the same band.
  colours->SetChannelColor(3, 0);
  // This gives back the use of the colour table taken through GetChannelColorTable, once the
  // change is made and before the view is told of it.
  colours->DropUse();
  Command(kChannelColorSelectId);
  EXPECT_EQ(table->GetPainter()->GetTopRow(), 0) << "other bands: from the top";
}

namespace {

// The four cases differ in which of times, lines and planes is larger than one. Each is checked
// for its display form, for whether pseudo-3D is offered, for the image size and, outside the
// plain frame form, for the measured spectra.
TEST_F(SpectralRoiViewTest, LineScansAreShownAndMeasuredAsTimeImagesWithoutThePseudo3dChoice) {
  // Frame series keep the frame form and may choose pseudo-3D panes, z-scans
  // show their x-z frame; line scans and single-line series show the chosen
  // channel against time, and their regions are measured there.
  struct Case {
    const char* name;
    int times, lines, planes, kind;
    bool timeImage;
    int section;
  } const cases[] = {{"frame series", 3, kStackLines, 1, 0, false, 0},
                     {"z-scan", 1, 1, kStackLines, 1, false, 1},
                     {"single-line series", 40, 1, 1, 0, true, 2},
                     {"line scan", 40, 1, 1, 2, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    ASSERT_NO_FATAL_FAILURE(Open(4, kImageType8Bit, c.times, {}, c.lines, c.kind, c.planes));
    Choose(Bar()->m_image, kCmdSpectralRoiSingle);
    if (c.times > 1 && !c.timeImage) Choose(Bar()->m_diagram, kCmdSpectralRoiPseudo3d);
    // The button is pressed even where the choice is not available. The reset must then cope with
    // a state that does not suit the recording, and the view must answer that it has no pseudo-3D
    // diagram.
    Bar()->m_diagram.PressButton(kCmdSpectralRoiPseudo3d, TRUE);
    view_->ResetDisplay();
    Settle();
    EXPECT_EQ(view_->IsTimeImageRecording() != 0, c.timeImage);
    // The z-scan fails this test by its single time point, the line scan and the single-line
    // series by being time images. Only the frame series is left.
    const bool series = c.times > 1 && !c.timeImage;
    EXPECT_EQ(Bar()->m_diagram.IsButtonEnabled(kCmdSpectralRoiPseudo3d) != 0, series);
    EXPECT_EQ(Bar()->IsPseudo3dDiagram() != 0, series) << "without time series one diagram";
    EXPECT_EQ(Display()->GetSubMode(), c.section) << "the view's display form";
    // The single-channel pane shows the lambda slider's channel in that form.
    view_->GetImagePane()->AttachOverlayToDisplay();
    EXPECT_EQ(Display()->GetModeCode(), 160);
    EXPECT_EQ(Display()->GetSubMode(), c.section);
    SIZE size{};
    ASSERT_TRUE(view_->GetImagePane()->GetImageSize(&size));
    EXPECT_EQ(size.cx, kStackSamples);
    if (c.timeImage) EXPECT_GT(size.cy, 1) << "time runs down the image";
    else if (c.section == 0) EXPECT_EQ(size.cy, kStackLines);
    // Frames have been measured in the tests above. What follows concerns the two other planes,
    // where the second coordinate of a region is depth or time and not a line.
    if (c.section == 0) continue;
    // The regions lie in the x-z or x-t image: their spectra are the
    // patches' there, whichever picture is shown meanwhile.
    for (UINT image : {kCmdSpectralRoiSingle, kCmdSpectralRoiCoded}) {
      Choose(Bar()->m_image, image);
      // The command forces a new measurement while the given image is on the screen. Without it
      // the second pass could just return the spectra kept from the first.
      Command(CSpectralRoiView::kCmdRecordingChanged);
      for (int r = 0; r < kStackRegions; ++r) {
        std::vector<double> spectrum, expected;
        ASSERT_TRUE(view_->GetElementSpectrum(r, &spectrum)) << r;
        for (int b = 0; b < 4; ++b) expected.push_back(SpectrumValue(r, b));
        EXPECT_EQ(spectrum, expected) << "region " << r << " image " << image;
      }
    }
  }
}

}  // namespace

namespace {

// The fill colour marks pixels that no drawing has reached, so output outside the expected place
// can be found.
constexpr COLORREF kUntouched = RGB(255, 0, 255);

// The pixels of a bitmap.
std::unique_ptr<DibCanvas> PixelsOf(HBITMAP bitmap) {
  BITMAP info{};
  // A null handle, a handle that is no bitmap and an empty bitmap all give a null result, which
  // the callers assert on. The bitmap stays the caller's, who deletes it afterwards.
  if (!bitmap || !::GetObject(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return nullptr;
  auto pixels = std::make_unique<DibCanvas>(info.bmWidth, info.bmHeight, 24);
  HDC memory = ::CreateCompatibleDC(nullptr);
  // A bitmap can be selected into only one device context at a time. The old object is put back
  // before the context is deleted, so that the caller can delete the bitmap.
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(pixels->Dc(), 0, 0, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  return pixels;
}

// Item 0 of the pane drawn into a memory metafile at `item`, played back
// onto a canvas of untouched pixels.
std::unique_ptr<DibCanvas> PlayedItem(CRecordingView* pane, const RECT& item, int width, int height) {
  // Without a file name the metafile is kept in memory, and nothing is left on the disk.
  HDC recorder = ::CreateMetaFileA(nullptr);
  if (!recorder) return nullptr;
  CDC dc(recorder);
  const BOOL drawn = pane->DrawToMetafile(&dc, 0, &item, 1.0, 1.0);
  // The recording is closed whether or not the drawing succeeded, since closing is what turns the
  // recorder into a handle that can be freed. Both ways out below delete that handle.
  HMETAFILE metafile = ::CloseMetaFile(recorder);
  if (!drawn || !metafile) {
    if (metafile) ::DeleteMetaFile(metafile);
    return nullptr;
  }
  auto canvas = std::make_unique<DibCanvas>(width, height, 24);
  canvas->Fill(kUntouched);
  ::PlayMetaFile(canvas->Dc(), metafile);
  ::DeleteMetaFile(metafile);
  return canvas;
}

// Whether the canvas holds the picture 1:1 at `box` and nothing elsewhere.
bool HoldsOnlyAt(const DibCanvas& canvas, const DibCanvas& picture, const RECT& box) {
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
      // Inside the box every pixel must equal the picture's own, outside it every pixel must still
      // have the fill colour. A shift by one pixel or a changed scale therefore fails.
      const COLORREF want = inside ? picture.At(x - box.left, y - box.top) : kUntouched;
      if (canvas.At(x, y) != want) return false;
    }
  return true;
}

// The item rectangles: one wider and one taller than the picture, each
// leaving it at its own size, centred across the spare room.
struct ItemCase {
  // The name labels the trace, the item is the rectangle handed to the pane, and the box is where
  // the picture has to appear within it.
  const char* name;
  RECT item, box;
};
// One side of each item equals the picture's, which holds the fitting scale at 1. For a picture of
// 100 by 50, the wide item runs from 5 to 216 and leaves 111 spare; half of it, rounded down to
// 55, puts the picture at 60 to 160. The tall item runs from 4 to 113 and leaves 59 spare, which
// puts it at 33 to 83.
std::vector<ItemCase> ItemCases(int w, int h) {
  return {{"wide", RECT{5, 7, 5 + 2 * w + 11, 7 + h}, RECT{5 + (w + 11) / 2, 7, 5 + (w + 11) / 2 + w, 7 + h}},
          {"tall", RECT{3, 4, 3 + w, 4 + 2 * h + 9}, RECT{3, 4 + (h + 9) / 2, 3 + w, 4 + (h + 9) / 2 + h}}};
}

TEST_F(SpectralRoiViewTest, ImagePanesGoIntoMetafilesAsTheirPictureFittedAndCentred) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  struct Case {
    UINT image;
    CRecordingView* pane;
  } const cases[] = {{kCmdSpectralRoiSingle, view_->GetImagePane()},
                     {kCmdSpectralRoiCoded, view_->GetLambdaCodedPane()},
                     {kCmdSpectralRoiMax, view_->GetLambdaMaximumPane()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    Choose(Bar()->m_image, c.image);
    // The lambda picture's worker has had its time.
    for (int i = 0; i < 30; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Settle();
    }
    // The pane's own bitmap is the standard for the metafile, so it is taken only after the lambda
    // images had time to be calculated. Taken earlier, the two could show different stages of the
    // picture.
    HBITMAP bitmap = c.pane->RenderToBitmap(TRUE);
    std::unique_ptr<DibCanvas> picture = PixelsOf(bitmap);
    ::DeleteObject(bitmap);
    ASSERT_NE(picture, nullptr);
    const int w = picture->Width(), h = picture->Height();
    for (const ItemCase& item : ItemCases(w, h)) {
      SCOPED_TRACE(item.name);
      // The canvas is larger than either item: the wide one ends at 2 * w + 16 and the tall one at
      // 2 * h + 13. The rim left over shows any output that runs past the item.
      std::unique_ptr<DibCanvas> played = PlayedItem(c.pane, item.item, 2 * w + 20, 2 * h + 20);
      ASSERT_NE(played, nullptr);
      EXPECT_TRUE(HoldsOnlyAt(*played, *picture, item.box));
    }
    // Only item 0 exists.
    HDC recorder = ::CreateMetaFileA(nullptr);
    CDC dc(recorder);
    const RECT any{0, 0, w, h};
    EXPECT_FALSE(c.pane->DrawToMetafile(&dc, 1, &any, 1.0, 1.0));
    ::DeleteMetaFile(::CloseMetaFile(recorder));
  }
}

// The filled kinds must come back pixel for pixel, and the two other kinds must not, which shows
// that they are recorded as drawing commands. The same equality check serves both.
TEST_F(SpectralRoiViewTest, Pseudo3dPanesGoIntoMetafilesAsBitmapsOnlyInTheFilledKinds) {
  ASSERT_NO_FATAL_FAILURE(Open(5, kImageType8Bit, 3));
  Choose(Bar()->m_diagram, kCmdSpectralRoiPseudo3d);
  CSpectralRoiPseudo3dView* pane = view_->GetPseudo3dPane(0);
  ASSERT_TRUE(Shown(pane));
  struct Case {
    UINT kind;
    bool bitmap;
  } const cases[] = {{CPseudo3dView::kFilled, true},
                     {CPseudo3dView::kHorizontalGrid, false},
                     {CPseudo3dView::kProfile, false},
                     {CPseudo3dView::kProfileB, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    pane->SetDiagramMode(c.kind);
    // The reference bitmap is rendered anew for each kind, after the mode has been set, since the
    // surface looks different in each.
    HBITMAP bitmap = pane->RenderToBitmap(FALSE);
    std::unique_ptr<DibCanvas> picture = PixelsOf(bitmap);
    ::DeleteObject(bitmap);
    ASSERT_NE(picture, nullptr);
    const int w = picture->Width(), h = picture->Height();
    for (const ItemCase& item : ItemCases(w, h)) {
      SCOPED_TRACE(item.name);
      std::unique_ptr<DibCanvas> played = PlayedItem(pane, item.item, 2 * w + 20, 2 * h + 20);
      ASSERT_NE(played, nullptr);
      EXPECT_EQ(HoldsOnlyAt(*played, *picture, item.box), c.bitmap);
      // Vector output still draws the surface.
      EXPECT_LT(played->Count(item.item.left, item.item.top, item.item.right, item.item.bottom, kUntouched),
                (item.item.right - item.item.left) * (item.item.bottom - item.item.top));
    }
  }
}

}  // namespace

namespace {

TEST_F(SpectralRoiViewTest, ARefreshOfTheDisplayStopsTheRunningJobWithoutResults) {
  // The work grows with bands times time points, here 32 * 400 = 12800 images to measure for each
  // region.
  ASSERT_NO_FATAL_FAILURE(Open(32, kImageType8Bit, 400));
  // Every time point of every band: long enough to be caught running.
  Bar()->m_diagram.PressButton(kCmdSpectralRoiPseudo3d, TRUE);
  ASSERT_TRUE(view_->StartRegionSpectra(TRUE));
  // The pointer is fetched while the job runs and is used again after the refresh, so the refresh
  // may stop the job but must not delete it.
  CSpectralRoiJob* job = view_->GetRegionJob();
  ASSERT_NE(job, nullptr);
  owned_->ViewManager().RefreshCurrentDisplay();
  // The job has to be at rest when the refresh returns, not merely asked to stop, because nothing
  // is waited for in between.
  EXPECT_FALSE(job->IsRunning());
  std::vector<std::vector<double>> series;
  EXPECT_FALSE(job->GetRegionTimeSeries(&series, 0)) << "a stopped job hands over nothing";
}

}  // namespace

namespace {

// The regions are not touched, so a view that measured only on changed elements would go on
// showing the old spectrum. The recording-changed command has to discard it.
TEST_F(SpectralRoiViewTest, ChangedDataIsMeasuredAnewThoughTheRegionsStayed) {
  ASSERT_NO_FATAL_FAILURE(Open(4));
  std::vector<double> spectrum;
  ASSERT_TRUE(view_->GetElementSpectrum(0, &spectrum));
  ASSERT_EQ(spectrum.size(), 4u);
  // The first value is checked before the data changes, so that the 100 found later can only come
  // from the new measurement.
  EXPECT_EQ(spectrum[0], SpectrumValue(0, 0));
  // Band 0 becomes 100 everywhere.
  const std::vector<BYTE> line(kStackSamples, 100);
  for (int y = 0; y < kStackLines; ++y) store_->WriteLine(0, 0, 0, y, kStackSamples, kImageType8Bit, line.data());
  Command(CSpectralRoiView::kCmdRecordingChanged);
  ASSERT_TRUE(view_->GetElementSpectrum(0, &spectrum));
  EXPECT_EQ(spectrum[0], 100);
  // Band 1 was not written to and must keep its value, which shows that the bands are still told
  // apart after the new measurement.
  EXPECT_EQ(spectrum[1], SpectrumValue(0, 1));
}

}  // namespace

// A reset of the display gives the slice bar the image pane's rule: shown
// (the toggle down) with the lambda slider while the single-band image is
// chosen, hidden for the lambda images of a single frame. The resets come
// once the lambda images' calculations are done (the toolbar rules keep
// the slice toggle off while one runs).
TEST_F(SpectralRoiViewTest, AResetOfTheDisplayShowsTheSliceBarByTheChosenImage) {
  ASSERT_NO_FATAL_FAILURE(Open(6));
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  // Waits for the running calculation for at most 1000 rounds of 10 ms, about ten seconds, and
  // tells whether it has ended. Messages are dispatched between the waits, so that work posted to
  // this thread's windows goes on meanwhile.
  auto idle = [&] {
    for (int i = 0; i < 1000 && owned_->GetCurrentScanJob(); ++i) {
      MSG msg;
      while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return owned_->GetCurrentScanJob() == nullptr;
  };
  const struct {
    UINT image;
    bool shown;
  } cases[] = {{kCmdSpectralRoiCoded, false}, {kCmdSpectralRoiSingle, true}, {kCmdSpectralRoiMax, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    // The button is pressed without its command, so the view learns of the chosen image only
    // through the reset that is being tested.
    Bar()->m_image.PressButton(static_cast<int>(c.image), TRUE);
    ASSERT_TRUE(idle()) << "the calculations did not end";
    // The buttons are updated once the calculation has ended, which makes the slice toggle
    // available again. Only then can it be set down, and the check after it makes sure that it is.
    view_->UpdateControlBarButtons();
    bars->Select()->SetSliceDown(TRUE);
    ASSERT_TRUE(bars->Select()->IsSliceDown());
    bars->ShowControlBar(kBarSlice, !c.shown);  // the opposite of the rule before the reset
    view_->ResetDisplay();
    // The reset can start the lambda calculations again, so the bar is looked at only after a
    // second wait.
    ASSERT_TRUE(idle()) << "the calculations did not end";
    EXPECT_EQ(bars->IsBarShown(kBarSlice) != FALSE, c.shown);
    // Six bands give the slider a maximum of 5 for the single-band image and 0 for the lambda
    // images, which offer no band to choose.
    EXPECT_EQ(view_->Slice()->m_columns[2].maximum, c.shown ? 5 : 0);
    if (c.shown) EXPECT_TRUE(view_->Slice()->m_columns[2].shown) << "the lambda slider";
    Settle();
  }
}
