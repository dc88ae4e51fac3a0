// The topography image pane's iso-line displays drawn into a bitmap: the
// lines lie where the height map's level crosses a multiple of the bar's
// distance, black over the height colours, in six colours in turn over the
// intensity image or on black, and the rest of the picture is unchanged.
#include "dataserver/topography/views/tests/TopographyViewTest.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "dataserver/display/ImageDisplay.h"
#include "dataserver/document/RecordingViewManager.h"
#include "dataserver/overlay/VectorOverlay.h"
#include "dataserver/views/base/DisplayMode.h"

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

namespace TopographyIsoLinePaneTests {
namespace {

// The height colours over the 8-bit display levels: black, then blue, cyan,
// green, yellow and red, straight lines between, as the bitmap's 0x00RRGGBB.
DWORD HeightColour(int index) {
  static constexpr int kAt[6] = {0, 1, 64, 128, 192, 255};
  static constexpr int kRgb[3][6] = {{0, 0, 0, 0, 255, 255}, {0, 0, 255, 255, 255, 0}, {0, 255, 255, 0, 0, 0}};
  DWORD colour = 0;
  for (int c = 0; c < 3; ++c) {
    int k = 0;
    while (k < 4 && index >= kAt[k + 1]) ++k;
    const double t = static_cast<double>(index - kAt[k]) / (kAt[k + 1] - kAt[k]);
    const int v = std::clamp(static_cast<int>(kRgb[c][k] + t * (kRgb[c][k + 1] - kRgb[c][k])), 0, 255);
    colour = colour << 8 | static_cast<DWORD>(v);
  }
  return colour;
}

// The ramp of the height thresholds: lower -> 0, upper -> 255, clamped.
int RampIndex(int level12, int lower, int upper) {
  const int level = level12 / 16;
  if (upper <= lower) return level < lower ? 0 : 255;
  return std::clamp((level - lower) * 255 / (upper - lower), 0, 255);
}

TEST_F(TopographyIsoLinePaneTest, TheHeightMapIsDrawnThroughTheThresholdRampInTheHeightColours) {
  ASSERT_NO_FATAL_FAILURE(SetUpPane());
  CZThresholdDialog* heights = view_->HeightThresholds();
  CImageDisplay* display = pane_->GetBoundDisplay();
  ASSERT_NE(display, nullptr);
  const DWORD mono = display->Parameters().m_displayMode & IDisplayMode::kMonoBit;
  const COLORREF channel0 = display->Parameters().GetChannelColor(0);
  ASSERT_EQ(channel0, 0x0000FFu) << "the stack's one red channel";
  Show(kCmdTopo2d, kCmdTopo2dHeight);
  const std::vector<int> v = ReadPlane(view_->GetHeightMap());
  struct Case {
    int lower, upper;
    size_t atLeastColours;
  } cases[] = {{0, 255, 12}, {100, 200, 12}, {150, 151, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lower * 1000 + c.upper);
    // As the height-threshold window tells the view.
    heights->m_lower = c.lower, heights->m_upper = c.upper;
    Command(CZThresholdDialog::kNotifyCommand);
    const std::vector<DWORD> picture = Picture();
    ASSERT_EQ(picture.size(), v.size());
    std::set<DWORD> colours;
    int below = 0, above = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      const int index = RampIndex(v[i], c.lower, c.upper);
      // The ramp's rounding may differ by one level.
      bool near = false;
      for (int k = std::max(0, index - 1); k <= std::min(255, index + 1); ++k) near = near || picture[i] == HeightColour(k);
      ASSERT_TRUE(near) << "pixel " << i % kSamples << ", " << i / kSamples << " level " << v[i] << " drawn "
                        << std::hex << picture[i] << " wanted " << HeightColour(index);
      colours.insert(picture[i]);
      below += index == 0, above += index == 255;
    }
    EXPECT_GE(colours.size(), c.atLeastColours) << "the range spread over the colours";
    if (c.lower > 0) EXPECT_GT(below, 0) << "heights under the range are black";
    if (c.upper < 255) EXPECT_GT(above, 0) << "heights over the range are red";
    // The legend reads the same colours.
    LegendSource source;
    COLORREF palette[256];
    ASSERT_TRUE(pane_->GetLegendSource(&source, palette));
    EXPECT_EQ(source.lower, c.lower);
    EXPECT_EQ(source.upper, c.upper);
    for (int k = 0; k < 256; ++k) ASSERT_EQ(Rgb(palette[k]), HeightColour(k)) << "legend entry " << k;
  }
  // The display's own mono bit and channel colour are back after each paint,
  // and the intensity map keeps its colour.
  EXPECT_EQ(display->Parameters().m_displayMode & IDisplayMode::kMonoBit, mono);
  EXPECT_EQ(display->Parameters().GetChannelColor(0), channel0);
  Show(kCmdTopo2d, kCmdTopo2dIntensity);
  std::set<DWORD> intensity;
  for (DWORD p : Picture()) intensity.insert(p & 0x00FFFF);
  EXPECT_EQ(intensity, std::set<DWORD>{0}) << "the red intensity channel, not mono";
  heights->m_lower = 0, heights->m_upper = 255;
}

}  // namespace
}  // namespace TopographyIsoLinePaneTests
