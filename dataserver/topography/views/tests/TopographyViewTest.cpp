// The topography display mode in a real image window on synthetic Z-stacks:
// its seven panes and their visibility, the composite size, the computation
// started, finished and shown, and the ".tgp" files written byte for byte,
// read back, refused whole when damaged.
#include "dataserver/topography/views/tests/TopographyViewTest.h"
#include "dataserver/foundation/ModuleStrings.h"
#include "dataserver/toolbars/bars/DialogBarSelectDialogBar.h"
#include "dataserver/toolbars/window/ViewBarRules.h"
#include "dataserver/volume/RenderPropertyDialog.h"

// Rows are indices from 0 to kPaneCount - 1. Each one has a pane whose window is a direct child of
// the view, and an index past the end gives null. The image pane that the rest of the window works
// with is the iso-lines pane.
TEST_F(TopographyViewTest, TheModeHoldsItsSevenPanesInTheirRows) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_NE(view_->GetPseudo3dPane(), nullptr);
  EXPECT_NE(view_->GetIsoLinesPane(), nullptr);
  EXPECT_NE(view_->GetProfilePane(), nullptr);
  EXPECT_NE(view_->GetZHistoPane(), nullptr);
  EXPECT_NE(view_->GetCurveOfTpPane(), nullptr);
  EXPECT_NE(view_->GetGradientHistoPane(), nullptr);
  EXPECT_NE(view_->GetTablePane(), nullptr);
  EXPECT_EQ(view_->GetImagePaneView(), view_->GetIsoLinesPane());
  for (int row = 0; row < CTopographyView::kPaneCount; ++row) {
    CRecordingView* pane = view_->GetPane(row);
    ASSERT_NE(pane, nullptr) << row;
    EXPECT_EQ(::GetParent(pane->m_hWnd), view_->m_hWnd) << "a child of the view, row " << row;
  }
  EXPECT_EQ(view_->GetPane(7), nullptr);
}

// One command is sent after the bar's three choices are made, and it has to bring all the rows
// into line, hiding those of the case before as well as showing the new ones.
TEST_F(TopographyViewTest, EachDisplayDiagramAndTableChoiceShowsItsRows) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CTopographyDialogBar* bar = view_->Bar();
  struct Case {
    int display;  // 0: 2D
    int diagram;
    bool table;
    // Row 0 is the 3D surface, row 1 the 2D image, rows 2 to 5 are the profile, the Z histogram,
    // the curve of Tp and the gradient histogram, and row 6 is the table. In each case exactly one
    // of the first two rows is shown and at most one diagram.
    std::vector<int> visible;  // rows 0..6
  } cases[] = {
      {0, kCmdTopoDiagramNone, false, {0, 1, 0, 0, 0, 0, 0}},
      {kCmdTopoFilled, kCmdTopoDiagramNone, false, {1, 0, 0, 0, 0, 0, 0}},
      {kCmdTopoGrid, kCmdTopoProfileDiagram, false, {1, 0, 1, 0, 0, 0, 0}},
      {kCmdTopoProfiles, kCmdTopoZHistogram, false, {1, 0, 0, 1, 0, 0, 0}},
      {kCmdTopoShaded, kCmdTopoCurveOfTp, false, {1, 0, 0, 0, 1, 0, 0}},
      {0, kCmdTopoGradientHistogram, false, {0, 1, 0, 0, 0, 1, 0}},
      {0, kCmdTopoProfileDiagram, true, {0, 1, 1, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "display " << c.display << " diagram " << c.diagram << " table " << c.table);
    if (c.display) {
      bar->m_display.PressButton(kCmdTopo3d, TRUE);
      bar->m_display.SelectPopupItemById(kCmdTopo3d, c.display);
    } else {
      bar->m_display.PressButton(kCmdTopo2d, TRUE);
    }
    bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, c.diagram);
    bar->UpdateControls();  // the table button is there for the profile only
    bar->m_table.PressButton(kCmdTopoShowTable, c.table);
    Command(kCmdTopoDiagram);
    for (int row = 0; row < CTopographyView::kPaneCount; ++row) {
      // The view's own record of a row and the real state of its window are checked separately, as
      // one could change without the other.
      EXPECT_EQ(view_->IsRowVisible(row) != 0, c.visible[static_cast<size_t>(row)] != 0) << "row " << row;
      EXPECT_EQ(::IsWindowVisible(view_->GetPane(row)->m_hWnd) != 0, c.visible[static_cast<size_t>(row)] != 0)
          << "window of row " << row;
    }
  }
}

// The expected size is put together from the panes' own preferred sizes, so the test holds the
// rule of addition and not the pixels of one layout. The second half shows every row at once to
// measure the weights.
TEST_F(TopographyViewTest, CompositeSizeCountsTheShownPanesAndSetsTheRowWeights) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CTopographyDialogBar* bar = view_->Bar();
  CPaneLayout* layout = view_->GetPaneLayout();
  int gap = 0;
  ASSERT_TRUE(layout->GetSplitterGap(&gap, 1, 0));
  // The table and the surface are fetched through their own getters; the other rows go through
  // GetTopographyPane().
  auto size = [&](int row) {
    RECT r{};
    if (row == CTopographyView::kRowTable) view_->GetTablePane()->GetPreferredSize(&r);
    else if (row == CTopographyView::kRowPseudo3d) view_->GetPseudo3dPane()->GetPreferredSize(&r);
    else view_->GetTopographyPane(row)->GetPreferredSize(&r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  };
  SIZE image{};
  ASSERT_TRUE(view_->GetIsoLinesPane()->GetImageSize(&image));
  // 3D with the profile and the table.
  bar->m_display.PressButton(kCmdTopo3d, TRUE);
  bar->m_display.SelectPopupItemById(kCmdTopo3d, kCmdTopoFilled);
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoProfileDiagram);
  bar->UpdateControls();
  bar->m_table.PressButton(kCmdTopoShowTable, TRUE);
  Command(kCmdTopoDiagram);
  RECT r{};
  ASSERT_TRUE(view_->GetCompositeSize(&r));
  const SIZE surface = size(CTopographyView::kRowPseudo3d), profile = size(CTopographyView::kRowProfile);
  EXPECT_EQ(surface.cx, 500);
  EXPECT_EQ(surface.cy, 250);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  // The width is that of the widest pane, the table included. The image counts even though the 3D
  // display hides its row: the height is the larger of image and surface, plus the profile and the
  // splitter gap.
  EXPECT_EQ(r.right, std::max({image.cx, surface.cx, profile.cx, size(CTopographyView::kRowTable).cx}));
  EXPECT_EQ(r.bottom, std::max(image.cy, surface.cy) + profile.cy + gap) << "the table's height does not count";
  // 2D alone: only the image counts.
  bar->m_display.PressButton(kCmdTopo2d, TRUE);
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoDiagramNone);
  bar->m_table.PressButton(kCmdTopoShowTable, FALSE);
  Command(kCmdTopoDiagram);
  ASSERT_TRUE(view_->GetCompositeSize(&r));
  // With the surface, diagram and table gone, their sizes must drop out of both directions.
  EXPECT_EQ(r.right, image.cx);
  EXPECT_EQ(r.bottom, image.cy + gap);
  // The weights: 60 for the picture rows, 25 the diagrams, 15 the table;
  // shown as the share of a layout of all seven rows.
  for (int row = 0; row < CTopographyView::kPaneCount; ++row) layout->ShowPane(TRUE, 1, row);
  // The weights add up to 60 + 60 + 4 x 25 + 15 = 235, so a height of 2350 gives about 10 pixels
  // per unit: close to 600, 250 and 150 for the three kinds of row. The gaps between the rows take
  // a little, which the tolerances below allow for.
  layout->MoveWindows(RECT{0, 0, 400, 2350}, TRUE);
  std::vector<int> heights;
  for (int row = 0; row < CTopographyView::kPaneCount; ++row) {
    RECT w{};
    ::GetWindowRect(view_->GetPane(row)->m_hWnd, &w);
    heights.push_back(w.bottom - w.top);
  }
  EXPECT_NEAR(heights[0], heights[1], 1);
  EXPECT_NEAR(static_cast<double>(heights[2]) / heights[0], 25.0 / 60.0, 0.03);
  EXPECT_NEAR(static_cast<double>(heights[6]) / heights[0], 15.0 / 60.0, 0.03);
}

// A shown table counts with its width (only its height is left out): a
// table of many profile lines is the widest pane.
TEST_F(TopographyViewTest, CompositeWidthIsTheShownTablesWhenItIsTheWidest) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyDialogBar* bar = view_->Bar();
  bar->m_display.PressButton(kCmdTopo2d, TRUE);
  bar->m_measure.SelectPopupItemById(kCmdTopoDiagram, kCmdTopoProfileDiagram);
  bar->UpdateControls();
  bar->m_table.PressButton(kCmdTopoShowTable, TRUE);
  Command(kCmdTopoDiagram);
  ASSERT_TRUE(view_->IsRowVisible(CTopographyView::kRowTable));
  CTopographyTableView* table = view_->GetTablePane();
  // Sixteen profile lines, each across the full width of the map and 2 further down than the last,
  // make the table wide.
  for (int i = 0; i < 16; ++i) table->SetProfileLine(i, i + 1, TopographyProfileLine{0, 2.0 * i, kSamples - 1, 2.0 * i});
  RECT wide{}, image{}, profile{};
  ASSERT_TRUE(table->GetPreferredSize(&wide));
  ASSERT_TRUE(view_->GetIsoLinesPane()->GetPreferredSize(&image));
  ASSERT_TRUE(view_->GetProfilePane()->GetPreferredSizeWithReadout(&profile));
  // The premise of the test: unless the table really is wider than the image and the profile, the
  // last check would say nothing about it.
  ASSERT_GT(wide.right - wide.left, std::max(image.right - image.left, profile.right - profile.left));
  RECT r{};
  ASSERT_TRUE(view_->GetCompositeSize(&r));
  EXPECT_EQ(r.right, wide.right - wide.left);
}

// The tool chosen for the view goes to its image pane, where the overlay is
// drawn: another tool ends the pane's drawing.
TEST_F(TopographyViewTest, AToolChosenForTheViewReachesTheImagePane) {
  // Kind 3 stands for a drawing in progress. The drawing mouse mode leaves it alone, and mode 0
  // sets it back to 0. The calls go to the view and the state is read from the pane, so the test
  // holds the way between the two.
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CTopographyIsoLinesView* image = view_->GetIsoLinesPane();
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->EnableOverlayEditing(3));
  ASSERT_EQ(image->GetDrawingKind(), 3);
  view_->ResetControlBars(CRecordingViewWithOverlay::kDrawingMouseMode);
  EXPECT_EQ(image->GetDrawingKind(), 3) << "drawing goes on";
  view_->ResetControlBars(0);
  EXPECT_EQ(image->GetDrawingKind(), 0);
}

// The whole way of a run: the command starts the worker, the job is registered with the document,
// and at the end the map, its palette, the valid fraction and the height range have reached the
// panes, the bar and the threshold window.
TEST_F(TopographyViewTest, TheRunEndsInAColouredHeightMapHandedToThePanes) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
  Command(kCmdTopoMaximum);
  ASSERT_NE(view_->GetWorker(), nullptr) << "the generate command starts the worker";
  // The document's current job drops a finished one: read it before asking
  // whether the run (a small stack's, which may be over already) has ended.
  const auto* current = document_->GetCurrentScanJob();
  // The order of reading makes this hold for a quick run too. If the job read above is no longer
  // the worker, the worker must have finished by the time it is asked.
  EXPECT_TRUE(current == view_->GetWorker() || view_->GetWorker()->IsFinished()) << "registered as the running job";
  ASSERT_TRUE(WaitForRun());
  CImageDataStore* map = view_->GetHeightMap();
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(map->HasData());
  EXPECT_EQ(map->GetDataKind(), 3);
  EXPECT_EQ(view_->GetIntensityMap()->GetDataKind(), 4);
  const std::vector<int> levels = ReadPlane(map);
  ASSERT_EQ(levels.size(), static_cast<size_t>(kSamples * kLines));
  // The cap's apex lies above its rim once the form (none) is kept.
  const int apex = levels[static_cast<size_t>(20 * kSamples + 24)], rim = levels[static_cast<size_t>(2 * kSamples + 2)];
  EXPECT_GT(apex, rim);
  EXPECT_GT(view_->GetValidFraction(), 0.9);
  for (int row = 0; row < CTopographyView::kPaneCount; ++row)
    if (CTopographyPane* pane = view_->GetTopographyPane(row))
      EXPECT_DOUBLE_EQ(pane->GetValidFraction(), view_->GetValidFraction()) << row;
  EXPECT_DOUBLE_EQ(view_->GetParameters().intensityScale, 4095.0) << "a 12-bit channel";
  // Height colours in the map's palette: black holes, blue, cyan, green, yellow, red.
  CChannelLookupTables* tables = nullptr;
  ASSERT_TRUE(map->GetPaletteTables(&tables));
  ASSERT_NE(tables, nullptr);
  EXPECT_EQ(tables->GetChannelCount(), 3);
  // The lines are red, green and blue, the columns the knots at the inputs below. Read downwards,
  // the column for 64 is 0, 255, 255, which is cyan, and the one for 192 is 255, 255, 0, which is
  // yellow. The column for 0 is black, so holes stay apart from the lowest height at 1, which is
  // blue.
  const int expected[3][6] = {{0, 0, 0, 0, 255, 255}, {0, 0, 255, 255, 255, 0}, {0, 255, 255, 0, 0, 0}};
  const int input[6] = {0, 1, 64, 128, 192, 255};
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 6; ++k) {
      int knot[2] = {-1, -1};
      ASSERT_TRUE(tables->GetKnot(c, k, knot));
      EXPECT_EQ(knot[0], input[k]) << c << "," << k;
      EXPECT_EQ(knot[1], expected[c][k]) << c << "," << k;
    }
  // GetPaletteTables() handed out a use of the tables; it is given back once the knots are read.
  tables->DropUse();
  // The bar learns the height range and the profile extent.
  EXPECT_DOUBLE_EQ(view_->Bar()->m_zExtent, map->GetIntensityFactor(0));
  EXPECT_DOUBLE_EQ(view_->HeightThresholds()->m_heightRange, map->GetIntensityFactor(0));
}

// Mode 0, the maximum, sets no flag; every other mode sets exactly one. The cases run one after
// another on the same bar, so a flag left over from the mode before would show up as a second one.
TEST_F(TopographyViewTest, TheGenerateModeReachesTheWorkerAsItsFlags) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
  CTopographyDialogBar* bar = view_->Bar();
  struct Case {
    int mode;
    LONG center, first, last, firstMax, lastMax;
  } cases[] = {{0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0, 0}, {2, 0, 1, 0, 0, 0},
               {3, 0, 0, 1, 0, 0}, {4, 0, 0, 0, 1, 0}, {5, 0, 0, 0, 0, 1}};
  // Indexed by mode. The first two entries are placeholders, since modes 0 and 1 have selecting
  // methods of their own.
  const int methods[6] = {0, 0, kCmdTopoThresholdMethod, kCmdTopoLastThreshold, kCmdTopoFirstMaximum,
                          kCmdTopoLastMaximum};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    if (c.mode == 0) bar->SelectGenerateMaximum();
    else if (c.mode == 1) bar->SelectGenerateCenter();
    else bar->SelectGenerateMethod(methods[c.mode]);
    TopographyParameters p;
    // With FALSE the intensity scale keeps its default of 255; the call with TRUE further down
    // takes it from the 12-bit channel and gives 4095.
    ASSERT_TRUE(view_->FillParameters(&p, FALSE));
    EXPECT_EQ(p.modeCenter, c.center);
    EXPECT_EQ(p.modeFirst, c.first);
    EXPECT_EQ(p.modeLast, c.last);
    EXPECT_EQ(p.modeFirstMaximum, c.firstMax);
    EXPECT_EQ(p.modeLastMaximum, c.lastMax);
    EXPECT_DOUBLE_EQ(p.intensityScale, 255.0) << "left at its default when starting";
  }
  bar->SetFitSphere();
  bar->SetFilter(kCmdTopoFilterFft);
  view_->IntensityThresholds()->SetLowerThreshold(0.25);
  TopographyParameters p;
  ASSERT_TRUE(view_->FillParameters(&p, TRUE));
  // The sphere is fit 3, the same number that stands for it in the parameter file.
  EXPECT_EQ(p.fitType, 3);
  EXPECT_EQ(p.filter, kCmdTopoFilterFft);
  EXPECT_DOUBLE_EQ(p.thresholdLow, 0.25);
  EXPECT_DOUBLE_EQ(p.intensityScale, 4095.0);
}

// One plane is not enough for a height map. The worker still starts and finishes, but with a
// result other than done, and the valid fraction is 0.
TEST_F(TopographyViewTest, AStackOfOnePlaneEndsInEmptyPanes) {
  ASSERT_NO_FATAL_FAILURE(Open(1));
  ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
  Command(kCmdTopoMaximum);
  ASSERT_NE(view_->GetWorker(), nullptr);
  ASSERT_TRUE(WaitForRun());
  EXPECT_NE(view_->GetWorker()->GetRunResult(), kTopographyRunDone);
  CImageDataStore* map = view_->GetHeightMap();
  ASSERT_NE(map, nullptr);
  // The map object exists either way. It may hold no data, or data that is zero throughout; the
  // fatal check stops at the first level that is not.
  if (map->HasData())
    for (int level : ReadPlane(map)) ASSERT_EQ(level, 0) << "no partial map";
  EXPECT_DOUBLE_EQ(view_->GetValidFraction(), 0.0);
}

// The settings are given values that differ from one another, so that a value written under the
// wrong name would show. The comparison takes in the order of the lines, their endings and the
// number of decimals.
TEST_F(TopographyViewTest, AParameterFileIsWrittenByteForByte) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
  CTopographyDialogBar* bar = view_->Bar();
  bar->SetInverse(TRUE);
  bar->SetFitCylinder();
  // Tilts are written with three decimals, so 0.0125 appears as 0.013 and -0.5 as -0.500. The FFT
  // cutoff needs eight, or 2.5e-5 would be rounded away to zero.
  bar->m_tiltX = 0.0125, bar->m_tiltY = -0.5;
  bar->SetFillHoles(TRUE);
  bar->SetFilter(kCmdTopoFilterGauss);
  bar->SetFilterSize(3);
  CFftFilterDialog* fft = view_->FftFilter();
  fft->m_cutoff = 2.5e-5, fft->m_degree = 3, fft->m_highpass = 1, fft->m_butterworth = 0;
  view_->IntensityThresholds()->m_lower = 0.125, view_->IntensityThresholds()->m_upper = 0.875;
  bar->SelectGenerateMethod(kCmdTopoFirstMaximum);
  const std::string path = Path("a.tgp");
  ASSERT_TRUE(view_->SaveParametersTo(path.c_str()));
  // The file ends in one zero byte. It is added as a separate string, because building a string
  // from a literal stops at the first zero.
  const std::string expected = std::string(
                                   "Gorm Kvist KQV 770 - Topo parameter file = 1.000\r\n"
                                   "Invert = 1\r\n"
                                   "Fit = 2\r\n"
                                   "TiltCorrectionPitch = 0.013\r\n"
                                   "TiltCorrectionYaw = -0.500\r\n"
                                   "FillHoles = 1\r\n"
                                   "Filter = 2\r\n"
                                   "GaussFilter = 3\r\n"
                                   "FFTFilterCutOff = 0.00002500\r\n"
                                   "FFTFilterDegree = 3\r\n"
                                   "FFTFilterHighpass = 1\r\n"
                                   "FFTFilterButterworth = 0\r\n"
                                   "IntensityThresholdLow = 0.125\r\n"
                                   "IntensityThresholdHigh = 0.875\r\n"
                                   "Mode = 4\r\n") +
                               std::string(1, '\0');
  EXPECT_EQ(Slurp(path), expected);
  EXPECT_TRUE(Shown().empty());
  // Manual tilt and three-point tilt write no fit.
  bar->m_geometry.SelectPopupItemById(kCmdTopoFit, kCmdTopoManualTilt);
  ASSERT_TRUE(view_->SaveParametersTo(path.c_str()));
  // The file has no number for a tilt made by hand: it reads as "no fit", while the slopes have
  // lines of their own.
  EXPECT_NE(Slurp(path).find("\r\nFit = 0\r\n"), std::string::npos);
}

// Loading goes by the names of the lines: the text below starts with Mode, which the saving puts
// last. A header that is absent or names another version does not stop the load.
TEST_F(TopographyViewTest, AParameterFileReadsBackUnderTheLoadRules) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
  CTopographyDialogBar* bar = view_->Bar();
  CFftFilterDialog* fft = view_->FftFilter();
  // This is a format string: the two %d take the filter and the Gauss size of each case.
  const std::string body =
      "Mode = 3\r\nInvert = 1\r\nFit = 3\r\nTiltCorrectionPitch = 0.250\r\nTiltCorrectionYaw = 0.125\r\n"
      "FillHoles = 1\r\nFilter = %d\r\nGaussFilter = %d\r\nFFTFilterCutOff = 0.00001000\r\nFFTFilterDegree = 4\r\n"
      "FFTFilterHighpass = 1\r\nFFTFilterButterworth = 1\r\nIntensityThresholdLow = 0.200\r\n"
      "IntensityThresholdHigh = 0.700\r\n";
  struct Case {
    const char* what;
    const char* header;
    int filter, gauss;
    int barFilter;
    bool fftApplied;
  } cases[] = {
      {"FFT, no header", "", 3, 2, kCmdTopoFilterFft, true},
      {"median with another version", "Gorm Kvist KQV 770 - Topo parameter file = 2.000\r\n", 1, 5,
       kCmdTopoFilterMedian, false},
      {"Gauss keeps the size index for -1", "Gorm Kvist KQV 770 - Topo parameter file = 1.000\r\n", 2, -1,
       kCmdTopoFilterGauss, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pass first sets the bar and the FFT values to something the file does not contain.
    // Without this the values loaded in the case before would pass as freshly loaded.
    bar->SetInverse(FALSE), bar->SetFitNone(), bar->SetFillHoles(FALSE), bar->SelectGenerateMaximum();
    bar->SetFilter(kCmdTopoFilterNone);
    bar->SetFilterSize(6);
    fft->m_cutoff = 5e-5, fft->m_degree = 1, fft->m_highpass = 0, fft->m_butterworth = 0;
    char text[1024];
    std::snprintf(text, sizeof text, body.c_str(), c.filter, c.gauss);
    const std::string path = Path("in.tgp");
    Spit(path, std::string(c.header) + text + std::string(1, '\0'));
    ASSERT_TRUE(view_->LoadParametersFrom(path.c_str()));
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(bar->IsInverse());
    EXPECT_TRUE(bar->IsFitSphere());
    EXPECT_DOUBLE_EQ(bar->m_tiltX, 0.25);
    EXPECT_DOUBLE_EQ(bar->m_tiltY, 0.125);
    EXPECT_TRUE(bar->IsFillHoles());
    EXPECT_EQ(bar->GetFilter(), c.barFilter);
    // The file holds an index and the bar's size is one more. The preset index 6 gives size 7, and
    // -1 in the file leaves it there. A file value of 3 would give 4.
    if (c.barFilter == kCmdTopoFilterGauss) EXPECT_EQ(bar->m_filterSize, c.gauss >= 0 ? c.gauss + 1 : 7);
    // The FFT lines stand in every case's text but take effect only when the filter is the FFT
    // one. Otherwise the presets of degree 1 and cutoff 5e-5 stay.
    EXPECT_EQ(fft->m_degree, c.fftApplied ? 4 : 1);
    EXPECT_DOUBLE_EQ(fft->m_cutoff, c.fftApplied ? 1e-5 : 5e-5);
    EXPECT_DOUBLE_EQ(view_->IntensityThresholds()->m_lower, 0.2);
    EXPECT_DOUBLE_EQ(view_->IntensityThresholds()->m_upper, 0.7);
    EXPECT_EQ(bar->GetGenerateMode(), 3);
    // Besides checking the start, the wait makes sure that the next case does not load into a
    // running computation.
    EXPECT_TRUE(WaitForRun()) << "a loaded file starts a computation";
  }
}

// Loading is all or nothing. The damaged texts are cut or altered copies of a file that was just
// saved, so what remains in them is well formed, and applying even one line of it before the
// damage is found would change the bar.
TEST_F(TopographyViewTest, ADamagedParameterFileChangesNothingAndStartsNothing) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
  // The loop needs a worker that is already finished, to be able to tell that none is started and
  // none is running.
  ASSERT_TRUE(WaitForRun());
  CTopographyDialogBar* bar = view_->Bar();
  const std::string good = Path("good.tgp");
  bar->SetInverse(TRUE);
  bar->SetFitPlane();
  bar->SelectGenerateCenter();
  ASSERT_TRUE(view_->SaveParametersTo(good.c_str()));
  const std::string bytes = Slurp(good);
  // The first text lacks nothing but its last entry, so the load must notice an absent line as
  // well as a bad one. In the third, the 27 characters of the pitch line are replaced in a copy,
  // leaving the saved text whole for the other cases.
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"truncated before Mode", bytes.substr(0, bytes.find("Mode ="))},
      {"cut in half", bytes.substr(0, bytes.size() / 2)},
      {"a pitch that is no number", std::string(bytes).replace(bytes.find("TiltCorrectionPitch = 0.000"), 27,
                                                              "TiltCorrectionPitch = nan")},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The opposite of what the file holds, so that a partly applied file would show in the
    // inversion, the fit or the mode.
    bar->SetInverse(FALSE);
    bar->SetFitNone();
    bar->SelectGenerateMaximum();
    CTopographyWorker* worker = view_->GetWorker();
    const std::string path = Path("bad.tgp");
    Spit(path, c.text);
    EXPECT_FALSE(view_->LoadParametersFrom(path.c_str()));
    // Exactly one message is expected, with the path in quotes on a line of its own.
    EXPECT_EQ(Shown(), std::vector<std::string>{"\"" + path + "\"\nUnable to read from render-property-file."});
    EXPECT_FALSE(bar->IsInverse()) << "nothing applied";
    EXPECT_FALSE(bar->IsFitPlane());
    EXPECT_EQ(bar->GetGenerateMode(), 0);
    // The same worker object, still finished: the refusal came before anything was started.
    EXPECT_EQ(view_->GetWorker(), worker);
    EXPECT_TRUE(worker->IsFinished()) << "no computation started";
  }
}

// Two ways to fail: a folder that does not exist, which the save must report and not create, and a
// name already taken by a directory.
TEST_F(TopographyViewTest, AFailedSaveReportsAndKeepsTheOldFile) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
  const std::string missing = Path("no/such/folder/x.tgp");
  EXPECT_FALSE(view_->SaveParametersTo(missing.c_str()));
  EXPECT_EQ(Shown(), std::vector<std::string>{"\"" + missing + "\"\nUnable to write to the file."});
  // A directory in the target's place stays, and so does the file beside it.
  const std::string old = Path("old.tgp");
  Spit(old, "keep");
  // The directory bears the very name the save is given, so the save can neither open nor replace
  // it.
  std::filesystem::create_directories(Path("taken.tgp"));
  EXPECT_FALSE(view_->SaveParametersTo(Path("taken.tgp").c_str()));
  // Called for its effect: it takes away the message of the failed save. Its wording was checked
  // above.
  Shown();
  EXPECT_EQ(Slurp(old), "keep");
  EXPECT_TRUE(std::filesystem::is_directory(Path("taken.tgp")));
}

// The panes' menus list the two file commands under their status prompts.
TEST(TopographyViewStrings, TheParameterFileCommandsHaveTheirStatusPrompts) {
  // The command's own id also finds its prompt text, so no view is needed here.
  EXPECT_STREQ(FindModuleString(CTopographyView::kCmdLoadParameters), "Load Calculation Parameters");
  EXPECT_STREQ(FindModuleString(CTopographyView::kCmdSaveParameters), "Save Calculation Parameters");
}

// The dialogs are answered from a script and not by a user: the first answer gives a path, the
// second cancels.
TEST_F(TopographyViewTest, TheFileCommandsAskForAFileAndCancelQuietly) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(MakeToolWindows());
  const std::string path = Path("asked.tgp");
  yrel::platform::UiAnswer save;
  save.result = 1, save.text = path;
  yrel::platform::UiAnswer cancel;
  cancel.result = 0;
  // The answers are used up in order, so the save command must come first and each command may ask
  // once.
  yrel::platform::SetUiScript({save, cancel});
  Shown();
  Command(CTopographyView::kCmdSaveParameters);
  // The first 40 characters are the header up to its version number. That is enough to show that
  // the file was written to the path the dialog returned.
  EXPECT_EQ(Slurp(path).substr(0, 40), "Gorm Kvist KQV 770 - Topo parameter file");
  Command(CTopographyView::kCmdLoadParameters);
  const std::vector<yrel::platform::UiCall> calls = yrel::platform::TakeUiCalls();
  // Exactly two calls: the cancelled load asks once and brings up nothing further.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, yrel::platform::UiKind::SaveFile);
  EXPECT_EQ(calls[1].kind, yrel::platform::UiKind::OpenFile);
  EXPECT_NE(calls[0].text.find("*.tgp"), std::string::npos);
}

// A level L above zero becomes (L - 1) x 255 / 4095 in whole numbers, and zeros, the holes, are
// left out. Level 100 gives 25245 / 4095 = 6 and level 3000 gives 186. A map with the single level
// 2048 gives 127 for both ends.
TEST_F(TopographyViewTest, AutomaticHeightThresholdsSpanTheOccupiedLevels) {
  ASSERT_NO_FATAL_FAILURE(OpenAndRun());
  CImageDataStore* map = view_->GetHeightMap();
  struct Case {
    int first, last;  // occupied levels, holes elsewhere
    int low, high;
  } cases[] = {
      {1, 4095, 0, 4094 * 255 / 4095},  // from level 1 to the top: (N - 2) x 255 / (N - 1)
      {100, 3000, 99 * 255 / 4095, 2999 * 255 / 4095},
      {2048, 2048, 2047 * 255 / 4095, 2047 * 255 / 4095},
  };
  std::vector<WORD> row(kSamples);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    for (int y = 0; y < kLines; ++y) {
      for (int x = 0; x < kSamples; ++x) {
        const int k = y * kSamples + x;
        // The levels run from first to last and start again. When both are the same, the remainder
        // is 0 throughout and the map is flat.
        row[static_cast<size_t>(x)] = static_cast<WORD>(c.first + k % (c.last - c.first + 1));
      }
      // A map with fewer samples than the span would not reach the highest level, so it is written
      // by hand. The two samples overwritten held first and first + 1. Should they not come round
      // again, the lowest level is 102 in the second case, and 101 x 255 / 4095 is still 6.
      if (y == 0) row[0] = 0, row[1] = static_cast<WORD>(c.last);  // a hole and the highest level
      ASSERT_TRUE(map->WriteLine(0, 0, 0, y, kSamples, kImageType12Bit, row.data()));
    }
    Command(kCmdTopoAutoZ);
    EXPECT_EQ(view_->HeightThresholds()->m_lower, c.low);
    EXPECT_EQ(view_->HeightThresholds()->m_upper, c.high);
    // The bar keeps its own copy of the two thresholds, which has to follow the window's.
    EXPECT_EQ(view_->Bar()->m_lowerThreshold, c.low);
    EXPECT_EQ(view_->Bar()->m_upperThreshold, c.high);
  }
}

// The surface rendering window's change reaches the lit surface through the
// image window: its record replaces the common part, the view's own tilt,
// rotation and height stay.
TEST_F(TopographyViewTest, TheSurfaceRenderingWindowsRecordReachesTheLitSurface) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  ASSERT_TRUE(bars->ShowToolWindow(kToolTopoRender, TRUE));
  auto* dialog = dynamic_cast<CRenderPropertyDialog*>(bars->GetToolWindow(kToolTopoRender));
  ASSERT_TRUE(dialog && dialog->m_hWnd);
  CTopographyPseudo3dView* surface = view_->GetPseudo3dPane();
  ASSERT_NE(surface, nullptr);
  CRender3dPropertiesEx before;
  before.CopyFrom(surface->GetRenderProperties());
  // Values of the view's own, set before the window speaks up. If the whole record were copied
  // over, the last three checks would find the window's values in their place.
  before.tilt = 30, before.rotation = 45, before.height = 0.5;
  surface->SetRenderProperties(before);
  dialog->m_record.materialShininess = 0.75;
  dialog->m_record.lightDistance = 4.5;
  dialog->m_record.backgroundColor = RGB(1, 2, 3);
  // The window tells its owner, and the messages are then pumped so that the change has reached
  // the surface before it is read.
  dialog->NotifyOwner();
  Pump();
  const CRender3dPropertiesEx& now = surface->GetRenderProperties();
  EXPECT_DOUBLE_EQ(now.materialShininess, 0.75);
  EXPECT_DOUBLE_EQ(now.lightDistance, 4.5);
  EXPECT_EQ(now.backgroundColor, RGB(1, 2, 3));
  EXPECT_DOUBLE_EQ(now.tilt, 30);
  EXPECT_DOUBLE_EQ(now.rotation, 45);
  EXPECT_DOUBLE_EQ(now.height, 0.5);
}

// The first update of the view gives an open rendering window the render
// properties stored in the settings.
TEST_F(TopographyViewTest, TheFirstUpdateLoadsTheStoredRenderPropertiesIntoTheRenderingWindow) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_TRUE(bars->ShowToolWindow(kToolTopoRender, TRUE));
  auto* dialog = dynamic_cast<CRenderPropertyDialog*>(bars->GetToolWindow(kToolTopoRender));
  ASSERT_TRUE(dialog && dialog->m_hWnd);
  CRender3dProperties stored;
  stored.materialShininess = 0.5, stored.lightDistance = 3.5, stored.backgroundColor = RGB(10, 20, 30);
  stored.SaveToProfile();
  // The window's record is made to differ from the stored one in all three fields, so the checks
  // below can only pass if the update loads it.
  dialog->m_record.materialShininess = 0.75, dialog->m_record.lightDistance = 6.0;
  dialog->m_record.backgroundColor = RGB(1, 2, 3);
  // Called by hand, now that the rendering window is open and the settings hold the values to be
  // loaded.
  view_->OnInitialUpdate();
  EXPECT_DOUBLE_EQ(dialog->m_record.materialShininess, 0.5);
  EXPECT_DOUBLE_EQ(dialog->m_record.lightDistance, 3.5);
  EXPECT_EQ(dialog->m_record.backgroundColor, RGB(10, 20, 30));
  // The settings outlive this test, so the defaults are written back for later readers. The checks
  // since the save are not fatal, so this line is reached even if one of them fails.
  CRender3dProperties().SaveToProfile();
}

// The mode's buttons: no contrast and no animation.
TEST_F(TopographyViewTest, TheModeOffersNoContrastOrAnimation) {
  ASSERT_NO_FATAL_FAILURE(Open());
  CImageWindowBars* bars = view_->GetBars();
  ASSERT_NE(bars, nullptr);
  const struct {
    ToolButton button;
    bool enabled;
  } buttons[] = {{ToolButton::kChannels, false}, {ToolButton::kZoom, true},   {ToolButton::kContrast, false},
                 {ToolButton::kPalette, true},   {ToolButton::kOverlay, true}, {ToolButton::kAnimate, false}};
  // The channels button is off as well, while zoom, palette and overlay stay on. The answer is
  // turned into a bool before it is compared.
  for (const auto& b : buttons)
    EXPECT_EQ(bars->Select()->m_tools.IsButtonEnabled(ToolButtonId(b.button)) != 0, b.enabled)
        << ToolButtonId(b.button);
}
