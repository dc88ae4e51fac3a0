// The point-scan table pane on point scans of known samples and stamps:
// its columns and titles, the rows over the fill level, averaging over a
// selected time range, the rows and text against the sources' reference,
// the scaled scroll bar, and the 10 MB refusal answered in its box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dataserver/image/ImageDataStore.h"
#include "dataserver/image/ImageGeometry.h"
#include "dataserver/overlay/RecordingTimeLine.h"
#include "dataserver/topography/DiagramAxis.h"
#include "dataserver/topography/DiagramSeries.h"
#include "dataserver/views/analysis/PointScanTableView.h"
#include "dataserver/views/analysis/tests/PaneHostTest.h"
#include "platform/win/WinUser.h"

namespace point_scan_table_view_test {

// Tests of the table pane against samples that can be recomputed: Raw fills the store and gives
// the expected values, with k counted through all lines of a channel. Its result stays below 200,
// so it fits 8-bit and 12-bit data alike. Open has to run first in a test, as it writes samples
// and stamps, colours the channels and builds the pane that Title, Row and the tests read. The
// checks then go through the painter's axes, series, text and scroll data, so they see what the
// pane shows.
int Raw(int c, long long k) { return static_cast<int>((k * 13 + c * 50) % 200); }

class PointScanTableViewTest : public PaneHostTest {
 protected:
  // lines of `samples` samples, 1 ms per line; channels as coloured.
  void Open(int samples, int lines, const std::vector<COLORREF>& colours, int type = kImageType8Bit) {
    samples_ = samples;
    const std::vector<int> types(colours.size(), type);
    // A failed assertion leaves only Open, not the test, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE and never go on with a null table_.
    ASSERT_TRUE(store_->Allocate(static_cast<int>(colours.size()), lines, 1, 1, samples, types.data(), 0, nullptr));
    for (int c = 0; c < static_cast<int>(colours.size()); ++c)
      for (int t = 0; t < lines; ++t) {
        // Both widths are filled and the type picks the buffer, because WriteLine takes an untyped
        // pointer whose element size must match the type.
        std::vector<BYTE> bytes(samples);
        std::vector<WORD> words(samples);
        for (int x = 0; x < samples; ++x)
          bytes[x] = static_cast<BYTE>(Raw(c, 1LL * t * samples + x)), words[x] = static_cast<WORD>(Raw(c, 1LL * t * samples + x));
        store_->WriteLine(c, t, 0, 0, samples, type, type == kImageType8Bit ? static_cast<void*>(bytes.data()) : words.data());
      }
    double* stamps = store_->GetTimeLine()->AllocateTimeStamps(lines);
    ASSERT_NE(stamps, nullptr);
    // The stamps start at 10 s while the expected times start at 0, so a table that showed stamps
    // without subtracting the first one would fail.
    for (int t = 0; t < lines; ++t) stamps[t] = 10.0 + 0.001 * t;
    ASSERT_NO_FATAL_FAILURE(ColourChannels(colours));
    table_ = ShowPane<CPointScanTableView>();
    ASSERT_NE(table_, nullptr);
    table_->SetFillLevel(lines);
    ASSERT_TRUE(table_->BuildTable(TRUE));
  }
  std::string Title(int column) const {
    char* title = table_->GetPainter()->GetColumnAxis(column)->GetTitleText(FALSE);
    const std::string s = title ? title : "<none>";
    StrFree(&title);
    return s;
  }
  // Line r + 1 of the table's text.
  std::string Row(int r) const {
    // The loop steps over r + 1 line breaks, so Row(0) is the text's second line, after the
    // headings. r must be an existing row, as the search result is used unchecked.
    const std::string text = TableText(table_->GetPainter());
    size_t at = 0;
    for (int i = 0; i <= r; ++i) at = text.find("\r\n", at) + 2;
    return text.substr(at, text.find("\r\n", at) - at);
  }
  // The time of sample k: 1 ms lines of samples_ samples.
  double Time(long long k) const { return 0.001 * static_cast<double>(k) / samples_; }

  int samples_ = 0;
  CPointScanTableView* table_ = nullptr;
};

TEST_F(PointScanTableViewTest, ColumnsAreTheTimeAndEveryShownChannel) {
  ASSERT_NO_FATAL_FAILURE(Open(10, 30, {RGB(255, 0, 0), RGB(0, 0, 0), RGB(0, 255, 0)}));
  CMeasurementTablePainter* painter = table_->GetPainter();
  // Black means not shown, so channel 2 gets no column, but the titles keep the channel numbers:
  // column 2 is Ch3.
  ASSERT_EQ(painter->GetColumnCount(), 3) << "time, channels 1 and 3";
  EXPECT_EQ(Title(1), "Intensity\nCh1 ");
  EXPECT_EQ(Title(2), "Intensity\nCh3 ");
  EXPECT_EQ(painter->GetColumnAxis(1)->GetFullMaximum(), 256.0);
  // The time axis ends at the last line's stamp, 29 ms for 30 lines, although the samples of that
  // line run on to 29.9 ms.
  EXPECT_NEAR(painter->GetColumnAxis(0)->GetFullMaximum(), 0.029, 1e-12) << "the last time point";
  EXPECT_EQ(table_->GetRowCount(), 300);
  EXPECT_EQ(painter->GetColumnSeries(2)->GetCount(), 300);
  char expected[64];
  // Row 123 must read 12.300, 199.0 and 99.0: the time in ms, then 1599 % 200 and 1699 % 200.
  for (int r : {0, 7, 123, 299}) {
    std::snprintf(expected, sizeof expected, "%.3f\t%d.0\t%d.0", Time(r) * 1000, Raw(0, r), Raw(2, r));
    EXPECT_EQ(Row(r), expected) << r;
  }
}

TEST_F(PointScanTableViewTest, ASingleChannelIsJustIntensityAndTwelveBitsWidenTheRange) {
  ASSERT_NO_FATAL_FAILURE(Open(10, 4, {RGB(255, 255, 255)}, kImageType12Bit));
  EXPECT_EQ(Title(1), "Intensity ");
  // The range follows the data type and not the samples, which stay below 200 here too.
  EXPECT_EQ(table_->GetPainter()->GetColumnAxis(1)->GetFullMaximum(), 4096.0);
}

TEST_F(PointScanTableViewTest, AveragingOverASelectionAndAFillingScan) {
  ASSERT_NO_FATAL_FAILURE(Open(100, 20, {RGB(255, 0, 0)}));
  table_->SetAveragingFactor(10);
  // 1005 samples from sample 300: 100 rows, the last 5 samples left out.
  table_->SelectTimeRange(Time(300), Time(1305));
  EXPECT_EQ(table_->GetFirstSample(), 300);
  // The last sample is an exclusive bound: 1305 - 300 gives the 1005 samples.
  EXPECT_EQ(table_->GetLastSample(), 1305);
  EXPECT_EQ(table_->GetRowCount(), 100);
  const CDiagramSeries* values = table_->GetPainter()->GetColumnSeries(1);
  const CDiagramSeries* times = table_->GetPainter()->GetColumnSeries(0);
  ASSERT_EQ(values->GetCount(), 100);
  // Row 0 averages samples 300 to 309, which sum to 1185, so it shows 118.5. Its time is that of
  // sample 300, the first of the block and not its middle.
  for (int r : {0, 42, 99}) {
    double sum = 0;
    for (int k = 300 + 10 * r; k < 310 + 10 * r; ++k) sum += Raw(0, k);
    EXPECT_DOUBLE_EQ(values->GetValue(r), sum / 10) << r;
    EXPECT_NEAR(times->GetValue(r), Time(300 + 10 * r), 1e-12) << r;
  }
  table_->ClearSelection();
  EXPECT_EQ(table_->GetRowCount(), 200) << "the whole scan again";
  // While the scan fills, only the lines received count.
  table_->SetAveragingFactor(1);
  // Three lines of 100 samples make 300 rows; the level counts lines, not samples.
  table_->SetFillLevel(3);
  table_->Rebuild();
  EXPECT_EQ(table_->GetRowCount(), 300);
  EXPECT_EQ(table_->GetPainter()->GetColumnSeries(1)->GetCount(), 300);
  table_->SetFillLevel(50);
  table_->Rebuild();
  EXPECT_EQ(table_->GetFillLevel(), 20) << "held to the time points";
}

TEST_F(PointScanTableViewTest, TheScrollBarIsScaledToTenThousandUnits) {
  ASSERT_NO_FATAL_FAILURE(Open(1000, 25, {RGB(255, 0, 0)}));
  EXPECT_EQ(table_->GetRowCount(), 25000);
  // 25000 rows over 10000 units is 2.5, cut to 2, so the bar can have more than 10000 units but
  // stays under twice that many.
  EXPECT_EQ(table_->GetRowsPerScrollUnit(), 2);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(::GetScrollInfo(table_->m_hWnd, SB_VERT, &info));
  SCROLLINFO rows{};
  rows.cbSize = sizeof rows;
  table_->GetPainter()->GetScrollInfo(&rows);
  EXPECT_EQ(info.nMax, rows.nMax / 2) << "the table's range in units of two rows";
  EXPECT_LT(info.nMax, 2 * CPointScanTableView::kMaxScrollUnits);
  ::SendMessage(table_->m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(table_->GetPainter()->GetTopRow(), 2) << "one line: two rows";
  ::SendMessage(table_->m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5000), 0);
  // Thumb position 5000 times two rows per unit is row 10000. The message carries the position in
  // 16 bits, which is why long tables need the scaling.
  EXPECT_EQ(table_->GetPainter()->GetTopRow(), 10000);
}

TEST_F(PointScanTableViewTest, MoreThanTenMegabytesOfTextAreRefusedInABox) {
  ASSERT_NO_FATAL_FAILURE(Open(1000, 300, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)}));
  // Time and four channels are 5 columns of 12 bytes: 18,000,000 bytes, which the box gives as 17
  // MByte of 1,048,576 bytes each.
  EXPECT_EQ(table_->EstimatedTextBytes(), 300000LL * 5 * 12);
  // Reading the boxes also empties their list, so the two counted below come from the copy and the
  // save alone.
  Shown();
  EXPECT_FALSE(table_->CopyToClipboard());
  EXPECT_FALSE(table_->SaveAsText());
  const std::vector<std::string> boxes = Shown();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].substr(0, 80), "Too much lines!\n\n300000 lines would lead to an estimated amount of 17 MByte.\nYou");
  // A selection of a tenth fits.
  table_->SelectTimeRange(0, Time(30000));
  // 30000 rows of 5 columns are estimated at 1.8 million bytes, well under the limit.
  EXPECT_EQ(table_->GetRowCount(), 30000);
  EXPECT_TRUE(table_->CopyToClipboard());
  EXPECT_TRUE(Shown().empty());
}

}  // namespace point_scan_table_view_test
