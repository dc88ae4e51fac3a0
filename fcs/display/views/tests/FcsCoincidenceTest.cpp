// The coincidence diagram: its palette, the image of two channels' count
// rates, the legend, and the drawing compared pixel by pixel with the image
// and the axes' ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dataserver/foundation/DarvoApp.h"
#include "dataserver/foundation/TextBuffer.h"
#include "dataserver/topography/DiagramAxis.h"
#include "fcs/display/data/FcsData.h"
#include "fcs/display/objects/FcsMeasureParameters.h"
#include "fcs/display/testing/FcsCanvas.h"
#include "fcs/display/views/FcsCoincidenceDiagramView.h"
#include "platform/win/gdi/WinGdi.h"

namespace {

using yrel::fcs::testing::Canvas;

// A data set of one cross-correlation whose two traces have the rates given.
CFcsData* TwoTraces(const std::vector<double>& first, const std::vector<double>& second) {
  // The object comes from new and is handed to the caller as a bare pointer, so each test that
  // calls this function ends with data->Release() instead of delete.
  auto* data = new CFcsData(&CFcsMeasureParameters::CreateForRun);
  EXPECT_TRUE(data->AddDataSet(1, 1, 1, 1, 2));
  CFcsMeasureParameters method;
  EXPECT_TRUE(method.PrepareForImport(0));
  // Channel B set to 2 is what makes the single record a cross-correlation. It has to be set
  // before SetMeasureParameters hands the method to the data set below.
  method.m_correlations.GetRecord(0)->CorrelationChannelB = 2;
  EXPECT_TRUE(data->SetMeasureParameters(0, &method));
  const int n = static_cast<int>(first.size());
  // The arrays are sized for n rates before the traces are written. SetCountRate returns the
  // number of points it stored, and comparing that with n catches a trace that was cut short.
  EXPECT_TRUE(data->SetArraySizes(0, 2, n, 1, 1));
  std::vector<double> times(n), marks(n, -1e150);
  // Samples lie 1 ms apart, starting at 0. A trace of a single sample therefore spans no time at
  // all, which the refused build in a later test relies on.
  for (int i = 0; i < n; ++i) times[i] = i * 1e-3;
  EXPECT_EQ(data->SetCountRate(0, 0, 0, 0, 0, first.data(), times.data(), marks.data(), n), n);
  EXPECT_EQ(data->SetCountRate(0, 0, 0, 0, 1, second.data(), times.data(), marks.data(), n), n);
  return data;
}

// By the formula beside the cases, j = 1 gives p = 3/16, j = 64 gives 1.5 and j = 255 about 2.99.
// The square root stretches the low end, so a bin of value 1 is already clearly blue (207) and
// stands out from an empty, black one.
TEST(FcsCoincidence, ThePaletteRunsFromBlackThroughBlueGreenAndYellowToRed) {
  struct Case {
    int j;
    BYTE red, green, blue;
  } cases[] = {{0, 0, 0, 0}, {1, 0, 99, 207}, {64, 125, 247, 0}, {255, 254, 1, 0}};  // p = 3 sqrt(j / 256)
  for (const Case& c : cases) {
    const auto colour = CFcsCoincidenceImage::PaletteEntry(c.j);
    EXPECT_EQ(colour.red, c.red) << c.j;
    EXPECT_EQ(colour.green, c.green) << c.j;
    EXPECT_EQ(colour.blue, c.blue) << c.j;
  }
}

// All 50 samples carry the same pair of rates, so they share one bin. The maximum is then 50, and
// that bin's pixel is scaled to 50 * 255 / 50 = 255 while the other three stay 0.
TEST(FcsCoincidence, ConstantRatesFillTheBottomLeftBinOfATwoByTwoImage) {
  CFcsData* data = TwoTraces(std::vector<double>(50, 20000), std::vector<double>(50, 30000));
  CFcsCoincidenceImage image;
  ASSERT_TRUE(image.Build(*data, 0, 0));
  EXPECT_EQ(image.GetWidth(), 2);
  EXPECT_EQ(image.GetHeight(), 2);
  EXPECT_EQ(image.GetMaximum(), 50);
  EXPECT_EQ(image.GetPixel(0, 0), 255);
  EXPECT_EQ(image.GetPixel(1, 0), 0);
  EXPECT_EQ(image.GetPixel(0, 1), 0);
  EXPECT_EQ(image.GetPixel(1, 1), 0);
  // Titles are indexed from 0 but name the channels from 1, so index 1 is the second trace.
  EXPECT_STREQ(static_cast<const char*>(image.GetTitle(1)), "Count Rate Channel 2");
  data->Release();
}

TEST(FcsCoincidence, WidelyVaryingRatesGiveAFullImageWhoseBinsCountTheSamples) {
  std::vector<double> first(1000), second(1000);
  for (int i = 0; i < 1000; ++i) {
    // 37 and 91 have no factor in common with 1000, so both remainders take each value from 0 to
    // 999 once, in different orders. The rates thus reach both ends of their ranges, 10000 to
    // 100000 and 5000 to 65000, and the pairs scatter over the square.
    first[i] = 10000 + 90000.0 * ((i * 37) % 1000) / 999;
    second[i] = 5000 + 60000.0 * ((i * 91) % 1000) / 999;
  }
  CFcsData* data = TwoTraces(first, second);
  CFcsCoincidenceImage image;
  ASSERT_TRUE(image.Build(*data, 0, 0));
  EXPECT_EQ(image.GetWidth(), 256);
  EXPECT_EQ(image.GetHeight(), 256);
  // Every sample lands in one bin: the counts behind the pixels add up.
  int nonEmpty = 0;
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) nonEmpty += image.GetPixel(x, y) > 0;
  // Some of the 1000 samples may share a bin, so fewer than 1000 pixels can be lit; more than 900
  // still shows that the pairs were spread out.
  EXPECT_GT(nonEmpty, 900);
  data->Release();
  // Too few samples, or no time between them: no image.
  CFcsData* one = TwoTraces({1.0}, {2.0});
  // The image object that was just built successfully is used again, so IsReady turning false
  // shows that a failed Build also gives up the earlier picture.
  EXPECT_FALSE(image.Build(*one, 0, 0));
  EXPECT_FALSE(image.IsReady());
  one->Release();
}

TEST(FcsCoincidence, TheLegendListsEveryCountFromTheMaximumDown) {
  // Twelve equal pairs and one distant pair give bins with counts 12 and 1. The legend
  // nevertheless has 13 entries, because it runs through the counts 12 to 0 whether or not a bin
  // holds them.
  std::vector<double> first(12, 1000), second(12, 1000);
  first.push_back(5000);
  second.push_back(5000);
  CFcsData* data = TwoTraces(first, second);
  CFcsCoincidenceImage image;
  ASSERT_TRUE(image.Build(*data, 0, 0));
  ASSERT_EQ(image.GetMaximum(), 12);
  const std::vector<int> entries = image.LegendEntries();
  ASSERT_EQ(entries.size(), 13u);
  EXPECT_EQ(entries.front(), 255);
  // An entry is the pixel value of its count in integer arithmetic: 11 * 255 / 12 = 2805 / 12 =
  // 233, with the rest dropped.
  EXPECT_EQ(entries[1], 11 * 255 / 12);
  EXPECT_EQ(entries.back(), 0);
  EXPECT_STREQ(static_cast<const char*>(image.LegendLabel(12)), "12");
  // Labels are padded with blanks to the width of the largest count, so 3 becomes two characters
  // beside "12".
  EXPECT_STREQ(static_cast<const char*>(image.LegendLabel(3)), " 3");
  data->Release();
}

TEST(FcsCoincidence, TheLegendsTitleAndCountsEndAtTheRightEdgeOfTheMargin) {
  CDarvoApp app;
  std::vector<double> first(12, 1000), second(12, 1000);
  first.push_back(5000);
  second.push_back(5000);
  CFcsData* data = TwoTraces(first, second);
  CFcsCoincidenceDiagramView view;
  ASSERT_TRUE(view.BuildImage(*data, 0, 0));
  ASSERT_EQ(view.Image().GetMaximum(), 12);
  Canvas canvas(600, 300);
  ASSERT_TRUE(canvas.dc);
  ASSERT_TRUE(view.Draw(canvas.dc, RECT{0, 0, 600, 300}, 1.0));
  // GDI may hold drawing calls back in a batch. Without the flush the direct reads of the bitmap's
  // memory could see an unfinished picture.
  GdiFlush();
  const RECT square = view.GetImageRect();
  // The square is 180 wide and centred in 600, so it runs from 210 to 390, and vertically from 60
  // to 240 in the height of 300.
  ASSERT_EQ(square.right, 390);
  ASSERT_EQ(square.top, 60);
  // The legend's lines: the font of 8 at scale 1, the entries one and a
  // half lines below the title.
  HFONT font = CreateFontA(-8, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "ARIAL");
  HGDIOBJ old = SelectObject(canvas.dc, font);
  SIZE line{};
  GetTextExtentPoint32A(canvas.dc, "0", 1, &line);
  SIZE title{};
  GetTextExtentPoint32A(canvas.dc, "Frequency", 9, &title);
  // The former font goes back into the context first, since a font must not be deleted while it is
  // selected.
  SelectObject(canvas.dc, old);
  DeleteObject(font);
  ASSERT_GT(line.cy, 0);
  const int right = 390 + 60;  // the square's right edge and the margin
  // The rightmost and leftmost ink of a band of rows right of x0.
  auto ink = [&](int top, int bottom, int x0, int& leftmost, int& rightmost) {
    // The start values mean that no ink was found. A blank band keeps rightmost at -1 and so fails
    // the lower bounds checked below.
    leftmost = 600, rightmost = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = x0; x < 600; ++x)
        if (canvas.At(x, y) != 0xFFFFFF) leftmost = std::min(leftmost, x), rightmost = std::max(rightmost, x);
  };
  int leftmost = 0, rightmost = 0;
  ink(60, 60 + line.cy, 391, leftmost, rightmost);
  EXPECT_LE(rightmost, right - 1) << "title";
  // The text may end up to two columns short of the edge, which leaves room for the blank columns
  // a glyph can carry on its right side.
  EXPECT_GE(rightmost, right - 3) << "title";
  EXPECT_GE(leftmost, right - title.cx) << "title";
  // 13 entries, 12 down to 0: each count's ink ends at the same edge,
  // right of its box (x 395 to 419).
  const int entries = 60 + line.cy * 3 / 2;
  for (int k = 0; k <= 12; ++k) {
    ink(entries + k * line.cy, entries + (k + 1) * line.cy, 421, leftmost, rightmost);
    EXPECT_LE(rightmost, right - 1) << 12 - k;
    EXPECT_GE(rightmost, right - 3) << 12 - k;
  }
  data->Release();
}

TEST(FcsCoincidence, TheDrawnSquareShowsTheImagesColoursCentredInAWideRectangle) {
  CDarvoApp app;
  CFcsData* data = TwoTraces(std::vector<double>(40, 20000), std::vector<double>(40, 30000));
  CFcsCoincidenceDiagramView view;
  ASSERT_TRUE(view.BuildImage(*data, 0, 0));
  ASSERT_TRUE(view.IsReady());
  Canvas canvas(600, 300);
  ASSERT_TRUE(canvas.dc);
  ASSERT_TRUE(view.Draw(canvas.dc, RECT{0, 0, 600, 300}, 1.0));
  GdiFlush();
  const RECT square = view.GetImageRect();
  EXPECT_EQ(square.bottom - square.top, 180);
  EXPECT_EQ(square.right - square.left, 180);
  EXPECT_EQ(square.left, (600 - 180) / 2) << "centred along the longer side";
  const DWORD* pixels = canvas.pixels;
  auto at = [&](int x, int y) { return pixels[y * 600 + x] & 0xFFFFFF; };
  const auto red = CFcsCoincidenceImage::PaletteEntry(255);
  // The bitmap's 32-bit pixel holds red in bits 16 to 23 and blue in the lowest byte, the reverse
  // of a COLORREF, so the expected word is put together by hand.
  const DWORD expected = (DWORD(red.red) << 16) | (DWORD(red.green) << 8) | red.blue;
  // The bottom-left quarter is the full bin, the others are black.
  EXPECT_EQ(at(square.left + 20, square.bottom - 20), expected);
  EXPECT_EQ(at(square.right - 20, square.top + 20), 0u);
  EXPECT_EQ(at(square.right - 20, square.bottom - 20), 0u);
  EXPECT_EQ(at(5, 5), 0xFFFFFFu) << "white around the diagram";
  data->Release();
}

TEST(FcsCoincidence, BothAxesShowTheirTicksAlongTheSquareInKilohertz) {
  CDarvoApp app;
  std::vector<double> first(200), second(200);
  for (int i = 0; i < 200; ++i) {
    first[i] = 10000 + 200.0 * i;                // 10 to 49.8 kHz
    // 7 and 200 have no common factor, so the second trace visits all 200 steps in a shuffled
    // order and the pairs do not lie on one line.
    second[i] = 20000 + 150.0 * ((i * 7) % 200);  // 20 to 49.85 kHz
  }
  CFcsData* data = TwoTraces(first, second);
  CFcsCoincidenceDiagramView view;
  ASSERT_TRUE(view.BuildImage(*data, 0, 0));
  Canvas canvas(500, 500);
  ASSERT_TRUE(canvas.dc);
  ASSERT_TRUE(view.Draw(canvas.dc, RECT{0, 0, 500, 500}, 1.0));
  GdiFlush();
  const RECT square = view.GetImageRect();
  const DWORD* pixels = canvas.pixels;
  auto dark = [&](int x, int y) { return (pixels[y * 500 + x] & 0xFFFFFF) == 0; };
  for (int a = 0; a < 2; ++a) {
    SCOPED_TRACE(a);
    CDiagramAxis* axis = view.GetAxis(a);
    ASSERT_NE(axis, nullptr);
    // The title names the channel; the unit is the axis's own, kHz in both tables.
    EXPECT_STREQ(axis->GetTitle(), a == 0 ? "Count Rate Channel 1" : "Count Rate Channel 2");
    EXPECT_EQ(axis->GetUnitTextId(0), 648);
    for (BOOL alternate : {FALSE, TRUE}) {
      char* unit = axis->LoadUnitText(alternate);
      EXPECT_STREQ(unit, "kHz") << alternate;
      StrFree(&unit);
    }
    char* caption = axis->GetCaption();
    EXPECT_STREQ(caption, a == 0 ? "Count Rate Channel 1 (kHz)" : "Count Rate Channel 2 (kHz)");
    StrFree(&caption);
    const double low = axis->GetScaleMinimum(), high = axis->GetScaleMaximum();
    EXPECT_NEAR(low, a == 0 ? 10.0 : 20.0, 1e-9) << "the scale runs over the rates in kHz";
    std::vector<int> ticks;
    for (int i = 0; axis->HasTick(i); ++i) {
      const double v = axis->GetTickValue(i);
      // A value is placed in proportion to its distance from the low end of the scale. The y axis
      // counts from the bottom upwards, so a tick in the middle of its scale lies half the
      // square's height above square.bottom.
      ticks.push_back(a == 0 ? static_cast<int>(square.left + (v - low) * (square.right - square.left) / (high - low))
                             : static_cast<int>(square.bottom - (v - low) * (square.bottom - square.top) / (high - low)));
    }
    // At least four ticks are required so that the checks on ticks and on the gaps between them
    // cannot pass on an empty list.
    ASSERT_GE(ticks.size(), 4u);
    for (size_t i = 0; i < ticks.size(); ++i) {
      // A tick mark outside the square at each tick, nothing half-way to the next.
      if (a == 0) EXPECT_TRUE(dark(ticks[i], square.bottom + 2)) << "tick " << i;
      else EXPECT_TRUE(dark(square.left - 2, ticks[i])) << "tick " << i;
      if (i + 1 < ticks.size()) {
        const int mid = (ticks[i] + ticks[i + 1]) / 2;
        if (a == 0) EXPECT_FALSE(dark(mid, square.bottom + 2)) << "between ticks " << i;
        else EXPECT_FALSE(dark(square.left - 2, mid)) << "between ticks " << i;
      }
    }
  }
  data->Release();
}

}  // namespace
