// A scrolled time image prints the part its window shows: the item's size,
// the first time point drawn, the print preview's item and one PDF page.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "dataserver/views/modes/RecordingViewTimeImages.h"
#include "dataserver/views/print/RecordingViewPrintPreview.h"
#include "dataserver/views/print/tests/PdfPages.h"
#include "dataserver/views/window/tests/ImageWindowViewTest.h"

namespace {

// At two pixels per time point the image is 600 pixels wide, twice the window's 300, so a scroll
// to 100 stays in range.
constexpr int kTimeLines = 2, kTimeSamples = 6, kTimePoints = 300;

class TimeImagePrintTest : public ImageWindowViewTest {
 protected:
  // A t-x view at zoom 1 (each sample 2 x 2), scrolled along time.
  CRecordingViewTimeImages* OpenScrolled(int scrollX) {
    Fill(document_, 1, kTimePoints, 1, kTimeLines, kTimeSamples);
    auto* view = OpenWindow<CRecordingViewTimeImages>(kViewModeTX);
    if (!view) return nullptr;
    ::MoveWindow(view->m_hWnd, 0, 0, 300, 200, TRUE);
    view->SetFitToWindow(FALSE);
    view->SetZoomIndex(1);
    view->ScrollToPosition(CPoint(scrollX, 0));
    // A failed layout gives null just as a failed open does, so the caller's single null check
    // covers both.
    return view->CalcImageLayout() ? view : nullptr;
  }
};

}  // namespace

// Takes the visible part as the reference and compares it in turn with the print layout, the drawn
// pixels, the copied metafile and the preview item.
TEST_F(TimeImagePrintTest, TheItemOfAScrolledTimeImageIsThePartTheWindowShows) {
  CRecordingViewTimeImages* view = OpenScrolled(100);
  ASSERT_NE(view, nullptr);
  // The expected first time point further down rests on this exact offset, so the test stops here
  // if the view settled elsewhere.
  ASSERT_EQ(view->GetScrollPosition().x, 100);
  RECT shown{}, area{};
  ASSERT_TRUE(view->GetVisiblePart(&shown));
  view->GetImageArea(&area);
  EXPECT_EQ(shown.left, area.left) << "scrolled: the part starts at the window's edge";
  EXPECT_EQ(shown.right, area.right);
  const RECT page{0, 0, 2000, 3000};
  RECT rect{};
  double sx = 0, sy = 0;
  int keep = 0, scaled = 1;
  ASSERT_TRUE(view->CalcPrintLayout(0, &page, &rect, &sx, &sy, &keep, &scaled));
  EXPECT_FALSE(view->CalcPrintLayout(1, &page, &rect, &sx, &sy, &keep, &scaled));
  // Laid out again after the refused item, so that the values checked below come from a call that
  // succeeded.
  ASSERT_TRUE(view->CalcPrintLayout(0, &page, &rect, &sx, &sy, &keep, &scaled));
  EXPECT_EQ(rect.right - rect.left, shown.right - shown.left);
  EXPECT_EQ(rect.bottom - rect.top, shown.bottom - shown.top);
  // Counts down from 9 until both sides fit, and stops at 1 in any case. A part of 280 x 12 gives
  // 9 * 280 = 2520 and 8 * 280 = 2240, both too wide, then 7 * 280 = 1960, so k is 7.
  int k = 9;
  while (k > 1 && (k * (shown.right - shown.left) > 2000 || k * (shown.bottom - shown.top) > 3000)) --k;
  EXPECT_EQ(sx, static_cast<double>(k)) << "the largest whole enlargement that fits the page";
  EXPECT_EQ(keep, 1);

  // Drawn at the origin: the first column is the first time point in view.
  const int cx = shown.right - shown.left, cy = shown.bottom - shown.top;
  Surface picture(cx, cy);
  {
    CDC dc(picture.dc());
    const RECT at{0, 0, cx, cy};
    ASSERT_TRUE(view->DrawToMetafile(&dc, 0, &at, 1.0, 1.0));
  }
  const RECT cell = view->GetCellRects().at(0);
  // Each time point is two pixels wide, so 100 scrolled pixels hide 50 of them.
  const int firstTime = (shown.left - cell.left) / 2;
  EXPECT_EQ(firstTime, 50);
  // The stored values are sample + 1000 * time, of which the picture shows the low byte. Sample 3
  // at time 50 is 50003, whose low byte is 83, and it is looked up 6 pixels below the cell's top
  // because a sample is two pixels high.
  for (int x : {0, 3, 5})
    EXPECT_EQ(picture.Grey(0, 2 * x + (cell.top - shown.top)), (x + 1000 * firstTime) & 0xFF) << "sample " << x;
  // Column 2 is where the second visible time point starts: 51000 has the low byte 56, against 80
  // for 50000 in column 0.
  EXPECT_EQ(picture.Grey(2, cell.top - shown.top), (1000 * (firstTime + 1)) & 0xFF) << "the next time point";
  EXPECT_EQ(view->GetScrollPosition().x, 100) << "the window stays where it was";

  // The copied metafile is the same part.
  int mx = 0, my = 0, more = 0;
  DWORD flags = 0;
  HENHMETAFILE metafile = view->CreateEnhancedMetafile(0, &mx, &my, &flags, &more);
  ASSERT_NE(metafile, nullptr);
  EXPECT_EQ(mx, cx);
  EXPECT_EQ(my, cy);
  // Sized by the extent the view reported, so playing the metafile without a target rectangle
  // should fill it one to one.
  Surface played(mx, my);
  ASSERT_TRUE(PlayEnhMetaFile(played.dc(), metafile, nullptr));
  DeleteEnhMetaFile(metafile);
  EXPECT_EQ(played.Grey(0, cell.top - shown.top), (1000 * firstTime) & 0xFF) << "the first time point in view";

  // The print preview lays the item out and prints it on one page.
  ASSERT_TRUE(document_.ViewManager().SwitchMode(kViewModePrintPreview, FALSE, FALSE));
  auto* handle = dynamic_cast<CWindowModeView*>(document_.ViewManager().GetCurrentView());
  // A null mode view leaves the preview null too, so one assertion catches either failed cast.
  auto* preview = handle ? dynamic_cast<CRecordingViewPrintPreview*>(handle->GetView()) : nullptr;
  ASSERT_NE(preview, nullptr);
  ASSERT_EQ(preview->GetItemCount(), 2);
  const auto& item = *preview->GetItem(1);
  EXPECT_EQ(item.rect.right - item.rect.left, cx);
  EXPECT_EQ(item.rect.bottom - item.rect.top, cy);
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("yrel-time-print-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path pdf = folder / "page.pdf";
  // The answer must be in place before PrintPage runs, because it names the file whose pages are
  // counted afterwards.
  yrel::platform::SetUiScript({yrel::platform::UiAnswer{1, pdf.string()}});
  ASSERT_TRUE(preview->PrintPage(view));
  EXPECT_EQ(PdfPages(pdf), 1);
  std::filesystem::remove_all(folder);
}
