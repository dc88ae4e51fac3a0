// The histogram mode in its image window: the diagrams and the table hold
// the counts of the shown plane for every step, ignore option, mask and
// scaling mode; the panes' colours, the status text, the table's text on
// the clipboard and in files.
#include "dataserver/views/analysis/tests/PrintItemChecks.h"
#include "dataserver/views/analysis/tests/HistogramViewTest.h"
#include "dataserver/views/analysis/tests/PaneHostTest.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dataserver/calc/ByteListRecord.h"
#include "dataserver/calc/ExtractChannelsRecord.h"
#include "dataserver/foundation/ErrorRegistry.h"
#include "dataserver/foundation/ProfileSettings.h"
#include "dataserver/overlay/ChannelColorTable.h"
#include "dataserver/overlay/ChannelLookupTables.h"
#include "dataserver/views/print/PrintProperties.h"
#include "dataserver/overlay/OverlayElement.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/overlay/ViewMapping.h"
#include "dataserver/toolbars/bars/SliceDialogBar.h"
#include "dataserver/views/analysis/HistoScalingDialog.h"
#include "dataserver/views/analysis/MeanOfRoiDiagramView.h"
#include "dataserver/topography/Diagram.h"
#include "dataserver/topography/DiagramSeries.h"
#include "platform/win/Clipboard.h"
#include "platform/win/GlobalMemory.h"
#include "platform/win/VirtualKeys.h"

namespace {

// Splits at line feeds into rows and at tabs into cells. A tab at the end of a row adds no empty
// cell and a line feed at the end of the text adds no empty row, because std::getline then finds
// nothing more to read. So "1\t2\t3\t" gives three cells, which the table test relies on when it
// asks for exactly three per row.
std::vector<std::vector<std::string>> Cells(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // With CRLF line ends the carriage return would otherwise stay in the last cell, or form a
    // cell of its own after a trailing tab, and upset the comparisons of heading texts and cell
    // counts.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream parts(line);
    while (std::getline(parts, cell, '\t')) cells.push_back(cell);
    rows.push_back(cells);
  }
  return rows;
}

// Binary mode keeps CRLF pairs and zero bytes as they are on disk, which the check for the closing
// zero byte needs. A file that cannot be opened comes back as an empty string.
std::string SlurpFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A COLORREF as the 0x00RRGGBB of a 32-bit DIB pixel.
DWORD Bgr(COLORREF c) { return static_cast<DWORD>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }

}  // namespace

// The expected counts are worked out here for the whole intensity range, and the ignore options
// are then applied to them by hand. They are compared with the y series, the two texts of the
// curve, the axis and the table, so a wrong option shows up in the place that misuses it.
TEST_F(HistogramViewTest, DiagramsAndTableHoldTheCountsOfEveryStepAndIgnoreOption) {
  struct Case {
    int type, step;
    bool black, highest, lowest4;
  } cases[] = {{kImageType8Bit, 1, false, false, false},  {kImageType8Bit, 1, true, true, false},
               {kImageType8Bit, 7, false, false, false},  {kImageType8Bit, 64, false, true, false},
               {kImageType8Bit, 4, false, false, true},   {kImageType12Bit, 16, false, false, false},
               {kImageType12Bit, 1, true, false, false},  {kImageType12Bit, 33, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " step " << c.step << " black " << c.black << " highest "
                                    << c.highest << " 4% " << c.lowest4);
    ASSERT_NO_FATAL_FAILURE(Open(c.type));
    // Both data types thus begin with 256 bins: 256 / 1 for 8 bits and 4096 / 16 for 12 bits.
    EXPECT_EQ(view_->Bar()->m_step, c.type == kImageType12Bit ? 16 : 1) << "the mode starts with its step";
    CHistogramDialogBar* bar = view_->Bar();
    bar->SetStep(c.step);
    bar->m_main.PressButton(kCmdHistSkipBlack, c.black);
    bar->m_main.PressButton(kCmdHistSkipWhite, c.highest);
    bar->m_main.PressButton(kCmdHistSkip4Percent, c.lowest4);
    bar->m_main.PressButton(kCmdHistShowTable, TRUE);
    // One command follows after the step and the four buttons are set. The checks below expect it
    // to bring the view in line with the whole state of the bar, not just with the button whose
    // command it is.
    Command(kCmdHistSkipBlack);
    // Four per cent of the plane's pixel count, cut to a whole number. A bin below this floor is
    // expected as 0, while a bin that just reaches it keeps its count. With the option off the
    // floor is 0 and changes nothing.
    const int floor4 = c.lowest4 ? static_cast<int>(kHistSamples * kHistLines * 0.04) : 0;
    std::vector<std::vector<DWORD>> all;
    for (int ch = 0; ch < kHistChannels; ++ch) {
      const std::vector<DWORD> bins = Expected(ch, c.step);
      all.push_back(bins);
      CHistogramDiagramView* pane = view_->GetDiagramPane(ch);
      ASSERT_NE(pane, nullptr);
      ASSERT_NE(pane->GetDiagram(), nullptr);
      CDiagramSeries* y = pane->GetDiagram()->GetYSeries(0);
      // Ignoring black drops bin 0 and ignoring the highest drops the last bin, so the series gets
      // shorter and bin b is found at index b - first. With step 64 there are 256 / 64 = 4 bins.
      // Without the highest the series holds bins 0 to 2.
      const int first = c.black ? 1 : 0, end = static_cast<int>(bins.size()) - (c.highest ? 1 : 0);
      ASSERT_EQ(y->m_last + 1, end - first);
      EXPECT_EQ(pane->GetDiagram()->GetXSeries(0)->GetValue(0), first) << "the x series starts at the first shown bin";
      // Starting at -1 makes the first shown bin the maximum even if its count is 0, so a curve of
      // zeros still names a bin that is really shown.
      long long maximum = -1;
      int maximumBin = 0, low = -1, high = -1;
      for (int b = first; b < end; ++b) {
        const long long v = static_cast<long long>(bins[static_cast<size_t>(b)]) < floor4 ? 0 : bins[static_cast<size_t>(b)];
        ASSERT_EQ(y->GetValue(b - first), v) << "bin " << b;
        // The strict comparison keeps the lowest bin when several share the highest count, and the
        // curve's text has to settle ties in the same way.
        if (v > maximum) maximum = v, maximumBin = b;
        // Tracks the first and last bin that still have a count after the four per cent floor. Low
        // is set once and high moves on with each further hit.
        if (v) high = b, low = low < 0 ? b : low;
      }
      char text[128];
      // The texts speak of intensities, not bins. A bin is named by its lowest intensity, so bin 3
      // at step 64 is given as 192.
      std::snprintf(text, sizeof text, "Maximum frequency is %lld at Intensity = %d .", maximum, maximumBin * c.step);
      EXPECT_EQ(pane->GetCurve().MaximumText({c.step, c.black, c.highest, c.lowest4, kHistSamples * kHistLines}), text);
      // Low stays -1 if no shown bin has a count. There is no range to name then, and the text is
      // not compared.
      if (low >= 0) {
        std::snprintf(text, sizeof text, "Values found from Minimum = %d  to Maximum = %d .", low * c.step, high * c.step);
        EXPECT_EQ(pane->GetCurve().RangeText({c.step, c.black, c.highest, c.lowest4, kHistSamples * kHistLines}), text);
      }
      CDiagramAxis* x = pane->GetDiagram()->GetXAxis();
      // The end of the axis is the exact quotient, not a whole number of bins: 256 / 7 gives about
      // 36.57.
      EXPECT_DOUBLE_EQ(x->GetFullMaximum(), (c.type == kImageType12Bit ? 4096.0 : 256.0) / c.step);
      // The axis runs over bins and its labels give their intensities: the
      // last label lies near the channel's top intensity, not its bin count.
      const double top = c.type == kImageType12Bit ? 4096.0 : 256.0;
      double last = -1;
      // GetTickLabel returns null after the last label, which ends the loop, and the bound of 100
      // stops it if that never happens. The label's string belongs to the caller, hence the
      // StrFree in each round.
      for (int i = 0; i < 100; ++i) {
        char* label = x->GetTickLabel(i);
        if (!label) break;
        last = std::atof(label);
        StrFree(&label);
      }
      // For 8 bits at step 7 the last label has to lie between 192 and 256. An axis labelled with
      // bin numbers would stop near 36 and fail here.
      EXPECT_GE(last, 0.75 * top);
      EXPECT_LE(last, top);
    }
    // The table: the intensity, then one column per channel, one row per bin.
    const auto rows = Cells(TableText(view_->GetTablePane()));
    // The ignore options do not shorten the table: it lists the bins that the diagrams leave out
    // as well, with their full counts. The one extra row is the heading.
    ASSERT_EQ(rows.size(), all[0].size() + 1);
    CSafeString name;
    view_->GetChannelName(1, &name);
    EXPECT_EQ(rows[0][0], "Intensity ");
    // Column 0 is the intensity, so channel 1 stands in column 2. The blank at the end belongs to
    // the heading text.
    EXPECT_EQ(rows[0][2], std::string("Absolute Frequency ") + static_cast<const char*>(name) + " ");
    for (size_t b = 0; b < all[0].size(); ++b) {
      ASSERT_EQ(rows[b + 1].size(), 3u);
      EXPECT_EQ(std::atof(rows[b + 1][0].c_str()), static_cast<double>(b * c.step));
      for (int ch = 0; ch < kHistChannels; ++ch)
        EXPECT_EQ(std::atof(rows[b + 1][static_cast<size_t>(ch + 1)].c_str()), all[static_cast<size_t>(ch)][b]) << b;
    }
    // The next round opens a view again with another data type, so what this round opened has to
    // go first.
    Renew();
  }
}

// The mask may come from either of two buffers, and the bar's mask button decides which one
// counts. The four cases pair both buffers with a pattern and its inverse, so neither a swapped
// buffer nor a swapped meaning of the mask byte can pass.
TEST_F(HistogramViewTest, OnlyPixelsWhoseMaskByteIsZeroAreCounted) {
  struct Case {
    bool ink, inverted;
  } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ink " << c.ink << " inverted " << c.inverted);
    std::vector<BYTE> mask(static_cast<size_t>(kHistSamples) * kHistLines);
    // The pattern is the block x < 20, y > 10. Not inverted, its pixels get 0 and are counted: (5,
    // 20) gives 0 and (25, 20) gives 0xFF. Inverted, the two change places.
    for (int y = 0; y < kHistLines; ++y)
      for (int x = 0; x < kHistSamples; ++x)
        mask[static_cast<size_t>(y) * kHistSamples + x] = ((x < 20 && y > 10) != c.inverted) ? 0 : 0xFF;
    // With the button down the ink mask in buffer 0xe0 applies, with it up the region mask in
    // buffer 0xd0. The unused one is cleared, so the counts cannot come from a mask left there by
    // an earlier case.
    view_->Bar()->m_drawing.PressButton(kCmdHistMask, c.ink);
    CRowBuffer* buffer = Display()->GetRowBuffer(c.ink ? 0xe0 : 0xd0);
    CRowBuffer* other = Display()->GetRowBuffer(c.ink ? 0xd0 : 0xe0);
    other->Clear();
    ASSERT_TRUE(buffer->Resize(kHistSamples, kHistLines, 1, TRUE));
    for (int y = 0; y < kHistLines; ++y)
      std::memcpy(buffer->GetRow(y), mask.data() + static_cast<size_t>(y) * kHistSamples, kHistSamples);
    ASSERT_NO_FATAL_FAILURE(ExpectDiagramsCount(mask));
  }
}

// Runs the whole path of the fill tool: an outline in the overlay, a click inside it, ink in
// buffer 0xe0, and from there new counts. The ink is read back and handed to the count check as it
// is, so the diagrams are held to the mask that was really drawn.
TEST_F(HistogramViewTest, TheFillToolInksTheImageMaskInsideAnOutlineAndTheHistogramsCountTheRest) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  CHistogramDialogBar* bar = view_->Bar();
  bar->m_main.PressButton(kCmdHistArea, TRUE);
  Command(kCmdHistArea);
  ClickMaskButton(true);
  ASSERT_TRUE(bar->IsSingleChannelMask());
  CVectorOverlay* overlay = view_->ImageOverlay();
  ASSERT_NE(overlay, nullptr);
  const OverlayPoint knots[] = {{10, 5}, {30, 25}};
  overlay->AddElement(kOverlayRectangle, 2, knots);
  // The pane gets a fixed size and is painted at once, because the click is placed through the
  // overlay's view mapping, which has to fit the pane as it is shown.
  CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
  ::MoveWindow(pane->m_hWnd, 0, 0, 300, 300, TRUE);
  ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  bar->SelectFloodFill();
  Command(kCmdHistFloodFill);
  ASSERT_NE(overlay->GetViewMapping(), nullptr);
  POINT at{};
  // The middle of the outline in image coordinates, (10 + 30) / 2 and (5 + 25) / 2, turned into
  // the window position that the mouse messages carry.
  ASSERT_TRUE(overlay->GetViewMapping()->ImageToWindow(POINT{20, 15}, &at));
  ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  Pump();
  const CRowBuffer* ink = Display()->GetRowBuffer(0xe0);
  ASSERT_EQ(ink->GetRows(), kHistLines);
  ASSERT_EQ(ink->GetColumns(), kHistSamples);
  std::vector<BYTE> mask(static_cast<size_t>(kHistSamples) * kHistLines);
  int wrong = 0;
  for (int y = 0; y < kHistLines; ++y)
    for (int x = 0; x < kHistSamples; ++x) {
      const BYTE v = ink->GetRow(y)[x];
      mask[static_cast<size_t>(y) * kHistSamples + x] = v;
      // Only pixels clearly on one side are judged. Columns 12 to 28 and rows 7 to 23 must be
      // inked, and pixels more than one beyond the outline must be bare. The band around the
      // outline itself is left open, since its exact pixels depend on how the line is drawn.
      if (x > 11 && x < 29 && y > 6 && y < 24) wrong += v == 0;
      if (x < 9 || x > 31 || y < 4 || y > 26) wrong += v != 0;
    }
  EXPECT_EQ(wrong, 0) << "the fill inks the ink mask inside the outline only";
  // The mask picks bits 4 to 11 of the display mode, the part that tells which buffer is shown.
  // The other bits may hold anything.
  EXPECT_EQ(Display()->Parameters().m_displayMode & 0xFF0, 0xd0u) << "the pane shows the measurement again";
  ASSERT_NO_FATAL_FAILURE(ExpectDiagramsCount(mask));
}

// Draws each pane twice into a bitmap and compares the number of black pixels, with the
// enlargement as the only difference. The enlargement is changed through the profile, so the test
// also shows that a pane takes up a changed setting when it next draws.
TEST_F(HistogramViewTest, PrintedTextsGrowWithThePanesFontEnlargement) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  constexpr int kSide = 600;
  // The rows that hold only texts: the whole diagram pane, the scatter
  // pane's legend band at the bottom (its cells are black too).
  struct Case {
    const char* section;
    CRecordingView* pane;
    int firstRow;
  } cases[] = {{"HistoDiagramPrintProperties", view_->GetDiagramPane(0), 0},
               {"HistoScatterPrintProperties", view_->GetScatterPane(), kSide - 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    // Each call draws on a surface of its own, so ink from the plain run cannot add to the
    // enlarged one. Only rows from firstRow down are counted.
    auto ink = [&](double enlargement) {
      WriteProfileDouble(c.section, "Font enlargment", enlargement, 5);
      Surface surface(kSide, kSide);
      CDC dc(surface.dc());
      const RECT rect{0, 0, kSide, kSide};
      EXPECT_TRUE(c.pane->DrawToMetafile(&dc, 0, &rect, 2.0, 2.0));
      int dark = 0;
      for (int y = c.firstRow; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) dark += surface.Pixel(x, y) == 0;
      return dark;
    };
    const int plain = ink(1.0), enlarged = ink(2.0);
    // A pane that draws no text would leave two counts of 0. This lower bound makes sure there is
    // something to compare.
    EXPECT_GT(plain, 100);
    // More than 1.3 times the ink is asked for, in whole numbers: a plain count of 200 needs at
    // least 261.
    EXPECT_GT(enlarged, plain * 13 / 10) << "texts twice as large leave more ink";
  }
}

// The diagram's print item offers the histogram diagrams' print
// properties, its picture is the pane at its size, and it paints on the
// view's background.
TEST_F(HistogramViewTest, TheDiagramPaneHasItsPrintMenuItsPictureSizeAndTheViewsBackground) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  CHistogramDiagramView* pane = view_->GetDiagramPane(0);
  ExpectPrintMenuOnItemZeroOnly(*pane, view_);
  EXPECT_STREQ(pane->GetPrintProperties()->Section(), "HistoDiagramPrintProperties");

  RECT client{}, picture{};
  ::GetClientRect(pane->m_hWnd, &client);
  double scale = 0;
  DWORD flags = 7;
  // The picture may be larger than the pane's client area but not smaller, and it is not scaled.
  // Item 0 is the pane's only print item, so the same question for item 1 has to fail.
  ASSERT_TRUE(pane->CalcMetafileExtent(0, &picture, &scale, &flags));
  EXPECT_GE(picture.right, client.right);
  EXPECT_GE(picture.bottom, client.bottom);
  EXPECT_DOUBLE_EQ(scale, 1.0);
  EXPECT_FALSE(pane->CalcMetafileExtent(1, &picture, &scale, &flags));

  const COLORREF grey = RGB(40, 40, 40);
  view_->SetBackgroundColor(grey);
  auto surface = DrawIntoSurface(pane);
  EXPECT_EQ(surface->Pixel(1, 1), Bgr(grey)) << "the corner outside the plot is the view's background";
  view_->SetBackgroundColor(RGB(255, 255, 255));
}

// The same print item is drawn twice, once on a metafile recorder and once on a bitmap. The pane
// has to refuse the first and return FALSE, and paint its lines on the second.
TEST_F(HistogramViewTest, TheAreaValuesBlockIsPrintedButNotPutIntoAMetafile) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  // The arguments are the area in square metres, the standard deviation and the mean, in this
  // order. 2e-8 square metres are 0.02 square millimetres.
  view_->Bar()->SetStatistics(2e-8, 3.5, 42.7);
  CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
  const RECT rect{0, 0, 400, 200};
  HDC recorder = ::CreateMetaFileA(nullptr);
  ASSERT_NE(recorder, nullptr);
  {
    // The CDC lives in a block of its own, so it is gone before CloseMetaFile ends the recording
    // and makes the device context handle invalid.
    CDC dc(recorder);
    EXPECT_FALSE(pane->DrawToMetafile(&dc, 1, &rect, 1.0, 1.0));
  }
  ::DeleteMetaFile(::CloseMetaFile(recorder));
  Surface surface(400, 200);
  ::PatBlt(surface.dc(), 0, 0, 400, 200, WHITENESS);
  CDC dc(surface.dc());
  ASSERT_TRUE(pane->DrawToMetafile(&dc, 1, &rect, 1.0, 1.0));
  // The surface was painted white first, so black pixels can only come from the text. Rows holding
  // ink are counted apart from the pixels, which tells three tall lines from one long one.
  int dark = 0, rows = 0;
  for (int y = 0; y < 200; ++y) {
    int inRow = 0;
    for (int x = 0; x < 400; ++x) inRow += surface.Pixel(x, y) == 0;
    dark += inRow, rows += inRow > 0;
  }
  EXPECT_GT(dark, 50) << "the three value lines in black";
  EXPECT_GT(rows, 3 * 20) << "three lines of 36-point text";
}

// Each value row is centred up and down in its third of the rectangle.
TEST_F(HistogramViewTest, EachValueRowIsCentredInItsShareOfTheBlock) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->SetStatistics(2e-8, 3.5, 42.7);
  CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
  Surface surface(400, 300);
  ::PatBlt(surface.dc(), 0, 0, 400, 300, WHITENESS);
  const int points = 20;
  // The measured block holds the three rows without extra space, so a third of its height is one
  // line of text.
  const SIZE block = pane->MeasureValues(surface.dc(), points);
  const int line = block.cy / 3;
  ASSERT_GT(line, 10);
  // Each row's share three lines high: its text the middle line.
  const int band = 3 * line;
  const RECT rect{10, 5, 390, 5 + 3 * band};
  // The drawing rectangle must fit on the surface, or rows at its lower end would not be seen by
  // the count.
  ASSERT_LT(rect.bottom, 300);
  ASSERT_TRUE(pane->DrawValues(surface.dc(), points, rect));
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    // Splits each share into three equal parts. With a line height of 16 the band is 48 high and
    // the text belongs in rows 16 to 31 of it. Text set at the top or bottom of the share would
    // give dark pixels outside.
    const int top = rect.top + row * band, text = top + (band - line) / 2;
    int inside = 0, outside = 0;
    for (int y = top; y < top + band; ++y)
      for (int x = 0; x < 400; ++x) {
        const bool dark = surface.Pixel(x, y) == 0;
        if (y >= text && y < text + line) inside += dark;
        else outside += dark;
      }
    EXPECT_GT(inside, 30) << "the row's text";
    EXPECT_EQ(outside, 0) << "nothing above or below it in its share";
  }
}

// A reset of the mode gives new regions the bar's colour and leaves the
// regions drawn before as they were.
TEST_F(HistogramViewTest, AResetGivesNewRegionsTheBarsColourAndKeepsTheOldOnes) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  CVectorOverlay* overlay = view_->ImageOverlay();
  overlay->SetColor(static_cast<int>(RGB(255, 0, 0)), FALSE);
  const OverlayPoint knots[] = {{8, 3}, {26, 20}};
  ASSERT_TRUE(overlay->AddElement(kOverlayRectangle, 2, knots));
  ASSERT_EQ(overlay->GetElementColor(0), RGB(255, 0, 0));
  CHistogramDialogBar* bar = view_->Bar();
  // Only the popup's selection changes and no command is sent, so the overlay can learn the new
  // colour from nothing but the reset that follows.
  ASSERT_TRUE(bar->m_drawing.SelectPopupItemByValue(kCmdHistColor, static_cast<int>(RGB(0, 0, 255))));
  view_->ResetModeAndDisplay();
  EXPECT_EQ(overlay->GetElementColor(0), RGB(255, 0, 0)) << "the old region keeps its colour";
  const OverlayPoint other[] = {{30, 25}, {40, 35}};
  ASSERT_TRUE(overlay->AddElement(kOverlayRectangle, 2, other));
  EXPECT_EQ(overlay->GetElementColor(1), RGB(0, 0, 255)) << "a new region takes the bar's";
}

// The bar's commands sent to the image pane itself.
TEST_F(HistogramViewTest, TheImagePaneAnswersTheBarsCommandsSentToIt) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  CHistogramDialogBar* bar = view_->Bar();
  bar->m_main.PressButton(kCmdHistArea, TRUE);
  Command(kCmdHistArea);
  CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
  // The messages go straight to the image pane's window instead of through the fixture's Command,
  // as happens when the pane has the focus. Pump then lets queued work finish before the results
  // are read.
  auto send = [&](UINT command) {
    ::SendMessage(pane->m_hWnd, WM_COMMAND, command, 0);
    Pump();
  };
  // A drawing tool.
  bar->m_drawing.PressButton(kCmdHistRectangle, TRUE);
  send(kCmdHistRectangle);
  // The drawing kinds met in these tests are 10 for the rectangle, 1 for selection and 0 for no
  // drawing.
  EXPECT_EQ(pane->GetDrawingKind(), 10);
  // The mouse zoom ends drawing, the bar's tool goes up.
  send(CRecordingViewWithZoom::kMouseZoom);
  EXPECT_EQ(pane->GetDrawingKind(), 0);
  EXPECT_FALSE(bar->IsRectangleTool());
  // A limit field: the limits go into the display.
  bar->m_lowThreshold = 33, bar->m_highThreshold = 177;
  send(kHistLowEdit);
  // Elements 2 and 3 of the default range hold the lower and the upper limit.
  EXPECT_EQ(Display()->Parameters().m_defaultRange[2], 33);
  EXPECT_EQ(Display()->Parameters().m_defaultRange[3], 177);
  // 1092: the values as text on the clipboard.
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  ::CloseClipboard();
  // The fractions are chosen to tell cutting from rounding: 12.9 must appear as 12 and 3.7 as 3.
  // The area is turned from square metres into square millimetres and keeps four decimals.
  bar->SetStatistics(2e-8, 3.7, 12.9);
  send(CHistogramAreaMeasureView::kCmdCopyAreaValues);
  std::string text;
  ASSERT_TRUE(::OpenClipboard(nullptr));
  // The clipboard was emptied before the command, so older text cannot pass for the result.
  // Without CF_TEXT data the string stays empty and the comparison fails. The handle remains the
  // clipboard's, so it is unlocked but not freed.
  if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
    text = static_cast<const char*>(GlobalLock(data));
    GlobalUnlock(data);
  }
  ::CloseClipboard();
  EXPECT_EQ(text, "Mean :\t12\r\nStandard deviation :\t3\r\nArea :\t0.0200\tmm x mm ");
}

TEST_F(HistogramViewTest, AResetKeepsZoomingAndRegionEditingAndReleasesTheOtherTools) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  // Pairs the mouse mode before a reset with the one after it. Mode 1 is region editing and mode 2
  // zooming, and both survive. Modes 3 and 4 fall back to 0.
  struct Case {
    int before, after;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // ResetControlBars puts the view into the given mouse mode. The assertion after it makes sure
    // that the reset really starts from there.
    view_->ResetControlBars(c.before);
    ASSERT_EQ(view_->GetMouseMode(), c.before);
    view_->ResetModeAndDisplay();
    EXPECT_EQ(view_->GetMouseMode(), c.after);
  }
  // The drawing tools are released and the image pane draws nothing new.
  view_->Bar()->m_drawing.PressButton(kCmdHistRectangle, TRUE);
  Command(kCmdHistRectangle);
  ASSERT_EQ(view_->GetAreaMeasurePane()->GetDrawingKind(), 10);
  view_->ResetModeAndDisplay();
  EXPECT_FALSE(view_->Bar()->IsRectangleTool());
  EXPECT_EQ(view_->GetAreaMeasurePane()->GetDrawingKind(), 0);
}

// A rectangle drawn with the mouse in the image pane, in single-channel and
// in scatter mode: once it is finished the bar's rectangle button is up and
// its selection button down, and the pane selects.
TEST_F(HistogramViewTest, AFinishedImageRegionHandsTheBarBackToSelection) {
  for (const bool scatter : {false, true}) {
    SCOPED_TRACE(scatter);
    ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
    CHistogramDialogBar* bar = view_->Bar();
    if (scatter) {
      // The two source channels are chosen before the scatter command is sent, so that the scatter
      // mode starts with a known pair.
      bar->m_sourceChannel1 = 0, bar->m_sourceChannel2 = 1;
      bar->m_main.PressButton(kCmdHistColocalisation, TRUE);
      Command(kCmdHistColocalisation);
      ASSERT_TRUE(view_->IsScatterMode());
    }
    bar->m_main.PressButton(kCmdHistArea, TRUE);
    Command(kCmdHistArea);
    CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
    ::MoveWindow(pane->m_hWnd, 0, 0, 300, 300, TRUE);
    ::RedrawWindow(pane->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    bar->m_drawing.PressButton(kCmdHistRectangle, TRUE);
    Command(kCmdHistRectangle);
    ASSERT_EQ(pane->GetDrawingKind(), 10);
    CVectorOverlay* overlay = view_->ImageOverlay();
    ASSERT_NE(overlay, nullptr);
    // The overlay has to start empty, because the checks below take element 0 to be the rectangle
    // drawn by the mouse.
    ASSERT_EQ(overlay->GetElementCount(), 0);
    ASSERT_NE(overlay->GetViewMapping(), nullptr);
    POINT from{}, to{};
    // The drag is planned in image coordinates and mapped to the window, so the finished element
    // can be compared with the same numbers, whatever zoom the pane has chosen.
    ASSERT_TRUE(overlay->GetViewMapping()->ImageToWindow(POINT{10, 5}, &from));
    ASSERT_TRUE(overlay->GetViewMapping()->ImageToWindow(POINT{30, 25}, &to));
    ::SendMessage(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    ::SendMessage(pane->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from.x + to.x) / 2, (from.y + to.y) / 2));
    ::SendMessage(pane->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    ::SendMessage(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
    Pump();
    ASSERT_EQ(overlay->GetElementCount(), 1);
    OverlayElementInfo element;
    ASSERT_TRUE(overlay->GetElement(0, element));
    EXPECT_EQ(element.type, kOverlayRectangle);
    ASSERT_EQ(element.knots.size(), 2u);
    // The corners, in whatever order the rectangle keeps them.
    const OverlayPoint& a = element.knots[0];
    const OverlayPoint& b = element.knots[1];
    // One pixel of play allows for rounding on the way from image to window and back.
    EXPECT_NEAR(std::min(a.x, b.x), 10, 1);
    EXPECT_NEAR(std::min(a.y, b.y), 5, 1);
    EXPECT_NEAR(std::max(a.x, b.x), 30, 1);
    EXPECT_NEAR(std::max(a.y, b.y), 25, 1);
    EXPECT_FALSE(bar->IsRectangleTool());
    EXPECT_TRUE(bar->IsSelectionTool());
    EXPECT_EQ(pane->GetDrawingKind(), 1);
    Renew();
  }
}

TEST_F(HistogramViewTest, TheSpaceKeySwapsSelectionAndFillWhileRegionsAreEditedWithInk) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  CHistogramDialogBar* bar = view_->Bar();
  ClickMaskButton(true);
  // The key goes to the view's own window, not to a pane, so the view itself has to handle it.
  auto space = [&] {
    ::SendMessage(view_->m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    Pump();
  };
  bar->SelectSelectionTool();
  Pump();
  // Ink is on and the selection tool is chosen, so only the mouse mode 0 can keep the space key
  // from swapping here.
  view_->ResetControlBars(0);
  space();
  EXPECT_TRUE(bar->IsSelectionTool()) << "no region editing, no swap";
  view_->ResetControlBars(1);
  space();
  EXPECT_TRUE(bar->IsFloodFillTool());
  EXPECT_FALSE(bar->IsSelectionTool());
  space();
  EXPECT_TRUE(bar->IsSelectionTool());
  EXPECT_FALSE(bar->IsFloodFillTool());
  ClickMaskButton(false);
  // Region editing is set once more after the mask button goes up. The missing ink is then the
  // only thing that can stop the swap.
  view_->ResetControlBars(1);
  space();
  EXPECT_TRUE(bar->IsSelectionTool()) << "without ink, no swap";
}

TEST_F(HistogramViewTest, ASourceColourOfTheBarBecomesItsChannelsColourInTheWindow) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  CHistogramDialogBar* bar = view_->Bar();
  // The rows build on one another. The first two give both channels a colour, the next two switch
  // one channel off each, and the last brings channel 0 back. Colour 0, black, stands for a
  // channel that is off.
  struct Case {
    UINT command;
    int toggle;
    int channel;
    COLORREF colour, expected;
  } cases[] = {{kHistSourceColor1, 0, 0, RGB(0, 0, 255), RGB(0, 0, 255)},
               {kHistSourceColor2, 0, 1, RGB(255, 255, 0), RGB(255, 255, 0)},
               {kHistSourceColor1, 2, 0, RGB(0, 255, 0), 0},
               {kHistSourceColor2, 1, 1, RGB(255, 0, 0), 0},
               {kHistSourceColor1, 0, 0, RGB(0, 255, 255), RGB(0, 255, 255)}};  // on again, with its counts
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " toggle " << c.toggle);
    // The bar moves its sources to switched-on channels: set them again.
    bar->m_sourceChannel1 = 0, bar->m_sourceChannel2 = 1;
    bar->m_channelToggle = c.toggle;
    (c.command == kHistSourceColor1 ? bar->m_sourceColor1 : bar->m_sourceColor2) = c.colour;
    Command(c.command);
    // The table is handed out with a use count, which DropUse gives back. The colour is checked in
    // the store's table and in the display, since both have to follow the bar.
    CChannelColorTable* table = nullptr;
    ASSERT_TRUE(store_->GetChannelColorTable(&table));
    EXPECT_EQ(static_cast<COLORREF>(table->GetChannelColor(c.channel)), c.expected);
    table->DropUse();
    EXPECT_EQ(Display()->GetChannelColor(c.channel), c.expected);
    if (c.expected) {
      // Pane colour and counts are compared only for a channel that is on. Its counts have to be
      // right again even after it has been off.
      EXPECT_EQ(view_->GetDiagramPane(c.channel)->GetCurveColor(), c.expected);
      const std::vector<DWORD> bins = Expected(c.channel, 1);
      CDiagramSeries* y = view_->GetDiagramPane(c.channel)->GetDiagram()->GetYSeries(0);
      for (size_t b = 0; b < bins.size(); ++b) ASSERT_EQ(y->GetValue(static_cast<int>(b)), bins[b]) << b;
    }
    EXPECT_EQ(::IsWindowVisible(view_->GetDiagramPane(c.channel)->m_hWnd) != 0, c.expected != 0);
  }
}

TEST_F(HistogramViewTest, ABadStepOrDataTypeGivesNoHistogramAndNoMessageBox) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  // Throws away the interface calls recorded while the view was opened, so that a message box
  // found below can only come from the bad step.
  yrel::platform::TakeUiCalls();
  // Written into the field directly, past SetStep, so the view itself has to turn the value down.
  view_->Bar()->m_step = 65;
  DWORD* bins = nullptr;
  int count = 0;
  // A failure must leave the output pointer null, because a caller would otherwise use or free
  // bins that were never made.
  EXPECT_FALSE(view_->ComputeHistogram(0, 0, 0, &bins, &count));
  EXPECT_EQ(bins, nullptr);
  view_->RecomputeHistograms(TRUE, -1, -1);
  for (const auto& call : yrel::platform::TakeUiCalls()) EXPECT_NE(call.kind, yrel::platform::UiKind::Box) << call.text;
  Renew();
  ASSERT_NO_FATAL_FAILURE(Open(kImageType16Bit));
  yrel::platform::TakeUiCalls();
  EXPECT_FALSE(view_->ComputeHistogram(0, 0, 0, &bins, &count)) << "16-bit data";
  view_->RecomputeHistograms(TRUE, -1, -1);
  for (const auto& call : yrel::platform::TakeUiCalls()) EXPECT_NE(call.kind, yrel::platform::UiKind::Box) << call.text;
}

TEST_F(HistogramViewTest, TheScalingModeSetsTheTopOfTheFrequencyAxis) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  // Works out each channel's highest count and the highest over the channels. These are the tops
  // expected in the automatic and the shared mode.
  long long own[kHistChannels] = {}, shared = 0;
  for (int ch = 0; ch < kHistChannels; ++ch) {
    for (DWORD v : Expected(ch, 1)) own[ch] = std::max<long long>(own[ch], v);
    shared = std::max(shared, own[ch]);
  }
  struct Case {
    int mode;
    double maximum;
  } cases[] = {{CHistogramView::kScalingAuto, 1000}, {CHistogramView::kScalingShared, 1000}, {CHistogramView::kScalingFixed, 37}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    view_->SetScaling(c.mode, c.maximum);
    EXPECT_EQ(GetProfileLong("Histogram", "ScalingMode", -1, -1, 10), c.mode);
    for (int ch = 0; ch < kHistChannels; ++ch) {
      const double top = view_->GetDiagramPane(ch)->GetDiagram()->GetYAxis()->GetFullMaximum();
      // The maximum handed to SetScaling matters only in the fixed mode. The first two cases pass
      // 1000, and the axis has to ignore it.
      const double expected = c.mode == 0 ? own[ch] : c.mode == 1 ? shared : c.maximum;
      // The tolerance is relative to the expected top, a millionth of it, so small and large
      // counts are judged alike.
      EXPECT_NEAR(top, expected, 1e-6 * expected) << ch;
    }
  }
  // Values out of range are held to it when read.
  WriteProfileLong("Histogram", "ScalingMode", 7);
  WriteProfileDouble("Histogram", "ScalingMaximum", -5.0, 0);
  // A new pane reads the scaling from the profile on its own, without a window or a view. The
  // stored mode 7 comes back as 3 and the stored maximum -5 as 0.
  CHistogramDiagramView pane;
  EXPECT_EQ(pane.GetScalingMode(), 3);
  EXPECT_EQ(pane.GetScalingMaximum(), 0.0);
}

TEST_F(HistogramViewTest, SwitchedOffChannelsHideTheirPanesAndNoneOnShowsPaneZeroInGrey) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  // Black is how a channel is marked as switched off. The change shows in the windows only after
  // UpdatePanes and then LayoutPanes have run.
  Display()->SetChannelColor(0, RGB(0, 0, 0));
  Display()->SetChannelColor(1, RGB(0, 255, 0));
  ASSERT_TRUE(view_->UpdatePanes());
  view_->LayoutPanes();
  EXPECT_FALSE(::IsWindowVisible(view_->GetDiagramPane(0)->m_hWnd));
  EXPECT_TRUE(::IsWindowVisible(view_->GetDiagramPane(1)->m_hWnd));
  EXPECT_EQ(view_->GetDiagramPane(1)->GetCurveColor(), RGB(0, 255, 0));
  Display()->SetChannelColor(1, RGB(0, 0, 0));
  ASSERT_TRUE(view_->UpdatePanes());
  view_->LayoutPanes();
  // With both channels off a pane would normally be hidden, yet pane 0 stays visible, so the view
  // never ends up empty.
  EXPECT_TRUE(::IsWindowVisible(view_->GetDiagramPane(0)->m_hWnd));
  EXPECT_EQ(view_->GetDiagramPane(0)->GetCurveColor(), RGB(127, 127, 127));
}

TEST_F(HistogramViewTest, TheStatusTextGivesTheBinsIntensityRangeAndItsCount) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType12Bit));
  view_->RecomputeHistograms(TRUE, -1, -1);
  CHistogramDiagramView* pane = view_->GetDiagramPane(0);
  // The pane is drawn before the plot rectangle is read, so that the rectangle belongs to a
  // diagram that has been laid out. The surface itself is not looked at.
  auto surface = DrawIntoSurface(pane);
  CDiagram& diagram = *pane->GetDiagram();
  const RECT plot = diagram.GetPlotRect();
  const CDiagramAxis& x = *diagram.GetXAxis();
  // Finds the pixel column that lies a quarter into bin 2. If the axis showed 0 to 256 over 1024
  // pixels, 2.25 would fall on column 9, inside the bin's columns 8 to 11. At step 16 that bin
  // holds the intensities 32 to 47.
  const int px = static_cast<int>(plot.left + (2.25 - x.GetVisibleMinimum()) / (x.GetVisibleMaximum() - x.GetVisibleMinimum()) *
                                                  (plot.right - plot.left));
  CSafeString text;
  ASSERT_TRUE(pane->StatusTextAt(px, (plot.top + plot.bottom) / 2, &text));
  char expected[64];
  std::snprintf(expected, sizeof expected, ", Frequency (32-47) %lu", static_cast<unsigned long>(Expected(0, 16)[2]));
  EXPECT_STREQ(static_cast<const char*>(text), expected);
  EXPECT_FALSE(pane->StatusTextAt(plot.left - 5, plot.top - 5, &text)) << "outside the plot";
}

TEST_F(HistogramViewTest, TheTableGoesToTheClipboardAndToATextFileEndingInOneZeroByte) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_main.PressButton(kCmdHistShowTable, TRUE);
  Command(kCmdHistShowTable);
  const std::string text = TableText(view_->GetTablePane());
  // Two empty texts would be equal too, so the table has to have some length before the copies are
  // compared with it.
  ASSERT_GT(text.size(), 100u);
  Command(kCmdHistCopyTable);
  ASSERT_TRUE(::OpenClipboard(nullptr));
  HANDLE data = ::GetClipboardData(CF_TEXT);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(data))), text);
  GlobalUnlock(data);
  ::CloseClipboard();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "histogram_table";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "bins.txt").string();
  { std::ofstream(path) << "an older file"; }
  // The save command asks for a file name. The scripted answer confirms that question with the
  // path, where an older file already lies that has to be replaced.
  yrel::platform::UiAnswer answer;
  answer.result = IDOK;
  answer.text = path;
  yrel::platform::SetUiScript({answer});
  Command(kCmdHistSaveTable);
  // The zero byte is added as a string of length 1, because a "\0" literal would count as empty
  // and add nothing.
  EXPECT_EQ(SlurpFile(path), text + std::string(1, '\0'));
  // The folder "missing" is never created, so the file cannot be opened. The call has to say so by
  // returning FALSE, and the table saved before must remain as it was.
  const std::string blocked = (folder / "missing" / "bins.txt").string();
  EXPECT_FALSE(view_->GetTablePane()->SaveTableTo(blocked.c_str())) << "a failed write is reported";
  EXPECT_EQ(SlurpFile(path), text + std::string(1, '\0'));
  std::filesystem::remove_all(folder);
}

TEST_F(HistogramViewTest, ATablePaneWithoutItsViewsDataRecordsTheUnexpectedErrorAndShowsItOnce) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  for (const auto& call : yrel::platform::TakeUiCalls())
    EXPECT_NE(call.kind, yrel::platform::UiKind::Box) << "a pane with its data shows nothing: " << call.text;
  CHistogramTableView* pane = view_->GetTablePane();
  ASSERT_NE(pane, nullptr);
  // Another text shown before, so the one-time showing starts afresh.
  RecordError(E_FAIL);
  ShowRecordedErrorsOnce();
  yrel::platform::TakeUiCalls();
  // Without its owner the pane cannot reach the view's data, which is the state the error is meant
  // for.
  pane->SetOwner(nullptr);
  EXPECT_EQ(pane->FillTable({}, {}, 0, 0), E_UNEXPECTED);
  EXPECT_EQ(GetRecordedError(), E_UNEXPECTED);
  // Clears what the direct FillTable call recorded, so the box counted below comes from
  // SetTableData alone.
  ClearRecordedError();
  pane->SetTableData({}, {}, 0, 0);
  // The same failure a second time: it must not bring up a second box, hence the single entry
  // expected in the list.
  pane->SetTableData({}, {}, 0, 0);
  std::vector<std::string> boxes;
  for (const auto& call : yrel::platform::TakeUiCalls())
    if (call.kind == yrel::platform::UiKind::Box) boxes.push_back(call.text);
  EXPECT_EQ(boxes, std::vector<std::string>{"Internal program error\nCatastrophic failure"});
  EXPECT_EQ(GetRecordedError(), S_OK) << "shown and taken";
  // The owner is put back before the test ends, so that the view is taken down with its pane
  // attached as usual.
  pane->SetOwner(view_);
}

TEST_F(HistogramViewTest, TheDiagramPaneDrawsTheCurveInItsChannelsColour) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  Display()->SetChannelColor(0, RGB(255, 0, 0));
  Display()->SetChannelColor(1, RGB(0, 255, 0));
  view_->UpdatePanes();
  view_->RecomputeHistograms(TRUE, -1, -1);
  // Half brightness, cut to whole numbers: 255 * 0.5 is 127.5 and becomes 127.
  const COLORREF colours[2] = {RGB(127, 0, 0), RGB(0, 127, 0)};
  for (int ch = 0; ch < kHistChannels; ++ch) {
    CHistogramDiagramView* pane = view_->GetDiagramPane(ch);
    auto surface = DrawIntoSurface(pane);
    const RECT plot = pane->GetDiagram()->GetPlotRect();
    // Counts exact colour matches inside the plot only. The count for the other channel's colour
    // must be 0, which catches curves drawn in the wrong pane as well as swapped colours.
    int own = 0, other = 0;
    for (int y = plot.top; y < plot.bottom; ++y)
      for (int x = plot.left; x < plot.right; ++x) {
        own += surface->Pixel(x, y) == Bgr(colours[ch]);
        other += surface->Pixel(x, y) == Bgr(colours[1 - ch]);
      }
    EXPECT_GT(own, 100) << "the curve in its channel's colour at half brightness";
    EXPECT_EQ(other, 0);
  }
}

// Copies the view, replays the clipboard's metafile at the size of the screen and looks for each
// channel's curve at the place its pane has in the view. A pane recorded at a wrong offset would
// show the other channel's colour or nothing there.
TEST_F(HistogramViewTest, TheClipboardPictureReplaysTheCurvesWhereTheScreenShowsThem) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  Display()->SetChannelColor(0, RGB(255, 0, 0));
  Display()->SetChannelColor(1, RGB(0, 255, 0));
  view_->UpdatePanes();
  view_->LayoutPanes();
  view_->RecomputeHistograms(TRUE, -1, -1);
  ASSERT_TRUE(view_->CopyToClipboard());
  // Pasted on the print sheet: one picture per print item.
  ExpectOwnFormatPicturesAreThePrintItems(*view_, 2);
  const METAFILEPICT picture = ClipboardPicture();
  ASSERT_NE(picture.hMF, nullptr);
  EXPECT_EQ(picture.mm, MM_ANISOTROPIC);
  // The union of the two diagram panes, replayed at screen size.
  RECT all{};
  // The first rectangle is taken as it is and later ones are joined to it. All of them are in the
  // coordinates of the view's window.
  for (int ch = 0; ch < kHistChannels; ++ch) {
    const RECT r = CMultiPaneRecordingView::PaneRectIn(view_->GetDiagramPane(ch), view_->m_hWnd);
    if (::IsRectEmpty(&all)) all = r;
    else ::UnionRect(&all, &all, &r);
  }
  const int w = all.right - all.left, h = all.bottom - all.top;
  // The picture's extents are ten units per pixel, so a width of 400 pixels is given as 4000.
  ASSERT_EQ(picture.xExt, 10 * w);
  ASSERT_EQ(picture.yExt, 10 * h);
  auto played = Replay(picture, w, h);
  ASSERT_NE(played, nullptr);
  for (int ch = 0; ch < kHistChannels; ++ch) {
    CHistogramDiagramView* pane = view_->GetDiagramPane(ch);
    auto screen = DrawIntoSurface(pane);
    const RECT at = CMultiPaneRecordingView::PaneRectIn(pane, view_->m_hWnd);
    const DWORD own = Bgr(ScaleColor(0.5, ch ? RGB(0, 255, 0) : RGB(255, 0, 0)));
    const DWORD other = Bgr(ScaleColor(0.5, ch ? RGB(255, 0, 0) : RGB(0, 255, 0)));
    int onScreen = 0, replayed = 0, foreign = 0;
    for (int y = 0; y < at.bottom - at.top; ++y)
      for (int x = 0; x < at.right - at.left; ++x) {
        onScreen += screen->Pixel(x, y) == own;
        // The picture begins at the corner of the joined rectangle, not at the view's corner, so
        // the pane's position is taken relative to it.
        const DWORD p = played->Pixel(at.left - all.left + x, at.top - all.top + y);
        replayed += p == own, foreign += p == other;
      }
    EXPECT_GT(onScreen, 100) << ch;
    // A quarter of the pixels on screen is enough, because a replayed line need not cover exactly
    // the same pixels.
    EXPECT_GT(replayed, onScreen / 4) << "the replayed pane " << ch << " holds its curve";
    EXPECT_EQ(foreign, 0) << "and not the other channel's";
  }
}

TEST_F(HistogramViewTest, TheAreaPaneShowsTheSamplesAndTheClipboardPictureReplaysThem) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_main.PressButton(kCmdHistArea, TRUE);
  Command(kCmdHistArea);
  CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
  ASSERT_TRUE(::IsWindowVisible(pane->m_hWnd));
  auto screen = DrawIntoSurface(pane);
  // The image at zoom 1 in the middle of the pane: each pixel the grey of channel 0's sample.
  const int ox = (screen->cx_ - kHistSamples) / 2, oy = (screen->cy_ - kHistLines) / 2;
  // Multiplying by 0x010101 puts the sample into all three colour bytes: 0x40 becomes 0x404040.
  // The comparison is exact and goes by position.
  int wrong = 0;
  for (int y = 0; y < kHistLines; ++y)
    for (int x = 0; x < kHistSamples; ++x) wrong += screen->Pixel(ox + x, oy + y) != 0x010101u * SampleValue(0, x, y, levels_);
  EXPECT_EQ(wrong, 0) << "the pane shows the samples where they lie";
  ASSERT_TRUE(view_->CopyToClipboard());
  const METAFILEPICT picture = ClipboardPicture();
  ASSERT_NE(picture.hMF, nullptr);
  // The union of the drawn panes, replayed at screen size.
  RECT all{};
  for (CRecordingView* drawn : {static_cast<CRecordingView*>(pane), static_cast<CRecordingView*>(view_->GetDiagramPane(0)),
                                static_cast<CRecordingView*>(view_->GetDiagramPane(1))}) {
    const RECT r = CMultiPaneRecordingView::PaneRectIn(drawn, view_->m_hWnd);
    if (::IsRectEmpty(&all)) all = r;
    else ::UnionRect(&all, &all, &r);
  }
  const int w = all.right - all.left, h = all.bottom - all.top;
  ASSERT_EQ(picture.xExt, 10 * w);
  auto played = Replay(picture, w, h);
  ASSERT_NE(played, nullptr);
  // The pane's share of the picture holds the samples' greys in the order they lie.
  const RECT at = CMultiPaneRecordingView::PaneRectIn(pane, view_->m_hWnd);
  // The replayed picture is compared by the grey values that occur in it, not pixel by pixel, so
  // it may be shifted or scaled a little without failing.
  std::vector<int> histogram(256, 0), expected(256, 0);
  for (int y = at.top - all.top; y < at.bottom - all.top; ++y)
    for (int x = at.left - all.left; x < at.right - all.left; ++x) {
      const DWORD p = played->Pixel(x, y);
      // Only pixels with three equal colour bytes are greys. Coloured ones are passed over.
      if ((p & 0xFF) == (p >> 8 & 0xFF) && (p & 0xFF) == (p >> 16 & 0xFF)) ++histogram[p & 0xFF];
    }
  for (int y = 0; y < kHistLines; ++y)
    for (int x = 0; x < kHistSamples; ++x) ++expected[static_cast<size_t>(SampleValue(0, x, y, levels_))];
  int present = 0, values = 0;
  // Values 0 and 255 are left out, since a black or white background would supply them even
  // without the image.
  for (int v = 1; v < 255; ++v) values += expected[v] > 0, present += expected[v] > 0 && histogram[v] > 0;
  EXPECT_GT(values, 100);
  EXPECT_EQ(present, values) << "every grey of the image appears in the replayed pane";
}

namespace {

// A session that keeps what the view hands its extractions.
class ExtractingSession : public SessionDouble {
 public:
  // Keeps a copy of the mask bytes, because the record belongs to the caller. Returning null
  // stands for an extraction that yields no new document.
  CRecordingDocument* ExtractUnmaskedDocumentPixels(CRecordingDocument* document, const CByteListRecord& mask) override {
    from = document, pixels = mask.bytes, ++calls;
    return nullptr;
  }
  CRecordingDocument* ExtractUnmaskedScatterDocumentPixels(CRecordingDocument* document,
                                                           const CExtractChannelsRecord& record) override {
    // Shares the document pointer and the counter with the other extraction, so the tests can tell
    // from the count alone that one more call has come.
    from = document, scatter = record, ++calls;
    return nullptr;
  }
  CRecordingDocument* from = nullptr;
  std::vector<BYTE> pixels;
  CExtractChannelsRecord scatter;
  int calls = 0;
};

}  // namespace

TEST_F(HistogramViewTest, CutMaskHandsTheMaskToTheSessionsExtraction) {
  ExtractingSession session;
  // The session lives on this test's stack, so the document must not keep pointing to it. The
  // fixture's own session is put back at the end.
  document_->SetSession(&session);
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  std::vector<BYTE> mask(static_cast<size_t>(kHistSamples) * kHistLines, 0);
  // Sets one byte in three, a pattern that would come out changed if rows were swapped, shifted or
  // dropped on the way.
  for (size_t i = 0; i < mask.size(); i += 3) mask[i] = 0xFF;
  CRowBuffer* region = Display()->GetRowBuffer(0xd0);
  ASSERT_TRUE(region->Resize(kHistSamples, kHistLines, 1, TRUE));
  for (int y = 0; y < kHistLines; ++y)
    std::memcpy(region->GetRow(y), mask.data() + static_cast<size_t>(y) * kHistSamples, kHistSamples);
  Command(kCmdHistCutMask);
  ASSERT_EQ(session.calls, 1);
  EXPECT_EQ(session.from, document_.get());
  EXPECT_EQ(session.pixels, mask) << "the region mask, row by row";
  // In quadrant mode the quadrant of both values below the thresholds is left out.
  view_->Bar()->m_main.PressButton(kCmdHistColocalisation, TRUE);
  Command(kCmdHistColocalisation);
  view_->Bar()->SetQuadrantMode();
  view_->Thresholds()->SetLowerThreshold(0, FALSE, 0.5);
  view_->Thresholds()->SetLowerThreshold(1, FALSE, 0.25);
  Command(kCmdHistCutMask);
  ASSERT_EQ(session.calls, 2);
  const CExtractChannelsRecord& r = session.scatter;
  // The thresholds are fractions of the range up to 255 and are cut to whole numbers: 0.5 gives
  // 127.5 and so 127, 0.25 gives 63.75 and so 63.
  EXPECT_EQ(r.thresholdOne, 127);
  EXPECT_EQ(r.thresholdTwo, 63);
  ASSERT_EQ(r.table.size(), CExtractChannelsRecord::kTableBytes);
  int left = 0;
  for (int two = 0; two < 256; ++two)
    for (int one = 0; one < 256; ++one) {
      // The table has one byte for each pair of values, with the first channel running fastest. As
      // in a mask, a byte other than 0 means left out, here for pairs below both thresholds. That
      // makes 127 * 63 = 8001 pairs, and (127, 10) is already kept.
      const bool out = one < 127 && two < 63;
      left += (r.table[static_cast<size_t>(one + 256 * two)] != 0) == out;
    }
  // The counter goes up for each entry that agrees with the rule, so the whole table is right only
  // at 256 * 256.
  EXPECT_EQ(left, 65536);
  document_->SetSession(&session_);
}

TEST_F(HistogramViewTest, TheScalingDialogSetsTheModeAndMaximumOfEveryDiagram) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->SetScaling(CHistogramView::kScalingAuto, 1000);
  // Both flags start with the opposite of what is expected. If the dialog never opened, the checks
  // would fail instead of passing by chance.
  bool editShownInAuto = true, editShownInFixed = false;
  // The responder plays the user while the dialog is open. It works on the real controls and then
  // gives the button that closes the dialog. A call of another kind is answered with cancel.
  yrel::platform::SetUiResponder([&](const yrel::platform::UiCall& call) {
    yrel::platform::UiAnswer answer;
    answer.result = IDCANCEL;
    if (call.kind != yrel::platform::UiKind::Dialog || !call.window) return answer;
    // Read before the mode is touched, so it shows how the dialog opens in the automatic mode.
    // BM_SETCHECK alone tells the dialog nothing, which is why the click message is sent after it
    // by hand.
    editShownInAuto = ::IsWindowVisible(::GetDlgItem(call.window, CHistoScalingDialog::kMaximumEdit));
    ::SendMessage(::GetDlgItem(call.window, CHistoScalingDialog::kFixed), BM_SETCHECK, BST_CHECKED, 0);
    ::SendMessage(call.window, WM_COMMAND, MAKEWPARAM(CHistoScalingDialog::kFixed, BN_CLICKED),
                  reinterpret_cast<LPARAM>(::GetDlgItem(call.window, CHistoScalingDialog::kFixed)));
    editShownInFixed = ::IsWindowVisible(::GetDlgItem(call.window, CHistoScalingDialog::kMaximumEdit));
    // Setting the text from code clears the edit field's modified mark, so the mark is set again.
    // The message that the field has lost the focus then gives the dialog its occasion to take
    // over the number.
    HWND edit = ::GetDlgItem(call.window, CHistoScalingDialog::kMaximumEdit);
    ::SetWindowTextA(edit, "450");
    ::SendMessageA(edit, EM_SETMODIFY, TRUE, 0);  // as typed
    ::SendMessage(call.window, WM_COMMAND, MAKEWPARAM(CHistoScalingDialog::kMaximumEdit, EN_KILLFOCUS),
                  reinterpret_cast<LPARAM>(edit));
    answer.result = IDOK;
    return answer;
  });
  Command(CHistogramView::kCmdScaling);
  EXPECT_FALSE(editShownInAuto) << "the maximum only in the fixed mode";
  EXPECT_TRUE(editShownInFixed);
  EXPECT_EQ(view_->GetScalingMode(), CHistogramView::kScalingFixed);
  EXPECT_DOUBLE_EQ(view_->GetScalingMaximum(), 450.0);
  // The choice has to reach the profile as well as the view, or it would be lost for panes made
  // later.
  EXPECT_EQ(GetProfileLong("Histogram", "ScalingMode", -1, -1, 10), 2);
  EXPECT_DOUBLE_EQ(GetProfileDouble("Histogram", "ScalingMaximum", -1, -1, 1e10), 450.0);
  for (int ch = 0; ch < kHistChannels; ++ch)
    EXPECT_DOUBLE_EQ(view_->GetDiagramPane(ch)->GetDiagram()->GetYAxis()->GetFullMaximum(), 450.0);
}

// Gives channel 0 a falling curve and expects the histogram to count the values after the table,
// not the raw samples. The expected bins are built from the tables that the store itself hands out
// for the data type.
TEST_F(HistogramViewTest, ValuesAreCountedThroughTheChannelsLookupTable) {
  for (int type : {kImageType8Bit, kImageType12Bit}) {
    SCOPED_TRACE(type);
    ASSERT_NO_FATAL_FAILURE(Open(type));
    CChannelLookupTables* tables = nullptr;
    ASSERT_TRUE(store_->GetLookupTables(&tables));
    ASSERT_NE(tables, nullptr);
    // A falling curve: high values shown dark.
    std::vector<WORD> curve(4096);
    // The curve has 4096 points for both data types. It maps 0 to 4095 and 4095 to 0.
    for (int v = 0; v < 4096; ++v) curve[static_cast<size_t>(v)] = static_cast<WORD>(4095 - v);
    ASSERT_TRUE(tables->SetCurve(0, curve.data()));
    std::vector<WORD> table(4096);
    std::vector<BYTE> bytes(256);
    if (type == kImageType8Bit) ASSERT_TRUE(tables->GetTable8(0, bytes.data(), 0));
    else ASSERT_TRUE(tables->GetTable16(0, table.data(), 0));
    tables->DropUse();
    view_->Bar()->SetStep(2);
    view_->RecomputeHistograms(TRUE, -1, -1);
    // The number of bins is rounded up, so an odd number of levels would still have a bin for its
    // last value. 256 levels give 257 / 2 = 128 bins.
    std::vector<DWORD> expected(static_cast<size_t>((levels_ + 1) / 2), 0);
    for (int y = 0; y < kHistLines; ++y)
      for (int x = 0; x < kHistSamples; ++x) {
        const int v = SampleValue(0, x, y, levels_);
        // The sample goes through the table first and is then divided by the step. A sample that
        // the table turns into 201 is counted in bin 100.
        ++expected[static_cast<size_t>((type == kImageType8Bit ? bytes[static_cast<size_t>(v)] : table[static_cast<size_t>(v)]) / 2)];
      }
    CDiagramSeries* series = view_->GetDiagramPane(0)->GetDiagram()->GetYSeries(0);
    ASSERT_EQ(series->m_last + 1, static_cast<int>(expected.size()));
    int differing = 0;
    for (size_t b = 0; b < expected.size(); ++b) differing += series->GetValue(static_cast<int>(b)) != expected[b];
    EXPECT_EQ(differing, 0);
    // If the curve left the counts as they were, the comparison above would prove nothing.
    EXPECT_NE(expected, Expected(0, 2)) << "the table changes the counts";
    Renew();
  }
}

TEST_F(HistogramViewTest, ASpectralRecordingShowsOneDiagramThatFollowsTheThirdSlider) {
  CImageDataStore* store = nullptr;
  ASSERT_EQ(document_->GetMainStore(&store), 1);
  // The store is marked as spectral before the view is opened, since the number of diagram panes
  // is settled by then.
  store->SetSpectral(TRUE);
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  ASSERT_EQ(view_->GetDiagramPane(1), nullptr);
  ASSERT_NE(view_->Slice(), nullptr);
  for (int lambda : {1, 0}) {
    view_->Slice()->SetThirdSliderRange(0, kHistChannels - 1);
    view_->Slice()->SetThirdSliderPos(lambda);
    // The slider is moved and the view told of the new position by a direct call. The one pane
    // must then show the counts of the channel the slider stands on.
    view_->OnSlicePositions(0, 0, lambda);
    const std::vector<DWORD> bins = Expected(lambda, 1);
    CDiagramSeries* y = view_->GetDiagramPane(0)->GetDiagram()->GetYSeries(0);
    int differing = 0;
    for (size_t b = 0; b < bins.size(); ++b) differing += y->GetValue(static_cast<int>(b)) != bins[b];
    EXPECT_EQ(differing, 0) << "spectral channel " << lambda;
  }
}

TEST_F(HistogramViewTest, PrintItemsAreTheVisiblePanesWithTheAreaValuesOnTheirOwn) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  // Voxels of one micrometre a side give the area measurement a real length to work with.
  store_->SetVoxelSize(1e-6, 1e-6, 1e-6);
  view_->Bar()->m_main.PressButton(kCmdHistArea, TRUE);
  Command(kCmdHistArea);
  ASSERT_TRUE(view_->GetAreaMeasurePane()->MeasureArea());
  const RECT portrait{0, 0, 1200, 1700}, landscape{0, 0, 1700, 1200};
  // Asks for the layout of one item after another until CalcPrintLayout returns FALSE, for an
  // upright and for a wide page. Each item must begin within the page's left edge and end above
  // its lower edge.
  for (const RECT& page : {portrait, landscape}) {
    int items = 0;
    RECT rect{};
    // Both scales are set back to 1 before each call in the loop's condition. The values block
    // leaves them untouched, so it would otherwise be measured with the scale of the item before
    // it.
    double sx = 1, sy = 1;
    int keep = 0, scaled = 0;
    // The values block keeps the scale its caller set.
    while ((sx = sy = 1.0, view_->CalcPrintLayout(items, &page, &rect, &sx, &sy, &keep, &scaled))) {
      EXPECT_GE(rect.left, page.left - 1) << items;
      // The rectangle is in unscaled units, so its height is multiplied by the scale before it is
      // held against the page, with one unit of play for rounding.
      EXPECT_LE(rect.top + (rect.bottom - rect.top) * sy, page.bottom + 1) << items;
      ++items;
    }
    EXPECT_EQ(items, 4) << "two diagrams, the area image and its values";
  }
  // The values block prints, not on metafiles only.
  Surface surface(400, 200);
  CDC dc(surface.dc());
  RECT block{10, 10, 390, 190};
  FillRect(surface.dc(), &block, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Item 3 is the values block: it comes after the two diagrams and the area image.
  ASSERT_TRUE(view_->DrawToMetafile(&dc, 3, &block, 1.0, 1.0));
  int ink = 0;
  for (int y = 10; y < 190; ++y)
    for (int x = 10; x < 390; ++x) ink += surface.Pixel(x, y) == 0;
  EXPECT_GT(ink, 50) << "the value strings in black";
}

// A rebuild that keeps the zoom (a scan's next frame) keeps only a range the
// user zoomed to: an unzoomed frequency axis takes the new counts, so the
// bars reach what "Maximum frequency" says.
TEST_F(HistogramViewTest, ANewFrameShowsItsCountsUnlessTheUserZoomed) {
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->SetScaling(CHistogramView::kScalingAuto, 1000);  // each channel's own counts
  view_->RecomputeHistograms(TRUE, -1, -1);
  CHistogramDiagramView* pane = view_->GetDiagramPane(1);
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->GetDiagram(), nullptr);
  // The old maximum is kept to show later that the new count lies above it. Otherwise an axis that
  // had not moved could pass.
  const long long before = pane->GetCurve().maximum;
  // The next frame: every sample of channel 2 black.
  const std::vector<BYTE> black(kHistSamples, 0);
  for (int y = 0; y < kHistLines; ++y) store_->WriteLine(1, 0, 0, y, kHistSamples, kImageType8Bit, black.data());
  // FALSE asks for the rebuild that keeps the zoom, as opposed to the TRUE used above.
  view_->RecomputeHistograms(FALSE, -1, -1);
  // The pane is fetched again, because a rebuild may replace it.
  pane = view_->GetDiagramPane(1);
  const long long all = static_cast<long long>(kHistSamples) * kHistLines;
  // With a plane of zeros the count of bin 0 is the number of pixels, samples times lines.
  ASSERT_EQ(pane->GetCurve().maximum, all);
  ASSERT_GT(all, before);
  EXPECT_EQ(pane->GetCurve().MaximumText({1, FALSE, FALSE, FALSE, all}),
            "Maximum frequency is " + std::to_string(all) + " at Intensity = 0 .");
  const CDiagramAxis* y = pane->GetDiagram()->GetYAxis();
  EXPECT_GE(y->m_visibleMaximum, static_cast<double>(all)) << "the bar at 0 shown whole";
  EXPECT_EQ(pane->GetDiagram()->GetYSeries(0)->GetValue(0), all);
  // A range the user zoomed to stays.
  pane->GetDiagram()->GetYAxis()->m_visibleMaximum = 10;
  view_->RecomputeHistograms(FALSE, -1, -1);
  EXPECT_EQ(view_->GetDiagramPane(1)->GetDiagram()->GetYAxis()->m_visibleMaximum, 10);
}

TEST_F(HistogramViewTest, TheAreaPaneMarksTheSamplesOutsideTheLimitsInTheBarsThresholdColours) {
  // Declared before the view is opened and alive to the end of the test, so that opening and
  // drawing both take place with it.
  RealDisplayEngine real;
  ASSERT_NO_FATAL_FAILURE(Open(kImageType8Bit));
  view_->Bar()->m_main.PressButton(kCmdHistArea, TRUE);
  Command(kCmdHistArea);
  CHistogramAreaMeasureView* pane = view_->GetAreaMeasurePane();
  ASSERT_TRUE(::IsWindowVisible(pane->m_hWnd));
  constexpr int kLow = 60, kHigh = 180;
  view_->Bar()->m_lowThreshold = kLow, view_->Bar()->m_highThreshold = kHigh;
  Command(kHistLowEdit);
  // Two pairs of colours, one after the other in the same view, show that a second choice replaces
  // the first.
  struct Case {
    COLORREF below, above;
  } cases[] = {{RGB(255, 255, 0), RGB(255, 0, 255)}, {RGB(0, 255, 255), RGB(255, 255, 255)}};
  for (const Case& c : cases) {
    // The user picks both colours in the bar's threshold colour popups.
    ASSERT_TRUE(view_->Bar()->m_lowColor.SelectPopupItemByValue(kCmdHistColor, static_cast<int>(c.below)));
    ASSERT_TRUE(view_->Bar()->m_highColor.SelectPopupItemByValue(kCmdHistColor, static_cast<int>(c.above)));
    // One command after both popups have been set has to bring in both colours.
    Command(kCmdHistColor);
    auto screen = DrawIntoSurface(pane);
    const int ox = (screen->cx_ - kHistSamples) / 2, oy = (screen->cy_ - kHistLines) / 2;
    int below = 0, above = 0, wrong = 0;
    for (int y = 0; y < kHistLines; ++y)
      for (int x = 0; x < kHistSamples; ++x) {
        const int v = SampleValue(view_->Bar()->m_areaChannel, x, y, levels_);
        const DWORD p = screen->Pixel(ox + x, oy + y);
        // The limits themselves are not marked: 59 shows the lower colour and 181 the upper, while
        // 60 and 180 lie within the range. Samples inside it are not checked here.
        if (v < kLow) ++below, wrong += p != Bgr(c.below);
        else if (v > kHigh) ++above, wrong += p != Bgr(c.above);
      }
    EXPECT_GT(below, 100);
    EXPECT_GT(above, 100);
    EXPECT_EQ(wrong, 0) << "the samples below and above the limits show the chosen colours";
  }
}
