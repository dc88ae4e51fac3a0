// The topography image pane's iso-line displays drawn into a bitmap: the
// lines lie where the height map's level crosses a multiple of the bar's
// distance, black over the height colours, in six colours in turn over the
// intensity image or on black, and the rest of the picture is unchanged.
#include "dataserver/topography/views/tests/TopographyViewTest.h"

#include <cmath>
#include <set>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/overlay/VectorOverlay.h"

namespace TopographyIsoLinePaneTests {
namespace {

// COLORREF 0x00BBGGRR as the bitmap's 0x00RRGGBB.
DWORD Rgb(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

class TopographyIsoLinePaneTest : public TopographyViewTest {
 protected:
  void SetUpPane() {
    ASSERT_NO_FATAL_FAILURE(OpenAndRun());
    pane_ = view_->GetIsoLinesPane();
    ASSERT_NE(pane_, nullptr);
    CVectorOverlay* overlay = nullptr;
    ASSERT_TRUE(view_->GetStack()->GetOverlay(1, &overlay) && overlay);
    while (overlay->GetElementCount() > 0 && overlay->RemoveElement(0)) {
    }
    overlay->DropUse();
    pane_->SetFitToWindow(TRUE);
  }
  void Show(UINT group, int item) {
    CTopographyDialogBar* bar = view_->Bar();
    bar->m_display.PressButton(group, TRUE);
    bar->m_display.SelectPopupItemById(group, item);
    bar->UpdateControls();
    Command(group);
  }
  // The pane's picture: each shown image pixel's colour at its centre.
  std::vector<DWORD> Picture() {
    RECT client{};
    ::GetClientRect(pane_->m_hWnd, &client);
    Surface surface(client.right + 800, std::max<LONG>(client.bottom, 600));
    CDC dc(surface.dc());
    pane_->OnDraw(&dc);
    // Where this drawing put the image.
    RECT image{};
    EXPECT_TRUE(pane_->CalcImageRect(&image));
    EXPECT_GE(image.bottom - image.top, 2 * kLines) << "each image pixel over several window pixels";
    std::vector<DWORD> pixels;
    for (int y = 0; y < kLines; ++y)
      for (int x = 0; x < kSamples; ++x)
        pixels.push_back(surface.Pixel(static_cast<int>(image.left + (x + 0.5) * (image.right - image.left) / kSamples),
                                       static_cast<int>(image.top + (y + 0.5) * (image.bottom - image.top) / kLines)));
    return pixels;
  }
  // Where a line is: the level (12-bit value over the step) changes to the
  // right or below, and which level it is (the larger).
  std::vector<int> ExpectedLines(int distance, int offset = 0) {
    const std::vector<int> v = ReadPlane(view_->GetHeightMap());
    const double step = distance * 4095.0 / 255, from = offset * 4095.0 / 255;
    auto level = [&](int x, int y) {
      return static_cast<int>(std::floor((v[static_cast<size_t>(y * kSamples + x)] - from) / step));
    };
    std::vector<int> lines(v.size(), -1);
    for (int y = 0; y < kLines; ++y)
      for (int x = 0; x < kSamples; ++x) {
        int& at = lines[static_cast<size_t>(y * kSamples + x)];
        if (x + 1 < kSamples && level(x, y) != level(x + 1, y)) at = std::max({at, level(x, y), level(x + 1, y)});
        if (y + 1 < kLines && level(x, y) != level(x, y + 1)) at = std::max({at, level(x, y), level(x, y + 1)});
      }
    return lines;
  }
  CTopographyIsoLinesView* pane_ = nullptr;
};

TEST_F(TopographyIsoLinePaneTest, TheLinesFollowTheHeightLevelsInTheColoursOfEachDisplay) {
  ASSERT_NO_FATAL_FAILURE(SetUpPane());
  CTopographyDialogBar* bar = view_->Bar();
  CZThresholdDialog* heights = view_->HeightThresholds();
  heights->m_lower = 0, heights->m_upper = 255;
  bar->m_isoDistance = 20, bar->m_isoOffset = 0;
  Command(kTopoIsoDistanceEdit);
  const std::vector<int> expected = ExpectedLines(20);
  int lineCount = 0;
  for (int level : expected) lineCount += level >= 0;
  ASSERT_GT(lineCount, 40) << "the cap crosses several levels";

  Show(kCmdTopo2d, kCmdTopo2dHeight);
  const std::vector<DWORD> height = Picture();
  Show(kCmdTopo2d, kCmdTopo2dIntensity);
  const std::vector<DWORD> intensity = Picture();
  static constexpr COLORREF kTurns[6] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF};
  struct Case {
    int item;
    const std::vector<DWORD>* under;  // null: on black
    bool oneColour;
  } cases[] = {{kCmdTopoIsoHeight, &height, true},
               {kCmdTopoIsoIntensity, &intensity, false},
               {kCmdTopoIsoBlack, nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    Show(kCmdTopoIsoLines, c.item);
    const std::vector<DWORD> picture = Picture();
    std::set<DWORD> colours;
    for (size_t i = 0; i < picture.size(); ++i) {
      const int level = expected[i];
      if (level >= 0) {
        const DWORD want = c.oneColour ? 0x000000 : Rgb(kTurns[(level & 0x7F) % 6]);
        ASSERT_EQ(picture[i], want) << "line at " << i % kSamples << ", " << i / kSamples;
        colours.insert(picture[i]);
      } else {
        ASSERT_EQ(picture[i], c.under ? (*c.under)[i] : 0x000000u) << "no line at " << i % kSamples << ", " << i / kSamples;
      }
    }
    if (!c.oneColour) EXPECT_GE(colours.size(), 3u) << "the levels turn through the colours";
  }
  // The choices without lines turn them off again.
  Show(kCmdTopo2d, kCmdTopo2dHeight);
  EXPECT_EQ(Picture(), height);
}

TEST_F(TopographyIsoLinePaneTest, TheDistanceOffsetAndLimitsPlaceTheLines) {
  ASSERT_NO_FATAL_FAILURE(SetUpPane());
  CTopographyDialogBar* bar = view_->Bar();
  CZThresholdDialog* heights = view_->HeightThresholds();
  Show(kCmdTopoIsoLines, kCmdTopoIsoBlack);
  auto drawn = [&] {
    int n = 0;
    for (DWORD p : Picture()) n += p != 0;
    return n;
  };
  heights->m_lower = 0, heights->m_upper = 255;
  bar->m_isoDistance = 40, bar->m_isoOffset = 0;
  Command(kTopoIsoDistanceEdit);
  const int wide = drawn();
  int expected = 0;
  for (int level : ExpectedLines(40)) expected += level >= 0;
  EXPECT_EQ(wide, expected);
  bar->m_isoDistance = 10;
  Command(kTopoIsoDistanceEdit);
  EXPECT_GT(drawn(), wide) << "closer lines";
  // Limits that leave no level between them leave no line.
  heights->m_lower = 200, heights->m_upper = 200;
  Command(CTopographyView::kCmdHeightThresholds);
  EXPECT_EQ(drawn(), 0);
  heights->m_lower = 0, heights->m_upper = 255;
  bar->m_isoDistance = 40, bar->m_isoOffset = 20;
  Command(kTopoIsoOffsetEdit);
  int shifted = 0;
  for (int level : ExpectedLines(40, 20)) shifted += level >= 0;
  ASSERT_NE(shifted, expected) << "the offset moves the lines";
  EXPECT_EQ(drawn(), shifted);
  CImageDisplay* display = pane_->GetViewManager()->GetImageDisplay();
  ASSERT_NE(display, nullptr);
  EXPECT_TRUE(display->AreIsoLinesOn());
  Show(kCmdTopo2d, kCmdTopo2dGradient);
  Picture();
  EXPECT_FALSE(display->AreIsoLinesOn());
}

}  // namespace
}  // namespace TopographyIsoLinePaneTests
